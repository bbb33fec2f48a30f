// Preloaded into the real converter by the long-work tests (LD_PRELOAD): the converter's first write to its
// scratch movie (Sample.swf.part) goes through and is flushed, then the converter stops there for five
// minutes and says so by making "converter.ready" in its working folder, so that the program can be closed
// while the converter writes.  Writes through stdio (fwrite) and through write() are both caught.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

bool stalled = false;

// Whether `fd` is open on a file named Sample.swf.part.
bool IsScratchMovie(int fd) {
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* name = strrchr(target, '/');
    return name && strcmp(name + 1, "Sample.swf.part") == 0;
}

void Stall() {
    stalled = true;
    const int ready = open("converter.ready", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (ready >= 0) close(ready);
    sleep(300);
}

}  // namespace

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);
    static const Fwrite real = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
    const size_t written = real(data, size, count, stream);
    if (!stalled && written > 0 && IsScratchMovie(fileno(stream))) {
        fflush(stream);
        Stall();
    }
    return written;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const ssize_t written = real(fd, data, size);
    if (!stalled && written > 0 && IsScratchMovie(fd)) Stall();
    return written;
}
