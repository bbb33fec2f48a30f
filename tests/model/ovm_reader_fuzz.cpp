// libFuzzer target: the native model file reader on arbitrary bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    OrvaneDynamicModel& model = fuzzing::FuzzModel();
    const ModelCounts before = CountsOf(model);
    StringListConsole console;
    if (!model.LoadFromOVMFile(fuzzing::WriteInput(data, size), &console))
        fuzzing::CheckUnchanged(model, before);
    fuzzing::CheckModel(model);
    return 0;
}
