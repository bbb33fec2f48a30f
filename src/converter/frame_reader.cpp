#include "converter/frame_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "converter/dib_header.h"

namespace vodrel {

const char* DescribeReaderResult(int result) {
    switch (result) {
        case kReaderOk:
            return "no error";
        case kReaderNotSupported:
            return "operation not supported";
        case kReaderNotOpen:
            return "no video open";
        case kReaderNoPath:
            return "no file name given";
        case kReaderVideoLayerUnusable:
            return "the AVI layer cannot be used";
        case kReaderAviOpenFailed:
            return "not a readable AVI file, or one without streams";
        case kReaderNoVideoStream:
            return "no video stream";
        case kReaderFrameUnavailable:
            return "frame not available";
        case kReaderOutOfMemory:
            return "out of memory, or the frame cannot be converted";
        case kReaderIndexOutOfRange:
            return "frame index out of range";
        case kReaderNoAudio:
            return "no audio";
        case kReaderMpegOpenFailed:
            return "the MPEG file cannot be opened";
        case kReaderNotMpeg:
            return "not an MPEG-1 video or system stream, or a damaged one";
        case kReaderUnsupportedDepth:
            return "an MPEG transport stream, or an unsupported pixel depth";
        case kReaderMovieLayerInit:
            return "the QuickTime layer cannot be used";
        case kReaderMovieOpenFailed:
            return "the movie file cannot be opened";
        case kReaderNoMovie:
            return "no movie with a video track can be made from the file";
        case kReaderNoPicture:
            return "no picture at that time";
        case kReaderMpeg2Refused:
            return "MPEG-2 video, which is not supported (MPEG-1 only)";
    }
    return "unknown error";
}

bool FrameBuffer::Allocate(int newWidth, int newHeight) {
    if (newWidth < 1 || newWidth > kMaxFrameDimension || newHeight < 1 || newHeight > kMaxFrameDimension)
        return false;
    const int newStride = StrideFor(newWidth);
    const int newByteSize = newStride * newHeight;  // at most 49152 x 16384, inside int
    try {
        pixels.assign(size_t(newByteSize), 0);  // keeps the buffer of a record reused for frames of one size
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = newWidth;
    height = newHeight;
    stride = newStride;
    byteSize = newByteSize;
    bitsPerPixel = 24;
    return true;
}

int FrameReader::FrameIndexToMs(int index, int* ms) {
    float rate = 0.0f;
    const int r = GetFrameRate(&rate);
    if (r != kReaderOk) {
        *ms = -1;
        return r;
    }
    if (!(rate > 0.0f)) {
        *ms = -1;
        return kReaderNotOpen;
    }
    *ms = int(double(int64_t(index) * 1000) / rate);
    return kReaderOk;
}

int FrameReader::TakeSourceDib(const uint8_t* dib, size_t size, FrameBuffer* out) {
    SourceDib = dib;
    SourceDibSize = size;
    DibInfoHeader header;
    SourceBitsPerPixel = ReadDibInfoHeader(dib, size, &header) ? header.biBitCount : 0;
    return ConvertDibToFrame(out) == kReaderOk ? kReaderOk : kReaderOutOfMemory;
}

int FrameReader::SourceFrameByteSize() const {
    const int64_t bytes = DibRowBytes(FrameRect.right, SourceBitsPerPixel) * FrameRect.bottom;
    return int(std::min<int64_t>(std::max<int64_t>(bytes, 0), INT32_MAX));
}

int FrameReader::AudioSampleToMs(int, int*) { return kReaderNotSupported; }
int FrameReader::GetAudioInfo(int*, int*, int*, int*, int) { return kReaderNotSupported; }
int FrameReader::GetAudioFormat(WaveFormat*, int*) { return kReaderNotSupported; }
int FrameReader::ReadAudio(int, int, uint8_t*, int, int*, int*, int) { return kReaderNotSupported; }

int FrameReader::ConvertDibToFrame(FrameBuffer* out) {
    if (out == nullptr) return kReaderOutOfMemory;
    DibInfoHeader header;
    if (!ReadDibInfoHeader(SourceDib, SourceDibSize, &header)) return kReaderOutOfMemory;
    const int width = header.biWidth;
    const bool topDown = header.biHeight < 0;
    const int64_t height = topDown ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    if (width < 1 || width > kMaxFrameDimension || height < 1 || height > kMaxFrameDimension)
        return kReaderOutOfMemory;
    if (!out->Allocate(width, int(height))) return kReaderOutOfMemory;

    const int bits = header.biBitCount;
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || header.biCompression != 0)
        return kReaderUnsupportedDepth;

    // Layout of the source: header, palette, then rows padded to 4 bytes.  Everything is checked against
    // the DIB's real size before a byte is read.
    const int64_t paletteEntries =
        header.biClrUsed != 0 ? int64_t(header.biClrUsed) : DefaultPaletteEntries(bits);
    const int64_t pixelOffset = int64_t(header.biSize) + paletteEntries * 4;
    const int64_t sourceRowBytes = DibRowBytes(width, bits);
    if (pixelOffset + sourceRowBytes * height > int64_t(SourceDibSize)) return kReaderOutOfMemory;
    const uint8_t* palette = SourceDib + header.biSize;
    const uint8_t* sourcePixels = SourceDib + pixelOffset;

    for (int64_t row = 0; row < height; ++row) {
        // Output rows run bottom-up; a top-down source is read from its last stored row.
        const uint8_t* s = sourcePixels + sourceRowBytes * (topDown ? height - 1 - row : row);
        uint8_t* d = out->pixels.data() + int64_t(out->stride) * row;
        switch (bits) {
            case 8:
                for (int x = 0; x < width; ++x, d += 3) {
                    const int64_t entry = s[x];
                    if (entry < paletteEntries) {
                        std::memcpy(d, palette + entry * 4, 3);  // blue, green, red
                    } else {
                        d[0] = d[1] = d[2] = 0;
                    }
                }
                break;
            case 16:  // 5-5-5, low byte first; the low 3 bits of each output byte stay 0
                for (int x = 0; x < width; ++x, d += 3) {
                    const unsigned pixel = ReadLe16(s + 2 * x);
                    d[0] = uint8_t((pixel & 0x1F) << 3);
                    d[1] = uint8_t(((pixel >> 5) & 0x1F) << 3);
                    d[2] = uint8_t(((pixel >> 10) & 0x1F) << 3);
                }
                break;
            case 24:
                std::memcpy(d, s, size_t(width) * 3);
                break;
            case 32:
                for (int x = 0; x < width; ++x, d += 3) std::memcpy(d, s + 4 * x, 3);
                break;
        }
    }
    return kReaderOk;
}

}  // namespace vodrel
