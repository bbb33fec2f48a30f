// The window's events while a program runs through the desktop services (QtServices::RunProcess, as the
// converter runs), beside an idle event loop with the same probe in the same run; and how long a stop takes
// to end the program (killed and reaped).  Qt's offscreen platform; the program is `sleep 60`, stopped after
// half a second.
//   build/bench/bench_qtui --benchmark_filter=ProcessEvents --benchmark_repetitions=3
// Counters (the worst of the iterations): longest_wait_ms, the longest time between two ticks of a 10 ms
// timer while the program ran; idle_longest_wait_ms, the same over an idle event loop of the same length (the
// peer: what the machine's load alone costs); stop_to_return_ms, from the stop to RunProcess's return.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "qtui/qt_services.h"

namespace {

constexpr int kRunMs = 500;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_qtui";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A 10 ms timer's longest interval between two ticks while it lives.
struct Probe {
    Probe() {
        clock.start();
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest_ms = std::max(longest_ms, clock.elapsed() - last_ms);
            last_ms = clock.elapsed();
        });
        timer.start();
    }
    QElapsedTimer clock;
    QTimer timer;
    qint64 last_ms = 0, longest_ms = 0;
};

void BM_ProcessEvents(benchmark::State& state) {
    App();
    orvane::QtServices services;
    double longest = 0, idle_longest = 0, stop_to_return = 0;
    for (auto _ : state) {
        {
            Probe probe;
            QElapsedTimer since_stop;
            const orvane::ProcessOutcome outcome =
                services.RunProcess("/bin/sleep", {"60"}, orvane::ProcessOptions(), [&] {
                    if (probe.clock.elapsed() < kRunMs) return false;
                    since_stop.start();
                    return true;
                });
            if (!outcome.stopped) {
                state.SkipWithError("the program was not stopped");
                return;
            }
            stop_to_return = std::max(stop_to_return, double(since_stop.nsecsElapsed()) * 1e-6);
            longest = std::max(longest, double(probe.longest_ms));
        }
        {
            Probe probe;
            QEventLoop loop;
            QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
            loop.exec();
            idle_longest = std::max(idle_longest, double(probe.longest_ms));
        }
    }
    state.counters["longest_wait_ms"] = longest;
    state.counters["idle_longest_wait_ms"] = idle_longest;
    state.counters["stop_to_return_ms"] = stop_to_return;
}
BENCHMARK(BM_ProcessEvents)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
