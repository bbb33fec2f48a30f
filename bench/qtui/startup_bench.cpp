// Start-up to the first frame of the 3D view: orvane (from a scratch copy of the application folder, with a
// copy of Sample.ovm as its model file, demo:0, or with no argument, in demo mode, demo:1) beside the bare Qt
// GL window (support/bare_gl_window.cpp), launched alternately in the same run on a virtual X server started
// here. orvane, under ORVANE_FIRST_FRAME_EXIT, prints the CLOCK_MONOTONIC time at which the first frame its
// view drew (after start-up has built the view's resources and loaded the model) was put on the screen, and
// quits; the main window is painted once its start-up has run, so its first buffer swap, which
// BM_LaunchToFirstFrame stops at, already carries that frame. The bare window's first swap is its first
// frame: the preloaded support/first_swap_exit.cpp records it.
//   build/bench/bench_qtui --benchmark_filter=StartupToFirstViewFrame
// Counters (medians of the iterations): orvane_ms and bare_ms from the launch to the frame, ratio = orvane_ms
// / bare_ms; orvane_cpu_ms and bare_cpu_ms, the processor time of each whole run (each quits right after that
// frame; steadier on a busy machine), and cpu_ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/virtual_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A child process with its standard output on a pipe (standard error goes to /dev/null).
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Descriptors the parent holds are closed on exec; a child inherits only what it is given.
Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& cwd) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> args, vars;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    child.out = pipe_fds[0];
    return child;
}

// Reads the child's output until `marker` starts a line or the deadline passes; returns the rest of that
// line.
std::optional<std::string> ReadLineAfter(int fd, const std::string& marker, int timeout_ms) {
    std::string text;
    const int64_t deadline = MonotonicNanoseconds() + int64_t{timeout_ms} * 1000000;
    for (;;) {
        for (size_t start = 0;;) {
            const size_t end = text.find('\n', start);
            if (end == std::string::npos) break;
            if (text.compare(start, marker.size(), marker) == 0)
                return text.substr(start + marker.size(), end - start - marker.size());
            start = end + 1;
        }
        const int64_t left = (deadline - MonotonicNanoseconds()) / 1000000;
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Waits for the child (killed first when asked); returns its processor time (user + system) in ms.
double EndChild(Child& child, bool kill_it) {
    double cpu_ms = 0;
    if (child.pid > 0) {
        if (kill_it) kill(child.pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(child.pid, &status, 0, &usage);
        cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    if (child.out >= 0) close(child.out);
    child = {};
    return cpu_ms;
}

struct Launch {
    double first_frame_ms = 0;  // wall time from the launch to the first frame on the screen
    double cpu_ms = 0;          // processor time of the whole run (it quits right after that frame)
};

// The virtual X server, the scratch folder with its copy of the application folder, and the launches.
class StartupRig {
  public:
    static StartupRig& Get() {
        static StartupRig rig;
        return rig;
    }
    const std::string& error() const { return error_; }

    // One run of a program (nullopt when it showed no frame within 60 s).
    std::optional<Launch> Run(bool bare, bool demo) {
        const fs::path stamp = scratch_ / "first_swap.txt";
        std::vector<std::string> argv, env = env_;
        std::error_code ec;
        if (bare) {
            argv = {ORVANE_BENCH_DIR "/bare_gl_window"};
            fs::remove(stamp, ec);
            env.push_back("LD_PRELOAD=" ORVANE_BENCH_DIR "/libfirst_swap_exit.so");
            env.push_back("ORVANE_FIRST_SWAP_FILE=" + stamp.string());
        } else {
            argv = {(scratch_ / "bin" / "orvane").string()};
            if (!demo) argv.push_back((scratch_ / "work" / "Sample.ovm").string());
            env.push_back("ORVANE_FIRST_FRAME_EXIT=1");
        }
        const int64_t launched = MonotonicNanoseconds();
        Child child = Spawn(argv, env, (scratch_ / "work").string());
        if (child.pid <= 0) return std::nullopt;
        std::optional<std::string> line;
        double cpu_ms = 0;
        if (bare) {
            // The preloaded library ends the program at its first swap: wait for its output to close (a
            // program still running after 60 s is ended).
            ReadLineAfter(child.out, "\x01", 60000);
            cpu_ms = EndChild(child, true);
            std::ifstream in(stamp);
            std::string at;
            if (in >> at) line = at;
        } else {
            line = ReadLineAfter(child.out, "orvane: first frame at ", 60000);
            cpu_ms = EndChild(child, !line);
        }
        if (!line) return std::nullopt;
        return Launch{(std::strtoll(line->c_str(), nullptr, 10) - launched) / 1e6, cpu_ms};
    }

  private:
    StartupRig() {
        char pattern[] = "/tmp/orvane-view-frame-bench-XXXXXX";
        if (!mkdtemp(pattern)) {
            error_ = "no scratch folder";
            return;
        }
        scratch_ = pattern;
        std::error_code ec;
        fs::copy(ORVANE_BIN_DIR, scratch_ / "bin", fs::copy_options::recursive, ec);
        fs::create_directory(scratch_ / "work", ec);
        fs::copy_file(scratch_ / "bin" / "Sample.ovm", scratch_ / "work" / "Sample.ovm", ec);
        if (ec) {
            error_ = "cannot copy the application folder: " + ec.message();
            return;
        }
        // Xvfb picks a free display and reports its number (support/virtual_display.h).
        if (!xvfb_.Start(InheritedEnvironment(), error_)) return;
        env_ = InheritedEnvironment();
        env_.push_back("DISPLAY=" + xvfb_.Name());
        env_.push_back("QT_QPA_PLATFORM=xcb");
        env_.push_back("LC_ALL=C.UTF-8");
        // One launch of each first, so that both meet warm file and font caches.
        if (!Run(true, false) || !Run(false, false)) error_ = "a program showed no first frame";
    }
    ~StartupRig() {
        xvfb_.Stop();
        std::error_code ec;
        if (!scratch_.empty()) fs::remove_all(scratch_, ec);
    }
    static std::vector<std::string> InheritedEnvironment() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* drop :
                 {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "LC_ALL=", "ORVANE_SMOKE_TEST="})
                if (v.rfind(drop, 0) == 0) goto skip;
            env.push_back(v);
        skip:;
        }
        return env;
    }

    fs::path scratch_;
    orvane_bench::VirtualDisplay xvfb_;
    std::vector<std::string> env_;
    std::string error_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

// Each iteration launches both programs, the bare window first on even iterations and second on odd ones.
void BM_StartupToFirstViewFrame(benchmark::State& state) {
    const bool demo = state.range(0) == 1;
    StartupRig& rig = StartupRig::Get();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    std::vector<double> orvane, bare, orvane_cpu, bare_cpu;
    for (auto _ : state) {
        std::optional<Launch> o, b;
        if (orvane.size() % 2 == 0) {
            b = rig.Run(true, demo);
            o = rig.Run(false, demo);
        } else {
            o = rig.Run(false, demo);
            b = rig.Run(true, demo);
        }
        if (!o || !b) {
            state.SkipWithError("a program showed no first frame");
            break;
        }
        orvane.push_back(o->first_frame_ms);
        bare.push_back(b->first_frame_ms);
        orvane_cpu.push_back(o->cpu_ms);
        bare_cpu.push_back(b->cpu_ms);
        state.SetIterationTime(o->first_frame_ms / 1000.0);
    }
    state.SetLabel(demo ? "demo mode" : "Sample.ovm");
    state.counters["orvane_ms"] = Median(orvane);
    state.counters["bare_ms"] = Median(bare);
    state.counters["ratio"] = Median(bare) > 0 ? Median(orvane) / Median(bare) : 0.0;
    state.counters["orvane_cpu_ms"] = Median(orvane_cpu);
    state.counters["bare_cpu_ms"] = Median(bare_cpu);
    state.counters["cpu_ratio"] = Median(bare_cpu) > 0 ? Median(orvane_cpu) / Median(bare_cpu) : 0.0;
}
BENCHMARK(BM_StartupToFirstViewFrame)
    ->ArgName("demo")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace
