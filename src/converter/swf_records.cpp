#include "converter/swf_records.h"

#include <algorithm>

namespace vodrel {

void SwfColor::Write(SwfBitWriter* out) const {
    out->WriteU8(red);
    out->WriteU8(green);
    out->WriteU8(blue);
    if (hasAlpha) out->WriteU8(alpha);
}

void SwfRect::Write(SwfBitWriter* out) const {
    const int nbits = BitsNeeded(MaxAbs(xmin, xmax, ymin, ymax), 1);
    out->WriteBits(uint32_t(nbits), 5);
    out->WriteBits(uint32_t(xmin), nbits);
    out->WriteBits(uint32_t(xmax), nbits);
    out->WriteBits(uint32_t(ymin), nbits);
    out->WriteBits(uint32_t(ymax), nbits);
    out->ByteAlign();
}

SwfMatrix::SwfMatrix(bool hasScale_, int scaleX_, int scaleY_, bool hasRotate_, int rotateSkew0_,
                     int rotateSkew1_, int translateX_, int translateY_)
    : hasScale(hasScale_),
      scaleX(scaleX_),
      scaleY(scaleY_),
      hasRotate(hasRotate_),
      rotateSkew0(rotateSkew0_),
      rotateSkew1(rotateSkew1_),
      translateX(translateX_),
      translateY(translateY_),
      empty(false) {
    scaleBits = BitsNeeded(MaxAbs(scaleX, scaleY, 0, 0), 1);
    rotateBits = BitsNeeded(MaxAbs(rotateSkew0, rotateSkew1, 0, 0), 1);
    translateBits = BitsNeeded(MaxAbs(translateX, translateY, 0, 0), 1);
}

void SwfMatrix::Write(SwfBitWriter* out) const {
    if (empty) {
        out->WriteU8(0);
        return;
    }
    out->WriteBits(hasScale ? 1 : 0, 1);
    if (hasScale) {
        out->WriteBits(uint32_t(scaleBits), 5);
        out->WriteBits(uint32_t(scaleX), scaleBits);
        out->WriteBits(uint32_t(scaleY), scaleBits);
    }
    out->WriteBits(hasRotate ? 1 : 0, 1);
    if (hasRotate) {
        out->WriteBits(uint32_t(rotateBits), 5);
        out->WriteBits(uint32_t(rotateSkew0), rotateBits);
        out->WriteBits(uint32_t(rotateSkew1), rotateBits);
    }
    out->WriteBits(uint32_t(translateBits), 5);
    out->WriteBits(uint32_t(translateX), translateBits);
    out->WriteBits(uint32_t(translateY), translateBits);
    out->ByteAlign();
}

}  // namespace vodrel
