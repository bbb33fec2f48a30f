// The basic SWF records: colour, rectangle and transformation matrix.
#pragma once

#include <cstdint>

#include "converter/swf_bit_writer.h"

namespace vodrel {

// A colour as RGB (alpha 255, not written) or RGBA.  Colours passed around as one 32-bit number hold red in
// the low byte, then green, then blue, and alpha in the high byte (opaque red is 0xFF0000FF).
struct SwfColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    bool hasAlpha = false;

    static SwfColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255, false}; }
    static SwfColor Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a, true}; }
    // Red, green, blue, then alpha when hasAlpha.
    void Write(SwfBitWriter* out) const;
};

// A rectangle in twips, from its corners (x1, y1) and (x2, y2).
struct SwfRect {
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;

    SwfRect(int x1, int y1, int x2, int y2) : xmin(x1), xmax(x2), ymin(y1), ymax(y2) {}
    // The RECT record: a 5-bit field size, the four values in that size, aligned.
    void Write(SwfBitWriter* out) const;
};

// The MATRIX record: optional scale and rotation (16.16 fixed point) and a translation in twips.  The empty
// matrix (identity) is written as one zero byte.
class SwfMatrix {
  public:
    // The empty matrix.
    SwfMatrix() = default;
    SwfMatrix(bool hasScale, int scaleX, int scaleY, bool hasRotate, int rotateSkew0, int rotateSkew1,
              int translateX, int translateY);
    void Write(SwfBitWriter* out) const;

    bool hasScale = false;
    int scaleX = 0x10000;
    int scaleY = 0x10000;
    bool hasRotate = false;
    int rotateSkew0 = 0;
    int rotateSkew1 = 0;
    int translateX = 0;
    int translateY = 0;
    int scaleBits = 0;
    int rotateBits = 0;
    int translateBits = 0;
    bool empty = true;
};

}  // namespace vodrel
