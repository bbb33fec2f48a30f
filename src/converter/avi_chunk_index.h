// The chunks of an AVI file as its own index places them, and what is known of them before a packet is
// read: where each chunk was written, which frame it holds, whether its chunk header survives.
//
// A damaged stretch of a file (its chunk headers gone) is found by the demuxer only by searching it byte by
// byte for the next header, and it renumbers the chunks it finds after it; the index says where each chunk
// was written and which frame it holds.  The demuxer places the index by the first chunk header it finds
// after "movi": where the file's first chunks are damaged, that is a later chunk, and every position it
// gives is off by the chunks before it (AviIndexCorrection).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace vodrel {

// Reads `size` bytes of a file at byte `pos` into `out`; false when they cannot all be read (a negative
// position reads nothing).
using FileBytesAt = std::function<bool(int64_t pos, uint8_t* out, size_t size)>;

// The video chunks the index of an AVI file lists for one stream.
struct AviChunkIndex {
    struct Chunk {
        int64_t pos = 0;   // of the chunk header
        int64_t time = 0;  // the frame it holds
        int size = 0;
        bool key = false;
        mutable int8_t header = -1;  // -1 not looked at yet, 0 damaged, 1 intact
    };
    std::vector<Chunk> chunks;        // rising time
    bool keyed = false;               // some chunk is marked a key frame
    std::map<int64_t, size_t> atPos;  // chunk by the position of its header
    FileBytesAt read;                 // the file, for reading chunk headers (set whenever a chunk is added)
    int stream = 0;

    bool empty() const { return chunks.empty(); }
    // Appends a chunk (the next in time).
    void Add(const Chunk& chunk);
    // Moves every chunk by `by` bytes; what was known of their headers is forgotten.
    void MoveBy(int64_t by);
    // Whether chunk k still starts with its header: the stream's number and the size the index gives.
    bool HeaderIntact(size_t k) const;
    // The chunk whose `size` bytes of data the demuxer read at `dataPos` (after its 8-byte header), when the
    // index lists one there of that size and its header is intact; null otherwise.  A demuxer that reads by
    // an index takes the bytes where it lists a chunk whatever they hold: over a damaged stretch that is no
    // frame of the file, nor is a part of a chunk read by an entry of another.
    const Chunk* ListedAt(int64_t dataPos, int size) const;
    // The first chunk whose header lies in [from, to) and is intact; null when there is none.  A header made
    // by damage may claim bytes that hold chunks of the file.
    const Chunk* FirstIntactIn(int64_t from, int64_t to) const;
    // The last key chunk at or before `time` whose header is intact and that lies after `after`; null when
    // there is none.
    const Chunk* IntactKeyAtOrBefore(int64_t time, int64_t after) const;
};

// Where the "movi" list of an AVI file lies: the position of its list type "movi" (the index's offsets count
// from there); -1 when the file's top-level chunks do not lead to it.
int64_t FindAviMoviList(const FileBytesAt& read);

// How far the index's chunks must be moved to lie where the file holds them: 0 as given, or so that the
// first chunk the index lists (of whatever stream; the demuxer gave it `firstListed`) starts right after
// "movi" at `moviStart` (where the demuxer placed the index by a later chunk, the first ones damaged).  The
// placement whose chunks find more intact headers wins, all chunks counted: chunks of equal size find a
// header at almost any whole number of chunks off, and only the chunks that one placement puts where the
// other puts none tell them apart.  On a tie the index is taken as counting from "movi", as AVI files write
// it: placed a whole number of chunks late, an index finds only headers the right placement finds too.
// Where there is no movi list, or the index already counts from it, no header is read.
int64_t AviIndexCorrection(const AviChunkIndex& index, int64_t moviStart, int64_t firstListed);

// The frames an AVI file stores for a video stream from its frame `start`: those its index lists
// (`indexedTimes`, the frames of its entries, rising as the demuxer keeps them), or, where the index lists
// none, the chunks its movi list holds, which `nextChunk` gives in file order (false at the end; *time the
// frame the demuxer numbered it, rising, or -1 where it gave none; *hasData false for an empty chunk, a
// dropped frame).  The frames of the chunks that hold data go to `listed`.  The stream header's frame count
// is only a claim: a damaged one would make a movie of frames that are not there.
int64_t StoredAviFrames(int64_t start, const std::vector<int64_t>& indexedTimes,
                        const std::function<bool(int64_t* time, bool* hasData)>& nextChunk,
                        std::vector<int64_t>* listed);

}  // namespace vodrel
