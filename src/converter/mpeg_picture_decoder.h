#pragma once
// The picture layer of MPEG-1 video below the picture header (ISO/IEC 11172-2 clauses 2.4.2.7 to 2.4.4):
// slices, macroblocks and blocks, decoded into one frame store from up to two reference stores.

#include <cstdint>

#include "converter/mpeg_bit_reader.h"
#include "converter/mpeg_vlc.h"

namespace vodrel {

constexpr int kPictureI = 1;
constexpr int kPictureP = 2;
constexpr int kPictureB = 3;
constexpr int kPictureD = 4;

// Coded video never holds more than two zero bytes in a row but before a start code; a run this long
// where data should be is a stretch of the file overwritten.
constexpr int kMpegLostStretchZeros = 8;

struct MpegPictureHeader {
    int temporalReference = 0;
    int codingType = 0;  // kPictureI .. kPictureD
    int vbvDelay = 0;
    bool fullPelForward = false;
    int forwardFCode = 0;
    bool fullPelBackward = false;
    int backwardFCode = 0;
    // Bytes other than zero, a long run of zero bytes, or lost packs of a system stream lie between the
    // header and the start code after it: the picture's data was lost, and slices after it are another
    // picture's.
    bool dataLost = false;
};

// Reads the picture header after its start code, with extra information, extension and user data, and
// leaves the reader at the following start code. Returns false for a coding type outside 1..4 or an
// f_code of 0 (the picture cannot be decoded).
bool ReadMpegPictureHeader(MpegBitReader& reader, MpegPictureHeader& header);

// How a macroblock of a frame store came about.
enum MpegMacroblockState : uint8_t {
    kMacroblockIntact = 0,  // decoded from its picture's data
    kMacroblockHeld = 1,    // not decoded: it keeps what the store held (that place of an earlier picture)
    kMacroblockWrong = 2,   // predicted from a wrong macroblock, or from a later picture than its reference
};

// The planes of one frame store (4:2:0; luminance rows 16 * mbCols bytes apart, chroma rows half that),
// and optionally the MpegMacroblockState of each macroblock, in raster order.
struct MpegFrameStore {
    uint8_t* y = nullptr;
    uint8_t* cb = nullptr;
    uint8_t* cr = nullptr;
    uint8_t* state = nullptr;
};

class MpegPictureDecoder {
  public:
    // Matrices in raster order; they and the reader must outlive the decoder.
    MpegPictureDecoder(MpegBitReader& reader, const uint8_t* intraMatrix, const uint8_t* nonIntraMatrix,
                       int mbCols, int mbRows);

    // Decodes picture_data: every slice from the reader's current start code until a start code that is
    // not a slice start code. P pictures predict from `forward`, B pictures from both. A slice with an
    // invalid code or a position outside the picture ends there; its remaining macroblocks keep what the
    // store held. Returns the number of slices that ended so.
    //
    // The picture ends at its last macroblock: slices after it are another picture's, one whose start was
    // lost. Others of another picture are decoded as they come but their macroblocks are wrong: one that
    // starts over macroblocks decoded already, every slice after a long run of zero bytes that followed a
    // slice's fault (a stretch of the file lost, and picture starts with it), and every slice after packs
    // of a system stream were lost.
    //
    // With states, the target's are filled: a macroblock decoded is wrong when its prediction reads a
    // wrong macroblock of a reference. One held from an earlier picture does not make those predicted
    // from it wrong: where pictures do not change, as most of one does not, it is what the file holds,
    // and elsewhere it is older, never newer, than the picture.
    int DecodePictureData(const MpegPictureHeader& header, const MpegFrameStore& target,
                          const MpegFrameStore& forward, const MpegFrameStore& backward);
    // After DecodePictureData: every macroblock of the picture was decoded from its own data (no slice
    // ended on a fault, none of another picture was met).
    bool PictureWhole() const { return whole_ && decoded_ == mbCols_ * mbRows_; }

  private:
    bool DecodeSlice(int verticalPosition);
    bool DecodeMacroblock(int address, int& quantiserScale);
    bool DecodeMotionVector(int direction, int mv[2]);
    // Forms the prediction; returns kMacroblockWrong when it reads a wrong macroblock of a reference.
    uint8_t PredictMacroblock(int mbx, int mby, int flags, const int mv[2][2]);
    uint8_t RegionState(const uint8_t* states, int mbx, int mby, const int mv[2]) const;
    void SetState(int address, uint8_t state) {
        if (target_.state) target_.state[address] = foreign_ ? uint8_t(kMacroblockWrong) : state;
    }
    bool DecodeIntraBlock(int block, int quantiserScale, uint8_t* dst, int stride);
    bool DecodeNonIntraBlock(int quantiserScale, uint8_t* dst, int stride);
    uint8_t* BlockTarget(int mbx, int mby, int block, int& stride) const;
    const int32_t* QuantiserSteps(bool intra, int quantiserScale);
    void ClearCoefficients(unsigned rows);
    template <bool kAdd>
    void PutBlock(unsigned nonZeroRows, bool dcOnly, uint8_t* dst, int stride);

    MpegBitReader& reader_;
    const uint8_t* intraMatrix_;
    const uint8_t* nonIntraMatrix_;
    int mbCols_;
    int mbRows_;
    int width_;   // coded luminance width
    int height_;  // coded luminance height
    MpegPictureHeader header_;
    MpegFrameStore target_, forward_, backward_;
    int lastAddress_ = -1;  // the highest macroblock address decoded
    int decoded_ = 0;       // macroblocks decoded, skipped ones included
    bool whole_ = true;     // no slice ended on a fault, none of another picture was met
    bool foreign_ = false;  // the slices from here on belong to another picture
    int dcPredictor_[3] = {128, 128, 128};
    int pmv_[2][2] = {};         // motion vector predictors, coded units
    int previousFlags_ = 0;      // macroblock type of the previous macroblock (B skipping)
    int previousMv_[2][2] = {};  // its vectors, half samples
    const MpegVlcTable& dctTop_;
    const MpegVlcTable& dctLow_;
    // Quantiser scale times matrix entry, in coded (zigzag) order, for the scale last asked for (0: none).
    int intraStepScale_ = 0, nonIntraStepScale_ = 0;
    int32_t intraSteps_[64], nonIntraSteps_[64];
    // The block being decoded: all 0 between blocks (PutBlock clears the rows it used).
    alignas(32) int32_t coefficients_[64] = {};
    alignas(32) int32_t samples_[64];
};

}  // namespace vodrel
