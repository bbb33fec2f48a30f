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
    // True when the name the file was opened under still names it, itself and not a link to it.  Asked while
    // the file is open, the answer cannot be fooled by another file given the inode number of this one.
    bool StillNamed() const { return Names(path_); }
    // Closes the stream without a report and removes the file it wrote, when its name still names that
    // file (whatever has taken the name since stays).  errno is kept.
    void Discard();
    // Closes the stream and gives the file written the name `name`, in place of a regular file there (the
    // rename replaces it whole; anything else under `name` is refused as MayTakeTheName says and left).
    // Only this file is ever published: its name is first moved into a folder of this process's own (mode
    // 0700, made by mkdtemp beside `name`, where no other process puts anything), checked there to be the
    // file this object created (device and inode, a regular file), and renamed from there.  Whatever has
    // taken the file's name meanwhile (another file, a symbolic link, to a file or to nothing) is never
    // published, followed nor written through, and stays under that name; nothing replaces `name` then.
    // False on any failure, the file written removed and `why` set: the system's reason, or "<name> was
    // removed or replaced while it was written".
    bool Publish(const std::string& name, std::string* why);

  private:
    // True when `path` names the file this object created, itself and not a link to it.
    bool Names(const std::string& path) const;

    std::FILE* file_ = nullptr;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    struct sigaction savedFileSizeAction_ {};
};

}  // namespace vodrel
