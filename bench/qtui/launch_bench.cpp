// Start-up to the first frame of a launched program, beside a bare Qt GL window launched the same way in the
// same run: each program starts under a virtual X server with a preloaded library that ends it at its first
// buffer swap (the finished first frame) and reports the moment. The X server chooses its own display
// number and is ended with SIGTERM (support/virtual_display.h). The programs run from a scratch copy of the
// application folder, so nothing is written into the build's folder. Reports the best launch of each and
// their ratio.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/virtual_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> env = extraEnvironment;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// Milliseconds from the launch of `program` to its first finished frame; negative when it ended otherwise.
double LaunchToFirstFrame(const std::string& program, const std::string& display, const fs::path& scratch) {
    const fs::path stamp = scratch / "first_swap.txt";
    fs::remove(stamp);
    const long long start = MonotonicNs();
    const pid_t pid = Spawn({program}, {"DISPLAY=" + display, "LD_PRELOAD=" ORVANE_BENCH_DIR "/libfirst_swap_exit.so",
                                        "ORVANE_FIRST_SWAP_FILE=" + stamp.string(), "ORVANE_SMOKE_TEST=20000"});
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(stamp);
    long long at = 0;
    if (!(in >> at)) return -1;
    return (at - start) / 1e6;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    char pattern[] = "/tmp/orvane_launch_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path scratch = pattern;
    std::error_code ec;
    fs::copy(ORVANE_BIN_DIR, scratch / "bin", fs::copy_options::recursive, ec);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    orvane_bench::VirtualDisplay display;
    std::string error;
    if (ec || !display.Start(env, error)) {
        state.SkipWithError(ec ? "no application folder copy" : error.c_str());
        fs::remove_all(scratch, ec);
        return;
    }
    const std::string orvane = (scratch / "bin" / "orvane").string();
    const std::string bare = ORVANE_BENCH_DIR "/bare_gl_window";
    double best = 1e300, bestBare = 1e300;
    for (auto _ : state) {
        const double b = LaunchToFirstFrame(bare, display.Name(), scratch);
        const double o = LaunchToFirstFrame(orvane, display.Name(), scratch);
        if (b < 0 || o < 0) {
            state.SkipWithError("a program ended before its first frame");
            break;
        }
        bestBare = std::min(bestBare, b);
        best = std::min(best, o);
        state.SetIterationTime(o / 1000.0);
    }
    state.counters["orvane_best_ms"] = best;
    state.counters["bare_qt_best_ms"] = bestBare;
    state.counters["ratio"] = best / bestBare;
    fs::remove_all(scratch, ec);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
