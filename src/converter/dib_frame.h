// A frame as a packed 24-bit device-independent bitmap (header and pixels, no palette), ready for the
// JPEG export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "converter/frame_reader.h"

namespace vodrel {

class DibFrame {
  public:
    enum Kind { kEmpty = 0, kFromFrame = 2 };

    // Builds the DIB from a filled frame: a 40-byte header (24 bits, bottom-up, BI_RGB, biSizeImage =
    // byteSize) followed by the frame's pixels unchanged.  False (nothing built) for no frame, a frame
    // without pixels or sizes that disagree with its pixel buffer, or when memory runs out.
    bool BuildFromFrame(const FrameBuffer* frame);
    // Frees the DIB and returns to empty.
    void Release();

    const uint8_t* Dib() const { return dib_.empty() ? nullptr : dib_.data(); }
    size_t DibSize() const { return dib_.size(); }
    Kind GetKind() const { return kind_; }

  private:
    std::vector<uint8_t> dib_;
    Kind kind_ = kEmpty;
};

}  // namespace vodrel
