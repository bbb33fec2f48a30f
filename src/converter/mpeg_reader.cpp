#include "converter/mpeg_reader.h"

#include <cstdio>
#include <new>

namespace vodrel {

MpegReader::~MpegReader() {
    if (decoder_) decoder_->ReleaseStores();
}

int MpegReader::Open(int, const std::string& path) {
    IsOpen = false;
    FrameCount = 0;
    if (path.empty()) return kReaderNoPath;
    Path = path;
    decoder_.reset();
    std::unique_ptr<MpegDecoder> decoder(new (std::nothrow) MpegDecoder);
    if (!decoder) return kReaderOutOfMemory;
    int result = decoder->OpenStream(path);
    if (result != kReaderOk) return result;
    result = decoder->BuildPictureIndex();
    if (decoder->IsMpeg2()) return kReaderMpeg2Refused;
    if (result != kReaderOk) return result;
    result = decoder->InitSequence();
    if (result != kReaderOk) return result;
    const MpegSequenceHeader& s = decoder->Sequence();
    FrameCount = decoder->PictureCount();
    frameRate_ = s.frameRate;
    FrameRect = {0, 0, s.horizontalSize - 1, s.verticalSize - 1};
    SourceBitsPerPixel = 24;
    decoder_ = std::move(decoder);
    IsOpen = true;
    return kReaderOk;
}

int MpegReader::ReadFrame(FrameBuffer* out, int index, int) {
    if (!IsOpen || !decoder_) return kReaderNotOpen;
    if (index > GetLastFrameIndex() || index < GetFirstFrameIndex()) return kReaderIndexOutOfRange;
    if (!out) return kReaderOutOfMemory;
    const int result = decoder_->DecodeFrame(index, *out);
    if (result == kReaderOk) CurrentIndex = index;
    return result;
}

int MpegReader::GetSize(int size[2]) {
    if (!decoder_) return kReaderNotOpen;
    size[0] = decoder_->Sequence().horizontalSize;
    size[1] = decoder_->Sequence().verticalSize;
    return kReaderOk;
}

int MpegReader::GetFrameByteSize() {
    if (!decoder_) return kReaderNotOpen;
    return decoder_->Sequence().horizontalSize * decoder_->Sequence().verticalSize * 3;
}

int MpegReader::GetVideoDescription(std::string* text) {
    if (!decoder_) return kReaderNotOpen;
    char line[96];
    std::snprintf(line, sizeof line, "%d x %d, 24 Bits, %ld Frames", decoder_->Sequence().horizontalSize,
                  decoder_->Sequence().verticalSize, static_cast<long>(FrameCount));
    *text = line;
    return kReaderOk;
}

int MpegReader::GetAudioDescription(std::string* text) {
    *text = "No Details";
    return kReaderOk;
}

int MpegReader::GetDuration(double* seconds) {
    *seconds = FrameCount / frameRate_;
    return kReaderOk;
}

int MpegReader::GetFrameRate(float* framesPerSecond) {
    *framesPerSecond = static_cast<float>(frameRate_);
    return kReaderOk;
}

}  // namespace vodrel
