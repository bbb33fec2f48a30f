#include "converter/avi_chunk_index.h"

#include <algorithm>
#include <cstring>

namespace vodrel {
namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void AviChunkIndex::Add(const Chunk& chunk) {
    keyed = keyed || chunk.key;
    atPos[chunk.pos] = chunks.size();
    chunks.push_back(chunk);
}

void AviChunkIndex::MoveBy(int64_t by) {
    atPos.clear();
    for (size_t k = 0; k < chunks.size(); ++k) {
        chunks[k].pos += by;
        chunks[k].header = -1;
        atPos[chunks[k].pos] = k;
    }
}

bool AviChunkIndex::HeaderIntact(size_t k) const {
    const Chunk& c = chunks[k];
    if (c.header < 0) {
        uint8_t h[8] = {};
        const bool read8 = read(c.pos, h, 8);
        c.header = read8 && h[0] == '0' + stream / 10 % 10 && h[1] == '0' + stream % 10 &&
                           Le32(h + 4) == uint32_t(c.size)
                       ? 1
                       : 0;
    }
    return c.header == 1;
}

const AviChunkIndex::Chunk* AviChunkIndex::ListedAt(int64_t dataPos, int size) const {
    const auto listed = atPos.find(dataPos - 8);
    if (listed == atPos.end() || chunks[listed->second].size != size || !HeaderIntact(listed->second))
        return nullptr;
    return &chunks[listed->second];
}

const AviChunkIndex::Chunk* AviChunkIndex::FirstIntactIn(int64_t from, int64_t to) const {
    for (auto k = atPos.lower_bound(from); k != atPos.end() && k->first < to; ++k) {
        if (HeaderIntact(k->second)) return &chunks[k->second];
    }
    return nullptr;
}

const AviChunkIndex::Chunk* AviChunkIndex::IntactKeyAtOrBefore(int64_t time, int64_t after) const {
    auto k = std::upper_bound(chunks.begin(), chunks.end(), time,
                              [](int64_t t, const Chunk& c) { return t < c.time; });
    while (k != chunks.begin()) {
        --k;
        if (k->time <= after) return nullptr;
        if (k->key && HeaderIntact(size_t(k - chunks.begin()))) return &*k;
    }
    return nullptr;
}

int64_t FindAviMoviList(const FileBytesAt& read) {
    int64_t at = 12;  // after "RIFF", its size and "AVI "
    uint8_t h[12] = {};
    while (read(at, h, 12)) {
        if (std::memcmp(h, "LIST", 4) == 0 && std::memcmp(h + 8, "movi", 4) == 0) return at + 8;
        const int64_t size = Le32(h + 4);
        at += 8 + size + (size & 1);
    }
    return -1;
}

int64_t AviIndexCorrection(const AviChunkIndex& index, int64_t moviStart, int64_t firstListed) {
    if (moviStart < 0) return 0;
    const int64_t moved = moviStart + 4 - firstListed;
    if (moved == 0) return 0;
    AviChunkIndex shifted = index;
    shifted.MoveBy(moved);
    size_t given = 0, shiftedFound = 0;
    for (size_t k = 0; k < index.chunks.size(); ++k) {
        given += index.HeaderIntact(k) ? 1 : 0;
        shiftedFound += shifted.HeaderIntact(k) ? 1 : 0;
    }
    return shiftedFound >= given ? moved : 0;
}

int64_t StoredAviFrames(int64_t start, const std::vector<int64_t>& indexedTimes,
                        const std::function<bool(int64_t* time, bool* hasData)>& nextChunk,
                        std::vector<int64_t>* listed) {
    int64_t end = start;
    if (!indexedTimes.empty()) return std::max(end, indexedTimes.back() + 1) - start;
    int64_t time = -1;
    bool hasData = false;
    while (nextChunk && nextChunk(&time, &hasData)) {
        end = time >= 0 ? time + 1 : end + 1;
        if (hasData) listed->push_back(end - 1);
    }
    return end - start;
}

}  // namespace vodrel
