// libFuzzer target: the EIN reader on arbitrary bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    OrvaneDynamicModel& model = fuzzing::FuzzModel();
    const ModelCounts before = CountsOf(model);
    StringListConsole console;
    // The EIN reader keeps the model's triangles but for those naming nodes beyond a smaller new model.
    if (!model.LoadFromEinFile(fuzzing::WriteInput(data, size), &console))
        fuzzing::CheckUnchanged(model, before);
    fuzzing::CheckModel(model);
    return 0;
}
