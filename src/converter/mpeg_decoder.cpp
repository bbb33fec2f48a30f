#include "converter/mpeg_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "converter/mpeg_vlc.h"
#include "platform/open_regular_file.h"

namespace vodrel {

namespace {
constexpr uint32_t kPictureStartCode = 0x00000100;
constexpr uint32_t kGroupStartCode = 0x000001B8;
constexpr uint32_t kFirstSliceCode = 0x00000101;
constexpr uint32_t kLastSliceCode = 0x000001AF;
constexpr uint32_t kUserDataStartCode = 0x000001B2;
constexpr uint32_t kSequenceHeaderCode = 0x000001B3;
constexpr uint32_t kExtensionStartCode = 0x000001B5;
constexpr uint32_t kPackStartCode = 0x000001BA;
constexpr uint32_t kVideoStream0Code = 0x000001E0;
constexpr int kSequenceExtensionId = 1;
constexpr uint32_t kTransportSyncByte = 0x47;

constexpr uint8_t kBlackLuma = 16;
constexpr uint8_t kBlackChroma = 128;
}  // namespace

double MpegFrameRate(int frameRateCode) {
    switch (frameRateCode) {
        case 0:
            return 0;
        case 1:
            return 24000.0 / 1001.0;
        case 2:
            return 24;
        case 3:
            return 25;
        case 4:
            return 30000.0 / 1001.0;
        case 5:
            return 30;
        case 6:
            return 50;
        case 7:
            return 60000.0 / 1001.0;
        case 8:
            return 60;
        default:
            return -1;
    }
}

MpegDecoder::~MpegDecoder() {
    if (file_) std::fclose(file_);
}

const PictureIndex& MpegDecoder::Index() const {
    static const PictureIndex empty;
    return index_ ? *index_ : empty;
}

int MpegDecoder::OpenStream(const std::string& path) {
    path_ = path;
    // A pipe or a folder is refused, never waited on.
    if (orvane::OpenRegularFileForReading(path, file_) != orvane::OpenRegularFileResult::Opened)
        return kReaderMpegOpenFailed;
    reader_.Restart(file_, false, {0, 0});
    if (reader_.Show(8) == kTransportSyncByte) return kReaderUnsupportedDepth;
    const int result = RecogniseStream();
    if (result != kReaderOk) return result;
    reader_.Restart(file_, system_, {0, 0});
    return kReaderOk;
}

// The first sequence header, MPEG-1 pack or video packet decides what the file holds. A damaged start
// is passed over as damage elsewhere is: the stream begins at the first of them that can be one.
int MpegDecoder::RecogniseStream() {
    for (;;) {
        const uint32_t code = reader_.NextStartCode();
        if (reader_.AtEnd()) return kReaderNotMpeg;
        const int64_t codeAt = reader_.Position().fileOffset;
        reader_.Skip(32);
        MpegSequenceHeader header;
        if (code == kSequenceHeaderCode && ParseSequenceHeader(header)) {
            // A sequence header first is an elementary stream, unless the pack layer around it lost its
            // start.
            system_ = codeAt > 0 && SystemLayerFollows(codeAt);
            return kReaderOk;
        }
        if (code == kPackStartCode) {
            const uint32_t packByte = reader_.Show(8);
            if ((packByte & 0xC0) == 0x40) return kReaderMpeg2Refused;  // MPEG-2 program stream pack
            if (codeAt == 0 || (packByte & 0xF1) == 0x21) {             // '0010', SCR bits, marker bit
                system_ = true;
                return kReaderOk;
            }
        }
        if (code == kVideoStream0Code && codeAt == 0) {
            system_ = true;
            return kReaderOk;
        }
    }
}

// Whether start codes of the pack layer (0x000001B9 and above, which video never holds) follow within
// the longest packet after `from`.
bool MpegDecoder::SystemLayerFollows(int64_t from) {
    constexpr int64_t kLongestPacket = 65536 + 16;
    for (;;) {
        const uint32_t code = reader_.NextStartCode();
        const int64_t at = reader_.Position().fileOffset;
        if (reader_.AtEnd() || at < 0 || at - from > kLongestPacket) return false;
        if (code >= MpegBitReader::kIso11172EndCode) return true;
        reader_.Skip(32);
    }
}

// Reads the sequence header after its start code into `s`; false when it cannot be one, a damaged one:
// a size of 0, an aspect ratio or frame rate code the standard forbids or reserves, the marker bit unset.
bool MpegDecoder::ParseSequenceHeader(MpegSequenceHeader& s) {
    s.horizontalSize = static_cast<int>(reader_.Get(12));
    s.verticalSize = static_cast<int>(reader_.Get(12));
    s.aspectRatioCode = static_cast<int>(reader_.Get(4));
    s.frameRateCode = static_cast<int>(reader_.Get(4));
    s.frameRate = MpegFrameRate(s.frameRateCode);
    s.bitRate = static_cast<int>(reader_.Get(18));
    const bool marker = reader_.Get1() != 0;
    s.vbvBufferSize = static_cast<int>(reader_.Get(10));
    s.constrainedParameters = reader_.Get1() != 0;
    if (reader_.Get1()) {  // load_intra_quantizer_matrix
        for (int i = 0; i < 64; ++i) s.intraMatrix[kMpegZigzag[i]] = static_cast<uint8_t>(reader_.Get(8));
    } else {
        std::memcpy(s.intraMatrix, kMpegDefaultIntraMatrix, 64);
    }
    if (reader_.Get1()) {  // load_non_intra_quantizer_matrix
        for (int i = 0; i < 64; ++i) s.nonIntraMatrix[kMpegZigzag[i]] = static_cast<uint8_t>(reader_.Get(8));
    } else {
        std::memset(s.nonIntraMatrix, 16, 64);
    }
    return s.horizontalSize > 0 && s.verticalSize > 0 && s.aspectRatioCode >= 1 && s.aspectRatioCode <= 14 &&
           s.frameRateCode >= 1 && s.frameRateCode <= 8 && marker;
}

// Reads a sequence header and takes its matrices, and with `keep` its fields; false for a damaged one,
// which changes nothing.
bool MpegDecoder::ReadSequenceHeader(bool keep) {
    MpegSequenceHeader s;
    if (!ParseSequenceHeader(s)) return false;
    if (keep) sequence_ = s;
    std::memcpy(matrices_.intra, s.intraMatrix, 64);
    std::memcpy(matrices_.nonIntra, s.nonIntraMatrix, 64);
    return true;
}

// What the scan of a file met so far.
struct MpegDecoder::IndexScan {
    std::vector<ScannedPicture> pictures;
    std::vector<ScannedGroup> groups;
    std::vector<MpegQuantiserMatrices> matrices;
    int matrixSet = -1;  // each picture takes the matrices of the sequence header before it
    bool scannedI = false;
    // The slices of the picture being passed over: damage shows where they stop short of its last row or
    // go back up the picture, where a long run of zero bytes stands for data, or where packs were lost.
    bool inPicture = false;
    int sliceRow = 0;
    bool damaged = false;

    void Slice(int row) {
        if (!inPicture || row < sliceRow) damaged = true;
        sliceRow = row;
    }
    void EndPicture(int mbRows) {
        if (inPicture && sliceRow < mbRows) damaged = true;
        inPicture = false;
    }
};

int MpegDecoder::BuildPictureIndex() {
    reader_.Restart(file_, system_, {0, 0});
    const std::shared_ptr<const PictureIndex> cached = PictureIndexCache::Find(path_);
    IndexScan scan;
    // A cached index is taken once the scan has met an I picture: the file is the one it was made of.
    while (!(cached && scan.scannedI) && ScanStartCode(scan)) {
    }
    if (reader_.SystemLayerFault() && scan.pictures.empty())
        return reader_.Mpeg2PackHeader() ? kReaderMpeg2Refused : kReaderNotMpeg;
    if (!sequenceSeen_) return kReaderNotMpeg;
    if (cached && scan.scannedI) {
        index_ = cached;
    } else {
        auto index = std::make_shared<PictureIndex>(PlacePictures(scan.pictures, scan.groups));
        index->matrices = std::move(scan.matrices);
        index->shrink_to_fit();
        index_ = index;
        PictureIndexCache::Store(path_, index_);
    }
    ResetSoundness();
    return kReaderOk;
}

// Reads the next start code of the scan and what follows it; false at the end of the file.
bool MpegDecoder::ScanStartCode(IndexScan& scan) {
    int zeros = 0;
    const int resyncs = reader_.Resyncs();
    const uint32_t code = reader_.NextStartCode(&zeros);
    if (reader_.AtEnd()) return false;
    if (zeros >= kMpegLostStretchZeros || reader_.Resyncs() != resyncs) scan.damaged = true;
    const MpegStreamPosition codeAt = reader_.Position();
    reader_.Skip(32);
    if (code >= kFirstSliceCode && code <= kLastSliceCode) {
        scan.Slice(static_cast<int>(code & 0xFF));
        return true;
    }
    if (code != kExtensionStartCode && code != kUserDataStartCode && code != kPictureStartCode)
        scan.EndPicture((sequence_.verticalSize + 15) / 16);
    if (code == kSequenceHeaderCode) {
        ScanSequenceHeader(scan);
    } else if (code == kExtensionStartCode) {
        if (sequenceSeen_ && static_cast<int>(reader_.Show(4)) == kSequenceExtensionId) mpeg2_ = true;
    } else if (code == MpegBitReader::kSequenceEndCode) {
        if (!scan.pictures.empty()) scan.pictures.back().sequenceEndAfter = true;
    } else if (code == kGroupStartCode) {
        scan.groups.push_back({ReadGroupTimeCode(), std::max<int64_t>(codeAt.fileOffset, 0)});
    } else if (code == kPictureStartCode && sequenceSeen_) {
        ScanPicture(scan);
    }
    return true;
}

void MpegDecoder::ScanSequenceHeader(IndexScan& scan) {
    if (!ReadSequenceHeader(!sequenceSeen_)) {
        scan.damaged = true;
        return;
    }
    sequenceSeen_ = true;
    // Streams repeat their sequence header before every group of pictures: a new set only when the
    // matrices change.
    if (scan.matrixSet < 0 || !(scan.matrices[static_cast<size_t>(scan.matrixSet)] == matrices_)) {
        scan.matrices.push_back(matrices_);
        scan.matrixSet = static_cast<int>(scan.matrices.size()) - 1;
    }
}

// Records the picture whose start code was just read, from its coding type (peeked, not consumed).
void MpegDecoder::ScanPicture(IndexScan& scan) {
    const MpegStreamPosition at = reader_.Position();
    const uint32_t header = reader_.Show(13);  // temporal_reference, picture_coding_type
    const int codingType = static_cast<int>(header & 7);
    if (at.fileOffset < 0 || codingType < kPictureI || codingType > kPictureD) return;
    ScannedPicture picture;
    picture.fileOffset = at.fileOffset;
    picture.packetBytesLeft = at.packetBytesLeft;
    picture.type = codingType == kPictureB ? kIndexB : codingType == kPictureI ? kIndexI : kIndexP;
    picture.temporalReference = static_cast<int>(header >> 3);
    picture.group = static_cast<int>(scan.groups.size()) - 1;
    picture.matrices = scan.matrixSet;
    scan.EndPicture((sequence_.verticalSize + 15) / 16);
    picture.damagedBefore = scan.damaged;
    scan.inPicture = true;
    scan.sliceRow = 0;
    scan.damaged = false;
    scan.pictures.push_back(picture);
    scan.scannedI = scan.scannedI || picture.type == kIndexI;
}

void MpegDecoder::ResetSoundness() {
    soundness_.assign(index_->size(), kUnknown);
    for (size_t k = 0; k < index_->size(); ++k)
        if ((*index_)[k].type == kIndexLost) soundness_[k] = kDamaged;
}

// The time code of a group of pictures header, in frames; -1 when its marker bit is not set (a header
// that is not one) or the frame rate has none.
int64_t MpegDecoder::ReadGroupTimeCode() {
    const bool dropFrame = reader_.Get1() != 0;
    const int hours = static_cast<int>(reader_.Get(5));
    const int minutes = static_cast<int>(reader_.Get(6));
    const bool marker = reader_.Get1() != 0;
    const int seconds = static_cast<int>(reader_.Get(6));
    const int pictures = static_cast<int>(reader_.Get(6));
    if (!marker || minutes > 59 || seconds > 59) return -1;
    return MpegTimeCodeFrames(dropFrame, hours, minutes, seconds, pictures, sequence_.frameRate);
}

int MpegDecoder::InitSequence() {
    const int w = sequence_.horizontalSize, h = sequence_.verticalSize;
    if (w < 1 || h < 1 || w > kMaxFrameDimension || h > kMaxFrameDimension) return kReaderNotMpeg;
    mbCols_ = (w + 15) / 16;
    mbRows_ = (h + 15) / 16;
    const size_t luma = static_cast<size_t>(16 * mbCols_) * (16 * mbRows_);
    try {
        for (Store& s : stores_) {
            s.y.assign(luma, kBlackLuma);
            s.cb.assign(luma / 4, kBlackChroma);
            s.cr.assign(luma / 4, kBlackChroma);
            s.state.assign(static_cast<size_t>(mbCols_) * mbRows_, kMacroblockIntact);
            s.index = -1;
        }
        lostReference_.assign(static_cast<size_t>(mbCols_) * mbRows_, kMacroblockWrong);
    } catch (const std::bad_alloc&) {
        ReleaseStores();
        return kReaderOutOfMemory;
    }
    output_ = kBackward;
    return kReaderOk;
}

void MpegDecoder::ReleaseStores() {
    for (Store& s : stores_) s = Store();
    chroma_ = MpegChromaScratch();
}

void MpegDecoder::Blacken(Store& s, uint8_t state) {
    std::fill(s.y.begin(), s.y.end(), kBlackLuma);
    std::fill(s.cb.begin(), s.cb.end(), kBlackChroma);
    std::fill(s.cr.begin(), s.cr.end(), kBlackChroma);
    std::fill(s.state.begin(), s.state.end(), state);
    s.index = -1;
}

void MpegDecoder::SwapReferences() { std::swap(stores_[kForward], stores_[kBackward]); }

// Decodes index entry k: a B picture into the B store; a reference picture into the backward store after
// the two reference stores changed places.
int MpegDecoder::DecodeIndexed(int k) {
    const PictureIndexEntry& e = (*index_)[k];
    int slot = kBPicture;
    if (e.type != kIndexB) {
        SwapReferences();
        slot = kBackward;
    }
    Store& target = stores_[slot];
    reader_.Restart(file_, system_, {e.fileOffset, e.packetBytesLeft});
    MpegPictureHeader header;
    bool ok =
        ReadMpegPictureHeader(reader_, header) && (header.codingType == kPictureB) == (e.type == kIndexB);
    bool whole = false;
    if (ok) {
        const MpegQuantiserMatrices& m = index_->matrices[static_cast<size_t>(e.matrices)];
        MpegPictureDecoder decoder(reader_, m.intra, m.nonIntra, mbCols_, mbRows_);
        // A reference picture the file lost is not the one in its store.
        MpegFrameStore forward = stores_[kForward].Planes(), backward = stores_[kBackward].Planes();
        if (e.backwardLost) backward.state = lostReference_.data();
        if (e.forwardLost) forward.state = lostReference_.data();
        decoder.DecodePictureData(header, target.Planes(), forward, backward);
        whole =
            decoder.PictureWhole() && std::none_of(target.state.begin(), target.state.end(),
                                                   [](uint8_t state) { return state == kMacroblockWrong; });
    } else {
        Blacken(target, kMacroblockWrong);
    }
    soundness_[size_t(k)] = whole ? kWhole : kDamaged;
    target.index = k;
    output_ = slot;
    ++picturesDecoded_;
    return ok ? kReaderOk : kReaderFrameUnavailable;
}

// Decodes the reference pictures of entries from..to in order. A chain that does not start at an I
// picture starts from a black backward store, so that its first P picture predicts from black.
void MpegDecoder::DecodeReferenceChain(int from, int to) {
    const PictureIndex& idx = *index_;
    if (idx[from].type != kIndexI) Blacken(stores_[kBackward], kMacroblockIntact);
    for (int k = from; k <= to; ++k) {
        if (idx[k].type == kIndexI || idx[k].type == kIndexP) DecodeIndexed(k);
    }
}

int MpegDecoder::DecodePlanes(int n, MpegPlanes& out) {
    if (!index_ || n < 0 || n >= PictureCount() || stores_[0].y.empty()) return kReaderIndexOutOfRange;
    const PictureIndexEntry& e = (*index_)[n];
    int result = kReaderOk;
    if (e.type == kIndexLost) {
        result = kReaderFrameUnavailable;  // the file does not hold its picture
    } else if (!OutputHeld(n)) {
        if (e.type == kIndexP) PrepareForwardReference(n);
        if (e.type == kIndexB) PrepareBReferences(n);
        result = DecodeIndexed(n);
    }
    const Store& s = stores_[output_];
    out.y = s.y.data();
    out.cb = s.cb.data();
    out.cr = s.cr.data();
    out.codedWidth = 16 * mbCols_;
    out.codedHeight = 16 * mbRows_;
    return result;
}

// Outputs a store that holds display picture n already; false when none does.
bool MpegDecoder::OutputHeld(int n) {
    if ((*index_)[n].type == kIndexB && n == stores_[kBPicture].index) {
        output_ = kBPicture;
    } else if (n == stores_[kForward].index) {
        output_ = kForward;
    } else if (n == stores_[kBackward].index) {
        output_ = kBackward;
    } else {
        return false;
    }
    return true;
}

// Puts the forward reference of P picture n into the backward store, which its decode moves forward.
void MpegDecoder::PrepareForwardReference(int n) {
    const PictureIndexEntry& e = (*index_)[n];
    if (e.forwardRef == stores_[kBackward].index) return;
    if (e.forwardRef == stores_[kForward].index) {
        SwapReferences();
    } else {
        DecodeReferenceChain(std::max(e.lastI, 0), n - 1);
    }
}

// Puts the references of B picture n into the forward and backward stores, decoding what they lack.
void MpegDecoder::PrepareBReferences(int n) {
    const PictureIndex& idx = *index_;
    // Forward reference f and backward reference b; -1 stands for a black store.
    const int f = idx[n].forwardRef, b = idx[n].backwardRef;
    const int forward = stores_[kForward].index, backward = stores_[kBackward].index;
    if (f == forward && b == backward) return;
    if (f == backward && b == forward) {
        SwapReferences();
    } else if (b < 0) {
        PrepareReferencesWithoutBackward(f);
    } else if (f == backward && (idx[b].forwardRef == backward || idx[b].type == kIndexI)) {
        DecodeIndexed(b);
    } else if (f == forward && (idx[b].forwardRef == forward || idx[b].type == kIndexI)) {
        SwapReferences();
        DecodeIndexed(b);
    } else {
        DecodeReferenceChain(std::max(idx[n].lastI, 0), b);
        if (f < 0) Blacken(stores_[kForward], kMacroblockIntact);
    }
}

// A B picture with no later reference picture predicts backward from black.
void MpegDecoder::PrepareReferencesWithoutBackward(int f) {
    if (f >= 0) {
        DecodeReferenceChain(std::max((*index_)[f].lastI, 0), f);
        SwapReferences();
    } else {
        Blacken(stores_[kForward], kMacroblockIntact);
    }
    Blacken(stores_[kBackward], kMacroblockIntact);
}

int MpegDecoder::Soundness(int n) {
    if (n < 0 || size_t(n) >= soundness_.size()) return kDamaged;
    if (soundness_[size_t(n)] == kUnknown) {
        MpegPlanes planes;
        DecodePlanes(n, planes);
    }
    return soundness_[size_t(n)];
}

int MpegDecoder::DecodeFrame(int n, FrameBuffer& out) {
    MpegPlanes planes;
    const int result = DecodePlanes(n, planes);
    if (result != kReaderOk) return result;
    // The caller's record is filled in place: a record reused from frame to frame keeps its pixel buffer.
    if (!out.Allocate(sequence_.horizontalSize, sequence_.verticalSize)) return kReaderOutOfMemory;
    if (!ConvertPlanesToBgr(planes, out.width, out.height, out.pixels.data(), out.stride, chroma_))
        return kReaderOutOfMemory;
    out.index = n;
    return kReaderOk;
}

}  // namespace vodrel
