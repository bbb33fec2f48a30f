// The frame counts an AVI file's own headers claim, read from the file itself: the demuxer's figure for a
// stream's length is an estimate (from the index, the bit rate or the header), not what the header says.
#pragma once

#include <cstdint>
#include <string>

namespace vodrel {

// What the headers in an AVI file's "hdrl" list say about its video frames; -1 where the file has no such
// header.
struct AviHeaderFrameCounts {
    int64_t mainHeader = -1;     // "avih": dwTotalFrames
    int64_t streamHeader = -1;   // the stream's "strh": dwLength, when it is a video stream ("vids")
    int64_t openDmlHeader = -1;  // "LIST odml" / "dmlh": dwTotalFrames
};

// Reads the counts for stream `stream`, numbered as libavformat numbers an AVI file's streams (every "strh"
// in order, padding streams "pads" left out).  Missing, unreadable or damaged headers give -1, never more
// than the bytes hold.
AviHeaderFrameCounts ReadAviHeaderFrameCounts(const std::string& path, int stream);

// The warning for headers that claim more than the `held` frames the file stores, naming `path` ("clip.avi
// claims 1000 frames in its header but holds 461; only those are converted."; where the headers differ,
// each claim with its header); empty when no header claims more.
std::string DescribeFrameCountClaims(const std::string& path, const AviHeaderFrameCounts& counts,
                                     int64_t held);

}  // namespace vodrel
