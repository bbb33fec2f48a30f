#include "platform/open_regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace orvane {

OpenRegularFileResult OpenRegularFileForReading(const std::string& path, std::FILE*& file, int64_t* size,
                                                int* error) {
    file = nullptr;
    if (error) *error = 0;
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? OpenRegularFileResult::NotAFile
                                                                        : OpenRegularFileResult::CannotOpen;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return OpenRegularFileResult::NotAFile;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file = fdopen(fd, "rb");
    if (!file) {
        if (error) *error = errno;
        close(fd);
        return OpenRegularFileResult::CannotOpen;
    }
    if (size) *size = static_cast<int64_t>(info.st_size);
    return OpenRegularFileResult::Opened;
}

std::string WhyNotARegularFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    return S_ISREG(info.st_mode) ? std::string() : std::string("not a regular file");
}

}  // namespace orvane
