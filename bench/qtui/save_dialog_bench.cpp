// The stall of the window while a Save dialog lists a folder: the program's own dialog (the desktop services'
// ChooseSaveFile, as "Save" asks for it) beside Qt's plain file dialog, and beside Qt's dialog with an icon
// provider that looks nothing up (what Qt's listing, sorting and view cost alone), each on the same folder in
// the same run.  Every dialog runs in a program of its own (support/save_dialog_stall.cpp) on a virtual X
// server started here, so each opens as a user's first dialog does, on the platform the program runs on;
// the three take turns within each iteration.  The folder (made in a scratch folder here and removed after)
// holds the argument's number of small model files.
//   build/bench/bench_qtui --benchmark_filter=SaveDialogStall
// Counters (medians of the iterations), in ms: ours_ms, qt_ms and qt_bare_ms, the longest time the window's
// events waited from the moment the dialog was asked for until it had listed the folder (and 500 ms more);
// ours_cpu_ms, qt_cpu_ms and qt_bare_cpu_ms, the processor time of the window's thread over the same span;
// ours_listed_ms and qt_listed_ms, the time until it had listed every entry; ratio = ours_ms / qt_ms.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/virtual_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Listing {
    double longest_wait_ms = -1, thread_cpu_ms = -1, listed_ms = -1;
};

// Runs the dialog `kind` on `folder` under `display`; a negative wait when it did not list the folder.
Listing RunDialog(const std::string& kind, const std::string& display, const fs::path& folder, int files) {
    std::string command = "env DISPLAY=" + display +
                          " QT_QPA_PLATFORM=xcb " ORVANE_BENCH_DIR "/save_dialog_stall " + kind + " '" +
                          folder.string() + "' " + std::to_string(files) + " 2>/dev/null";
    Listing listing;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return listing;
    double wait = -1, cpu = -1, listed = -1;
    const bool read = std::fscanf(out, "%lf %lf %lf", &wait, &cpu, &listed) == 3;
    if (pclose(out) == 0 && read) listing = {wait, cpu, listed};
    return listing;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_SaveDialogStall(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const fs::path base = fs::temp_directory_path();
    std::string pattern = (base / "orvane_save_dialog_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path scratch = pattern;
    const fs::path folder = scratch / "models";
    fs::create_directories(folder);
    for (int i = 1; i <= files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "model%05d.ovm", i);
        std::ofstream(folder / name) << "{\n";
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    orvane_bench::VirtualDisplay display;
    std::string error;
    if (!display.Start(env, error)) {
        state.SkipWithError(error.c_str());
        std::error_code ec;
        fs::remove_all(scratch, ec);
        return;
    }
    const std::vector<std::string> kinds = {"ours", "qt", "qt_bare"};
    std::map<std::string, std::vector<double>> waits, cpu, listed;
    int turn = 0;
    for (auto _ : state) {
        double ours_wait = 0;
        for (size_t k = 0; k < kinds.size(); ++k) {
            const std::string& kind = kinds[(k + turn) % kinds.size()];  // each goes first in turn
            const Listing l = RunDialog(kind, display.Name(), folder, files);
            if (l.longest_wait_ms < 0) {
                state.SkipWithError(("the dialog " + kind + " did not list the folder").c_str());
                break;
            }
            waits[kind].push_back(l.longest_wait_ms);
            cpu[kind].push_back(l.thread_cpu_ms);
            listed[kind].push_back(l.listed_ms);
            if (kind == "ours") ours_wait = l.longest_wait_ms;
        }
        ++turn;
        state.SetIterationTime(ours_wait / 1000.0);
    }
    state.counters["ours_ms"] = Median(waits["ours"]);
    state.counters["qt_ms"] = Median(waits["qt"]);
    state.counters["qt_bare_ms"] = Median(waits["qt_bare"]);
    state.counters["ours_cpu_ms"] = Median(cpu["ours"]);
    state.counters["qt_cpu_ms"] = Median(cpu["qt"]);
    state.counters["qt_bare_cpu_ms"] = Median(cpu["qt_bare"]);
    state.counters["ours_listed_ms"] = Median(listed["ours"]);
    state.counters["qt_listed_ms"] = Median(listed["qt"]);
    if (Median(waits["qt"]) > 0) state.counters["ratio"] = Median(waits["ours"]) / Median(waits["qt"]);
    display.Stop();
    std::error_code ec;
    fs::remove_all(scratch, ec);
}
BENCHMARK(BM_SaveDialogStall)
    ->Arg(20000)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
