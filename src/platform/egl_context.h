#pragma once
// An off-screen OpenGL context: EGL on Mesa's surfaceless platform with a pbuffer as the frame buffer.
// Tests and off-screen renders draw into it with the same GL 1.1 + GLU code as the program's window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane {

class EglContext {
public:
    // Creates a compatibility-profile OpenGL context (never a core profile) with a width x height pbuffer:
    // RGBA 8 bits per channel, depth 24 bits. The context is made current on the calling thread. Returns
    // nullptr with a reason in `error` when EGL, the surfaceless platform or a fitting configuration is
    // missing. The context lives until the object is destroyed.
    static std::unique_ptr<EglContext> Create(int width, int height, std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context and its pbuffer current on the calling thread; false when EGL refuses.
    bool MakeCurrent();

    // Replaces the pbuffer by one of width x height (both at least 1) and makes it current.
    bool Resize(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pbuffer's colour buffer after glFinish: width * height * 4 bytes R, G, B, A, bottom row first
    // (OpenGL's order).
    std::vector<uint8_t> ReadPixels() const;

private:
    EglContext() = default;
    bool CreateSurface(int width, int height);

    void* display_ = nullptr;  // EGLDisplay
    void* config_ = nullptr;   // EGLConfig
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface
    int width_ = 0;
    int height_ = 0;
};

}  // namespace orvane
