// libFuzzer target: the DRE triangle reader on arbitrary bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    OrvaneDynamicModel& model = fuzzing::FuzzModel();
    StringListConsole console;
    std::vector<std::string> buffer;
    model.LoadTrianglesFromDreiFile(fuzzing::WriteInput(data, size), &console, buffer);
    fuzzing::CheckModel(model);
    return 0;
}
