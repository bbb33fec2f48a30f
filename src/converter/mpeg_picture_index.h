#pragma once
// The picture index of an MPEG-1 file: one entry per picture in display order, with where its data
// starts and which reference pictures it needs, so that any picture can be reached without decoding
// the whole stream. Indexes are kept for the process in a cache keyed by path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vodrel {

enum MpegIndexType { kIndexI = 1, kIndexP = 2, kIndexB = 3 };

struct PictureIndexEntry {
    int64_t fileOffset = 0;       // first byte after the picture start code
    int64_t packetBytesLeft = 0;  // system streams: payload bytes of the packet from fileOffset on
    int lastI = -1;        // display index of the latest I picture at or before this one (-1: none)
    int forwardRef = -1;   // reference picture before this one (an I picture: itself; -1: none)
    int backwardRef = -1;  // B: next reference picture (-1: none); I and P: itself
    int type = kIndexP;    // kIndexI, kIndexP (any other non-B type) or kIndexB
    int matrices = 0;      // the quantiser matrices of the picture's sequence: PictureIndex::matrices[i]
};

// The quantiser matrices of one sequence header, raster order.
struct MpegQuantiserMatrices {
    uint8_t intra[64] = {};
    uint8_t nonIntra[64] = {};
    bool operator==(const MpegQuantiserMatrices& o) const;
};

// The entries in display order, and the distinct quantiser matrices their sequences carry (a stream of
// joined sequences may change them at any sequence header).
struct PictureIndex : std::vector<PictureIndexEntry> {
    std::vector<MpegQuantiserMatrices> matrices;
};

// Fills lastI, forwardRef and backwardRef of entries listed in display order with their types set.
// B entries before the first reference get forwardRef -1; B entries after the last get backwardRef -1.
void LinkPictureIndex(PictureIndex& index);

// Process-wide cache of indexes. An entry is used only while the file keeps its size and modification
// time, so a file rewritten under the same path is indexed again.
class PictureIndexCache {
public:
    static std::shared_ptr<const PictureIndex> Find(const std::string& path);
    static void Store(const std::string& path, std::shared_ptr<const PictureIndex> index);
};

}  // namespace vodrel
