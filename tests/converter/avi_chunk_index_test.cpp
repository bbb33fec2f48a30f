// The AVI chunk index over hand-made files: where the index's chunks lie (moved where the demuxer placed
// them by a later chunk), which chunk headers survive, the key chunk to start decoding from, and the frames
// a file stores.
#include "converter/avi_chunk_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vodrel {
namespace {

void PutLe32(std::vector<uint8_t>* bytes, uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes->push_back(uint8_t(v >> (8 * k)));
}

void PutTag(std::vector<uint8_t>* bytes, const char* tag) { bytes->insert(bytes->end(), tag, tag + 4); }

// A chunk of the movi list: its tag ("00db", "01wb", "JUNK") and its data size.
struct MoviChunk {
    const char* tag;
    uint32_t size;
};

// An AVI file: "RIFF" "AVI ", a small hdrl list, the movi list of `chunks` (data bytes 0x5A), and where
// each chunk's header was written.
struct AviBytes {
    std::vector<uint8_t> bytes;
    int64_t moviStart = 0;              // "movi"
    std::vector<int64_t> chunkHeaders;  // per chunk
};

AviBytes MakeAvi(const std::vector<MoviChunk>& chunks) {
    AviBytes avi;
    std::vector<uint8_t>& b = avi.bytes;
    PutTag(&b, "RIFF");
    PutLe32(&b, 0);  // filled in below
    PutTag(&b, "AVI ");
    PutTag(&b, "LIST");
    PutLe32(&b, 4 + 8 + 56);
    PutTag(&b, "hdrl");
    PutTag(&b, "avih");
    PutLe32(&b, 56);
    b.insert(b.end(), 56, 0);
    PutTag(&b, "LIST");
    const size_t moviSize = b.size();
    PutLe32(&b, 0);
    avi.moviStart = int64_t(b.size());
    PutTag(&b, "movi");
    for (const MoviChunk& c : chunks) {
        avi.chunkHeaders.push_back(int64_t(b.size()));
        PutTag(&b, c.tag);
        PutLe32(&b, c.size);
        b.insert(b.end(), c.size + (c.size & 1), 0x5A);
    }
    const uint32_t listSize = uint32_t(b.size() - size_t(avi.moviStart));
    std::memcpy(&b[moviSize], &listSize, 4);
    PutTag(&b, "idx1");  // its entries do not matter here
    PutLe32(&b, 16);
    b.insert(b.end(), 16, 0);
    const uint32_t riffSize = uint32_t(b.size() - 8);
    std::memcpy(&b[4], &riffSize, 4);
    return avi;
}

FileBytesAt ReaderOf(const std::vector<uint8_t>* bytes) {
    return [bytes](int64_t pos, uint8_t* out, size_t size) {
        if (pos < 0 || uint64_t(pos) + size > bytes->size()) return false;
        std::memcpy(out, bytes->data() + pos, size);
        return true;
    };
}

// The index of the chunks of stream `stream` in `avi`, each listed `off` bytes from where it was written
// (as the demuxer places an index by the first chunk header it finds); every `keyEvery`-th chunk is a key.
AviChunkIndex IndexOf(const AviBytes& avi, const std::vector<MoviChunk>& chunks, int stream, int64_t off,
                      int keyEvery = 1) {
    AviChunkIndex index;
    index.read = ReaderOf(&avi.bytes);
    index.stream = stream;
    const char digits[2] = {char('0' + stream / 10), char('0' + stream % 10)};
    for (size_t k = 0, frame = 0; k < chunks.size(); ++k) {
        if (std::strncmp(chunks[k].tag, digits, 2) != 0) continue;
        AviChunkIndex::Chunk c;
        c.pos = avi.chunkHeaders[k] + off;
        c.time = int64_t(frame);
        c.size = int(chunks[k].size);
        c.key = frame % size_t(keyEvery) == 0;
        index.Add(c);
        ++frame;
    }
    return index;
}

std::vector<MoviChunk> Repeat(std::vector<MoviChunk> pattern, int times) {
    std::vector<MoviChunk> chunks;
    for (int k = 0; k < times; ++k) chunks.insert(chunks.end(), pattern.begin(), pattern.end());
    return chunks;
}

// Zeroes chunks [0, lost) of `avi`, headers and data; a stretch ending inside a chunk's data (`into` bytes
// past its header) takes that chunk's header too.
void DamageStart(AviBytes* avi, size_t lost, int64_t into = 0) {
    const int64_t end = (lost < avi->chunkHeaders.size() ? avi->chunkHeaders[lost] : avi->moviStart) + into;
    std::fill(avi->bytes.begin() + avi->moviStart + 4, avi->bytes.begin() + end, 0);
}

TEST(AviIndexCorrection, PlacesTheIndexWhereTheFileHoldsItsChunks) {
    const std::vector<MoviChunk> video = Repeat({{"00db", 120}}, 1000);
    const std::vector<MoviChunk> interleaved = Repeat({{"00dc", 300}, {"01wb", 300}}, 50);
    const std::vector<MoviChunk> audioFirst = Repeat({{"01wb", 300}, {"00dc", 300}}, 50);
    std::vector<MoviChunk> sizes;
    for (uint32_t k = 0; k < 100; ++k) sizes.push_back({"00dc", 100 + (k * 37) % 90});
    std::vector<MoviChunk> junkFirst = {{"JUNK", 200}};
    junkFirst.insert(junkFirst.end(), video.begin(), video.end());
    // clang-format off
    const struct {
        const char* name;
        const std::vector<MoviChunk>& chunks;
        size_t lost;          // chunks zeroed from the start of the movi list
        int64_t into;         // and bytes of the next one
        size_t placedBy;      // the chunk the demuxer placed the first index entry at
        bool moved;           // the right placement is the first chunk right after "movi"
    } cases[] = {
        // Chunks of equal size: every placement finds headers but where the index ends.
        {"equal, intact",              video,       0,  0,  0,  false},
        {"equal, 1 lost",              video,       1,   0,  1,   true},
        {"equal, 50 lost",             video,       50,  0,  50,  true},
        {"equal, 100 lost",            video,       100, 0,  100, true},
        {"equal, 200 lost",            video,       200, 0,  200, true},
        {"equal, 250 lost and a bit",  video,       250, 60, 251, true},
        {"equal, 300 lost",            video,       300, 0,  300, true},
        {"equal, 500 lost",            video,       500, 0,  500, true},
        {"equal, 700 lost",            video,       700, 0,  700, true},
        {"equal, 999 lost",            video,       999, 0,  999, true},
        {"interleaved, 10 lost",       interleaved, 10, 0,  10, true},
        {"interleaved, 11 lost",       interleaved, 11, 0,  11, true},
        {"audio first, intact",        audioFirst,  0,  0,  0,  false},
        {"audio first, 10 lost",       audioFirst,  10, 0,  10, true},
        {"audio first, 11 lost",       audioFirst,  11, 0,  11, true},
        {"sizes, 20 lost",             sizes,       20, 0,  20, true},
        {"sizes, intact",              sizes,       0,  0,  0,  false},
        // An index counting from a first chunk that is not right after "movi" (the demuxer passes over
        // JUNK), placed right.
        {"junk first, intact",         junkFirst,   0,  0,  1,  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AviBytes avi = MakeAvi(c.chunks);
        DamageStart(&avi, c.lost, c.into);
        // The demuxer places the first entry of the whole index (whatever its stream) at the chunk it found.
        const int64_t firstWritten = c.chunks[0].tag[0] == 'J' ? avi.chunkHeaders[1] : avi.chunkHeaders[0];
        const int64_t off = avi.chunkHeaders[c.placedBy] - firstWritten;
        const AviChunkIndex index = IndexOf(avi, c.chunks, 0, off);
        const int64_t movi = FindAviMoviList(index.read);
        ASSERT_EQ(movi, avi.moviStart);
        const int64_t moved = AviIndexCorrection(index, movi, firstWritten + off);
        if (!c.moved) {
            ASSERT_EQ(off, 0);
        }
        EXPECT_EQ(moved, c.moved ? -off : 0);
        // Where it lands, every chunk after the damage is read where the file holds it.
        AviChunkIndex placed = index;
        placed.MoveBy(moved);
        const size_t firstIntact = std::min(c.lost + (c.into > 0 ? 1 : 0), c.chunks.size() - 1);
        size_t missed = 0;
        for (size_t k = firstIntact; k < c.chunks.size(); ++k) {
            if (c.chunks[k].tag[0] == '0' && c.chunks[k].tag[1] == '0' &&
                placed.ListedAt(avi.chunkHeaders[k] + 8, int(c.chunks[k].size)) == nullptr)
                ++missed;
        }
        EXPECT_EQ(missed, 0u);
    }
}

TEST(AviIndexCorrection, AnIndexListedRightStaysWhereItIs) {
    // A file whose chunks are all intact and listed right, though not from right after "movi": moved so, its
    // chunks of equal size would find all headers but one.
    const std::vector<MoviChunk> chunks = {{"JUNK", 120}, {"00db", 120}, {"00db", 120}, {"00db", 120}};
    AviBytes avi = MakeAvi(chunks);
    const AviChunkIndex index = IndexOf(avi, chunks, 0, 0);
    EXPECT_EQ(AviIndexCorrection(index, FindAviMoviList(index.read), avi.chunkHeaders[1]), 0);
}

TEST(AviIndexCorrection, ReadsNoChunkHeaderWhereThereIsNothingToChoose) {
    // An intact file of many chunks: opening it costs no read of its chunk headers.
    const std::vector<MoviChunk> chunks = Repeat({{"00dc", 100}, {"01wb", 40}}, 500);
    const AviBytes avi = MakeAvi(chunks);
    AviChunkIndex index = IndexOf(avi, chunks, 0, 0);
    int reads = 0;
    index.read = [&avi, &reads](int64_t pos, uint8_t* out, size_t size) {
        ++reads;
        return ReaderOf(&avi.bytes)(pos, out, size);
    };
    const struct {
        const char* name;
        int64_t moviStart;
        int64_t firstListed;
    } cases[] = {
        {"listed from right after movi", avi.moviStart, avi.chunkHeaders[0]},
        {"no movi list", -1, avi.chunkHeaders[2]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reads = 0;
        EXPECT_EQ(AviIndexCorrection(index, c.moviStart, c.firstListed), 0);
        EXPECT_EQ(reads, 0);
    }
}

TEST(FindAviMoviList, FollowsTheTopLevelChunksToTheMoviList) {
    const std::vector<MoviChunk> chunks = Repeat({{"00db", 50}}, 4);
    const AviBytes avi = MakeAvi(chunks);
    // The same file with a chunk of odd size (and its pad byte) before the movi list, and with a chunk that
    // is no list but whose data read "movi".
    std::vector<uint8_t> padded(avi.bytes.begin(), avi.bytes.begin() + avi.moviStart - 8);
    PutTag(&padded, "JUNK");
    PutLe32(&padded, 27);
    padded.insert(padded.end(), 28, 0);
    padded.insert(padded.end(), avi.bytes.begin() + avi.moviStart - 8, avi.bytes.end());
    std::vector<uint8_t> junkMovi(avi.bytes.begin(), avi.bytes.begin() + avi.moviStart - 8);
    PutTag(&junkMovi, "JUNK");
    PutLe32(&junkMovi, 4);
    PutTag(&junkMovi, "movi");
    junkMovi.insert(junkMovi.end(), avi.bytes.begin() + avi.moviStart - 8, avi.bytes.end());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t start;
    } cases[] = {
        {"whole", avi.bytes, avi.moviStart},
        {"an odd-sized chunk before it", padded, avi.moviStart + 36},
        {"cut inside the list", {avi.bytes.begin(), avi.bytes.begin() + avi.chunkHeaders[2]}, avi.moviStart},
        {"cut before the list", {avi.bytes.begin(), avi.bytes.begin() + avi.moviStart - 2}, -1},
        {"a chunk before it whose data begin with movi", junkMovi, avi.moviStart + 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindAviMoviList(ReaderOf(&c.bytes)), c.start);
    }
}

TEST(AviChunkIndex, StartsDecodingAtTheLastKeyChunkWhoseHeaderSurvives) {
    const std::vector<MoviChunk> chunks = Repeat({{"00dc", 64}}, 30);
    AviBytes avi = MakeAvi(chunks);
    // Chunks 10 to 14 lose their headers (a key chunk at 10).
    std::fill(avi.bytes.begin() + avi.chunkHeaders[10], avi.bytes.begin() + avi.chunkHeaders[15], 0);
    const AviChunkIndex index = IndexOf(avi, chunks, 0, 0, 5);
    // Whether the index marks any chunk a key frame (one that marks none says nothing of where to start).
    EXPECT_TRUE(index.keyed);
    AviChunkIndex unkeyed;
    for (AviChunkIndex::Chunk c : index.chunks) {
        c.key = false;
        unkeyed.Add(c);
    }
    EXPECT_FALSE(unkeyed.keyed);
    const struct {
        int64_t time, after;
        int64_t key;  // -1: none
    } cases[] = {
        {0, -1, 0},   {4, -1, 0},  {9, -1, 5}, {12, -1, 5},  {14, -1, 5},    {15, -1, 15},
        {29, -1, 25}, {12, 5, -1}, {12, 4, 5}, {16, 10, 15}, {-1, -100, -1}, {1000, 24, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " after " + std::to_string(c.after));
        const AviChunkIndex::Chunk* key = index.IntactKeyAtOrBefore(c.time, c.after);
        EXPECT_EQ(key == nullptr ? -1 : key->time, c.key);
    }
    // A chunk of another stream, or of another size, where the index says, is no header of this chunk.
    AviChunkIndex other = IndexOf(avi, chunks, 0, 0);
    other.stream = 1;
    EXPECT_FALSE(other.HeaderIntact(0));
    other.stream = 0;
    other.chunks[1].size = 63;
    EXPECT_FALSE(other.HeaderIntact(1));
    EXPECT_TRUE(other.HeaderIntact(2));
    other.chunks[3].pos = int64_t(avi.bytes.size()) - 4;  // past the end
    EXPECT_FALSE(other.HeaderIntact(3));
}

TEST(AviChunkIndex, TakesAChunkReadThroughTheIndexOnlyWhereItsHeaderAndSizeHold) {
    // Stream 0's chunks between stream 1's, of two sizes.
    const std::vector<MoviChunk> chunks = Repeat({{"00dc", 64}, {"01wb", 32}, {"00dc", 48}}, 6);
    const AviBytes intact = MakeAvi(chunks);
    const AviChunkIndex listed = IndexOf(intact, chunks, 0, 0);
    const int64_t data = 8;  // the demuxer gives the position of a chunk's data, after its header
    // What is written where the index lists chunk 4 (file chunk 6), how many bytes the demuxer read there,
    // and whether they are taken as that chunk.
    const struct {
        const char* name;
        const char* tag;
        uint32_t size;
        int read;
        bool taken;
    } headers[] = {
        {"intact", "00dc", 64, 64, true},
        {"intact, another kind of chunk of the stream", "00db", 64, 64, true},
        {"intact, read by an entry of a smaller chunk", "00dc", 64, 48, false},
        {"stream 10's number", "10dc", 64, 64, false},
        {"intact, read by an entry of a larger chunk", "00dc", 64, 65, false},
        {"zeroed", "\0\0\0\0", 0, 64, false},
        {"random bytes", "\x9c\x3f\xe1\x07", 0x5a17c2e3u, 64, false},
        {"another stream's number", "01dc", 64, 64, false},
        {"the stream's number, another size", "00dc", 63, 64, false},
        {"the stream's number, a size claiming the rest of the file", "00dc", 100000, 64, false},
    };
    for (const auto& h : headers) {
        SCOPED_TRACE(h.name);
        AviBytes avi = intact;
        std::memcpy(&avi.bytes[size_t(avi.chunkHeaders[6])], h.tag, 4);
        std::memcpy(&avi.bytes[size_t(avi.chunkHeaders[6]) + 4], &h.size, 4);
        AviChunkIndex index = listed;
        index.read = ReaderOf(&avi.bytes);
        const AviChunkIndex::Chunk* chunk = index.ListedAt(avi.chunkHeaders[6] + data, h.read);
        EXPECT_EQ(chunk != nullptr, h.taken);
        if (chunk != nullptr) {
            EXPECT_EQ(chunk->time, 4);
        }
        // The chunks around it are taken, each as its own frame.
        for (const auto& [k, size] : {std::pair<size_t, int>{5, 48}, {8, 48}, {9, 64}}) {
            const AviChunkIndex::Chunk* other = index.ListedAt(avi.chunkHeaders[k] + data, size);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->pos, avi.chunkHeaders[k]);
        }
    }
    // No chunk is listed where the index lists none: another stream's chunk, the middle of a chunk.
    EXPECT_EQ(listed.ListedAt(intact.chunkHeaders[1] + data, 32), nullptr);
    EXPECT_EQ(listed.ListedAt(intact.chunkHeaders[0] + data + 16, 48), nullptr);
    EXPECT_EQ(listed.ListedAt(intact.chunkHeaders[0], 64), nullptr);
}

TEST(AviChunkIndex, FindsTheFirstIntactChunkABogusHeaderClaims) {
    const std::vector<MoviChunk> chunks = Repeat({{"00dc", 64}, {"01wb", 32}}, 10);
    AviBytes avi = MakeAvi(chunks);
    // Chunks 0 to 5 (stream 0's 0 to 2) lose their headers and data; the index, placed by the first chunk
    // left, is moved back where it belongs.
    DamageStart(&avi, 6);
    const int64_t late = avi.chunkHeaders[6] - avi.chunkHeaders[0];
    AviChunkIndex index = IndexOf(avi, chunks, 0, late);
    index.MoveBy(-late);
    const int64_t start = avi.moviStart + 4;
    const struct {
        const char* name;
        int64_t from, to;
        int64_t frame;  // -1: none
    } cases[] = {
        {"within the damage", start + 8, avi.chunkHeaders[4], -1},
        {"up to the first intact header, not including it", start, avi.chunkHeaders[6], -1},
        {"over it", start, avi.chunkHeaders[6] + 1, 3},
        {"from it", avi.chunkHeaders[6], avi.chunkHeaders[6] + 1, 3},
        {"from the middle of a chunk", avi.chunkHeaders[6] + 8, avi.chunkHeaders[10] + 1, 4},
        {"over another stream's chunk only", avi.chunkHeaders[7], avi.chunkHeaders[8], -1},
        {"past the last chunk", avi.chunkHeaders[19] + 1, int64_t(avi.bytes.size()), -1},
        {"an empty range", avi.chunkHeaders[8], avi.chunkHeaders[8], -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AviChunkIndex::Chunk* chunk = index.FirstIntactIn(c.from, c.to);
        EXPECT_EQ(chunk == nullptr ? -1 : chunk->time, c.frame);
    }
}

TEST(StoredAviFrames, CountsTheFramesTheIndexOrTheMoviListHolds) {
    using Scanned = std::vector<std::pair<int64_t, bool>>;  // (frame or -1, holds data)
    const struct {
        const char* name;
        int64_t start;
        std::vector<int64_t> indexed;
        Scanned scanned;
        int64_t frames;
        std::vector<int64_t> listed;
    } cases[] = {
        {"indexed", 0, {0, 1, 2, 3}, {}, 4, {}},
        {"indexed with a gap", 0, {0, 1, 5}, {}, 6, {}},
        {"indexed from a later start", 2, {2, 3, 4}, {}, 3, {}},
        {"indexed, all before a later start", 5, {0, 1, 2}, {}, 0, {}},
        {"nothing at all", 0, {}, {}, 0, {}},
        {"scanned", 0, {}, {{0, true}, {1, true}, {2, true}}, 3, {0, 1, 2}},
        {"scanned with a dropped frame", 0, {}, {{0, true}, {1, false}, {2, true}}, 3, {0, 2}},
        {"scanned without numbers", 0, {}, {{-1, true}, {-1, true}, {5, true}, {-1, true}}, 7, {0, 1, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        auto nextChunk = [&c, &next](int64_t* time, bool* hasData) {
            if (next >= c.scanned.size()) return false;
            *time = c.scanned[next].first;
            *hasData = c.scanned[next].second;
            ++next;
            return true;
        };
        std::vector<int64_t> listed;
        EXPECT_EQ(StoredAviFrames(c.start, c.indexed, nextChunk, &listed), c.frames);
        EXPECT_EQ(listed, c.listed);
    }
}

}  // namespace
}  // namespace vodrel
