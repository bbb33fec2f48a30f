// libFuzzer target: the Last nodal-load reader on arbitrary bytes.
#include <cmath>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    OrvaneDynamicModel& model = fuzzing::FuzzModel();
    StringListConsole console;
    std::vector<std::string> buffer;
    model.LoadLoadingFromLastFile(fuzzing::WriteInput(data, size), buffer, &console);
    fuzzing::CheckModel(model);
    // Loads are sums of finite single-precision values, so they stay finite whatever the file says.
    for (int i = 1; i <= model.NumberOfAllNodes; ++i)
        if (!std::isfinite(model.NodalLoadX[i]) || !std::isfinite(model.NodalLoadY[i]) ||
            !std::isfinite(model.NodalLoadZ[i]))
            std::abort();
    return 0;
}
