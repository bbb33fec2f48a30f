#include "converter/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vodrel {

namespace {
const char* const kNotARegularFile = "not a regular file";
const char* const kSymbolicLink = "not a regular file (a symbolic link)";
}  // namespace

bool IsRegularFile(const std::string& path, std::string* why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        if (why) *why = kNotARegularFile;
        return false;
    }
    return true;
}

bool MayTakeTheName(const std::string& path, std::string* why) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        *why = std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    *why = S_ISLNK(info.st_mode) ? kSymbolicLink : kNotARegularFile;
    return false;
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) Close();
}

bool OutputFile::Open(const std::string& path, std::string* why) {
    if (file_ != nullptr) Close();
    if (!MayTakeTheName(path, why)) return false;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        *why = std::strerror(errno);
        return false;
    }
    // Created here or not at all: O_EXCL never opens what has taken the name since the look above, and
    // never follows a symbolic link, not even one to nothing.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error != EEXIST || MayTakeTheName(path, why)) *why = std::strerror(error);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || (file_ = fdopen(fd, "wb")) == nullptr) {
        *why = std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return false;
    }
    path_ = path;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    // Past the file-size limit the kernel sends SIGXFSZ, whose default action ends the process (a shell
    // leaves it so): ignored, the write fails with EFBIG and the writer reports it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &savedFileSizeAction_);
    return true;
}

bool OutputFile::Close() {
    if (file_ == nullptr) return false;
    const bool written = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    const int error = errno;
    file_ = nullptr;
    sigaction(SIGXFSZ, &savedFileSizeAction_, nullptr);
    errno = error;
    return written && closed;
}

bool OutputFile::Names(const std::string& path) const {
    struct stat info {};
    return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_dev == device_ && info.st_ino == inode_;
}

void OutputFile::Discard() {
    const int error = errno;
    if (file_ != nullptr) Close();
    if (Names(path_)) unlink(path_.c_str());
    path_.clear();
    errno = error;
}

bool OutputFile::Publish(const std::string& name, std::string* why) {
    const auto fail = [this, why](const std::string& reason) {
        Discard();
        *why = reason;
        return false;
    };
    if (file_ == nullptr) return fail(std::strerror(EBADF));
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
        return fail(std::strerror(errno != 0 ? errno : EIO));
    // The file stays open until it is checked: while it is, no other file can be given its inode number.
    const std::string replaced = path_ + " was removed or replaced while it was written";
    if (!Names(path_)) return fail(replaced);
    // Beside `name`, so that both renames stay within one file system.
    std::string folder = name + ".XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return fail(std::strerror(errno));
    const std::string held = folder + "/movie";
    const std::string scratch = path_;
    if (std::rename(scratch.c_str(), held.c_str()) != 0) {
        const int error = errno;
        rmdir(folder.c_str());
        return fail(error == ENOENT ? replaced : std::strerror(error));
    }
    if (!Names(held)) {
        // Something took the name between the look above and the move: it goes back where it was put,
        // unless the name has been taken yet again, and then it stays in the folder, which is named.
        std::string reason = replaced;
        if (renameat2(AT_FDCWD, held.c_str(), AT_FDCWD, scratch.c_str(), RENAME_NOREPLACE) == 0)
            rmdir(folder.c_str());
        else
            reason += "; what took its name is kept in " + folder;
        return fail(reason);
    }
    path_ = held;  // from here a failure removes the file from the folder
    const auto failInFolder = [&fail, &folder](const std::string& reason) {
        fail(reason);
        rmdir(folder.c_str());
        return false;
    };
    if (!Close()) return failInFolder(std::strerror(errno));
    std::string refused;
    if (!MayTakeTheName(name, &refused)) return failInFolder(refused);
    if (std::rename(held.c_str(), name.c_str()) != 0) return failInFolder(std::strerror(errno));
    rmdir(folder.c_str());
    path_.clear();
    return true;
}

}  // namespace vodrel
