#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane {

namespace {

// The file that a save to `path` really replaces: the target of a symbolic link, otherwise `path` itself.
std::string ResolveTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return path;  // dangling link: the rename replaces it
    return resolved;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

std::string TemporaryFileNameFor(const std::string& target, long pid, unsigned long sequence) {
    const std::string suffix = ".tmp" + std::to_string(pid) + "-" + std::to_string(sequence);
    std::string base = BaseNameOf(target);
    const size_t room = kMaxFileNameBytes - std::min(kMaxFileNameBytes, 1 + suffix.size());
    if (base.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;  // inside a character
        base.resize(cut);
    }
    return FolderOf(target) + "/." + base + suffix;
}

int CreateTemporaryFileBeside(const std::string& target, std::string& name) {
    static std::atomic<unsigned long> counter{0};
    if (BaseNameOf(target).size() > kMaxFileNameBytes) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryFileNameFor(target, static_cast<long>(getpid()), counter++);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

ReplaceFileResult ReplaceFileContents(const std::string& path, const std::string& contents,
                                      int* systemError) {
    int ignored = 0;
    int& error = systemError ? *systemError : ignored;
    error = 0;
    const std::string target = ResolveTarget(path);
    std::string temporary;
    const int fd = CreateTemporaryFileBeside(target, temporary);
    if (fd < 0) {
        error = errno;
        return ReplaceFileResult::CannotCreate;
    }

    struct stat existing {};
    bool ok = true;
    if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ok = fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, contents) && fsync(fd) == 0;
    if (!ok) error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return ReplaceFileResult::WriteFailed;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        return ReplaceFileResult::CannotReplace;
    }
    return ReplaceFileResult::Ok;
}

std::string SaveFailureText(const std::string& what, const std::string& path, ReplaceFileResult result,
                            int systemError) {
    const std::string reason = systemError != 0 ? std::string(": ") + std::strerror(systemError) : "";
    if (result == ReplaceFileResult::CannotCreate) return "Could not open " + what + ": " + path + reason;
    struct stat previous {};
    const bool hadPrevious = stat(path.c_str(), &previous) == 0 && S_ISREG(previous.st_mode);
    return "Could not write " + what + ": " + path + reason +
           (hadPrevious ? " (the previous file is unchanged)" : "");
}

}  // namespace orvane
