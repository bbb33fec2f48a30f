// Vodrel: converts the video named by its one argument into "Sample.swf" in the current folder.
// Exit status 0 when the movie was written, 1 otherwise; further arguments are ignored.
#include <string>

#include "converter/convert_video_to_swf.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "";
    return vodrel::ConvertVideoToSwf(path);
}
