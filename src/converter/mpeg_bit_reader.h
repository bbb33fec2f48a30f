#pragma once
// The bit reader of the MPEG-1 decoder: the video payload of a file as one bit string.
//
// The file is read in blocks of 2048 bytes. For an elementary video stream the payload is the file itself;
// for an MPEG-1 system stream (ISO/IEC 11172-1) the reader walks the pack layer whenever the payload of
// the current packet is used up and delivers only the bytes of video stream 0. At the physical end of the
// file (or at the system stream's end code, or when no pack follows a fault in the system layer) the payload
// continues with four zero bytes and then the sequence end code 0x000001B7 repeated, so that every decoding
// loop ends at a sequence end; `AtEnd` then tells that no real bytes are left. A fault in the system layer (a
// stretch of the file overwritten) is passed to the next start code: a pack's, or a video one that starts
// the rest of a packet whose header was lost.

#include <cstdint>
#include <cstdio>

namespace vodrel {

// Where a byte of the video payload lies in the file. For system streams `packetBytesLeft` counts the
// payload bytes of the enclosing packet from that byte on (0: the next packet header comes first).
struct MpegStreamPosition {
    int64_t fileOffset = 0;
    int64_t packetBytesLeft = 0;
};

// The reading operations over a 64-bit cache (`cache_`, `bits_` valid bits, most significant first) that
// `Self::Refill` tops up to more than 56 bits.
template <class Self>
class MpegBitOps {
  public:
    // The next n bits (1..32), most significant first, without consuming them.
    uint32_t Show(int n) {
        Self& s = static_cast<Self&>(*this);
        if (s.bits_ < n) s.Refill();
        return static_cast<uint32_t>(s.cache_ >> (64 - n));
    }
    // Consumes n bits (0..32) and returns them.
    uint32_t Get(int n) {
        if (n == 0) return 0;
        uint32_t v = Show(n);
        Skip(n);
        return v;
    }
    int Get1() { return static_cast<int>(Get(1)); }
    // Consumes n bits (0..32) that were shown before or are wanted no more.
    void Skip(int n) {
        Self& s = static_cast<Self&>(*this);
        if (s.bits_ < n) s.Refill();
        s.cache_ <<= n;
        s.bits_ -= n;
    }
};

class MpegBitReader : public MpegBitOps<MpegBitReader> {
  public:
    static constexpr int kBlockSize = 2048;
    static constexpr uint32_t kSequenceEndCode = 0x000001B7;
    static constexpr uint32_t kIso11172EndCode = 0x000001B9;  // start codes from here on are the pack layer's

    MpegBitReader() = default;
    MpegBitReader(const MpegBitReader&) = delete;
    MpegBitReader& operator=(const MpegBitReader&) = delete;

    // Reads `file` (not owned; it must outlive the reader's use) from `at`; `systemStream` selects the
    // pack layer. Clears the end and fault states.
    void Restart(std::FILE* file, bool systemStream, const MpegStreamPosition& at);

    void AlignToByte() { Skip(bits_ & 7); }

    // next_start_code: aligns to a byte and passes over bytes until the prefix 0x000001; returns the
    // 32-bit start code then showing (not consumed). Always ends: the payload ends in sequence end codes.
    // `longestZeroRun`, when given, receives the longest run of zero bytes passed over, and `otherBytes`
    // the number of other bytes passed over.
    uint32_t NextStartCode(int* longestZeroRun = nullptr, int* otherBytes = nullptr);

    // Position of the next unread byte; the reader must be byte aligned. fileOffset is -1 when the byte
    // lies beyond the real data of the file.
    MpegStreamPosition Position() const;

    // True once the bytes about to be read are the filler after the real data.
    bool AtEnd() const { return synthetic_ && PayloadCount() - bits_ / 8 >= syntheticStart_; }
    // True when the pack layer held something that is not an MPEG-1 system stream.
    bool SystemLayerFault() const { return systemFault_; }
    // The places the pack layer was taken up again after such a fault, at its next start code (the video
    // payload jumps there).
    int Resyncs() const { return resyncs_; }
    // True when a pack header of an MPEG-2 program stream was met.
    bool Mpeg2PackHeader() const { return mpeg2Pack_; }

  private:
    friend class MpegLocalBits;
    friend class MpegBitOps<MpegBitReader>;
    struct PacketRecord {
        int64_t payloadStart = 0;  // payload count of the packet's first byte
        int64_t fileOffset = 0;    // file offset of that byte
        int64_t length = 0;        // payload bytes in the packet
    };
    static constexpr int kRecordCount = 16;

    int64_t PayloadCount() const { return payloadBase_ + pos_ + syntheticCount_; }
    void Refill() {
        if (limit_ - pos_ >= 8) {
            TakeEightBytes(buf_, pos_, cache_, bits_);
            return;
        }
        RefillSlowly();
    }
    // Eight bytes at once from buf[pos]; the bits beyond the whole bytes taken are the true next bits, so
    // the next refill ORs the same values over them.
    static void TakeEightBytes(const uint8_t* buf, int& pos, uint64_t& cache, int& bits) {
        const uint8_t* p = buf + pos;
        const uint64_t next = (uint64_t(p[0]) << 56) | (uint64_t(p[1]) << 48) | (uint64_t(p[2]) << 40) |
                              (uint64_t(p[3]) << 32) | (uint64_t(p[4]) << 24) | (uint64_t(p[5]) << 16) |
                              (uint64_t(p[6]) << 8) | uint64_t(p[7]);
        cache |= next >> bits;
        const int take = (64 - bits) >> 3;
        pos += take;
        bits += 8 * take;
    }
    void RefillSlowly();
    uint8_t SlowByte();
    bool ReadBlock();
    int RawByte();
    bool SkipRaw(int64_t count);
    bool NextVideoPacket();
    bool NextRawStartCode(uint32_t& code, int64_t& codeAt);
    bool TakeHeadlessPayload(int64_t from);
    // kPassed: an item of the layer was passed over, the walk goes on.
    enum class PackLayerStep { kVideo, kEnd, kFault, kPassed };
    static constexpr uint32_t kPackStartCode = 0x000001BA;
    static constexpr uint32_t kVideoStream0Code = 0x000001E0;
    PackLayerStep NextPackLayerItem();
    PackLayerStep ReadLayerStartCode(uint32_t& code);
    PackLayerStep PassLayerItem(uint32_t code);
    PackLayerStep PassPackHeader();
    PackLayerStep EnterVideoPacket(int length);
    PackLayerStep PassTimeStamps(int first, int& used);
    void EnterSynthetic(int64_t count);
    void PushRecord(int64_t fileOffset, int64_t length);

    std::FILE* file_ = nullptr;
    bool system_ = false;
    uint8_t buf_[kBlockSize] = {};
    int bufLen_ = 0;
    int pos_ = 0;
    int limit_ = 0;            // bytes of the block usable by the fast path
    int64_t blockOffset_ = 0;  // file offset of buf_[0]
    int64_t payloadEnd_ = 0;   // system streams: file offset where the packet's payload ends
    int64_t payloadBase_ = 0;  // payload count = payloadBase_ + pos_ (+ synthetic bytes)
    int64_t blocksRead_ = 0;
    uint64_t cache_ = 0;
    int bits_ = 0;
    bool synthetic_ = false;
    int64_t syntheticStart_ = 0;
    int64_t syntheticCount_ = 0;
    bool systemFault_ = false;
    bool mpeg2Pack_ = false;
    uint32_t codeRead_ = 0;     // a start code of the pack layer a resync read already (0: none)
    bool packetsRead_ = false;  // a video packet was met (or the reader started past the first pack)
    int resyncs_ = 0;
    PacketRecord records_[kRecordCount];
    int recordHead_ = 0;  // index of the newest record
    int recordCount_ = 0;
};

// The reader's bit cache held in locals for a tight loop (the coefficients of a block), so that the
// compiler keeps it in registers. Reads exactly as the reader would; nothing else may use the reader until
// `Store` hands the state back.
class MpegLocalBits : public MpegBitOps<MpegLocalBits> {
  public:
    explicit MpegLocalBits(MpegBitReader& r) : r_(r) { Load(); }
    MpegLocalBits(const MpegLocalBits&) = delete;
    MpegLocalBits& operator=(const MpegLocalBits&) = delete;

    void Store() {
        r_.cache_ = cache_;
        r_.bits_ = bits_;
        r_.pos_ = pos_;
    }

  private:
    friend class MpegBitOps<MpegLocalBits>;
    void Load() {
        cache_ = r_.cache_;
        bits_ = r_.bits_;
        pos_ = r_.pos_;
        limit_ = r_.limit_;
    }
    void Refill() {
        if (limit_ - pos_ >= 8) {
            MpegBitReader::TakeEightBytes(r_.buf_, pos_, cache_, bits_);
            return;
        }
        Store();
        r_.RefillSlowly();
        Load();
    }

    MpegBitReader& r_;
    uint64_t cache_ = 0;
    int bits_ = 0;
    int pos_ = 0;
    int limit_ = 0;
};

}  // namespace vodrel
