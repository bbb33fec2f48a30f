#include "platform/codec_library.h"

#include <dlfcn.h>

namespace orvane {

namespace {

struct Opened {
    CodecLibrary functions;
    bool ok = false;
    std::string error;
};

template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string("the codec library has no ") + name;
    return out != nullptr;
}

Opened Open() {
    Opened o;
    // The library of the version the program was built against (symbols of libavutil resolve through it).
    const std::string name = "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        o.error = "cannot open " + name + (reason ? std::string(": ") + reason : std::string());
        return o;
    }
    CodecLibrary& f = o.functions;
#define ORVANE_CODEC_RESOLVE(field, function) &&Resolve(handle, #function, f.field, o.error)
    o.ok = true ORVANE_CODEC_FUNCTIONS(ORVANE_CODEC_RESOLVE);
#undef ORVANE_CODEC_RESOLVE
    return o;  // the library stays open for the rest of the run
}

}  // namespace

const CodecLibrary* OpenCodecLibrary(std::string& error) {
    static const Opened opened = Open();
    if (!opened.ok) {
        error = opened.error;
        return nullptr;
    }
    return &opened.functions;
}

}  // namespace orvane
