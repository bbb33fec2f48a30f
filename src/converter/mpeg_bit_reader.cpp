#include "converter/mpeg_bit_reader.h"

#include <algorithm>

namespace vodrel {

namespace {
// Payload length of an elementary stream's one "packet": the rest of the file.
constexpr int64_t kWholeFile = INT64_C(1) << 62;
}  // namespace

void MpegBitReader::Restart(std::FILE* file, bool systemStream, const MpegStreamPosition& at) {
    file_ = file;
    system_ = systemStream;
    bufLen_ = pos_ = limit_ = 0;
    blockOffset_ = at.fileOffset;
    payloadBase_ = 0;
    cache_ = 0;
    bits_ = 0;
    synthetic_ = false;
    syntheticStart_ = syntheticCount_ = 0;
    systemFault_ = false;
    mpeg2Pack_ = false;
    codeRead_ = 0;
    packetsRead_ = at.fileOffset != 0;
    resyncs_ = 0;
    recordCount_ = 0;
    recordHead_ = 0;
    blocksRead_ = 0;
    if (!file_ || at.fileOffset < 0 || fseeko(file_, static_cast<off_t>(at.fileOffset), SEEK_SET) != 0) {
        EnterSynthetic(0);
        return;
    }
    if (system_) {
        payloadEnd_ = at.fileOffset + std::max<int64_t>(at.packetBytesLeft, 0);
        PushRecord(at.fileOffset, payloadEnd_ - at.fileOffset);
    } else {
        payloadEnd_ = kWholeFile;
        PushRecord(at.fileOffset, kWholeFile);
    }
}

uint32_t MpegBitReader::NextStartCode(int* longestZeroRun, int* otherBytes) {
    AlignToByte();
    if (!longestZeroRun && !otherBytes) {
        while (Show(24) != 0x000001) Skip(8);
        return Show(32);
    }
    int run = 0, longest = 0, others = 0;
    while (Show(24) != 0x000001) {
        run = Show(8) == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
        others += run == 0 ? 1 : 0;
        Skip(8);
    }
    if (longestZeroRun) *longestZeroRun = longest;
    if (otherBytes) *otherBytes = others;
    return Show(32);
}

MpegStreamPosition MpegBitReader::Position() const {
    const int64_t count = PayloadCount() - bits_ / 8;
    if (synthetic_ && count >= syntheticStart_) return {-1, 0};
    // Newest packet first: a byte at the very end of one packet's payload belongs to the next packet
    // when that one has been read already.
    for (int k = 0; k < recordCount_; ++k) {
        const PacketRecord& r = records_[(recordHead_ - k + kRecordCount) % kRecordCount];
        if (count >= r.payloadStart && count <= r.payloadStart + r.length) {
            const int64_t left = system_ ? r.payloadStart + r.length - count : 0;
            return {r.fileOffset + (count - r.payloadStart), left};
        }
    }
    return {-1, 0};
}

void MpegBitReader::RefillSlowly() {
    while (bits_ <= 56) {
        const uint8_t b = pos_ < limit_ ? buf_[pos_++] : SlowByte();
        cache_ |= static_cast<uint64_t>(b) << (56 - bits_);
        bits_ += 8;
    }
}

void MpegBitReader::PushRecord(int64_t fileOffset, int64_t length) {
    recordHead_ = (recordHead_ + 1) % kRecordCount;
    records_[recordHead_] = {PayloadCount(), fileOffset, length};
    recordCount_ = std::min(recordCount_ + 1, kRecordCount);
}

void MpegBitReader::EnterSynthetic(int64_t count) {
    synthetic_ = true;
    bufLen_ = pos_ = limit_ = 0;
    payloadBase_ = count;
    syntheticStart_ = count;
    syntheticCount_ = 0;
}

bool MpegBitReader::ReadBlock() {
    blockOffset_ += bufLen_;
    pos_ = limit_ = 0;
    bufLen_ = static_cast<int>(std::fread(buf_, 1, kBlockSize, file_));
    ++blocksRead_;
    return bufLen_ > 0;
}

int MpegBitReader::RawByte() {
    if (pos_ >= bufLen_ && !ReadBlock()) return -1;
    return buf_[pos_++];
}

bool MpegBitReader::SkipRaw(int64_t count) {
    if (count > bufLen_ - pos_ + kBlockSize) {
        // A long skip (another stream's packet): seek past it instead of reading it.
        const int64_t target = blockOffset_ + pos_ + count;
        if (fseeko(file_, static_cast<off_t>(target), SEEK_SET) != 0) return false;
        blockOffset_ = target;
        bufLen_ = pos_ = limit_ = 0;
        return true;
    }
    while (count > 0) {
        if (pos_ >= bufLen_ && !ReadBlock()) return false;
        const int take = static_cast<int>(std::min<int64_t>(count, bufLen_ - pos_));
        pos_ += take;
        count -= take;
    }
    return true;
}

uint8_t MpegBitReader::SlowByte() {
    static const uint8_t kEndCode[4] = {0x00, 0x00, 0x01, 0xB7};
    for (;;) {
        if (synthetic_) {
            const int64_t k = syntheticCount_++;
            return k < 4 ? 0 : kEndCode[(k - 4) & 3];
        }
        if (pos_ < limit_) return buf_[pos_++];
        const int64_t count = PayloadCount();
        if (blockOffset_ + pos_ >= payloadEnd_) {
            // The packet's payload is used up (system streams only): find the next video packet.
            if (!NextVideoPacket()) {
                EnterSynthetic(count);
                continue;
            }
            payloadBase_ = count - pos_;
            PushRecord(blockOffset_ + pos_, payloadEnd_ - (blockOffset_ + pos_));
        }
        if (pos_ >= bufLen_ && !ReadBlock()) {
            EnterSynthetic(count);
            continue;
        }
        payloadBase_ = count - pos_;
        limit_ = static_cast<int>(std::min<int64_t>(bufLen_, payloadEnd_ - blockOffset_));
    }
}

// Walks the pack layer of ISO/IEC 11172-1 from the raw read position to the payload of the next packet
// of video stream 0. Returns false at the end of the data (file end, end code). Where the layer holds
// something else (a stretch of the file overwritten), the walk goes on at the next start code: one of the
// layer (a pack, a system header or a packet; video data holds none of them) is walked from, and one of
// video starts the payload of a packet whose header was lost, which runs to the next start code of the
// layer. What lies before that start code is lost, and `Resyncs` counts the places.
bool MpegBitReader::NextVideoPacket() {
    for (;;) {
        const PackLayerStep step = NextPackLayerItem();
        if (step == PackLayerStep::kEnd) return false;
        if (step == PackLayerStep::kVideo) return true;
        systemFault_ = true;
        ++resyncs_;
        uint32_t code = 0;
        int64_t codeAt = 0;
        do {
            if (!NextRawStartCode(code, codeAt)) return false;
        } while (code == kIso11172EndCode);
        if (code > kIso11172EndCode) {
            codeRead_ = code;
            continue;
        }
        return TakeHeadlessPayload(codeAt);
    }
}

bool MpegBitReader::NextRawStartCode(uint32_t& code, int64_t& codeAt) {
    uint32_t last = 0xFFFFFFFF;
    for (;;) {
        const int b = RawByte();
        if (b < 0) return false;
        last = (last << 8) | static_cast<uint32_t>(b);
        if ((last >> 8) == 0x000001) break;
    }
    code = last;
    codeAt = blockOffset_ + pos_ - 4;
    return true;
}

// The video payload of a packet whose header was lost: from the video start code at `from` to the next
// start code of the pack layer (or the end of the file).
bool MpegBitReader::TakeHeadlessPayload(int64_t from) {
    uint32_t code = 0;
    int64_t end = 0;
    while (NextRawStartCode(code, end) && code < kIso11172EndCode) {
    }
    if (code < kIso11172EndCode) end = blockOffset_ + pos_;  // the file ended first
    if (fseeko(file_, static_cast<off_t>(from), SEEK_SET) != 0) return false;
    blockOffset_ = from;
    bufLen_ = pos_ = limit_ = 0;
    payloadEnd_ = end;
    packetsRead_ = true;
    return true;
}

MpegBitReader::PackLayerStep MpegBitReader::NextPackLayerItem() {
    for (;;) {
        uint32_t code = 0;
        PackLayerStep step = ReadLayerStartCode(code);
        if (step == PackLayerStep::kPassed) step = PassLayerItem(code);
        if (step != PackLayerStep::kPassed) return step;
    }
}

// The start code a resync read already, or the next one at the raw read position; zero bytes before its
// prefix (files padded to whole blocks) are passed over.
MpegBitReader::PackLayerStep MpegBitReader::ReadLayerStartCode(uint32_t& code) {
    if (codeRead_ != 0) {
        code = codeRead_;
        codeRead_ = 0;
        return PackLayerStep::kPassed;
    }
    int zeros = 0;
    int b = RawByte();
    while (b == 0) {
        ++zeros;
        b = RawByte();
    }
    if (b < 0) return PackLayerStep::kEnd;
    if (b != 1 || zeros < 2) return PackLayerStep::kFault;
    b = RawByte();
    if (b < 0) return PackLayerStep::kEnd;
    code = 0x00000100u | static_cast<uint32_t>(b);
    return PackLayerStep::kPassed;
}

// What follows a start code of the pack layer: a pack header, the end code, a system header or another
// stream's packet (passed over by its length), or a packet of video stream 0.
MpegBitReader::PackLayerStep MpegBitReader::PassLayerItem(uint32_t code) {
    if (code == kPackStartCode) return PassPackHeader();
    if (code == kIso11172EndCode) return PackLayerStep::kEnd;
    if (code == 0x00000100 || code == kSequenceEndCode) return PackLayerStep::kPassed;
    if (code < 0x000001BB) return PackLayerStep::kFault;
    const int hi = RawByte();
    const int lo = RawByte();
    if (hi < 0 || lo < 0) return PackLayerStep::kEnd;
    const int length = (hi << 8) | lo;  // packet_length
    if (code != kVideoStream0Code) return SkipRaw(length) ? PackLayerStep::kPassed : PackLayerStep::kEnd;
    return EnterVideoPacket(length);
}

MpegBitReader::PackLayerStep MpegBitReader::PassPackHeader() {
    const int packByte = RawByte();
    if (packByte < 0) return PackLayerStep::kEnd;
    if ((packByte & 0xC0) == 0x40) {  // '01' marker: MPEG-2 program stream pack header
        if (packetsRead_) return PackLayerStep::kFault;
        mpeg2Pack_ = true;
        systemFault_ = true;
        return PackLayerStep::kEnd;
    }
    // system_clock_reference, mux_rate
    return SkipRaw(7) ? PackLayerStep::kPassed : PackLayerStep::kEnd;
}

// The header of a video packet of `length` bytes after its length field; its payload, if any, is next.
MpegBitReader::PackLayerStep MpegBitReader::EnterVideoPacket(int length) {
    int used = 1;
    int b = RawByte();
    while (b == 0xFF && used <= 16) {  // stuffing_byte
        b = RawByte();
        ++used;
    }
    if (b >= 0 && (b & 0xC0) == 0x40) {  // STD_buffer_scale, STD_buffer_size
        if (RawByte() < 0) return PackLayerStep::kEnd;
        b = RawByte();
        used += 2;
    }
    if (b < 0) return PackLayerStep::kEnd;
    const PackLayerStep step = PassTimeStamps(b, used);
    if (step != PackLayerStep::kPassed) return step;
    if (used > length) return PackLayerStep::kFault;
    if (used == length) return PackLayerStep::kPassed;  // a packet without payload
    payloadEnd_ = blockOffset_ + pos_ + (length - used);
    packetsRead_ = true;
    return PackLayerStep::kVideo;
}

// The time stamps of a video packet header whose first byte after stuffing and buffer size is `first`;
// `used` counts the header's bytes.
MpegBitReader::PackLayerStep MpegBitReader::PassTimeStamps(int first, int& used) {
    int skip = 0;
    if ((first & 0xF0) == 0x20) {  // presentation_time_stamp
        skip = 4;
    } else if ((first & 0xF0) == 0x30) {  // presentation and decoding time stamps
        skip = 9;
    } else if (first >= 0x80 && first <= 0xBF) {  // PES header flags, then PES_header_data_length
        const int flags = RawByte();
        skip = RawByte();
        if (flags < 0 || skip < 0) return PackLayerStep::kEnd;
        used += 2;
    } else if (first != 0x0F) {  // 0x0F: no time stamps
        return PackLayerStep::kFault;
    }
    if (!SkipRaw(skip)) return PackLayerStep::kEnd;
    used += skip;
    return PackLayerStep::kPassed;
}

}  // namespace vodrel
