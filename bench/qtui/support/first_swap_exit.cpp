// Preloaded into a program under test by the launch benchmark: the first buffer swap of any GL window
// finishes the frame, writes the monotonic clock (nanoseconds) into the file ORVANE_FIRST_SWAP_FILE names and
// ends the process at once.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void RecordAndExit() {
    glFinish();
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    if (const char* path = std::getenv("ORVANE_FIRST_SWAP_FILE")) {
        if (FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
            std::fclose(f);
        }
    }
    _exit(0);
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (real) real(display, drawable);
    RecordAndExit();
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Swap = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    if (real) real(display, surface);
    RecordAndExit();
}
