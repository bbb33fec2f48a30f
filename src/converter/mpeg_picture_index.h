#pragma once
// The picture index of an MPEG-1 file: one entry per picture in display order, with where its data
// starts and which reference pictures it needs, so that any picture can be reached without decoding
// the whole stream. Indexes are kept for the process in a cache keyed by path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vodrel {

// kIndexLost: a display position whose picture the file does not hold (lost to damage).
enum MpegIndexType { kIndexLost = 0, kIndexI = 1, kIndexP = 2, kIndexB = 3 };

struct PictureIndexEntry {
    int64_t fileOffset = 0;       // first byte after the picture start code
    int64_t packetBytesLeft = 0;  // system streams: payload bytes of the packet from fileOffset on
    int lastI = -1;               // display index of the latest I picture at or before this one (-1: none)
    int forwardRef = -1;          // reference picture before this one (an I picture: itself; -1: none)
    int backwardRef = -1;         // B: next reference picture (-1: none); I and P: itself
    int type = kIndexP;           // kIndexI, kIndexP (any other non-B type), kIndexB or kIndexLost
    int matrices = 0;  // the quantiser matrices of the picture's sequence: PictureIndex::matrices[i]
    // The reference picture it is predicted from (forward: P and B pictures, backward: B pictures) is
    // lost; the one linked in its place is another picture.
    bool forwardLost = false;
    bool backwardLost = false;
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
// Lost entries link to nothing (all -1) and nothing links to them.
void LinkPictureIndex(PictureIndex& index);

// A picture as the scan of a file meets it, in coded order.
struct ScannedPicture {
    int64_t fileOffset = 0;
    int64_t packetBytesLeft = 0;
    int type = kIndexP;         // kIndexI, kIndexP or kIndexB
    int temporalReference = 0;  // display position within its group of pictures (0..1023)
    int group = -1;             // ScannedGroup it belongs to; -1 before the first group header
    int matrices = 0;
    bool sequenceEndAfter = false;  // a sequence end code follows it
    // Damage lies between it and the picture before: that one's slices stopped short of its last row or
    // went back up the picture (the start of a picture lost between them), a long run of zero bytes stood
    // where data should be, or packs of a system stream were lost.
    bool damagedBefore = false;
};

// A group of pictures header: its time code in frames (-1 when unusable) and where it lies.
struct ScannedGroup {
    int64_t timeCode = -1;
    int64_t fileOffset = 0;
};

// Frames counted by an MPEG-1 time code (hours, minutes, seconds, pictures) at `framesPerSecond`; with
// `dropFrame` (29.97 and 59.94 frames per second) the numbers the time code skips are not counted. -1 when
// the rate has no time code.
int64_t MpegTimeCodeFrames(bool dropFrame, int hours, int minutes, int seconds, int pictures,
                           double framesPerSecond);

// The picture index of a scanned file: every picture at the display position its group's time code and
// its temporal reference give, checked against the order references and B pictures arrive in (a position
// that does not follow the one before is counted on from it instead), positions left without a picture
// as lost entries, references linked, and the pictures whose references are lost marked: a B picture
// follows its backward reference in the file, so when the reference met last is not of its group, or shows
// before it, its own was lost; a P picture that comes first in its group lost the I picture before it;
// and a lost entry between a picture and the reference before it is taken for a reference when it lies
// a whole number of reference spacings (the spacing most common between neighbouring references with
// nothing lost between them) after that reference, or when no reference comes before it.
PictureIndex PlacePictures(const std::vector<ScannedPicture>& pictures,
                           const std::vector<ScannedGroup>& groups);
// The last of those marks, on an index whose types are set and whose references are linked.
void MarkLostReferences(PictureIndex& index);

// Process-wide cache of indexes. An entry is used only while the file keeps its size and modification
// time, so a file rewritten under the same path is indexed again.
class PictureIndexCache {
  public:
    static std::shared_ptr<const PictureIndex> Find(const std::string& path);
    static void Store(const std::string& path, std::shared_ptr<const PictureIndex> index);
};

}  // namespace vodrel
