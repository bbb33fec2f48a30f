#pragma once
// MpegDecoder: all state of the MPEG-1 decoder behind `MpegReader`. It opens an elementary video stream
// or an MPEG-1 system stream, indexes its pictures in display order, and decodes any picture on request
// into three frame stores (forward reference, backward reference, B picture), decoding the reference
// pictures it needs first.
//
// Failures are result codes (FrameReaderResult); nothing here throws. Malformed streams end the slice or
// picture at fault; no read or write leaves the stores or the read buffer.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "converter/frame_reader.h"
#include "converter/mpeg_bit_reader.h"
#include "converter/mpeg_color.h"
#include "converter/mpeg_picture_decoder.h"
#include "converter/mpeg_picture_index.h"

namespace vodrel {

// The fields of the sequence header (ISO/IEC 11172-2 clause 2.4.2.3).
struct MpegSequenceHeader {
    int horizontalSize = 0;
    int verticalSize = 0;
    int aspectRatioCode = 0;
    int frameRateCode = 0;
    double frameRate = 0;
    int bitRate = 0;
    int vbvBufferSize = 0;
    bool constrainedParameters = false;
    uint8_t intraMatrix[64] = {};     // raster order
    uint8_t nonIntraMatrix[64] = {};  // raster order
};

// Frames per second for frame_rate_code: 1 -> 24000/1001 ... 8 -> 60; 0 gives 0 and 9..15 give -1.
double MpegFrameRate(int frameRateCode);

class MpegDecoder {
  public:
    MpegDecoder() = default;
    ~MpegDecoder();
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    // Opens `path` and recognises the stream by its first sequence header, pack or video packet (a damaged
    // start before it is passed over): 0; kReaderMpegOpenFailed (cannot be opened, or not a regular file: a
    // named pipe is refused, not waited on); kReaderUnsupportedDepth (a transport stream); kReaderNotMpeg
    // (none of them in the file); kReaderMpeg2Refused (an MPEG-2 program stream).
    int OpenStream(const std::string& path);

    // Scans the file once for its sequence header and pictures and builds the picture index (or takes
    // the cached one of the same file after its first I picture). 0; kReaderNotMpeg when no sequence
    // header comes before the first picture or the system layer is malformed.
    int BuildPictureIndex();

    // True when the stream holds MPEG-2 video (a sequence extension was met).
    bool IsMpeg2() const { return mpeg2_; }

    // Checks the sizes (1..kMaxFrameDimension) and allocates the three frame stores, black:
    // 0, kReaderNotMpeg, kReaderOutOfMemory.
    int InitSequence();

    // Decodes display picture n (0..PictureCount()-1) and points `out` at its planes, valid until the
    // next decode. 0, or kReaderFrameUnavailable when n's picture header cannot be decoded or the file
    // lost its picture (the stores are left as they were).
    int DecodePlanes(int n, MpegPlanes& out);

    // Decodes display picture n into `out` as 24-bit bottom-up BGR: 0, kReaderFrameUnavailable,
    // kReaderOutOfMemory.
    int DecodeFrame(int n, FrameBuffer& out);

    void ReleaseStores();

    const MpegSequenceHeader& Sequence() const { return sequence_; }
    int PictureCount() const { return index_ ? static_cast<int>(index_->size()) : 0; }
    const PictureIndex& Index() const;
    // Whether display picture n can be read whole: kDamaged when the file lost its picture, its header or
    // some slice of it is damaged (see MpegPictureDecoder::PictureWhole), or it is predicted from a wrong
    // macroblock (MpegMacroblockState), such as one of a later picture than the one lost. Learnt when the
    // picture is decoded: Soundness decodes it when that is not known yet, KnownSoundness does not.
    enum { kUnknown = -1, kWhole = 0, kDamaged = 1 };
    int Soundness(int n);
    int KnownSoundness(int n) const {
        return n >= 0 && size_t(n) < soundness_.size() ? soundness_[size_t(n)] : int(kDamaged);
    }
    // Pictures decoded since the stream was opened (reference pictures decoded on the way included).
    int64_t PicturesDecoded() const { return picturesDecoded_; }

  private:
    struct Store {
        std::vector<uint8_t> y, cb, cr;
        std::vector<uint8_t> state;  // per macroblock: MpegMacroblockState
        int index = -1;              // display index of the picture held; -1: black
        MpegFrameStore Planes() { return {y.data(), cb.data(), cr.data(), state.data()}; }
    };
    enum { kForward = 0, kBackward = 1, kBPicture = 2 };

    struct IndexScan;
    bool ScanStartCode(IndexScan& scan);
    void ScanSequenceHeader(IndexScan& scan);
    void ScanPicture(IndexScan& scan);
    int RecogniseStream();
    bool SystemLayerFollows(int64_t from);
    bool ParseSequenceHeader(MpegSequenceHeader& s);
    bool ReadSequenceHeader(bool keep);
    int64_t ReadGroupTimeCode();
    void Blacken(Store& s, uint8_t state);
    void SwapReferences();
    int DecodeIndexed(int k);
    void DecodeReferenceChain(int from, int to);
    bool OutputHeld(int n);
    void PrepareForwardReference(int n);
    void PrepareBReferences(int n);
    void PrepareReferencesWithoutBackward(int f);
    void ResetSoundness();

    std::string path_;
    std::FILE* file_ = nullptr;
    bool system_ = false;
    bool mpeg2_ = false;
    bool sequenceSeen_ = false;
    MpegBitReader reader_;
    MpegSequenceHeader sequence_;     // the first sequence header
    MpegQuantiserMatrices matrices_;  // those of the sequence header read last
    int mbCols_ = 0, mbRows_ = 0;
    std::shared_ptr<const PictureIndex> index_;
    std::vector<int8_t> soundness_;       // per index entry: see Soundness
    std::vector<uint8_t> lostReference_;  // the states given a reference picture the file lost
    Store stores_[3];
    int output_ = kBackward;
    MpegChromaScratch chroma_;
    int64_t picturesDecoded_ = 0;
};

}  // namespace vodrel
