// Long work under the real front end on a virtual X server (src/qtui/CMakeLists.txt runs these on a
// 1920 x 1080 screen; without a display they are skipped): an AVI export of a 1600 x 928 view keeps the
// window answering, and closing the main window during an export or a running script (after the question a
// changed model asks first) ends the event loop, as the program's entry routine needs to end the process;
// closing it while a frame is being encoded or the converter runs ends the whole process (started for the
// purpose) without waiting for the work.  The checks are of what happens (the window's events ran while the
// work went on, the work and the process ended, nothing was left), with time limits far beyond what a busy
// two-core machine needs and far below the work's own length, and the export's longest wait of the window's
// events against the same run's event loop drawing frames without an export; the times themselves are
// measured by bench/qtui/process_events_bench.cpp and bench/view/video_export_bench.cpp and printed here.
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/form1_save_view_images.h"
#include "app/frame_encoding.h"
#include "app/other_forms.h"
#include "app/script/orvane_script_server_form.h"
#include "dialog_listing.h"
#include "model/globals.h"
#include "program_windows.h"

extern char** environ;

namespace orvane {
namespace {

using testing::DialogListing;
using testing::ListInDialog;
using testing::LooksNothingUpIconProvider;
using testing::ProgramWindows;
using testing::QtApp;
using testing::UnderDisplay;

constexpr int kLargeWidth = 1600, kLargeHeight = 928;

// The program with the sample model, its main window filling the screen, the animation controller shown and
// the 3D panel fixed at 1600 x 928; the export writes `avi` (a name in the scratch folder, or a full path)
// and no SWF movie.
struct LargeViewExport : ProgramWindows {
    LargeViewExport(int frames, const std::string& avi_name) : ProgramWindows(kSampleModel) {
        avi = avi_name.rfind('/', 0) == 0 ? avi_name : Path() + "/" + avi_name;
        MaximiseMain();
        TForm1& w = *forms->form1;
        TForm3& a = *forms->form3;
        app.Dispatch([&] {
            a.ShowForm();
            w.OglPanel1.SetAlign(Align::None);
            w.OglPanel1.SetWidth(kLargeWidth);
            w.OglPanel1.SetHeight(kLargeHeight);
            w.FormResize();
            a.NumberOfFramesEdit.SetText(std::to_string(frames));
            a.ExportSWFVideoCheckBox.SetChecked(false);
            a.AviFilenameEdit.SetText(avi);
        });
        Settle();
    }
    void ClickExport() {
        app.Dispatch([&] { forms->form3->CreateAndSaveAnimationToAviFileButton.Click(); });
    }
    // The temporary files the writer left beside the video ("." + its name + ".tmp...").
    int LeftoverTemporaryFiles() const { return TemporaryFilesOf(avi); }
    static int TemporaryFilesOf(const std::string& path) {
        const std::filesystem::path p(path);
        return FilesNamedAfter((p.parent_path() / ("." + p.filename().string())).string(), ".tmp");
    }
    // The temporary files of frame images left in the application's Animation folder.
    int LeftoverFrameImageTemporaryFiles() const {
        int n = 0;
        const std::string folder = forms->form1->ApplicationFolder + "Animation";
        if (!std::filesystem::is_directory(folder)) return 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().filename().string().rfind(".", 0) == 0;
        return n;
    }
    // The files beside `path` whose names start with its name followed by `more`.
    static int FilesNamedAfter(const std::string& path, const std::string& more) {
        const std::filesystem::path p(path);
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(p.parent_path()))
            n += entry.path().filename().string().rfind(p.filename().string() + more, 0) == 0;
        return n;
    }
    const std::vector<std::string>& Console() const { return forms->form1->Console.Lines(); }
    std::string avi;
};

// A timer every 10 ms while long work runs: the longest time between two of its ticks is the longest time the
// window's events waited, and each tick reads what the animation controller's status label shows.
// `ticks` may be read from another thread: a thread that waits for it to grow waits for the window's events.
struct EventProbe {
    explicit EventProbe(QLabel* status) {
        clock.start();
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, status] {
            const qint64 now = clock.elapsed();
            longest_gap_ms = std::max(longest_gap_ms, now - last_ms);
            last_ms = now;
            ++ticks;
            if (status) captions.insert(status->text().toStdString());
        });
        timer.start();
    }
    // Waits (on a thread other than the window's) until the window's events have run `turns` more times;
    // false when they did not within a minute.
    bool WaitForEventTurns(int turns) const {
        const int from = ticks.load();
        for (int waited_ms = 0; waited_ms < 60000; ++waited_ms) {
            if (ticks.load() >= from + turns) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    QElapsedTimer clock;
    QTimer timer;
    qint64 last_ms = 0, longest_gap_ms = 0;
    std::atomic<int> ticks{0};
    std::set<std::string> captions;
};

// Ends the test program when the work under test never ends, instead of waiting for the test's time limit;
// disarmed when the test ends.
struct Deadline {
    Deadline(int ms, const char* what) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [what] {
            std::fprintf(stderr, "long_work_test: %s did not end within the time allowed\n", what);
            std::_Exit(1);
        });
        timer.start(ms);
    }
    QTimer timer;
};

// How long a close may take to end work that would go on for five minutes (a frame made to take that long, a
// converter that sleeps that long, an endless script): ending within this shows that nothing waited for the
// work, however busy the machine (a close takes well under a second on a quiet one, up to 12 s with five busy
// processes per core beside it).
constexpr int kEndsWithoutWaitingMs = 60000;

// The peer of the export's longest wait of the window's events: the longest wait over `ms` of the same
// run's event loop, in which Timer1 draws the view and every 150 ms the view draws and reads back a frame as
// each exported frame does (the timeline's step, then the panel's pixels), without an export.
qint64 FrameWorkLongestWait(LargeViewExport& p, int ms) {
    EventProbe probe(nullptr);
    QTimer frames;
    frames.setInterval(150);
    QObject::connect(&frames, &QTimer::timeout, [&p] {
        p.app.Dispatch([&p] {
            p.forms->form3->AnimationTimelineTrackBarChange();
            BmpImage picture;
            ReadDisplayPanelImage(*p.forms->form1, picture);
        });
    });
    frames.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return probe.longest_gap_ms;
}
constexpr int kPeerMs = 2000;

// How long the window's events may wait during the export, against its peer in the same run: twice the
// peer's wait and 300 ms.  An export of the large view waits 55-83 ms beside a peer's 74-140 ms on eight
// cores at load 16-22, 400-790 ms beside 440-810 ms with five busy processes per core beside it; a window
// that stalls a second per frame waits 1040 ms and more, against bounds of 356-370 ms at load 16.
qint64 AnsweringBoundMs(qint64 peer_longest_ms) { return 2 * peer_longest_ms + 300; }

TEST(FrontEndLongWork, AviExportOfALargeViewKeepsTheWindowAnswering) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    LargeViewExport p(2, "answering.avi");
    QWidget* view = p.Find(*p.forms->form1, "OglPanel1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(kLargeWidth, kLargeHeight));
    const qint64 peer_longest_ms = FrameWorkLongestWait(p, kPeerMs);
    // Frames the view draws during the export: only the export's own (the first is the view as it stands),
    // not Timer1's, which would advance the view's animations between two exported frames.
    TForm1& w = *p.forms->form1;
    int frames_drawn = 0;
    w.hooks.renderFrame = [&frames_drawn, draw = w.hooks.renderFrame] {
        ++frames_drawn;
        if (draw) draw();
    };
    EventProbe probe(p.Find<QLabel>(*p.forms->form3, "OutputLabel"));
    // Each frame's encoding waits until the window's events have run three times: an export that made the
    // window wait for the encoding would wait for a minute here and fail.
    std::atomic<int> frames_encoded{0}, frames_with_events{0};
    SetFrameEncodingSeam([&] {
        ++frames_encoded;
        if (probe.WaitForEventTurns(3)) ++frames_with_events;
    });
    p.ClickExport();
    SetFrameEncodingSeam(nullptr);
    probe.timer.stop();
    EXPECT_EQ(frames_drawn, 1);

    ASSERT_FALSE(p.Console().empty());
    EXPECT_EQ(p.Console().back(), "Done.");
    EXPECT_TRUE(std::filesystem::exists(p.avi));
    EXPECT_EQ(frames_encoded, 2);
    EXPECT_EQ(frames_with_events, 2) << "the window's events did not run while a frame was encoded";
    std::printf(
        "the longest wait of the window's events: %lld ms (drawing frames without an export: %lld ms)\n",
        static_cast<long long>(probe.longest_gap_ms), static_cast<long long>(peer_longest_ms));
    EXPECT_LT(probe.longest_gap_ms, AnsweringBoundMs(peer_longest_ms))
        << "ms the window's events waited during the export, against " << peer_longest_ms
        << " ms drawing frames without an export";
    // The progress shows each frame while it is made.
    EXPECT_EQ(probe.captions.count("Rendering frame 1 of 2"), 1u);
    EXPECT_EQ(probe.captions.count("Rendering frame 2 of 2"), 1u);
}

TEST(FrontEndLongWork, ClosingTheMainWindowDuringAnExportEndsTheEventLoopAndWritesNoVideo) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    LargeViewExport p(60, "closed.avi");  // sixty frames: minutes of work
    QElapsedTimer since_close;
    QTimer::singleShot(0, [&] { p.ClickExport(); });
    QTimer::singleShot(1500, [&] {
        since_close.start();
        p.Main()->close();  // as the window manager's close button does
    });
    Deadline deadline(120000, "the export");
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(since_close.isValid()) << "the export ended before the window was closed";
    EXPECT_LT(since_close.elapsed(), kEndsWithoutWaitingMs)
        << "ms from the close to the end of the event loop";
    std::printf("the event loop ended %lld ms after the close\n",
                static_cast<long long>(since_close.elapsed()));
    EXPECT_TRUE(p.app.Terminated());
    ASSERT_FALSE(p.Console().empty());
    EXPECT_EQ(p.Console().back(),
              "ExportAviVideo: Error! The program is closing; the video was not written.");
    EXPECT_FALSE(std::filesystem::exists(p.avi));
    EXPECT_EQ(p.LeftoverTemporaryFiles(), 0);
    // The abandoned frame's thread ends on its own (this process goes on with other tests).
    EXPECT_TRUE(AbandonedFrameEncodingsEnded(std::chrono::seconds(60)));
    EXPECT_EQ(p.LeftoverFrameImageTemporaryFiles(), 0);
}

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The folder of the video and the report of a FrontEndLongWorkProcess test, which runs only in a process of
// its own that a test below starts; and the case it runs, where it has more than one.
constexpr const char* kProcessFolderVariable = "ORVANE_LONG_WORK_PROCESS_FOLDER";
constexpr const char* kProcessCaseVariable = "ORVANE_LONG_WORK_PROCESS_CASE";

// Runs the test `test` of this program in a process of its own, with `folder` (made empty first) as its
// scratch folder and `test_case` as its case, and waits (at most ten minutes) for it to end.  The test writes
// "closed at <ns>" and "passed" or "failed" into folder/report.  Expects the process to end without waiting
// for the work it was closed during (kEndsWithoutWaitingMs), with exit code 0 and the test passed.
void ExpectTheProcessEndsWithoutWaitingAfterTheClose(const std::string& test, const std::string& folder,
                                                     const std::string& test_case = "") {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder + "/tmp");
    std::vector<std::string> environment = {std::string(kProcessFolderVariable) + "=" + folder,
                                            std::string(kProcessCaseVariable) + "=" + test_case,
                                            "TMPDIR=" + folder + "/tmp"};  // the process's scratch folder
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) != 0 &&
            entry.rfind(std::string(kProcessFolderVariable) + "=", 0) != 0 &&
            entry.rfind(std::string(kProcessCaseVariable) + "=", 0) != 0)
            environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 600000 && !ended; waited += 5) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) usleep(5000);
    }
    const int64_t ended_ns = MonotonicNs();
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the process did not end within ten minutes";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream report(folder + "/report");
    std::string closed, verdict;
    std::getline(report, closed);
    std::getline(report, verdict);
    EXPECT_EQ(verdict, "passed") << "see the process's own output above";
    ASSERT_EQ(closed.rfind("closed at ", 0), 0u) << closed;
    const int64_t since_close_ms = (ended_ns - std::stoll(closed.substr(10))) / 1000000;
    EXPECT_LT(since_close_ms, kEndsWithoutWaitingMs) << "ms from the close to the end of the process";
    std::printf("the process ended %lld ms after the close\n", static_cast<long long>(since_close_ms));
}

// The whole process, ended as the program's entry routine ends it, when the main window closes while a
// frame of an export is being encoded (an encoder made to take five minutes over it): the process ends
// without waiting for the frame, and neither the video nor its temporary file is left.
TEST(FrontEndLongWork, ClosingTheMainWindowWhileAFrameEncodesEndsTheProcessWithoutWaitingForTheFrame) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    const std::string folder = (std::filesystem::current_path() / "closing_process").string();
    ExpectTheProcessEndsWithoutWaitingAfterTheClose("FrontEndLongWorkProcess.ClosingWhileAFrameEncodes",
                                                    folder);
    EXPECT_EQ(LargeViewExport::FilesNamedAfter(folder + "/closed.avi", ""), 0) << "a video";
    EXPECT_EQ(LargeViewExport::TemporaryFilesOf(folder + "/closed.avi"), 0)
        << "a temporary file of the video";
}

TEST(FrontEndLongWorkProcess, ClosingWhileAFrameEncodes) {
    const char* folder = std::getenv(kProcessFolderVariable);
    if (!folder || !UnderDisplay())
        GTEST_SKIP() << "run in a process of its own by "
                        "FrontEndLongWork."
                        "ClosingTheMainWindowWhileAFrameEncodesEndsTheProcessWithoutWaitingForTheFrame";
    // Frame 1 is encoded as usual; frame 2 takes five minutes, as a large frame can on a very busy machine,
    // and its encoder looks at nothing meanwhile.
    static std::atomic<int> seam_calls{0};
    SetFrameEncodingSeam([] {
        if (++seam_calls >= 2) std::this_thread::sleep_for(std::chrono::minutes(5));
    });
    std::string report = "not closed";
    {
        LargeViewExport p(4, std::string(folder) + "/closed.avi");
        QTimer close_when_encoding;
        close_when_encoding.setInterval(5);
        QObject::connect(&close_when_encoding, &QTimer::timeout, [&] {
            if (seam_calls < 2) return;
            close_when_encoding.stop();
            report = "closed at " + std::to_string(MonotonicNs());
            p.Main()->close();  // as the window manager's close button does
        });
        QTimer::singleShot(0, [&] {
            close_when_encoding.start();
            p.ClickExport();
        });
        Deadline deadline(400000, "the export");
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(p.app.Terminated());
        ASSERT_FALSE(p.Console().empty());
        EXPECT_EQ(p.Console().back(),
                  "ExportAviVideo: Error! The program is closing; the video was not written.");
        ASSERT_GE(p.Console().size(), 2u);
        EXPECT_EQ(p.Console()[p.Console().size() - 2], "Creating file: " + p.avi + "...")
            << "frame 1 is encoded without a failure";
        EXPECT_EQ(p.LeftoverFrameImageTemporaryFiles(), 0);
    }
    std::ofstream(std::string(folder) + "/report") << report << "\n"
                                                   << (HasFailure() ? "failed" : "passed") << "\n";
    // The program's entry routine ends so, after its windows are gone.
    EndProcessIfFrameEncodingAbandoned();
}

// Writes a stand-in converter over the application folder's vodrel: a shell script with `body`.
void WriteStandInConverter(const std::string& app_folder, const std::string& body) {
    const std::string path = app_folder + "/vodrel";
    std::filesystem::remove(path);
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

// The converters the close lands on.  Each writes its process id into converter.pid as it starts and makes
// converter.ready once it has come where the close is to land; it would then go on for five minutes.
struct ConversionCase {
    const char* name;
    const char* what;
    bool user_link;  // a symbolic link of the user's stands at Sample.swf.part before the export
};
const ConversionCase kConversionCases[] = {
    {"stand_in", "a stand-in that has written its partial movie", false},
    {"user_link", "a stand-in beside a symbolic link of the user's at the scratch name", true},
    {"real", "the real converter, stopped while it writes its movie", false},
};

// The whole process, when the main window closes while the converter runs: the window answers meanwhile, the
// process ends without waiting for the converter, the converter is ended with it, the partial movie it made
// is removed, a symbolic link of the user's at the scratch name (which the converter refuses and leaves) is
// kept, and so is the earlier movie.
TEST(FrontEndLongWork, ClosingTheMainWindowDuringTheConversionEndsTheProcessAndTheConverterWithoutWaiting) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    namespace fs = std::filesystem;
    for (const ConversionCase& c : kConversionCases) {
        SCOPED_TRACE(c.what);
        const std::string folder =
            (fs::current_path() / ("closing_conversion_" + std::string(c.name))).string();
        ExpectTheProcessEndsWithoutWaitingAfterTheClose(
            "FrontEndLongWorkProcess.ClosingWhileTheConverterRuns", folder, c.name);
        std::string pid;
        std::ifstream(folder + "/converter.pid") >> pid;
        ASSERT_FALSE(pid.empty()) << "the converter never ran";
        EXPECT_FALSE(fs::exists("/proc/" + pid)) << "the converter outlived the program";
        EXPECT_TRUE(fs::exists(folder + "/converter.ready")) << "the close did not land where it should";
        const fs::file_status part = fs::symlink_status(folder + "/Sample.swf.part");
        if (c.user_link) {
            EXPECT_TRUE(fs::is_symlink(part)) << "the user's link at the scratch name was removed";
            std::ifstream linked(folder + "/linked");
            std::string text;
            std::getline(linked, text);
            EXPECT_EQ(text, "the user's file");
        } else {
            EXPECT_FALSE(fs::exists(part)) << "the partial movie was left";
        }
        std::ifstream earlier(folder + "/Sample.swf");
        std::string movie;
        std::getline(earlier, movie);
        EXPECT_EQ(movie, "earlier movie");
    }
}

TEST(FrontEndLongWorkProcess, ClosingWhileTheConverterRuns) {
    const char* folder = std::getenv(kProcessFolderVariable);
    const char* case_name = std::getenv(kProcessCaseVariable);
    if (!folder || !case_name || !UnderDisplay())
        GTEST_SKIP() << "run in a process of its own by FrontEndLongWork."
                        "ClosingTheMainWindowDuringTheConversionEndsTheProcessAndTheConverterWithoutWaiting";
    const std::string which = case_name;
    // The converter works in the program's working folder.
    std::filesystem::current_path(folder);
    std::ofstream("Sample.swf") << "earlier movie\n";
    if (which == "user_link") {
        std::ofstream("linked") << "the user's file\n";
        std::filesystem::create_symlink("linked", "Sample.swf.part");
    }
    std::string report = "not closed";
    {
        LargeViewExport p(2, "converted.avi");
        if (which == "real") {
            // The real converter, with a library preloaded that stops it for five minutes right after its
            // first write to its scratch movie (which it flushes first).
            std::filesystem::rename(p.Path() + "/vodrel", p.Path() + "/vodrel.real");
            WriteStandInConverter(p.Path(), "echo $$ > converter.pid\nLD_PRELOAD=" ORVANE_STALL_MOVIE_WRITE
                                            " exec \"$(dirname \"$0\")/vodrel.real\" \"$@\"");
        } else if (which == "user_link") {
            // Refused the scratch name, the converter has written nothing there.
            WriteStandInConverter(p.Path(), "echo $$ > converter.pid\n: > converter.ready\nexec sleep 300");
        } else {
            WriteStandInConverter(p.Path(),
                                  "echo $$ > converter.pid\necho partial > Sample.swf.part\n"
                                  ": > converter.ready\nexec sleep 300");
        }
        p.app.Dispatch([&] { p.forms->form3->ExportSWFVideoCheckBox.SetChecked(true); });
        // The close comes once the converter is ready for it and the window's events have run twenty times
        // since it started: without events while it converts, no close comes and the converter would end the
        // export on its own.
        std::unique_ptr<EventProbe> probe;
        QTimer close_when_converting;
        close_when_converting.setInterval(5);
        QObject::connect(&close_when_converting, &QTimer::timeout, [&] {
            if (!std::filesystem::exists("converter.pid")) return;
            if (!probe)
                probe = std::make_unique<EventProbe>(nullptr);  // the window's events while it converts
            if (probe->ticks < 20 || !std::filesystem::exists("converter.ready")) return;
            close_when_converting.stop();
            probe->timer.stop();
            std::printf("the longest wait of the window's events during the conversion: %lld ms\n",
                        static_cast<long long>(probe->longest_gap_ms));
            report = "closed at " + std::to_string(MonotonicNs());
            p.Main()->close();  // as the window manager's close button does
        });
        QTimer::singleShot(0, [&] {
            close_when_converting.start();
            p.ClickExport();
        });
        Deadline deadline(400000, "the conversion");
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(p.app.Terminated());
        ASSERT_NE(probe, nullptr) << "the converter was not started";
        ASSERT_FALSE(p.Console().empty());
        EXPECT_EQ(p.Console().back(),
                  "ExportAviVideo: Error! The program is closing; the SWF movie was not written.");
        std::string pid;
        std::ifstream("converter.pid") >> pid;
        EXPECT_FALSE(std::filesystem::exists("/proc/" + pid)) << "the converter is not ended and reaped";
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status("Sample.swf.part")),
                  which == "user_link");
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status("Sample.swf.part")),
                  which == "user_link");
        EXPECT_EQ(p.LeftoverFrameImageTemporaryFiles(), 0);
        EXPECT_EQ(p.LeftoverTemporaryFiles(), 0);
    }
    std::ofstream(std::string(folder) + "/report") << report << "\n"
                                                   << (HasFailure() ? "failed" : "passed") << "\n";
    EndProcessIfFrameEncodingAbandoned();
}

// The real converter refused its movie (a folder where Sample.swf goes): its own line reaches the console as
// the export's failure, which its box repeats.
TEST(FrontEndLongWork, TheConvertersOwnLineReachesTheConsole) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    std::filesystem::remove_all("Sample.swf");
    std::filesystem::create_directories("Sample.swf");
    {
        LargeViewExport p(1, "refused.avi");
        p.app.Dispatch([&] { p.forms->form3->ExportSWFVideoCheckBox.SetChecked(true); });
        p.ClickExport();
        const auto& lines = p.Console();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2],
                  "ExportAviVideo: Error! The converter " + p.Path() + "/vodrel ended with code 1.");
        EXPECT_EQ(lines.back(), "ExportAviVideo: Error! Vodrel: Cannot write Sample.swf: not a regular file");
    }
    std::filesystem::remove_all("Sample.swf");
}

// Sends the main window the request its close button makes the window manager send (WM_DELETE_WINDOW).
void AskTheWindowToClose(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply ? reply->atom : 0;
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// A close asked for while "Created AVI." or "Created SWF." shows (a real box) is not lost: the program ends
// once the box goes, and goes no further (no conversion after "Created AVI.").
TEST(FrontEndLongWork, AClosingAskedForWhileACreatedBoxShowsEndsTheProgramOnceTheBoxGoes) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    for (const char* box_text : {"Created AVI.", "Created SWF."}) {
        SCOPED_TRACE(box_text);
        std::filesystem::remove("converted");
        LargeViewExport p(1, "boxed.avi");
        WriteStandInConverter(p.Path(), "echo converted > converted");
        p.app.Dispatch([&] { p.forms->form3->ExportSWFVideoCheckBox.SetChecked(true); });
        p.services.SetUnattended(false);  // the boxes show
        QMessageBox* shown = nullptr;
        bool asked = false, open_after_asking = false, terminated_while_shown = false;
        QElapsedTimer since_ok;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (box->text() != box_text) {
                box->button(QMessageBox::Ok)->click();  // "Created AVI." before "Created SWF."
                return;
            }
            if (!asked) {
                asked = true;
                shown = box;
                AskTheWindowToClose(p.Main());
                QTimer::singleShot(400, [&] {
                    open_after_asking = shown && shown->isVisible();
                    terminated_while_shown = p.app.Terminated();
                    watch.stop();
                    since_ok.start();
                    shown->button(QMessageBox::Ok)->click();
                });
            }
        });
        QTimer::singleShot(0, [&] {
            watch.start();
            p.ClickExport();
        });
        Deadline deadline(120000, "the export");
        EXPECT_EQ(QApplication::exec(), 0);
        ASSERT_TRUE(asked) << "the box did not show";
        EXPECT_TRUE(open_after_asking) << "the box stays until it is answered";
        EXPECT_FALSE(terminated_while_shown);
        ASSERT_TRUE(since_ok.isValid());
        EXPECT_LT(since_ok.elapsed(), kEndsWithoutWaitingMs)
            << "ms from the box's OK to the end of the event loop";
        EXPECT_TRUE(p.app.Terminated());
        EXPECT_EQ(std::filesystem::exists("converted"), std::string(box_text) == "Created SWF.")
            << "the converter runs only before \"Created SWF.\"";
        EXPECT_EQ(p.LeftoverFrameImageTemporaryFiles(), 0);
    }
    std::filesystem::remove("converted");
}

TEST(FrontEndLongWork, ClosingTheMainWindowDuringAScriptStopsItAndEndsTheEventLoop) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    TForm1& w = *p.forms->form1;
    TOrvaneScriptServerForm& server = *p.forms->script_server;
    w.Scripting.LocalScriptMemo.Lines().SetText("var n = 0;\nwhile (true) { n = n + 1; }");
    QElapsedTimer since_close;
    QTimer::singleShot(0, [&] { p.app.Dispatch([&] { w.ScriptPlaySpeedButtonClick(); }); });
    QTimer::singleShot(1000, [&] {
        EXPECT_TRUE(server.ScriptRunning());
        since_close.start();
        p.Main()->close();
    });
    Deadline deadline(120000, "the script");
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(since_close.isValid()) << "the script ended before the window was closed";
    EXPECT_LT(since_close.elapsed(), kEndsWithoutWaitingMs)
        << "ms from the close to the end of the event loop";
    EXPECT_FALSE(server.ScriptRunning());
    const auto& script_console = server.Memo1.Lines().Lines();
    EXPECT_NE(
        std::find(script_console.begin(), script_console.end(), "JavaScript: Script stopped by the user."),
        script_console.end());
    ASSERT_FALSE(w.Console.Lines().empty());
    EXPECT_EQ(w.Console.Lines().back(), "Error running script!");
}

// With a changed model, closing the main window during a script asks first; the script waits meanwhile.
// "Cancel" keeps the window and the script runs on; closed again and answered "Don't save", the script stops
// and the event loop ends as before.
TEST(FrontEndLongWork, ClosingDuringAScriptWithAChangedModelAsksFirstAndCancelLetsItRunOn) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.services.SetUnattended(false);
    TForm1& w = *p.forms->form1;
    TOrvaneScriptServerForm& server = *p.forms->script_server;
    p.app.Dispatch([&] { CurrentModel.NodePositionZ[1] += 1.0; });
    w.Scripting.LocalScriptMemo.Lines().SetText("var n = 0;\nwhile (true) { n = n + 1; }");
    // Answers each question, once its box is up, with the button named.
    const std::vector<QString> answers = {"Cancel", "Don't save"};
    std::vector<QString> asked;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || asked.size() >= answers.size()) return;
        asked.push_back(box->text());
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == answers[asked.size() - 1]) b->click();
    });
    answer.start();
    bool running_after_cancel = false;
    QTimer::singleShot(0, [&] { p.app.Dispatch([&] { w.ScriptPlaySpeedButtonClick(); }); });
    QTimer::singleShot(1000, [&] { p.Main()->close(); });
    QTimer::singleShot(2500, [&] {
        running_after_cancel = server.ScriptRunning() && !p.app.Terminated() && p.Main()->isVisible();
        p.Main()->close();
    });
    Deadline deadline(120000, "the script");
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].toStdString(), "The model has changes that are not saved. Save them first?");
    EXPECT_TRUE(running_after_cancel) << "\"Cancel\" keeps the window and the script";
    EXPECT_TRUE(p.app.Terminated());
    EXPECT_FALSE(server.ScriptRunning());
    ASSERT_FALSE(w.Console.Lines().empty());
    EXPECT_EQ(w.Console.Lines().back(), "Error running script!");
}

// A Save dialog on a folder of 20,000 files (and one folder): the window's thread works no longer than for
// Qt's own dialog given an icon provider that looks nothing up (what Qt's listing, sorting and view cost
// alone) on the same folder in the same run, with a margin (twice its work and 150 ms), and each entry's type
// is the one its name gives.  Processor time, which a busy machine leaves steady where the waits it causes
// are not: at load 16-25 on eight cores both work 176-252 ms, and a dialog that looked each file's name up in
// the type database worked 1088-1153 ms; with five busy processes per core beside them both work 340-500 ms
// (and the window's events wait 0.9-1.9 s).  bench/qtui/save_dialog_bench.cpp measures the waits.
constexpr int kManyFiles = 20000;
// The suffixes of the folder's files, in turn: types told by their suffix, two that differ by case only.
const char* const kListedSuffixes[] = {"ovm", "png", "txt", "C", "c", "ein", "jpeg"};

TEST(FrontEndLongWork, TheSaveDialogListsTwentyThousandFilesWithNoMoreWindowWorkThanQtsOwnListing) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    QtApp();
    QtServices services;
    const std::string folder = (std::filesystem::current_path() / "save_dialog_many").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const int suffixes = static_cast<int>(std::size(kListedSuffixes));
    std::vector<std::string> names;
    for (int i = 0; i < kManyFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "model%05d.%s", i, kListedSuffixes[i % suffixes]);
        names.push_back(name);
        std::ofstream(folder + "/" + name) << "{\n";
    }
    std::filesystem::create_directories(folder + "/models.d");
    const int entries = kManyFiles + 1;
    const std::string filter =
        "All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm|EIN files (*.ein)|*.ein|"
        "DRE files (*.dre)|*.dre";
    FileDialogOptions options;
    options.title = "Save model";
    options.filter = filter;
    options.filter_index = 1;
    options.initial_dir = folder;
    options.file_name = "Sample.ovm";
    // The type of every file of two turns of the suffixes and of a sample of the rest, against the type
    // database's name for the file's name, and the folder's.
    std::vector<std::string> wrong_types;
    const std::function<void(QFileSystemModel&)> check_types = [&](QFileSystemModel& model) {
        const QMimeDatabase types;
        for (int i = 0; i < kManyFiles; i += i < 2 * suffixes ? 1 : 997) {
            const QString name = QString::fromStdString(names[i]);
            const QMimeType type = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            const QString expected = type.comment().isEmpty() ? type.name() : type.comment();
            const QString shown = model.type(model.index(QString::fromStdString(folder) + "/" + name));
            if (shown != expected)
                wrong_types.push_back(names[i] + ": " + shown.toStdString() + " (" + expected.toStdString() +
                                      ")");
        }
        const QString folder_type = model.type(model.index(QString::fromStdString(folder + "/models.d")));
        if (folder_type != "Folder") wrong_types.push_back("models.d: " + folder_type.toStdString());
    };
    LooksNothingUpIconProvider nothing_looked_up;
    const auto qt_dialog = [&] {
        QFileDialog dialog(nullptr, "Save model", QString::fromStdString(folder + "/Sample.ovm"),
                           QtFileFilter(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setIconProvider(&nothing_looked_up);
        dialog.exec();
    };
    const auto our_dialog = [&] { services.ChooseSaveFile(options); };
    // Three turns each, Qt's first; the least of each counts.
    DialogListing ours{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()}, qt = ours;
    for (int turn = 0; turn < 3; ++turn) {
        const DialogListing qt_turn = ListInDialog(folder, entries, qt_dialog);
        const DialogListing our_turn =
            ListInDialog(folder, entries, our_dialog, turn == 0 ? check_types : nullptr);
        ASSERT_GE(qt_turn.listed_ms, 0) << "Qt's dialog did not list the folder";
        ASSERT_GE(our_turn.listed_ms, 0) << "the Save dialog did not list the folder";
        for (auto [least, turn_listing] : {std::pair{&qt, qt_turn}, std::pair{&ours, our_turn}}) {
            least->longest_wait_ms = std::min(least->longest_wait_ms, turn_listing.longest_wait_ms);
            least->thread_cpu_ms = std::min(least->thread_cpu_ms, turn_listing.thread_cpu_ms);
        }
    }
    std::printf(
        "while the Save dialog listed %d entries: the longest wait of the window's events %lld ms, the "
        "window's "
        "thread worked %lld ms (Qt's dialog naming nothing: %lld ms, %lld ms)\n",
        entries, static_cast<long long>(ours.longest_wait_ms), static_cast<long long>(ours.thread_cpu_ms),
        static_cast<long long>(qt.longest_wait_ms), static_cast<long long>(qt.thread_cpu_ms));
    EXPECT_LT(ours.thread_cpu_ms, 2 * qt.thread_cpu_ms + 150)
        << "ms the window's thread worked, against " << qt.thread_cpu_ms << " ms with Qt's dialog";
    EXPECT_TRUE(wrong_types.empty()) << ::testing::PrintToString(wrong_types);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvane
