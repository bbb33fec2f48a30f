#include "converter/mpeg_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "converter/mpeg_vlc.h"
#include "platform/open_regular_file.h"

namespace vodrel {

namespace {
constexpr uint32_t kPictureStartCode = 0x00000100;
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
        case 0: return 0;
        case 1: return 24000.0 / 1001.0;
        case 2: return 24;
        case 3: return 25;
        case 4: return 30000.0 / 1001.0;
        case 5: return 30;
        case 6: return 50;
        case 7: return 60000.0 / 1001.0;
        case 8: return 60;
        default: return -1;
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
    const uint32_t code = reader_.NextStartCode();
    if (reader_.AtEnd()) return kReaderNotMpeg;
    if (code == kSequenceHeaderCode) {
        system_ = false;
    } else if (code == kPackStartCode) {
        reader_.Skip(32);
        if ((reader_.Show(8) & 0xC0) == 0x40) return kReaderMpeg2Refused;  // MPEG-2 program stream pack
        system_ = true;
    } else if (code == kVideoStream0Code) {
        system_ = true;
    } else {
        return kReaderNotMpeg;
    }
    reader_.Restart(file_, system_, {0, 0});
    return kReaderOk;
}

void MpegDecoder::ReadSequenceHeader(bool keep) {
    MpegSequenceHeader s;
    s.horizontalSize = static_cast<int>(reader_.Get(12));
    s.verticalSize = static_cast<int>(reader_.Get(12));
    s.aspectRatioCode = static_cast<int>(reader_.Get(4));
    s.frameRateCode = static_cast<int>(reader_.Get(4));
    s.frameRate = MpegFrameRate(s.frameRateCode);
    s.bitRate = static_cast<int>(reader_.Get(18));
    reader_.Skip(1);  // marker_bit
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
    if (keep) sequence_ = s;
    std::memcpy(matrices_.intra, s.intraMatrix, 64);
    std::memcpy(matrices_.nonIntra, s.nonIntraMatrix, 64);
}

int MpegDecoder::BuildPictureIndex() {
    reader_.Restart(file_, system_, {0, 0});
    const std::shared_ptr<const PictureIndex> cached = PictureIndexCache::Find(path_);
    auto index = std::make_shared<PictureIndex>();
    index->reserve(256);
    bool indexedI = false;
    // Each picture takes the matrices of the sequence header before it.
    int matrixSet = -1;
    auto append = [&](const PictureIndexEntry& e) {
        index->push_back(e);
        if (e.type == kIndexI) indexedI = true;
    };
    // R1 the newer and R0 the older reference picture of the sequence: a reference picture is listed
    // when the next one arrives or its sequence ends; B pictures are listed as they arrive.
    PictureIndexEntry r0, r1;
    int referencesInSequence = 0;
    auto endSequence = [&]() {
        if (referencesInSequence > 0) append(r1);
        referencesInSequence = 0;
    };
    for (;;) {
        const uint32_t code = reader_.NextStartCode();
        if (reader_.AtEnd()) break;
        reader_.Skip(32);
        if (code == kSequenceHeaderCode) {
            ReadSequenceHeader(!sequenceSeen_);
            sequenceSeen_ = true;
            // Streams repeat their sequence header before every group of pictures: a new set only when
            // the matrices change.
            if (matrixSet < 0 || !(index->matrices[static_cast<size_t>(matrixSet)] == matrices_)) {
                index->matrices.push_back(matrices_);
                matrixSet = static_cast<int>(index->matrices.size()) - 1;
            }
        } else if (code == kExtensionStartCode) {
            if (sequenceSeen_ && static_cast<int>(reader_.Show(4)) == kSequenceExtensionId) mpeg2_ = true;
        } else if (code == MpegBitReader::kSequenceEndCode) {
            endSequence();
        } else if (code == kPictureStartCode && sequenceSeen_) {
            const MpegStreamPosition at = reader_.Position();
            const int codingType = static_cast<int>(reader_.Show(13) & 7);  // after temporal_reference
            if (at.fileOffset < 0 || codingType < kPictureI || codingType > kPictureD) continue;
            PictureIndexEntry e;
            e.fileOffset = at.fileOffset;
            e.packetBytesLeft = at.packetBytesLeft;
            e.matrices = matrixSet;
            if (codingType == kPictureB) {
                e.type = kIndexB;
                append(e);
            } else {
                e.type = codingType == kPictureI ? kIndexI : kIndexP;
                r0 = r1;
                r1 = e;
                if (referencesInSequence++ > 0) append(r0);
            }
            if (cached && indexedI) break;
        }
    }
    if (reader_.SystemLayerFault()) return reader_.Mpeg2PackHeader() ? kReaderMpeg2Refused : kReaderNotMpeg;
    if (!sequenceSeen_) return kReaderNotMpeg;
    if (cached && indexedI) {
        index_ = cached;
        return kReaderOk;
    }
    endSequence();  // the file may end without a sequence end code
    LinkPictureIndex(*index);
    index->shrink_to_fit();
    index_ = index;
    PictureIndexCache::Store(path_, index_);
    return kReaderOk;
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
            s.index = -1;
        }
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

void MpegDecoder::Blacken(Store& s) {
    std::fill(s.y.begin(), s.y.end(), kBlackLuma);
    std::fill(s.cb.begin(), s.cb.end(), kBlackChroma);
    std::fill(s.cr.begin(), s.cr.end(), kBlackChroma);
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
    bool ok = ReadMpegPictureHeader(reader_, header) && (header.codingType == kPictureB) == (e.type == kIndexB);
    if (ok) {
        const MpegQuantiserMatrices& m = index_->matrices[static_cast<size_t>(e.matrices)];
        MpegPictureDecoder decoder(reader_, m.intra, m.nonIntra, mbCols_, mbRows_);
        decoder.DecodePictureData(header, target.Planes(), stores_[kForward].Planes(), stores_[kBackward].Planes());
    } else {
        Blacken(target);
    }
    target.index = k;
    output_ = slot;
    ++picturesDecoded_;
    return ok ? kReaderOk : kReaderFrameUnavailable;
}

// Decodes the reference pictures of entries from..to in order. A chain that does not start at an I
// picture starts from a black backward store, so that its first P picture predicts from black.
void MpegDecoder::DecodeReferenceChain(int from, int to) {
    const PictureIndex& idx = *index_;
    if (idx[from].type != kIndexI) Blacken(stores_[kBackward]);
    for (int k = from; k <= to; ++k) {
        if (idx[k].type != kIndexB) DecodeIndexed(k);
    }
}

int MpegDecoder::DecodePlanes(int n, MpegPlanes& out) {
    if (!index_ || n < 0 || n >= PictureCount() || stores_[0].y.empty()) return kReaderIndexOutOfRange;
    const PictureIndex& idx = *index_;
    const PictureIndexEntry& e = idx[n];
    auto held = [&](int slot) { return stores_[slot].index; };
    int result = kReaderOk;
    if (e.type == kIndexB && n == held(kBPicture)) {
        output_ = kBPicture;
    } else if (n == held(kForward)) {
        output_ = kForward;
    } else if (n == held(kBackward)) {
        output_ = kBackward;
    } else if (e.type == kIndexI) {
        result = DecodeIndexed(n);
    } else if (e.type == kIndexP) {
        if (e.forwardRef == held(kBackward)) {
            result = DecodeIndexed(n);
        } else if (e.forwardRef == held(kForward)) {
            SwapReferences();
            result = DecodeIndexed(n);
        } else {
            DecodeReferenceChain(std::max(e.lastI, 0), n - 1);
            result = DecodeIndexed(n);
        }
    } else {
        // A B picture: forward reference f and backward reference b; -1 stands for a black store.
        const int f = e.forwardRef, b = e.backwardRef;
        if (f == held(kForward) && b == held(kBackward)) {
        } else if (f == held(kBackward) && b == held(kForward)) {
            SwapReferences();
        } else if (b >= 0 && f == held(kBackward) &&
                   (idx[b].forwardRef == held(kBackward) || idx[b].type == kIndexI)) {
            DecodeIndexed(b);
        } else if (b >= 0 && f == held(kForward) &&
                   (idx[b].forwardRef == held(kForward) || idx[b].type == kIndexI)) {
            SwapReferences();
            DecodeIndexed(b);
        } else if (b >= 0) {
            DecodeReferenceChain(std::max(e.lastI, 0), b);
            if (f < 0) Blacken(stores_[kForward]);
        } else {
            // No later reference picture: predict backward from black.
            if (f >= 0) {
                DecodeReferenceChain(std::max(idx[f].lastI, 0), f);
                SwapReferences();
            } else {
                Blacken(stores_[kForward]);
            }
            Blacken(stores_[kBackward]);
        }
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
