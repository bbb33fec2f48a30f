#include "converter/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vodrel {

namespace {
const char* const kNotARegularFile = "not a regular file";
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

OutputFile::~OutputFile() {
    if (file_ != nullptr) Close();
}

bool OutputFile::Open(const std::string& path, std::string* why) {
    if (file_ != nullptr) Close();
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        *why = kNotARegularFile;
        return false;
    }
    // O_NONBLOCK and no O_TRUNC until the file is known to be regular: a pipe that appears after the check
    // is neither waited on nor written.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        *why = stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? kNotARegularFile
                                                                        : std::strerror(error);
        return false;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *why = kNotARegularFile;
        return false;
    }
    const int flags = fcntl(fd, F_GETFL);
    if ((flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) || ftruncate(fd, 0) != 0 ||
        (file_ = fdopen(fd, "wb")) == nullptr) {
        *why = std::strerror(errno);
        close(fd);
        return false;
    }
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

}  // namespace vodrel
