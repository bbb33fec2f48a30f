// Chooses the frame reader for a video path by the path's last three characters.
#pragma once

#include <memory>
#include <string>

#include "converter/frame_reader.h"

namespace vodrel {

// The reader for `path`: "avi" gives the AVI reader, "mpg" the MPEG-1 reader and "mov" the QuickTime
// reader, compared without regard to case on the last three characters (the whole path when shorter).
// Returns null for any other path; the caller owns the reader.
std::unique_ptr<FrameReader> CreateFrameReader(const std::string& path);

}  // namespace vodrel
