// Compresses a packed DIB into a baseline JPEG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vodrel {

// Writes the packed DIB `dib` (`dibSize` bytes: BITMAPINFOHEADER, the palette of a 1-, 4- or 8-bit picture,
// pixels; 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel; bottom-up or top-down) as a JPEG file of the given
// quality (0..100, baseline tables forced) to `fileName` as a new file (OutputFile: a regular file of that
// name is replaced, never written through).  Returns true when the whole file was written.  Otherwise false
// with errorText set: "Invalid input data" (bad quality, no or malformed DIB, empty file name), "Invalid
// bitmap bit count", "Cannot open " and the file name with the reason after a colon ("Cannot open test.jpg:
// not a regular file" for a named pipe, refused at once; "... (a symbolic link)" for a link, which is left
// as it is), "Cannot write " and the file name with the system's reason ("Cannot write test.jpg: File too
// large"), or the JPEG library's own message; no file is then left under fileName.  A JPEG library error, a
// full disk or the file-size limit never ends the process.  With `jpeg` given, a true result also hands
// over the bytes written, as compressed in memory: whoever uses the picture takes it from there, never back
// from the file, whose name another process may have given to something else since.
bool WriteDibToJpeg(const uint8_t* dib, size_t dibSize, int quality, const std::string& fileName,
                    std::string* errorText, std::vector<uint8_t>* jpeg = nullptr);

// The 5-bit channel expansion used for 16-bit pixels: 0 -> 0, k -> 8k + 8 for 1..30, 31 -> 255.
uint8_t ExpandFiveBitChannel(unsigned value);

}  // namespace vodrel
