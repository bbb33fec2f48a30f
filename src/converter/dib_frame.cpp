#include "converter/dib_frame.h"

#include <cstring>
#include <new>

#include "converter/dib_header.h"

namespace vodrel {

bool DibFrame::BuildFromFrame(const FrameBuffer* frame) {
    if (frame == nullptr || frame->pixels.empty()) return false;
    if (frame->width < 1 || frame->height < 1 || frame->stride != FrameBuffer::StrideFor(frame->width) ||
        int64_t(frame->byteSize) != int64_t(frame->stride) * frame->height ||
        frame->pixels.size() < size_t(frame->byteSize))
        return false;
    // The buffer of the previous frame is reused: frames of one video all have the same size.
    try {
        dib_.resize(size_t(kDibInfoHeaderSize) + size_t(frame->byteSize));
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    DibInfoHeader header;
    header.biWidth = frame->width;
    header.biHeight = frame->height;
    header.biBitCount = 24;
    header.biSizeImage = uint32_t(frame->byteSize);
    WriteDibInfoHeader(header, dib_.data());
    std::memcpy(dib_.data() + kDibInfoHeaderSize, frame->pixels.data(), size_t(frame->byteSize));
    kind_ = kFromFrame;
    return true;
}

void DibFrame::Release() {
    std::vector<uint8_t>().swap(dib_);
    kind_ = kEmpty;
}

}  // namespace vodrel
