#include "converter/mpeg_reader.h"

#include <cstdio>
#include <new>

namespace vodrel {

MpegReader::~MpegReader() {
    if (decoder_) decoder_->ReleaseStores();
}

int MpegReader::Open(int, const std::string& path) {
    IsOpen = false;
    lastRun_ = FrameLoss();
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
    LastLoss = FrameLoss();
    if (!IsOpen || !decoder_) return kReaderNotOpen;
    if (index > GetLastFrameIndex() || index < GetFirstFrameIndex()) return kReaderIndexOutOfRange;
    if (!out) return kReaderOutOfMemory;
    // A frame whose picture the file lost or damaged is not the file's: the whole run of such frames
    // around it is reported, and the picture before the run is delivered in its place.
    const bool lost = decoder_->KnownSoundness(index) == MpegDecoder::kDamaged;
    const int result = lost ? kReaderFrameUnavailable : decoder_->DecodeFrame(index, *out);
    if (decoder_->KnownSoundness(index) == MpegDecoder::kDamaged) return ReadInPlaceOfLostRun(*out, index);
    if (result == kReaderOk) CurrentIndex = index;
    return result;
}

// Reports the run of lost frames around `index` and delivers the picture before it: 0, or
// kReaderFrameUnavailable when the run starts the file.
int MpegReader::ReadInPlaceOfLostRun(FrameBuffer& out, int index) {
    LastLoss = LostRunAround(index);
    if (LastLoss.first == 0) return kReaderFrameUnavailable;
    const int result = decoder_->DecodeFrame(LastLoss.first - 1, out);
    if (result != kReaderOk) return result;
    LastLoss.shown = LastLoss.first - 1;
    lastRun_.shown = LastLoss.shown;
    CurrentIndex = index;
    return kReaderOk;
}

// The run of lost frames that holds `index`: the one reported last when it does, else found by learning
// whether the pictures next to it can be read. A run longer than kLongestRun pictures on a side is told
// in parts.
FrameReader::FrameLoss MpegReader::LostRunAround(int index) {
    if (lastRun_.lost && lastRun_.first <= index && index <= lastRun_.last) return lastRun_;
    FrameLoss run;
    run.lost = true;
    run.first = run.last = index;
    while (run.first > 0 && index - run.first < kLongestRun &&
           decoder_->Soundness(run.first - 1) == MpegDecoder::kDamaged)
        --run.first;
    while (run.last < GetLastFrameIndex() && run.last - index < kLongestRun &&
           decoder_->Soundness(run.last + 1) == MpegDecoder::kDamaged)
        ++run.last;
    lastRun_ = run;
    return run;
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
