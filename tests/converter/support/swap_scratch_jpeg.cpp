// Preloaded into the converter (LD_PRELOAD) by the name-swap tests: each time the converter creates
// "test.jpg", another process, as it were, renames an intruder over the new name at once, before a byte is
// written.  SWAP_INTRUDER names the intruder: "link-to-file" (a symbolic link to victim.txt),
// "link-to-nothing" (a symbolic link to nowhere.txt), "pipe" (a named pipe) or "file" (a regular file).
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Open = int (*)(const char*, int, ...);

bool IsScratchJpeg(const char* path) {
    const char* slash = strrchr(path, '/');
    return strcmp(slash != nullptr ? slash + 1 : path, "test.jpg") == 0;
}

// Makes the intruder under a name of its own, then renames it over `path` in one step.
void PutIntruder(Open realOpen, const char* path) {
    const char* kind = getenv("SWAP_INTRUDER");
    const char* made = "swap.intruder";
    if (kind == nullptr) return;
    int madeIt = -1;
    if (strcmp(kind, "link-to-file") == 0) {
        madeIt = symlink("victim.txt", made);
    } else if (strcmp(kind, "link-to-nothing") == 0) {
        madeIt = symlink("nowhere.txt", made);
    } else if (strcmp(kind, "pipe") == 0) {
        madeIt = mkfifo(made, 0644);
    } else if (strcmp(kind, "file") == 0) {
        const int fd = realOpen(made, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const char text[] = "another process's file\n";
        if (fd >= 0 && write(fd, text, sizeof text - 1) == ssize_t(sizeof text - 1)) madeIt = 0;
        if (fd >= 0) close(fd);
    }
    if (madeIt == 0) rename(made, path);
}

int OpenAndSwap(const char* symbol, const char* path, int flags, va_list rest) {
    static Open realOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, symbol));
    const int mode = (flags & O_CREAT) != 0 ? va_arg(rest, int) : 0;
    const int fd = real(path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) != 0 && IsScratchJpeg(path)) PutIntruder(realOpen, path);
    return fd;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenAndSwap("open", path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenAndSwap("open64", path, flags, rest);
    va_end(rest);
    return fd;
}
