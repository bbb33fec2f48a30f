// The files Vodrel reads and writes are regular files: a named pipe, a folder or a device would make it wait
// for ever, or read or write an endless or empty stream.  Video files are opened for reading through
// platform/open_regular_file.h.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>

namespace vodrel {

// True when `path` names a regular file (symbolic links followed).  Otherwise false, with `why` (when given)
// set to the reason in words: "not a regular file" for a folder, pipe, device or socket, else the system's
// text for the failure ("No such file or directory", "Permission denied", ...).  Never waits.
bool IsRegularFile(const std::string& path, std::string* why = nullptr);

// A file written from the start: opened only when `path` is free or names a regular file (symbolic links
// followed), which is then emptied; a named pipe, a folder or a device is refused at once, never waited on
// nor written.  While it is open, a write beyond the process's file-size limit (`ulimit -f`) fails with
// EFBIG, as on a full disk, instead of ending the process with SIGXFSZ.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();  // closes a file still open, without a report
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the file cannot be had, with `why` set as IsRegularFile sets it.
    bool Open(const std::string& path, std::string* why);
    // The open stream (binary writing); null when none is open.
    std::FILE* Stream() const { return file_; }
    // Flushes and closes the stream; false when that or an earlier write failed, errno then saying why.
    bool Close();

  private:
    std::FILE* file_ = nullptr;
    struct sigaction savedFileSizeAction_ {};
};

}  // namespace vodrel
