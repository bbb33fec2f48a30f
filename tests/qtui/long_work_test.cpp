// Long work under the real front end on a virtual X server (src/qtui/CMakeLists.txt runs these on a
// 1920 x 1080 screen; without a display they are skipped): an AVI export of a 1600 x 928 view keeps the
// window answering, and closing the main window during an export or a running script (after the question a
// changed model asks first) ends the event loop within seconds, as the program's entry routine needs to end the process; closing it while a frame is
// being encoded ends the whole process (started for the purpose) within 2 s.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_encoding.h"
#include "app/other_forms.h"
#include "app/script/orvane_script_server_form.h"
#include "model/globals.h"
#include "program_windows.h"

extern char** environ;

namespace orvane {
namespace {

using testing::ProgramWindows;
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
    // The temporary files the writer left beside the video.
    int LeftoverTemporaryFiles() const { return FilesNamedAfter(avi, "."); }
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
    QElapsedTimer clock;
    QTimer timer;
    qint64 last_ms = 0, longest_gap_ms = 0;
    int ticks = 0;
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

TEST(FrontEndLongWork, AviExportOfALargeViewKeepsTheWindowAnswering) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    LargeViewExport p(2, "answering.avi");
    QWidget* view = p.Find(*p.forms->form1, "OglPanel1");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(kLargeWidth, kLargeHeight));
    // Frames the view draws during the export: only the export's own (the first is the view as it stands),
    // not Timer1's, which would advance the view's animations between two exported frames.
    TForm1& w = *p.forms->form1;
    int frames_drawn = 0;
    w.hooks.renderFrame = [&frames_drawn, draw = w.hooks.renderFrame] {
        ++frames_drawn;
        if (draw) draw();
    };
    EventProbe probe(p.Find<QLabel>(*p.forms->form3, "OutputLabel"));
    p.ClickExport();
    probe.timer.stop();
    EXPECT_EQ(frames_drawn, 1);

    ASSERT_FALSE(p.Console().empty());
    EXPECT_EQ(p.Console().back(), "Done.");
    EXPECT_TRUE(std::filesystem::exists(p.avi));
    EXPECT_LT(probe.longest_gap_ms, 200) << "the window's events waited that long (ms) during the export";
    std::printf("the longest wait of the window's events: %lld ms\n",
                static_cast<long long>(probe.longest_gap_ms));
    EXPECT_GT(probe.ticks, 10);
    // The progress shows each frame while it is made.
    EXPECT_EQ(probe.captions.count("Rendering frame 1 of 2"), 1u);
    EXPECT_EQ(probe.captions.count("Rendering frame 2 of 2"), 1u);
}

TEST(FrontEndLongWork, ClosingTheMainWindowDuringAnExportEndsTheEventLoopAndWritesNoVideo) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    LargeViewExport p(30, "closed.avi");
    QElapsedTimer since_close;
    QTimer::singleShot(0, [&] { p.ClickExport(); });
    QTimer::singleShot(1500, [&] {
        since_close.start();
        p.Main()->close();  // as the window manager's close button does
    });
    Deadline deadline(30000, "the export");
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(since_close.isValid()) << "the export ended before the window was closed";
    EXPECT_LT(since_close.elapsed(), 5000) << "ms from the close to the end of the event loop";
    EXPECT_TRUE(p.app.Terminated());
    ASSERT_FALSE(p.Console().empty());
    EXPECT_EQ(p.Console().back(),
              "ExportAviVideo: Error! The program is closing; the video was not written.");
    EXPECT_FALSE(std::filesystem::exists(p.avi));
    EXPECT_EQ(p.LeftoverTemporaryFiles(), 0);
    // The abandoned frame's thread ends on its own (this process goes on with other tests).
    EXPECT_TRUE(AbandonedFrameEncodingsEnded(std::chrono::seconds(60)));
}

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The folder of the video and the report of FrontEndLongWorkProcess.ClosingWhileAFrameEncodes, which runs
// only in a process of its own that the test below starts.
constexpr const char* kProcessFolderVariable = "ORVANE_LONG_WORK_PROCESS_FOLDER";

// The whole process, ended as the program's entry routine ends it, when the main window closes while a
// frame of an export is being encoded (an encoder made to take a minute over it): the process ends within
// 2 s of the close, and neither the video nor its temporary file is left.
TEST(FrontEndLongWork, ClosingTheMainWindowWhileAFrameEncodesEndsTheProcessWithinTwoSeconds) {
    if (!UnderDisplay()) GTEST_SKIP() << "needs a display";
    namespace fs = std::filesystem;
    const std::string folder = (fs::current_path() / "closing_process").string();
    fs::remove_all(folder);
    fs::create_directories(folder + "/tmp");
    std::vector<std::string> environment = {std::string(kProcessFolderVariable) + "=" + folder,
                                            "TMPDIR=" + folder + "/tmp"};  // the process's scratch folder
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind(std::string(kProcessFolderVariable) + "=", 0) != 0)
            environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=FrontEndLongWorkProcess.ClosingWhileAFrameEncodes";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 120000 && !ended; waited += 5) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) usleep(5000);
    }
    const int64_t ended_ns = MonotonicNs();
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the process did not end within two minutes";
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
    EXPECT_LT(since_close_ms, 2000) << "ms from the close to the end of the process";
    std::printf("the process ended %lld ms after the close\n", static_cast<long long>(since_close_ms));
    EXPECT_EQ(LargeViewExport::FilesNamedAfter(folder + "/closed.avi", ""), 0) << "a video or its temporary file";
}

TEST(FrontEndLongWorkProcess, ClosingWhileAFrameEncodes) {
    const char* folder = std::getenv(kProcessFolderVariable);
    if (!folder || !UnderDisplay())
        GTEST_SKIP() << "run in a process of its own by "
                        "FrontEndLongWork.ClosingTheMainWindowWhileAFrameEncodesEndsTheProcessWithinTwoSeconds";
    // Frame 1 is encoded as usual; frame 2 takes a minute, as a large frame can on a busy machine, and its
    // encoder looks at nothing meanwhile.
    static std::atomic<int> seam_calls{0};
    SetFrameEncodingSeam([] {
        if (++seam_calls >= 2) std::this_thread::sleep_for(std::chrono::seconds(60));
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
        Deadline deadline(90000, "the export");
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(p.app.Terminated());
        ASSERT_FALSE(p.Console().empty());
        EXPECT_EQ(p.Console().back(), "ExportAviVideo: Error! The program is closing; the video was not written.");
        ASSERT_GE(p.Console().size(), 2u);
        EXPECT_EQ(p.Console()[p.Console().size() - 2], "Creating file: " + p.avi + "...")
            << "frame 1 is encoded without a failure";
    }
    std::ofstream(std::string(folder) + "/report") << report << "\n" << (HasFailure() ? "failed" : "passed") << "\n";
    // The program's entry routine ends so, after its windows are gone.
    EndProcessIfFrameEncodingAbandoned();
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
    Deadline deadline(30000, "the script");
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(since_close.isValid()) << "the script ended before the window was closed";
    EXPECT_LT(since_close.elapsed(), 3000) << "ms from the close to the end of the event loop";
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
    Deadline deadline(30000, "the script");
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].toStdString(), "The model has changes that are not saved. Save them first?");
    EXPECT_TRUE(running_after_cancel) << "\"Cancel\" keeps the window and the script";
    EXPECT_TRUE(p.app.Terminated());
    EXPECT_FALSE(server.ScriptRunning());
    ASSERT_FALSE(w.Console.Lines().empty());
    EXPECT_EQ(w.Console.Lines().back(), "Error running script!");
}

}  // namespace
}  // namespace orvane
