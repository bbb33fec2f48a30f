// The files Vodrel reads and writes are regular files: a named pipe, a folder or a device would make it wait
// for ever, or read or write an endless or empty stream.  Video files are opened for reading through
// platform/open_regular_file.h.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace vodrel {

// True when `path` names a regular file (symbolic links followed).  Otherwise false, with `why` (when given)
// set to the reason in words: "not a regular file" for a folder, pipe, device or socket, else the system's
// text for the failure ("No such file or directory", "Permission denied", ...).  Never waits.
bool IsRegularFile(const std::string& path, std::string* why = nullptr);

// True when a new file may take the name `path`: nothing is there, or a regular file itself.  Anything else
// is not ours to replace: false with `why` set to "not a regular file" (a folder, pipe, device or socket),
// "not a regular file (a symbolic link)" (whatever the link points to: a new file put there would not go
// where the link points, and writing through it would write somewhere else than the name says), or the
// system's text when the name cannot be looked at.
bool MayTakeTheName(const std::string& path, std::string* why);

// A file written from the start, always created new: a regular file already under the name (a leftover of
// an earlier run) is removed first, so that nothing is written through another name for it (a hard link);
// a symbolic link, named pipe, folder or device is refused at once (MayTakeTheName), left in place and
// never followed, waited on nor written.  While it is open, a write beyond the process's file-size limit
// (`ulimit -f`) fails with EFBIG, as on a full disk, instead of ending the process with SIGXFSZ.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();  // closes a file still open, without a report
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the file cannot be had, with `why` set as MayTakeTheName or the system gives it.
    bool Open(const std::string& path, std::string* why);
    // The open stream (binary writing); null when none is open.
    std::FILE* Stream() const { return file_; }
    // Flushes and closes the stream; false when that or an earlier write failed, errno then saying why.
    bool Close();
    // Closes the stream without a report and removes the file it wrote, when its name still names that
    // file (whatever has taken the name since stays).  errno is kept.
    void Discard();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    struct sigaction savedFileSizeAction_ {};
};

}  // namespace vodrel
