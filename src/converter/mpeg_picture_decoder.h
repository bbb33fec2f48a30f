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

struct MpegPictureHeader {
    int temporalReference = 0;
    int codingType = 0;  // kPictureI .. kPictureD
    int vbvDelay = 0;
    bool fullPelForward = false;
    int forwardFCode = 0;
    bool fullPelBackward = false;
    int backwardFCode = 0;
};

// Reads the picture header after its start code, with extra information, extension and user data, and
// leaves the reader at the following start code. Returns false for a coding type outside 1..4 or an
// f_code of 0 (the picture cannot be decoded).
bool ReadMpegPictureHeader(MpegBitReader& reader, MpegPictureHeader& header);

// The planes of one frame store (4:2:0; luminance rows 16 * mbCols bytes apart, chroma rows half that).
struct MpegFrameStore {
    uint8_t* y = nullptr;
    uint8_t* cb = nullptr;
    uint8_t* cr = nullptr;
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
    int DecodePictureData(const MpegPictureHeader& header, const MpegFrameStore& target,
                          const MpegFrameStore& forward, const MpegFrameStore& backward);

private:
    bool DecodeSlice(int verticalPosition);
    bool DecodeMacroblock(int address, int& quantiserScale);
    bool DecodeMotionVector(int direction, int mv[2]);
    void PredictMacroblock(int mbx, int mby, int flags, const int mv[2][2]);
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
    int dcPredictor_[3] = {128, 128, 128};
    int pmv_[2][2] = {};              // motion vector predictors, coded units
    int previousFlags_ = 0;           // macroblock type of the previous macroblock (B skipping)
    int previousMv_[2][2] = {};       // its vectors, half samples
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
