// Long work under the real front end on a virtual X server (src/qtui/CMakeLists.txt runs these on a
// 1920 x 1080 screen; without a display they are skipped): an AVI export of a 1600 x 928 view keeps the
// window answering, and closing the main window during an export or a running script ends the event loop
// within seconds, as the program's entry routine needs to end the process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/other_forms.h"
#include "app/script/orvane_script_server_form.h"
#include "program_windows.h"

namespace orvane {
namespace {

using testing::ProgramWindows;
using testing::UnderDisplay;

constexpr int kLargeWidth = 1600, kLargeHeight = 928;

// The program with the sample model, its main window filling the screen, the animation controller shown and
// the 3D panel fixed at 1600 x 928; the export writes `avi` (a name in the scratch folder) and no SWF movie.
struct LargeViewExport : ProgramWindows {
    LargeViewExport(int frames, const std::string& avi_name) : ProgramWindows(kSampleModel) {
        avi = Path() + "/" + avi_name;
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
    int LeftoverTemporaryFiles() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Path()))
            n += entry.path().filename().string().rfind(std::filesystem::path(avi).filename().string() + ".",
                                                        0) == 0;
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

}  // namespace
}  // namespace orvane
