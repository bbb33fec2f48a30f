#pragma once
// Opening a file the user named for reading, when it is a regular file: readers of model, mesh and image
// files refuse folders, devices and pipes with a message of their own instead of reading them as empty or
// endless files.

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvane {

enum class OpenRegularFileResult {
    Opened,
    CannotOpen,  // missing, no permission, ...
    NotAFile     // a folder, a device or a pipe
};

// Opens `path` (symbolic links followed) for binary reading when it names a regular file. On Opened, `file`
// is the stream, owned by the caller (fclose), and `size` (when given) the file's size in bytes at opening;
// otherwise `file` is null, and on CannotOpen `error` (when given) the system's reason (an errno value).
// Opening never waits (a named pipe is refused, not waited on).
OpenRegularFileResult OpenRegularFileForReading(const std::string& path, std::FILE*& file,
                                                int64_t* size = nullptr, int* error = nullptr);

// Why `path` names no regular file that could be read, in the system's words ("No such file or directory",
// "Not a directory", "Is a directory"; "not a regular file" for a device or a pipe); empty when it names one.
std::string WhyNotARegularFile(const std::string& path);

}  // namespace orvane
