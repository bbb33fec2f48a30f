// Starting a process through the Qt desktop services: its standard error and exit code are kept, events run
// while it runs, and a stop request ends it at once, killed and reaped (runs on Qt's offscreen platform).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "qt_app.h"
#include "qtui/qt_services.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::QtApp;

// Writes an executable stand-in program (a shell script) named `name` in the working folder.
std::string StandIn(const std::string& name, const std::string& body) {
    const std::string path = (fs::current_path() / name).string();
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

TEST(QtServicesProcess, KeepsWhatTheProgramSaysAndHowItEnded) {
    QtApp();
    QtServices services;
    struct Case {
        const char* what;
        std::string program;
        bool started;
        int exit_code;
        std::string error_output;
        int signal;  // the signal that ended it
    };
    const Case cases[] = {
        {"fails",
         StandIn("fails.sh",
                 "echo 'Vodrel: Cannot write Sample.swf: Is a directory' >&2\n"
                 "echo 'second line' >&2\nexit 3"),
         true, 3, "Vodrel: Cannot write Sample.swf: Is a directory\nsecond line\n", 0},
        {"succeeds", StandIn("succeeds.sh", "echo 'to standard output'\nexit 0"), true, 0, "", 0},
        {"is killed", StandIn("killed.sh", "kill -9 $$"), true, -1, "", SIGKILL},
        {"crashes", StandIn("crashes.sh", "ulimit -c 0\nkill -SEGV $$"), true, -1, "", SIGSEGV},
        {"missing", (fs::current_path() / "no_such_program").string(), false, -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessOutcome outcome =
            services.RunProcess(c.program, {"an argument"}, ProcessOptions(), nullptr);
        EXPECT_EQ(outcome.started, c.started);
        EXPECT_EQ(outcome.exit_code, c.exit_code);
        EXPECT_EQ(outcome.signal, c.signal);
        EXPECT_FALSE(outcome.stopped);
        if (c.started) {
            EXPECT_EQ(outcome.error_output, c.error_output);
        } else {
            EXPECT_FALSE(outcome.error_output.empty()) << "the reason it could not be started";
        }
    }
}

// The stop is asked for only once the probe's timer has run twenty times while the process runs, so a wait
// that let no events run would never stop it; the stand-in would sleep a minute, so a return within 20 s of
// the stop, however busy the machine, shows it was killed rather than waited for.  The times themselves are
// measured by bench/qtui/process_events_bench.cpp.
TEST(QtServicesProcess, EventsRunWhileItRunsAndAStopEndsItKilledAndReaped) {
    QtApp();
    QtServices services;
    fs::remove("stand_in.pid");
    const std::string program = StandIn("slow.sh", "echo $$ > stand_in.pid\nexec sleep 60");
    int ticks = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
    probe.start();
    QElapsedTimer since_stop;
    const ProcessOutcome outcome = services.RunProcess(program, {}, ProcessOptions(), [&] {
        if (ticks < 20 || !fs::exists("stand_in.pid")) return false;
        since_stop.start();
        return true;
    });
    probe.stop();
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.stopped) << "the events did not run while the process ran";
    EXPECT_EQ(outcome.exit_code, -1);
    EXPECT_EQ(outcome.signal, 0) << "a stopped process is told as stopped, not as ended by a signal";
    ASSERT_TRUE(since_stop.isValid());
    EXPECT_LT(since_stop.elapsed(), 20000) << "ms from the stop to the return";
    std::string pid;
    std::ifstream("stand_in.pid") >> pid;
    ASSERT_FALSE(pid.empty());
    EXPECT_FALSE(fs::exists("/proc/" + pid)) << "the process is still there (a zombie is not reaped)";
}

}  // namespace
}  // namespace orvane
