// Vodrel: converts the video named by its one argument into "Sample.swf" in the current folder.
// Exit status 0 when the movie was written (or the usage asked for with -h or --help), 1 otherwise: no
// argument (the usage line), more than one argument, or a conversion that wrote nothing.
#include <cstdio>
#include <string>

#include "converter/convert_video_to_swf.h"

namespace {

const char* const kUsage = "Usage: vodrel VIDEO  (VIDEO ends in .avi, .mpg or .mov; writes Sample.swf here)";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 1;
    }
    const std::string path = argv[1];
    if (argc == 2 && (path == "-h" || path == "--help")) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    if (argc > 2) {
        std::fprintf(stderr, "Vodrel: Too many arguments; only one video file is converted.\n%s\n", kUsage);
        return 1;
    }
    return vodrel::ConvertVideoToSwf(path);
}
