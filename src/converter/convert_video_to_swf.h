// The converter's driver: a video file in, the SWF movie "Sample.swf" of JPEG frames at 8 frames per second
// out, in the current folder.
#pragma once

#include <functional>
#include <string>

#include "converter/frame_reader.h"
#include "converter/write_dib_to_jpeg.h"

namespace vodrel {

// Receives each report of the conversion as one line without its line end.
using MessageSink = std::function<void(const std::string&)>;

// Writes a line to standard error: the console program's way of telling the user.
void ReportToStandardError(const std::string& line);

// The movie's file name and the scratch JPEG, both in the current folder.
extern const char* const kMovieFileName;    // "Sample.swf"
extern const char* const kScratchJpegName;  // "test.jpg"
// The most frames a movie takes: each frame uses two 16-bit character ids.
constexpr int kMaxMovieFrames = 32767;

// Converts the video at `path` (".avi", ".mpg" or ".mov", any case; a regular file: a named pipe, a folder
// or a device is refused before any reader opens it).  Output frame i shows the source frame at i / 8
// seconds.  Every frame's picture is compressed as JPEG and taken into the movie as it was compressed, then
// written as the scratch JPEG, never read back from that file; a frame that cannot be read, or whose picture
// cannot be compressed, shows the last picture this run took (or none).  Returns 0 after writing the movie,
// 1 when nothing was written: unknown file type, a video that cannot be opened, without a size or a usable
// frame rate, a movie that would hold no picture at all (no frames, shorter than one movie frame, no frame
// readable or no picture compressed), or a movie file that cannot be written.  The movie is written under a
// scratch name and renamed, so on failure an earlier "Sample.swf" stays as it was.  Each problem is reported
// to `report` as one line beginning "Vodrel: ", a reader's failure in words with its code after them
// ("Vodrel: Cannot open clip.avi: no video stream (error -509)").  A reader's open warning (an AVI header
// that claims more frames than the file holds) is reported as "Vodrel: Warning! ..." before the conversion.
// A scratch JPEG that cannot be written (a full disk, something else under its name) is told once as a
// warning and costs the movie nothing: the scratch file is a by-product, the movie is what the run is for.
// Output names that are not regular files (a named pipe, a device or a symbolic link as "test.jpg",
// "Sample.swf.part" or "Sample.swf") are refused and left as they are, never written through; a leftover
// regular file under either scratch name is replaced; what another process puts under either name while
// the movie is made is never followed, read nor renamed over "Sample.swf".  A file-size limit (`ulimit -f`)
// fails the conversion like a full disk, with the system's reason ("File too large").
int ConvertVideoToSwf(const std::string& path, const MessageSink& report = ReportToStandardError);

// Compresses a packed DIB into JPEG bytes in memory, as CompressDibToJpeg does.
using JpegCompressor = std::function<bool(const uint8_t* dib, size_t dibSize, int quality,
                                          std::vector<uint8_t>* jpeg, std::string* errorText)>;

// The same conversion from a reader the caller chose and opened; `path` only names the video in reports,
// and `compress` makes each picture's JPEG.
int ConvertFramesToSwf(FrameReader* reader, const std::string& path, const MessageSink& report,
                       const JpegCompressor& compress = CompressDibToJpeg);

}  // namespace vodrel
