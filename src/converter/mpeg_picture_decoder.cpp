/*
 * Parses MPEG-1 picture headers and rebuilds the macroblocks of a picture in a frame store.
 * ReadMpegPictureHeader runs first and stops ahead of the slices; DecodePictureData then walks the
 * slice start codes, DecodeSlice steps through macroblock addresses, and DecodeMacroblock either
 * decodes intra blocks or writes a prediction and adds the coded errors to it. DC predictors,
 * motion vector predictors and the last prediction carry over between the macroblocks of a slice.
 * A finished macroblock gets a state telling whether it rests on wrong reference samples. A fault
 * ends its slice, not the picture.
 */
#include "converter/mpeg_picture_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "converter/mpeg_idct.h"
#include "converter/mpeg_vlc.h"

namespace vodrel {

namespace {
constexpr uint32_t kExtensionStartCode = 0x000001B5;
constexpr uint32_t kUserDataStartCode = 0x000001B2;
// The low byte of a slice start code is the slice's macroblock row counted from 1, so this range
// allows rows 1..175.
constexpr uint32_t kFirstSliceStartCode = 0x00000101;
constexpr uint32_t kLastSliceStartCode = 0x000001AF;

// Holds coefficients in the range InverseDct8x8 requires of its input; beyond it the sums of the
// transform could leave 32 bits.
inline int Saturate(int v) { return std::clamp(v, -2048, 2047); }
inline uint8_t Clip255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Makes a reconstructed coefficient odd, toward zero (the mismatch control of ISO/IEC 11172-2).
inline int Oddify(int v) { return (v & 1) ? v : v - (v > 0) + (v < 0); }

// Result of reading one run-level pair of a block.
enum class Coefficient { kOk, kEndOfBlock, kInvalid };

// `top` and `low` are the entries of the two coefficient tables.
inline Coefficient ReadCoefficient(MpegLocalBits& r, const MpegVlcEntry* top, const MpegVlcEntry* low,
                                   int& run, int& level) {
    // 24 bits hold the longest code (16) and its sign bit.
    const uint32_t next = r.Show(24);
    // Codes with a one among their first six bits are found in `top` by their first ten bits. The
    // others are found in `low` by the ten bits after those six zeros, and the prefix is added
    // back to the length.
    const MpegVlcEntry* e;
    int length;
    if (next >> 18) {
        e = &top[next >> 14];
        length = e->length;
    } else {
        e = &low[(next >> 8) & 1023];
        length = e->length + kMpegVlcZeroPrefix;
    }
    // Tests the entry's own length: `length` is not 0 for an empty entry of `low`, since the
    // prefix was added.
    if (e->length == 0) return Coefficient::kInvalid;
    // Values from 0 up pack the level above an 8-bit run: 0x0203 is run 3, level 2. The sign bit
    // follows the code, so after a 4-bit code it is bit 19 of the 24 shown. Negative values mark
    // end of block and escape.
    if (e->value >= 0) {
        run = e->value & 0xFF;
        level = (next >> (23 - length)) & 1 ? -(e->value >> 8) : e->value >> 8;
        r.Skip(length + 1);
        return Coefficient::kOk;
    }
    r.Skip(length);
    if (e->value == kDctEndOfBlock) return Coefficient::kEndOfBlock;
    // Escape: 6-bit run, then an 8-bit level, or 16 bits for levels beyond 127 in magnitude.
    run = static_cast<int>(r.Get(6));
    // One byte covers -127..127: 246 gives -10. The bytes 0 and 128 announce a second byte for
    // larger magnitudes: 0 then 200 gives 200, and 128 then 56 gives -200.
    int v = static_cast<int>(r.Get(8));
    if (v == 0) {
        v = static_cast<int>(r.Get(8));  // 128..255
    } else if (v == 128) {
        v = static_cast<int>(r.Get(8)) - 256;  // -256..-129
    } else if (v > 128) {
        v -= 256;
    }
    level = v;
    return Coefficient::kOk;
}

// The prediction rows of one half-sample case: kHx, kHy select the average of horizontal and vertical
// neighbours; with kAverage the result is averaged into dst (bidirectional prediction).
template <int kSize, bool kAverage, bool kHx, bool kHy>
inline void PredictRows(const uint8_t* s, int stride, uint8_t* dst, int dstStride) {
    // Averages round halves up: 3 and 4 give 4. A half-sample case reads one column or row past
    // the block, which PredictBlock makes sure exists.
    for (int r = 0; r < kSize; ++r, s += stride, dst += dstStride) {
        for (int c = 0; c < kSize; ++c) {
            int p;
            if (!kHx && !kHy) {
                p = s[c];
            } else if (!kHy) {
                p = (s[c] + s[c + 1] + 1) >> 1;
            } else if (!kHx) {
                p = (s[c] + s[c + stride] + 1) >> 1;
            } else {
                p = (s[c] + s[c + 1] + s[c + stride] + s[c + stride + 1] + 2) >> 2;
            }
            dst[c] = kAverage ? static_cast<uint8_t>((dst[c] + p + 1) >> 1) : static_cast<uint8_t>(p);
        }
    }
}

// Forms a kSize x kSize prediction at whole-sample position (sx, sy) of a w x h plane with half-sample
// offsets hx, hy. Samples outside the plane repeat its nearest edge sample.
template <int kSize, bool kAverage>
void PredictBlock(const uint8_t* ref, int w, int h, int sx, int sy, int hx, int hy, uint8_t* dst,
                  int dstStride) {
    // One row and column more than the block, for the neighbours that half-sample averaging reads.
    uint8_t edge[(kSize + 1) * (kSize + 1)];
    int stride = w;
    // Only a block that reaches outside the plane is copied. In a plane 352 wide, a 16-sample
    // block at sx 336 is read directly with hx 0, but needs column 352 with hx 1 and so goes
    // through `edge`.
    if (sx < 0 || sy < 0 || sx + kSize + hx > w || sy + kSize + hy > h) {
        for (int r = 0; r <= kSize; ++r) {
            const uint8_t* row = ref + static_cast<size_t>(std::clamp(sy + r, 0, h - 1)) * w;
            for (int c = 0; c <= kSize; ++c) edge[(kSize + 1) * r + c] = row[std::clamp(sx + c, 0, w - 1)];
        }
        ref = edge;
        stride = kSize + 1;
        sx = sy = 0;
    }
    const uint8_t* s = ref + static_cast<size_t>(sy) * stride + sx;
    // Bit 0 is the horizontal and bit 1 the vertical half sample. Choosing the case once per block
    // leaves the sample loops of PredictRows with compile-time conditions.
    switch (hx | (hy << 1)) {
        case 0:
            PredictRows<kSize, kAverage, false, false>(s, stride, dst, dstStride);
            break;
        case 1:
            PredictRows<kSize, kAverage, true, false>(s, stride, dst, dstStride);
            break;
        case 2:
            PredictRows<kSize, kAverage, false, true>(s, stride, dst, dstStride);
            break;
        default:
            PredictRows<kSize, kAverage, true, true>(s, stride, dst, dstStride);
            break;
    }
}

// One macroblock's prediction from one store: 16 x 16 luminance and 8 x 8 of each chroma plane.
// mv in half samples; chroma vectors are half the luminance ones, truncated toward zero.
template <bool kAverage>
void PredictFromStore(const MpegFrameStore& ref, const MpegFrameStore& target, int width, int height, int mbx,
                      int mby, const int mv[2]) {
    const int x = 16 * mbx, y = 16 * mby;
    // The shift rounds down and the low bit adds the half back: -3 becomes whole sample -2 plus a
    // half, that is -1.5. The two must be used together for negative vectors.
    PredictBlock<16, kAverage>(ref.y, width, height, x + (mv[0] >> 1), y + (mv[1] >> 1), mv[0] & 1, mv[1] & 1,
                               target.y + static_cast<size_t>(y) * width + x, width);
    // Division truncates where a shift would round down: a luminance vector of -3 gives a chroma
    // vector of -1, half a chroma sample to the left or up.
    const int cmx = mv[0] / 2, cmy = mv[1] / 2;
    const int cw = width / 2, ch = height / 2;
    const int cx = x / 2, cy = y / 2;
    const size_t at = static_cast<size_t>(cy) * cw + cx;
    PredictBlock<8, kAverage>(ref.cb, cw, ch, cx + (cmx >> 1), cy + (cmy >> 1), cmx & 1, cmy & 1,
                              target.cb + at, cw);
    PredictBlock<8, kAverage>(ref.cr, cw, ch, cx + (cmx >> 1), cy + (cmy >> 1), cmx & 1, cmy & 1,
                              target.cr + at, cw);
}
}  // namespace

// Fills `h` and returns false when the picture cannot be decoded from it. `dataLost` is set before
// the type and f-code checks, so it holds for a refused header too. The reader ends at the first
// start code that is neither extension nor user data, where DecodePictureData looks for slices.
bool ReadMpegPictureHeader(MpegBitReader& r, MpegPictureHeader& h) {
    const int resyncs = r.Resyncs();
    h.temporalReference = static_cast<int>(r.Get(10));
    h.codingType = static_cast<int>(r.Get(3));
    h.vbvDelay = static_cast<int>(r.Get(16));
    if (h.codingType == kPictureP || h.codingType == kPictureB) {
        h.fullPelForward = r.Get1() != 0;
        h.forwardFCode = static_cast<int>(r.Get(3));
    }
    if (h.codingType == kPictureB) {
        h.fullPelBackward = r.Get1() != 0;
        h.backwardFCode = static_cast<int>(r.Get(3));
    }
    while (r.Get1()) r.Skip(8);  // extra_bit_picture, extra_information_picture
    // The header is followed by its start code: bytes other than zero before it are damage.
    int zeros = 0, junk = 0;
    uint32_t code = r.NextStartCode(&zeros, &junk);
    int longestZeros = zeros;
    while (code == kExtensionStartCode || code == kUserDataStartCode) {
        // Steps over the code just found, as the next search would otherwise return it again.
        // Nonzero bytes are not counted from here on, since an extension or user data has a
        // payload of them.
        r.Skip(32);
        code = r.NextStartCode(&zeros);
        longestZeros = std::max(longestZeros, zeros);
    }
    h.dataLost = junk > 0 || longestZeros >= kMpegLostStretchZeros || r.Resyncs() != resyncs;
    if (h.codingType < kPictureI || h.codingType > kPictureD) return false;
    // An f-code of 0 would make DecodeMotionVector shift by -1. Three bits leave 1..7 as the
    // usable values.
    if ((h.codingType == kPictureP || h.codingType == kPictureB) && h.forwardFCode == 0) return false;
    if (h.codingType == kPictureB && h.backwardFCode == 0) return false;
    return true;
}

// The matrices are not copied here; QuantiserSteps reads them later, so they must outlive the
// decoder. Plane sizes are whole macroblocks, which lets the width serve as the row stride.
MpegPictureDecoder::MpegPictureDecoder(MpegBitReader& reader, const uint8_t* intraMatrix,
                                       const uint8_t* nonIntraMatrix, int mbCols, int mbRows)
    : reader_(reader),
      intraMatrix_(intraMatrix),
      nonIntraMatrix_(nonIntraMatrix),
      mbCols_(mbCols),
      mbRows_(mbRows),
      width_(16 * mbCols),
      height_(16 * mbRows),
      dctTop_(DctCoefficientTableTop()),
      dctLow_(DctCoefficientTableLow()) {}

// Decodes slices up to the first start code that is not a slice's, and returns the number of
// slices that ended in a fault. The stores given as references must already hold their pictures.
int MpegPictureDecoder::DecodePictureData(const MpegPictureHeader& header, const MpegFrameStore& target,
                                          const MpegFrameStore& forward, const MpegFrameStore& backward) {
    header_ = header;
    target_ = target;
    forward_ = forward;
    backward_ = backward;
    int faults = 0;
    lastAddress_ = -1;
    foreign_ = header.dataLost;
    decoded_ = 0;
    whole_ = !header.dataLost;
    // Macroblocks that no slice reaches keep this state along with the samples the store had
    // before.
    if (target_.state) std::memset(target_.state, kMacroblockHeld, static_cast<size_t>(mbCols_) * mbRows_);
    // Taken before the search for the first slice, so packs lost ahead of that slice are noticed
    // as well.
    const int resyncs = reader_.Resyncs();
    uint32_t code = reader_.NextStartCode();
    while (code >= kFirstSliceStartCode && code <= kLastSliceStartCode) {
        reader_.Skip(32);
        const bool sliceOk = DecodeSlice(static_cast<int>(code & 0xFF));
        if (reader_.Resyncs() != resyncs) {
            // Packs were lost within the picture: what follows is of a later one.
            whole_ = false;
            foreign_ = true;
        }
        if (!sliceOk) {
            ++faults;
            whole_ = false;
        }
        // The slices after the picture's last macroblock are another picture's (one whose start was lost).
        if (lastAddress_ == mbCols_ * mbRows_ - 1) break;
        // So may be those after a long run of zero bytes that followed a slice's fault (a stretch of the
        // file lost, and picture starts with it).
        int zeros = 0;
        code = reader_.NextStartCode(&zeros);
        // Both conditions are needed: zero bytes may pad a stream after a slice that decoded
        // properly, so a long run alone proves no loss.
        if (zeros >= kMpegLostStretchZeros && !sliceOk) foreign_ = true;
    }
    return faults;
}

// Decodes one slice, whose start code has been read already. True means the next start code was
// reached; false leaves in place what was decoded before the fault.
bool MpegPictureDecoder::DecodeSlice(int verticalPosition) {
    if (verticalPosition > mbRows_) return false;
    int quantiserScale = static_cast<int>(reader_.Get(5));
    if (quantiserScale == 0) return false;
    while (reader_.Get1()) reader_.Skip(8);  // extra_bit_slice, extra_information_slice
    const int mbCount = mbCols_ * mbRows_;
    // One before the first macroblock of the row, as increments count from 1. With 22 columns, row
    // 3 starts from 43 and an increment of 1 gives 44.
    int address = (verticalPosition - 1) * mbCols_ - 1;
    // 128 is mid-grey: scaled by 8 it is a DC coefficient of 1024, which transforms to the sample
    // value 128.
    dcPredictor_[0] = dcPredictor_[1] = dcPredictor_[2] = 128;
    std::memset(pmv_, 0, sizeof pmv_);
    previousFlags_ = 0;
    bool first = true;
    for (;;) {
        int increment = 0;
        for (;;) {
            const int v = DecodeMpegVlc(reader_, MacroblockAddressIncrementTable());
            if (v == kMpegVlcInvalid) return false;
            if (v == kMbaStuffing) continue;
            if (v == kMbaEscape) {
                // Each escape adds 33, so one escape followed by 5 means 38. The bound ends a long
                // run of escapes before the sum can grow past the picture.
                increment += 33;
                if (increment > mbCount) return false;
                continue;
            }
            increment += v;
            break;
        }
        // The first increment of a slice only sets its starting column, so nothing is predicted
        // for it. Later, address 10 with increment 3 predicts 11 and 12 and decodes 13.
        if (!first && increment > 1) {
            // Skipped macroblocks: P pictures copy the forward reference in place, B pictures repeat the
            // previous macroblock's prediction. I and D pictures have none.
            const bool predicted = header_.codingType == kPictureP;
            if (!predicted &&
                (header_.codingType != kPictureB || (previousFlags_ & kMbIntra) || !previousFlags_))
                return false;
            // Checked before the loop, which writes to the store at each address it passes.
            if (address + increment >= mbCount) return false;
            dcPredictor_[0] = dcPredictor_[1] = dcPredictor_[2] = 128;
            const int zero[2][2] = {};
            for (int a = address + 1; a < address + increment; ++a) {
                if (predicted)
                    SetState(a, PredictMacroblock(a % mbCols_, a / mbCols_, kMbMotionForward, zero));
                else
                    SetState(a, PredictMacroblock(a % mbCols_, a / mbCols_, previousFlags_, previousMv_));
                ++decoded_;
            }
            // A skip in a P picture resets the vector predictors; in a B picture they carry on
            // unchanged.
            if (predicted) std::memset(pmv_, 0, sizeof pmv_);
        }
        // A slice that starts where the picture was decoded already belongs to another picture (one whose
        // start was lost), and so do the slices after it.
        if (first && address + increment <= lastAddress_) {
            foreign_ = true;
            whole_ = false;
        }
        first = false;
        address += increment;
        // A slice's first increment has not been through the check for skipped macroblocks, so the
        // address is tested here before it is used to write.
        if (address < 0 || address >= mbCount) return false;
        if (!DecodeMacroblock(address, quantiserScale)) return false;
        ++decoded_;
        lastAddress_ = std::max(lastAddress_, address);
        if (reader_.Show(23) == 0) return true;  // next start code: the slice ends
    }
}

// Decodes the macroblock at `address`. A new quantiser scale goes back through the reference and
// holds for the rest of the slice. After a fault the state is not updated, though some blocks may
// be written.
bool MpegPictureDecoder::DecodeMacroblock(int address, int& quantiserScale) {
    const int flags = DecodeMpegVlc(reader_, MacroblockTypeTable(header_.codingType));
    if (flags == kMpegVlcInvalid) return false;
    if (flags & kMbQuant) {
        quantiserScale = static_cast<int>(reader_.Get(5));
        if (quantiserScale == 0) return false;
    }
    const int mbx = address % mbCols_, mby = address / mbCols_;
    if (flags & kMbIntra) {
        // An intra macroblock has no vectors, so the next predicted one starts from zero
        // predictors.
        std::memset(pmv_, 0, sizeof pmv_);
        for (int b = 0; b < 6; ++b) {
            int stride;
            uint8_t* dst = BlockTarget(mbx, mby, b, stride);
            if (!DecodeIntraBlock(b, quantiserScale, dst, stride)) return false;
        }
        if (header_.codingType == kPictureD && !reader_.Get1()) return false;  // end_of_macroblock
        previousFlags_ = flags;
        SetState(address, kMacroblockIntact);
        return true;
    }
    // DC prediction runs only between neighbouring intra macroblocks; anything else in between
    // restarts it at 128.
    dcPredictor_[0] = dcPredictor_[1] = dcPredictor_[2] = 128;
    int mv[2][2] = {};
    if (flags & kMbMotionForward) {
        if (!DecodeMotionVector(0, mv[0])) return false;
    } else if (header_.codingType == kPictureP) {
        // Only P pictures reset the predictor when the forward vector is absent; a B macroblock
        // without one leaves it for the next that has one.
        pmv_[0][0] = pmv_[0][1] = 0;
    }
    if ((flags & kMbMotionBackward) && !DecodeMotionVector(1, mv[1])) return false;
    int pattern = 0;
    if (flags & kMbPattern) {
        pattern = DecodeMpegVlc(reader_, CodedBlockPatternTable());
        if (pattern == kMpegVlcInvalid) return false;
    }
    // A P macroblock without a forward vector is predicted with the zero vector.
    const int predictionFlags = header_.codingType == kPictureP ? (flags | kMbMotionForward) : flags;
    // The prediction must be in the store before the loop below, which adds the errors onto it in
    // place.
    const uint8_t predicted = PredictMacroblock(mbx, mby, predictionFlags, mv);
    for (int b = 0; b < 6; ++b) {
        // The highest of six bits stands for block 0: pattern 36 (100100) codes luminance blocks 0
        // and 3. Blocks 4 and 5 are Cb and Cr.
        if (!(pattern & (32 >> b))) continue;
        int stride;
        uint8_t* dst = BlockTarget(mbx, mby, b, stride);
        if (!DecodeNonIntraBlock(quantiserScale, dst, stride)) return false;
    }
    // Kept for skipped macroblocks in B pictures, which repeat this prediction with the same
    // vectors.
    previousFlags_ = predictionFlags;
    std::memcpy(previousMv_, mv, sizeof mv);
    SetState(address, predicted);
    return true;
}

// Reads the horizontal, then the vertical component, each as a difference from the last vector of
// that direction. With f-code 2, f is 2; code -3 with r 1 gives -((3 - 1) * 2 + 1 + 1) = -6.
bool MpegPictureDecoder::DecodeMotionVector(int direction, int mv[2]) {
    const int fCode = direction == 0 ? header_.forwardFCode : header_.backwardFCode;
    const bool fullPel = direction == 0 ? header_.fullPelForward : header_.fullPelBackward;
    const int rSize = fCode - 1;
    const int f = 1 << rSize;
    for (int c = 0; c < 2; ++c) {
        const int code = DecodeMpegVlc(reader_, MotionCodeTable());
        if (code == kMpegVlcInvalid) return false;
        int delta = 0;
        if (code != 0) {
            const int r = f != 1 ? static_cast<int>(reader_.Get(rSize)) : 0;
            delta = ((std::abs(code) - 1) * f + r + 1) * (code < 0 ? -1 : 1);
        }
        int v = pmv_[direction][c] + delta;
        // Vectors wrap within -16f..16f-1. With f 2, predictor -30 and difference -6 give -36,
        // which becomes 28. A difference is at most 16f in size, so one correction is enough.
        if (v < -16 * f) {
            v += 32 * f;
        } else if (v > 16 * f - 1) {
            v -= 32 * f;
        }
        // The predictor stays in coded units; only the result is doubled to half samples for
        // full-pel vectors.
        pmv_[direction][c] = v;
        mv[c] = fullPel ? 2 * v : v;
    }
    return true;
}

// Writes the prediction and returns the worse state of the references used. That relies on
// kMacroblockWrong being the larger value in std::max.
uint8_t MpegPictureDecoder::PredictMacroblock(int mbx, int mby, int flags, const int mv[2][2]) {
    const bool forward = flags & kMbMotionForward;
    uint8_t state = kMacroblockIntact;
    if (forward) {
        PredictFromStore<false>(forward_, target_, width_, height_, mbx, mby, mv[0]);
        state = std::max(state, RegionState(forward_.state, mbx, mby, mv[0]));
    }
    if (flags & kMbMotionBackward) {
        // With both directions the forward prediction is already in the target, and the backward
        // one is averaged into it, so the order matters.
        if (forward)
            PredictFromStore<true>(backward_, target_, width_, height_, mbx, mby, mv[1]);
        else
            PredictFromStore<false>(backward_, target_, width_, height_, mbx, mby, mv[1]);
        state = std::max(state, RegionState(backward_.state, mbx, mby, mv[1]));
    }
    return state;
}

// kMacroblockWrong when the samples a macroblock's prediction reads with vector mv (half samples) from a
// reference touch a wrong macroblock of it (the luminance block and the chroma blocks, both with their
// half-sample neighbours, edges repeated), else kMacroblockIntact.
uint8_t MpegPictureDecoder::RegionState(const uint8_t* states, int mbx, int mby, const int mv[2]) const {
    if (!states) return kMacroblockIntact;
    int from[2], to[2];
    for (int c = 0; c < 2; ++c) {
        const int origin = 16 * (c == 0 ? mbx : mby);
        // Finds the samples read per axis, chroma converted to luminance positions. For mbx 1 and
        // vector 2, luminance covers 17..32 and chroma 8..16, that is 16..33, so in a wide enough
        // picture macroblocks 1 and 2 are checked.
        const int lumaFrom = origin + (mv[c] >> 1), lumaTo = lumaFrom + 15 + (mv[c] & 1);
        const int chromaVector = mv[c] / 2;
        const int chromaFrom = origin / 2 + (chromaVector >> 1),
                  chromaTo = chromaFrom + 7 + (chromaVector & 1);
        const int limit = (c == 0 ? width_ : height_) - 1;
        from[c] = std::clamp(std::min(lumaFrom, 2 * chromaFrom), 0, limit) / 16;
        to[c] = std::clamp(std::max(lumaTo, 2 * chromaTo + 1), 0, limit) / 16;
    }
    for (int y = from[1]; y <= to[1]; ++y)
        for (int x = from[0]; x <= to[0]; ++x)
            if (states[y * mbCols_ + x] == kMacroblockWrong) return kMacroblockWrong;
    return kMacroblockIntact;
}

uint8_t* MpegPictureDecoder::BlockTarget(int mbx, int mby, int block, int& stride) const {
    if (block < 4) {
        stride = width_;
        // Luminance blocks run left to right, then down: block 3 of macroblock (2, 0) starts at x
        // 40, y 8.
        const int x = 16 * mbx + 8 * (block & 1), y = 16 * mby + 8 * (block >> 1);
        return target_.y + static_cast<size_t>(y) * width_ + x;
    }
    stride = width_ / 2;
    const size_t at = static_cast<size_t>(8 * mby) * stride + 8 * mbx;
    return (block == 4 ? target_.cb : target_.cr) + at;
}

// Returns scale times matrix in scan order, so callers index it by scan position and not by raster
// position. The table is rebuilt only when the scale changes; a matrix altered in between would go
// unnoticed.
const int32_t* MpegPictureDecoder::QuantiserSteps(bool intra, int quantiserScale) {
    int& scale = intra ? intraStepScale_ : nonIntraStepScale_;
    int32_t* steps = intra ? intraSteps_ : nonIntraSteps_;
    if (scale != quantiserScale) {
        const uint8_t* matrix = intra ? intraMatrix_ : nonIntraMatrix_;
        for (int i = 0; i < 64; ++i) steps[i] = quantiserScale * matrix[kMpegZigzag[i]];
        scale = quantiserScale;
    }
    return steps;
}

// Bit r of `rows` stands for row r: 5 clears rows 0 and 2. Block decoding writes only nonzero
// positions, so coefficients_ must be all zero again before the next block, after faults too.
void MpegPictureDecoder::ClearCoefficients(unsigned rows) {
    for (int r = 0; r < 8; ++r)
        if (rows & (1u << r)) std::memset(coefficients_ + 8 * r, 0, 8 * sizeof(int32_t));
}

// Writes (or adds, for prediction errors) the inverse transform of the block in coefficients_, then clears
// the rows of it that held coefficients. DC-only blocks take the value the full transform gives them
// without running it.
template <bool kAdd>
void MpegPictureDecoder::PutBlock(unsigned nonZeroRows, bool dcOnly, uint8_t* dst, int stride) {
    if (dcOnly) {
        // Row pass and column pass in one step: a DC of 1024 gives (8192 + 32) >> 6 = 128.
        const int v = std::clamp((coefficients_[0] * 8 + 32) >> 6, -256, 255);
        coefficients_[0] = 0;
        for (int r = 0; r < 8; ++r, dst += stride)
            for (int c = 0; c < 8; ++c) dst[c] = kAdd ? Clip255(dst[c] + v) : Clip255(v);
        return;
    }
    InverseDct8x8(coefficients_, samples_);
    ClearCoefficients(nonZeroRows);
    const int32_t* blk = samples_;
    for (int r = 0; r < 8; ++r, dst += stride)
        for (int c = 0; c < 8; ++c)
            dst[c] = kAdd ? Clip255(dst[c] + blk[8 * r + c]) : Clip255(blk[8 * r + c]);
}

bool MpegPictureDecoder::DecodeIntraBlock(int block, int quantiserScale, uint8_t* dst, int stride) {
    int32_t* blk = coefficients_;
    const int size =
        DecodeMpegVlc(reader_, block < 4 ? DctDcSizeLuminanceTable() : DctDcSizeChrominanceTable());
    if (size == kMpegVlcInvalid) return false;
    int diff = 0;
    if (size > 0) {
        const int bits = static_cast<int>(reader_.Get(size));
        // A leading 0 bit marks a negative difference. With size 3, the bits 101 mean 5 and 010
        // mean 2 - 8 + 1 = -5.
        diff = bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
    }
    // The four luminance blocks share predictor 0; Cb uses 1 and Cr 2.
    int& predictor = dcPredictor_[block < 4 ? 0 : block - 3];
    predictor += diff;
    blk[0] = Saturate(predictor * 8);
    bool dcOnly = true;
    // Row 0 is marked from the start because it holds the DC coefficient, so a fault in the AC
    // terms clears that too.
    unsigned rows = 1;
    if (header_.codingType != kPictureD) {
        const int32_t* steps = QuantiserSteps(true, quantiserScale);
        const MpegVlcEntry* top = dctTop_.Entries();
        const MpegVlcEntry* low = dctLow_.Entries();
        // Bits are read through `bits` from here, and both ways out of the loop call Store before
        // reader_ is used again.
        MpegLocalBits bits(reader_);
        int i = 0;
        for (;;) {
            int run = 0, level = 0;
            const Coefficient c = ReadCoefficient(bits, top, low, run, level);
            if (c == Coefficient::kEndOfBlock) break;
            i += run + 1;
            // Tested before kMpegZigzag and the steps are indexed, as damaged runs can lead past
            // the 64th coefficient.
            if (c == Coefficient::kInvalid || i > 63) {
                bits.Store();
                ClearCoefficients(rows);
                return false;
            }
            const int j = kMpegZigzag[i];
            // Works on the magnitude so that both signs round toward zero alike: level 2 with step
            // 128 gives 32, made odd as 31, and level -2 gives -31.
            const int v = Oddify((std::abs(level) * steps[i]) >> 3);
            blk[j] = Saturate(level < 0 ? -v : v);
            rows |= 1u << (j >> 3);
            dcOnly = false;
        }
        bits.Store();
    }
    PutBlock<false>(rows, dcOnly, dst, stride);
    return true;
}

bool MpegPictureDecoder::DecodeNonIntraBlock(int quantiserScale, uint8_t* dst, int stride) {
    int32_t* blk = coefficients_;
    const int32_t* steps = QuantiserSteps(false, quantiserScale);
    const MpegVlcEntry* top = dctTop_.Entries();
    const MpegVlcEntry* low = dctLow_.Entries();
    MpegLocalBits bits(reader_);
    // Starts before the DC position, because here the DC term is coded like the others: run 0
    // lands on 0.
    int i = -1;
    bool dcOnly = true;
    unsigned rows = 0;
    for (bool first = true;; first = false) {
        int run = 0, level = 0;
        // A coded block has at least one coefficient, so a leading 1 cannot begin an end-of-block
        // code here. After the first coefficient the same bit is left to the table.
        if (first && bits.Show(1)) {
            // dct_coeff_first "1s": run 0, level 1
            bits.Skip(1);
            level = bits.Get1() ? -1 : 1;
        } else {
            const Coefficient c = ReadCoefficient(bits, top, low, run, level);
            if (c == Coefficient::kEndOfBlock) break;
            if (c == Coefficient::kInvalid) {
                bits.Store();
                ClearCoefficients(rows);
                return false;
            }
        }
        i += run + 1;
        if (i > 63) {
            bits.Store();
            ClearCoefficients(rows);
            return false;
        }
        const int j = kMpegZigzag[i];
        // The extra 1 moves the value half a step away from zero: level 2 with step 128 gives (5 *
        // 128) >> 4 = 40, made odd as 39.
        const int v = Oddify(((2 * std::abs(level) + 1) * steps[i]) >> 4);
        blk[j] = Saturate(level < 0 ? -v : v);
        rows |= 1u << (j >> 3);
        // A lone coefficient at position 0 keeps the short path of PutBlock, which adds one value
        // to all 64 samples.
        if (j != 0) dcOnly = false;
    }
    bits.Store();
    PutBlock<true>(rows, dcOnly, dst, stride);
    return true;
}

}  // namespace vodrel
