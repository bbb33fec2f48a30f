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

std::FILE* OpenRegularFileForReading(const std::string& path) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

}  // namespace vodrel
