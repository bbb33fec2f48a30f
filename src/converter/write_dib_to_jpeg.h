// Compresses a packed DIB into a baseline JPEG, in memory and as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vodrel {

// Compresses the packed DIB `dib` (`dibSize` bytes: BITMAPINFOHEADER, the palette of a 1-, 4- or 8-bit
// picture, pixels; 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel; bottom-up or top-down) in memory into a JPEG
// of the given quality (0..100, baseline tables forced).  Returns true with the JPEG's bytes in *jpeg.
// Otherwise false with errorText set: "Invalid input data" (bad quality, no or malformed DIB), "Invalid
// bitmap bit count", or the JPEG library's own message.  A JPEG library error never ends the process.
bool CompressDibToJpeg(const uint8_t* dib, size_t dibSize, int quality, std::vector<uint8_t>* jpeg,
                       std::string* errorText);

// Writes `jpeg` to `fileName` as a new file (OutputFile: a regular file of that name is replaced, never
// written through).  Returns true when the whole file was written and the name still names it.  Otherwise
// false with errorText set: "Invalid input data" (empty file name), "Cannot open " and the file name with the
// reason after a colon ("Cannot open test.jpg: not a regular file" for a named pipe or a folder, refused at
// once; "... (a symbolic link)" for a link, which is left as it is), or "Cannot write " and the file name
// with the system's reason ("Cannot write test.jpg: File too large") or "<name> was removed or replaced while
// it was written" when another process took the name meanwhile; no file of this call is then left under
// fileName, and what took the name stays.  A full disk or the file-size limit never ends the process.
bool WriteJpegFile(const std::string& fileName, const std::vector<uint8_t>& jpeg, std::string* errorText);

// Both in turn: the DIB compressed and written as the JPEG file `fileName`.  Returns true when the whole file
// was written, else false with errorText set as either step sets it ("Invalid input data" for an empty file
// name before anything is compressed).
bool WriteDibToJpeg(const uint8_t* dib, size_t dibSize, int quality, const std::string& fileName,
                    std::string* errorText);

// The 5-bit channel expansion used for 16-bit pixels: 0 -> 0, k -> 8k + 8 for 1..30, 31 -> 255.
uint8_t ExpandFiveBitChannel(unsigned value);

}  // namespace vodrel
