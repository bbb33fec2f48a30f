// Video files are opened only when they are regular files: a named pipe, a folder or a device would make a
// reader wait for ever or read an endless or empty stream.
#pragma once

#include <cstdio>
#include <string>

namespace vodrel {

// True when `path` names a regular file (symbolic links followed).  Otherwise false, with `why` (when given)
// set to the reason in words: "not a regular file" for a folder, pipe, device or socket, else the system's
// text for the failure ("No such file or directory", "Permission denied", ...).  Never waits.
bool IsRegularFile(const std::string& path, std::string* why = nullptr);

// Opens `path` for binary reading when it names a regular file; null otherwise (also for a named pipe, which
// is refused without waiting for a writer).  The stream belongs to the caller (fclose).
std::FILE* OpenRegularFileForReading(const std::string& path);

}  // namespace vodrel
