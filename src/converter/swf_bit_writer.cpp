#include "converter/swf_bit_writer.h"

#include <algorithm>
#include <cassert>

namespace vodrel {

void SwfBitWriter::WriteBits(uint32_t value, int n) {
    assert(n >= 0 && n <= 32 && "WriteBits takes 0 to 32 bits");
    while (n > 0) {
        const int f = freeBits_;
        if (n <= f) {
            const uint32_t bits = uint32_t(uint64_t(value) & ((uint64_t(1) << n) - 1));
            current_ |= bits << (f - n);
            freeBits_ = f - n;
            n = 0;
        } else {
            // The top f of the n bits complete this byte; the rest continue in the next.
            const uint32_t top = uint32_t((uint64_t(value) >> (n - f)) & ((uint64_t(1) << f) - 1));
            current_ |= top;
            freeBits_ = 0;
            n -= f;
        }
        if (freeBits_ == 0) {
            bytes_.push_back(uint8_t(current_));
            current_ = 0;
            freeBits_ = 8;
        }
    }
}

void SwfBitWriter::ByteAlign() {
    if (freeBits_ < 8) {
        bytes_.push_back(uint8_t(current_));
        current_ = 0;
        freeBits_ = 8;
    }
}

void SwfBitWriter::WriteU16(uint32_t v) {
    WriteU8(v);
    WriteU8(v >> 8);
}

void SwfBitWriter::WriteU32(uint32_t v) {
    WriteU16(v);
    WriteU16(v >> 16);
}

void SwfBitWriter::AddExternalBlock(const uint8_t* data, size_t size) {
    externalBlocks_.push_back({bytes_.size(), data, size});
}

int64_t SwfBitWriter::TotalLength() const {
    int64_t total = int64_t(bytes_.size());
    for (const ExternalBlock& block : externalBlocks_) total += int64_t(block.size);
    return total;
}

void SwfBitWriter::Append(SwfBitWriter& other) {
    // Bytes go through WriteU8 so that an unaligned writer still receives them bit-exactly; on a byte
    // boundary (the normal case) they are copied in one go.
    auto copyBytes = [this, &other](size_t from, size_t to) {
        if (freeBits_ == 8) {
            bytes_.insert(bytes_.end(), other.bytes_.begin() + from, other.bytes_.begin() + to);
        } else {
            for (size_t k = from; k < to; ++k) WriteU8(other.bytes_[k]);
        }
    };
    size_t i = 0;
    for (const ExternalBlock& block : other.externalBlocks_) {
        copyBytes(i, block.position);
        AddExternalBlock(block.data, block.size);
        i = block.position;
    }
    copyBytes(i, other.bytes_.size());
    other.externalBlocks_.clear();
}

bool SwfBitWriter::WriteToFile(std::FILE* file) {
    bool ok = true;
    auto put = [&ok, file](const uint8_t* data, size_t size) {
        if (ok && size > 0 && std::fwrite(data, 1, size, file) != size) ok = false;
    };
    size_t p = 0;
    for (const ExternalBlock& block : externalBlocks_) {
        put(bytes_.data() + p, block.position - p);
        put(block.data, block.size);
        p = block.position;
    }
    put(bytes_.data() + p, bytes_.size() - p);
    externalBlocks_.clear();
    return ok;
}

void SwfBitWriter::WriteTagHeader(int code, int64_t length, SwfBitWriter* body) {
    WriteU16(uint32_t(code) * 64 + uint32_t(std::min<int64_t>(length, 63)));
    if (length >= 63) WriteU32(uint32_t(length));
    if (body != nullptr) Append(*body);
}

std::vector<uint8_t> SwfBitWriter::Contents() const {
    std::vector<uint8_t> out;
    out.reserve(size_t(TotalLength()));
    size_t p = 0;
    for (const ExternalBlock& block : externalBlocks_) {
        out.insert(out.end(), bytes_.begin() + p, bytes_.begin() + block.position);
        out.insert(out.end(), block.data, block.data + block.size);
        p = block.position;
    }
    out.insert(out.end(), bytes_.begin() + p, bytes_.end());
    return out;
}

int BitsNeeded(int64_t v, int extra) {
    const uint64_t u = uint64_t(v) & 0xFFFFFFFFu;
    if (u == 0) return extra;
    int i = 1;
    while (i < 33 && u >= (uint64_t(1) << i)) ++i;
    return extra + i;
}

int64_t MaxAbs(int64_t a, int64_t b, int64_t c, int64_t d) {
    auto absolute = [](int64_t x) { return x < 0 ? -x : x; };
    return std::max(std::max(absolute(a), absolute(b)), std::max(absolute(c), absolute(d)));
}

void WriteSwfString(const std::string& text, SwfBitWriter* out, bool addNull) {
    for (char c : text) out->WriteU8(uint8_t(c));
    if (addNull) out->WriteU8(0);
}

}  // namespace vodrel
