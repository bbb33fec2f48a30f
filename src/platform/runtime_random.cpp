#include "platform/runtime_random.h"

#include <cstdint>

namespace orvane {

namespace {
// The linear congruential generator of the C standard's example implementation of rand(), seed 1.
std::uint32_t g_state = 1;
}  // namespace

int RunTimeRandom() {
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>(g_state / 65536u % 32768u);
}

void ResetRunTimeRandom() { g_state = 1; }

}  // namespace orvane
