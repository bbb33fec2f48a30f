// The animation controller on a headless main window drawing off-screen: the frame count and rate with the
// duration, the timeline step of each animation type, the key-frame methods filling the camera path, the
// graph, and the AVI export read back by ffprobe (and converted by the real converter), with its refusals.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../platform/media_tool_support.h"
#include "app/frame_encoding.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "platform/avi_writer.h"
#include "platform/bmp.h"
#include "view_capture_fixture.h"

namespace orvane {
namespace {

using testing::ProbeVideoStream;
using testing::ReadTextFile;
using testing::RunTool;

// The main window and the shown animation controller; the application folder is moved to a folder of the
// test's own (after start-up has read the resources), so the frame images stay apart.
struct AnimationFixture : CaptureFixture {
    AnimationFixture() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        app_folder = std::filesystem::absolute("app_" + test).string() + "/";
        std::filesystem::remove_all(app_folder);
        std::filesystem::create_directories(app_folder);
        form().ApplicationFolder = app_folder;
        controller().ShowForm();
        form().Console.ConsolePopupClearCustomItemClick();
    }
    TForm3& controller() { return *forms->form3; }
    // The controller set to export two frames into `avi`.
    TForm3& TwoFrameExport(const std::string& avi) {
        controller().NumberOfFramesEdit.SetText("2");
        controller().AviFilenameEdit.SetText(avi);
        return controller();
    }
    std::string app_folder;
};

TEST(AnimationController, FrameCountAndRateSetTheTimelineAndTheDuration) {
    AnimationFixture f;
    TForm3& a = f.controller();
    EXPECT_EQ(a.DurationLabel.Caption(), "Duration: 4.000 seconds");
    EXPECT_EQ(a.AnimationTimelineTrackBar.Max(), 32);
    a.FpsEdit.SetText("7");
    EXPECT_EQ(a.DurationLabel.Caption(), "Duration: 4.571 seconds");
    a.TeSpinButton1Up.Click();
    EXPECT_EQ(a.NumberOfFramesEdit.Text(), "33");
    EXPECT_EQ(a.AnimationTimelineTrackBar.Max(), 33);
    EXPECT_EQ(a.NumberOfOutputPointsTeTrackBar.Position(), 33);
    a.UpDown2Down.Click();
    EXPECT_EQ(a.FpsEdit.Text(), "6");
    // At the lower ends the buttons stop.
    a.NumberOfFramesEdit.SetText("1");
    a.TeSpinButton1Down.Click();
    a.FpsEdit.SetText("1");
    a.UpDown2Down.Click();
    EXPECT_EQ(a.NumberOfFramesEdit.Text() + " " + a.FpsEdit.Text(), "1 1");
    EXPECT_TRUE(f.form().Console.Lines().empty());

    // Counts and rates that are no whole number in range are refused and change nothing.
    a.NumberOfFramesEdit.SetText("40");
    for (const char* text : {"0", "1001", "-1", "abc", "2.5"}) {
        a.NumberOfFramesEdit.SetText(text);
        EXPECT_EQ(a.AnimationTimelineTrackBar.Max(), 40) << text;
    }
    for (const char* text : {"0", "x"}) a.FpsEdit.SetText(text);
    const auto& lines = f.form().Console.Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0],
              "NumberOfFramesEditChange: Error! The number of frames must be a whole number from 1 to "
              "1000: \"0\".");
    EXPECT_EQ(lines[6],
              "FpsEditChange: Error! The frame rate (fps) must be a whole number from 1 to 1000: \"x\".");
}

// A count typed fast: each key's change arrives while the change of the key before draws the view and lets
// events run (the deepest nesting a user can cause).  The duration, the timeline and the curve are those of
// the count the field holds at the end, at every frame rate, whatever was typed before it.
TEST(AnimationController, TheDurationIsOfTheCountTheFieldHoldsAfterFastTyping) {
    AnimationFixture f;
    TForm3& a = f.controller();
    for (const char* fps : {"8", "25", "7"}) {
        for (const std::string typed : {"12", "40", "150", "999", "1000", "7", "305"}) {
            SCOPED_TRACE(typed + " at " + fps + " frames a second");
            a.FpsEdit.SetText(fps);
            a.NumberOfFramesEdit.SetText("2");  // no count below starts with 2
            size_t keys = 1;
            f.services.on_pending_events = [&] {
                if (keys < typed.size()) a.NumberOfFramesEdit.SetText(typed.substr(0, ++keys));
            };
            a.NumberOfFramesEdit.SetText(typed.substr(0, 1));
            f.services.on_pending_events = nullptr;
            ASSERT_EQ(keys, typed.size());
            const int frames = std::stoi(typed), rate = std::stoi(fps);
            char expected[64];
            std::snprintf(expected, sizeof expected, "Duration: %.3f seconds", frames / double(rate));
            EXPECT_EQ(a.DurationLabel.Caption(), expected);
            EXPECT_EQ(a.AnimationTimelineTrackBar.Max(), frames);
            EXPECT_EQ(a.NumberOfOutputPointsTeTrackBar.Position(),
                      std::min(frames, a.NumberOfOutputPointsTeTrackBar.Max()));
        }
    }
    EXPECT_TRUE(f.form().Console.Lines().empty());
}

TEST(AnimationController, TimelineStepAppliesTheAnimationTypeAndDrawsAFrame) {
    AnimationFixture f;
    TForm1& w = f.form();
    TForm3& a = f.controller();
    TrackBar& timeline = a.AnimationTimelineTrackBar;  // M = 32

    // Cyclic spin: 360 / 33 degrees a step, and a frame drawn and shown.
    SetViewHorizontalAngle(w, 10.0f);
    const int presents = f.surface.presents;
    timeline.SetPosition(2);
    EXPECT_NEAR(w.ViewHorizontalAngle, 10.0 + 360.0 / 33, 1e-4);
    EXPECT_EQ(f.surface.presents, presents + 1);

    a.CyclicLoadIntensityAnimationRadioButton.SetChecked(true);
    timeline.SetPosition(5);
    EXPECT_EQ(w.Loading.LoadAnimationIntensityTrackBar.Position(), 100 * 5 / 32);

    a.LinearLoadPositionAnimationRadioButton.SetChecked(true);
    timeline.SetPosition(31);
    EXPECT_EQ(w.Loading.LoadPositionTrackBar.Position(), 100 * 31 / 32);

    // Sun position: the day bar (12..360) goes to 348 p / M; d = 360 - position steps before the day's end.
    a.SunPositionAnimationRadioButton.SetChecked(true);
    const float sun_x = SunPosition.x;
    timeline.SetPosition(16);
    EXPECT_NE(SunPosition.x, sun_x);  // the day bar's own handler moves the sun
    EXPECT_EQ(w.EnvironmentalPerformance.SunDayTrackBar.Position(), 174);
    EXPECT_EQ(w.Annotations.AnnotationTextEdit.Text(), "Shading analysis: Berlin 11th Jan 15:18");  // d = 186

    // Camera path moves the camera bars only with "Update display"; Interactive changes nothing.
    a.CameraPathAnimationRadioButton.SetChecked(true);
    a.FrameValues[0][6] = 123.9;
    a.FrameValues[1][6] = -45.2;
    a.FrameValues[2][6] = 77.0;
    const int x_before = w.View.CameraPositionXTeTrackBar.Position();
    timeline.SetPosition(7);
    EXPECT_EQ(w.View.CameraPositionXTeTrackBar.Position(), x_before);
    a.ShowPathsCheckBox.SetChecked(true);
    a.UpdateMainDisplayCameraPositionCheckBox.SetChecked(true);
    EXPECT_FALSE(a.ShowPathsCheckBox.Checked());
    EXPECT_EQ(w.View.CameraPositionXTeTrackBar.Position(), 123);
    EXPECT_EQ(w.View.CameraPositionYTeTrackBar.Position(), -45);
    EXPECT_EQ(w.View.CameraPositionZTeTrackBar.Position(), 77);
    a.InteractiveAnimationRadioButton.SetChecked(true);
    const float angle = w.ViewHorizontalAngle;
    timeline.SetPosition(8);
    EXPECT_EQ(w.ViewHorizontalAngle, angle);
    EXPECT_EQ(w.View.CameraPositionXTeTrackBar.Position(), 123);
}

TEST(AnimationController, KeyFrameMethodsFillTheCameraPath) {
    AnimationFixture f;
    TForm3& a = f.controller();
    EXPECT_EQ(a.KeyFrameCount, 4);
    EXPECT_EQ(std::vector<int>(a.KeyFrameIndex.begin(), a.KeyFrameIndex.begin() + 4),
              (std::vector<int>{0, 10, 21, 32}));
    // No method selected at start: the path stays zero.
    EXPECT_EQ(a.FrameValues[1][31], 0.0);

    a.TeTrackBar1.SetPosition(100);
    a.TeTrackBar4.SetPosition(-200);
    a.UseLinearInterpolationRadioButton.SetChecked(true);
    EXPECT_EQ(a.FrameValues[0][0], 100.0);
    EXPECT_EQ(a.FrameValues[0][31], -200.0);
    EXPECT_NEAR(a.FrameValues[0][5], 100.0 * (1 - (5 / 31.0) / 0.3125), 1e-3);  // 100 down to 0 at t = 0.3125
    EXPECT_EQ(a.FrameValues[1][0], -400.0);
    EXPECT_EQ(a.FrameValues[1][31], 600.0);
    EXPECT_EQ(a.FrameValues[2][17], 200.0);

    // B-spline (cubic, open knots): a smooth path from the first to the last key; rows 1 and 2 from the bars.
    a.TeTrackBar7.SetPosition(-310);
    a.UseBSplineRadioButton.SetChecked(true);
    EXPECT_NEAR(a.FrameValues[0][0], 100.0, 1e-3);
    EXPECT_EQ(a.FrameValues[0][31], -200.0);
    EXPECT_EQ(a.FrameValues[1][0], -400.0);
    EXPECT_NEAR(a.FrameValues[1][31], -710.0, 1e-9);
    EXPECT_EQ(a.FrameValues[2][3], 200.0);

    // TCB through the keys; the debug boxes trace the fit.
    a.DebugControlCheckBox.SetChecked(true);
    a.UseTCBSplineRadioButton.SetChecked(true);
    EXPECT_NEAR(a.FrameValues[0][0], 100.0, 1e-3);
    const auto& lines = f.form().Console.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Control t: 1  0.333333333333333  0.3125  0");
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("Did not find", 0) == 0; }));

    // A degree the four keys cannot carry leaves the curve as it was.
    const double before = a.FrameValues[0][9];
    a.DegreeEdit.SetText("4");
    a.BestFitBSplineButton.Click();
    a.CreateFrameValuesFromSplinesButton.Click();
    EXPECT_EQ(a.FrameValues[0][9], before);
}

TEST(AnimationController, GraphShowsKeysCurrentFrameAndBackground) {
    AnimationFixture f;
    TForm3& a = f.controller();
    a.UseLinearInterpolationRadioButton.SetChecked(true);
    a.AnimationTimelineTrackBar.SetPosition(17);
    // The path is flat (all keys 0), so it and the keys lie on the top row; below it the vertical lines show.
    const BmpImage& g = a.Image1.Picture();
    ASSERT_EQ(g.width, 164);
    ASSERT_EQ(g.height, 124);
    EXPECT_EQ(g.ColorAt(140, 60) & 0xFFFFFF, RgbColor(50, 50, 50));
    EXPECT_EQ(g.ColorAt(51, 60) & 0xFFFFFF, RgbColor(192, 192, 192));  // key frame 10 of 32 at x = 0.3125 W
    EXPECT_EQ(g.ColorAt(84, 60) & 0xFFFFFF, RgbColor(255, 0, 0));      // frame 17 at x = 16 / 31 W
    EXPECT_EQ(g.ColorAt(100, 0) & 0xFFFFFF, RgbColor(0, 0, 255));      // the per-frame values
}

TEST(AnimationController, ExportWritesEveryFrameAndACinepakVideoAndStartsTheConverter) {
    AnimationFixture f;
    TForm3& a = f.controller();
    a.NumberOfFramesEdit.SetText("12");
    a.AviFilenameEdit.SetText("my video.avi");
    std::filesystem::remove("my video.avi");
    a.CreateAndSaveAnimationToAviFileButton.Click();

    for (int n = 1; n <= 12; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Animation/Render%03d.bmp", n);
        EXPECT_TRUE(std::filesystem::exists(f.app_folder + name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(f.app_folder + "Animation/Render013.bmp"));
    auto probe = ProbeVideoStream("my video.avi");
    EXPECT_EQ(probe["codec_name"], "cinepak");
    EXPECT_EQ(probe["width"] + " x " + probe["height"], "200 x 100");
    EXPECT_EQ(probe["r_frame_rate"], "8/1");
    EXPECT_EQ(probe["nb_read_frames"], "12");
    EXPECT_EQ(a.OutputLabel.Caption(), "Rendering frame 12 of 12");
    // Frames are encoded on a thread of their own while the next one renders: the file is byte for byte the
    // one the writer makes of the saved frames on the calling thread.
    {
        std::string error;
        AviWriterPtr writer = OpenAviWriter("same frames.avi", 125, error);
        ASSERT_NE(writer, nullptr) << error;
        for (int n = 1; n <= 12; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "Animation/Render%03d.bmp", n);
            BmpImage frame;
            ASSERT_TRUE(ReadBmpFile(f.app_folder + name, frame, error)) << error;
            if (n == 1) {
                ASSERT_EQ(SetAviCompression(writer.get(), &frame, kAviHandlerCinepak), kAviOk);
            }
            ASSERT_EQ(AddAviFrame(writer.get(), &frame), kAviOk);
        }
        ASSERT_EQ(CloseAviWriter(std::move(writer)), kAviOk);
        EXPECT_EQ(ReadTextFile("same frames.avi"), ReadTextFile("my video.avi"));
    }
    EXPECT_EQ(f.form().Console.Lines(),
              (std::vector<std::string>{"Creating file: my video.avi...", "Done."}));
    // The converter gets the name as typed, as one argument, and both messages follow.
    const std::vector<std::string> expected_calls = {"MessageBox Export video: Created AVI.",
                                                     "RunProcess " + f.app_folder + "vodrel [my video.avi]",
                                                     "MessageBox Export video: Created SWF."};
    std::vector<std::string> calls;
    for (const auto& c : f.services.calls) {
        if (c.rfind("MessageBox", 0) == 0 || c.rfind("RunProcess", 0) == 0) calls.push_back(c);
    }
    EXPECT_EQ(calls, expected_calls);

    // The real converter reads the video and writes its movie beside it.
    std::filesystem::remove("Sample.swf");
    ASSERT_EQ(RunTool({BuiltApplicationFolder() + "/vodrel", "my video.avi"}), 0);
    EXPECT_EQ(ReadTextFile("Sample.swf").substr(0, 3), "FWS");

    // "Clean" deletes the frames of the timeline and nothing else.
    std::ofstream(f.app_folder + "Animation/Render013.bmp") << "x";
    a.CleanUpOldImagesButton.Click();
    EXPECT_FALSE(std::filesystem::exists(f.app_folder + "Animation/Render001.bmp"));
    EXPECT_FALSE(std::filesystem::exists(f.app_folder + "Animation/Render012.bmp"));
    EXPECT_TRUE(std::filesystem::exists(f.app_folder + "Animation/Render013.bmp"));
}

// "Clean" pressed while an export runs, also while a frame's image waits on the encoding thread to be read
// back, is refused with a console line: the export writes every frame, and the images stay.
TEST(AnimationController, CleanDuringAnExportIsRefusedAndTheExportWritesEveryFrame) {
    AnimationFixture f;
    TForm3& a = f.controller();
    a.NumberOfFramesEdit.SetText("4");
    a.AviFilenameEdit.SetText("cleaned.avi");
    a.ExportSWFVideoCheckBox.SetChecked(false);
    std::atomic<int> clean_clicks{0};
    // Each saved image waits (at most 10 s) until "Clean" has been pressed once more, before it is read back.
    SetFrameEncodingSeam([&clean_clicks] {
        const int before = clean_clicks;
        for (int waited = 0; clean_clicks == before && waited < 10000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    struct SeamRemoved {
        ~SeamRemoved() { SetFrameEncodingSeam(nullptr); }
    } seam_removed;
    f.services.on_pending_events = [&] {
        if (!a.ExportRunning()) return;
        a.CleanUpOldImagesButton.Click();
        ++clean_clicks;
    };
    a.CreateAndSaveAnimationToAviFileButton.Click();
    f.services.on_pending_events = nullptr;

    ASSERT_GE(clean_clicks, 4);
    const std::string refusal =
        "CleanUpOldImagesButtonClick: Error! The frame images cannot be deleted while a video export is "
        "running.";
    std::vector<std::string> expected = {"Creating file: cleaned.avi..."};
    expected.insert(expected.end(), static_cast<size_t>(clean_clicks.load()), refusal);
    expected.push_back("Done.");
    EXPECT_EQ(f.form().Console.Lines(), expected);
    // The refusals are Clean's, not the export's: the export that went well shows no failure box after them.
    EXPECT_EQ(f.services.message_boxes, std::vector<std::string>{"Created AVI."});
    EXPECT_EQ(ProbeVideoStream("cleaned.avi")["nb_read_frames"], "4");
    for (int n = 1; n <= 4; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Animation/Render%03d.bmp", n);
        EXPECT_TRUE(std::filesystem::exists(f.app_folder + name)) << name;
    }
    // After the export "Clean" deletes them.
    a.CleanUpOldImagesButton.Click();
    EXPECT_FALSE(std::filesystem::exists(f.app_folder + "Animation/Render001.bmp"));
    EXPECT_EQ(f.form().Console.Lines().back(), "Done.");
}

TEST(AnimationController, ExportRefusalsRenderNothingAndClaimNothing) {
    struct Case {
        const char* what;
        const char* fps;
        const char* avi;
        int converter_exit;
        const char* first_error;  // the start of the console's error line
        bool created_avi;
    };
    const Case cases[] = {
        {"frame rate 0", "0", "r.avi", 0, "ExportAviVideo: Error! The frame rate (fps) must be", false},
        {"frame rate empty", "", "r.avi", 0, "ExportAviVideo: Error! The frame rate (fps) must be", false},
        {"missing folder", "8", "no_such_folder/r.avi", 0,
         "ExportAviVideo: Error! cannot create no_such_folder/r.avi", false},
        {"converter not started", "8", "r.avi", -1, "ExportAviVideo: Error! The converter", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationFixture f;
        TForm3& a = f.controller();
        a.NumberOfFramesEdit.SetText("3");
        a.FpsEdit.SetText(c.fps);
        a.AviFilenameEdit.SetText(c.avi);
        f.services.process_outcome = ProcessOutcome{c.converter_exit >= 0, c.converter_exit, "", false};
        f.form().Console.ConsolePopupClearCustomItemClick();
        a.CreateAndSaveAnimationToAviFileButton.Click();
        const auto& lines = f.form().Console.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.first_error, 0), 0u) << lines.back();
        // The refusal also shows in a box (after "Created AVI." when the video was made).
        const std::string refusal = lines.back().substr(lines.back().find("Error! ") + 7);
        const std::vector<std::string> boxes = c.created_avi
                                                   ? std::vector<std::string>{"Created AVI.", refusal}
                                                   : std::vector<std::string>{refusal};
        EXPECT_EQ(f.services.message_boxes, boxes);
        EXPECT_EQ(std::filesystem::exists(f.app_folder + "Animation/Render001.bmp"), c.created_avi);
    }
}

// What the converter says reaches the console, and when it fails also the export's box: its own lines (as
// Vodrel writes them to its standard error), after the line that names the converter and how it ended.
TEST(AnimationController, TheConvertersOwnLinesReachTheConsoleAndItsBox) {
    struct Case {
        const char* what;
        ProcessOutcome outcome;
        std::vector<std::string> lines;  // the console's lines after "Done.", "<converter>" for its path
        bool created_swf;
    };
    const Case cases[] = {
        {"fails",
         {true, 1, "Vodrel: Cannot write Sample.swf: Is a directory\n", false},
         {"ExportAviVideo: Error! The converter <converter> ended with code 1.",
          "ExportAviVideo: Error! Vodrel: Cannot write Sample.swf: Is a directory"},
         false},
        {"cannot be started",
         {false, -1, "execve: No such file or directory", false},
         {"ExportAviVideo: Error! The converter <converter> could not be run: execve: No such file or "
          "directory"},
         false},
        {"crashes",
         {true, -1, "", false, SIGSEGV},
         {"ExportAviVideo: Error! The converter <converter> ended abnormally: killed by signal 11, "
          "Segmentation fault."},
         false},
        {"is killed",
         {true, -1, "", false, SIGKILL},
         {"ExportAviVideo: Error! The converter <converter> ended abnormally: killed by signal 9, Killed."},
         false},
        {"ends abnormally, no signal known",
         {true, -1, "", false, 0},
         {"ExportAviVideo: Error! The converter <converter> ended abnormally."},
         false},
        {"warns and converts",
         {true, 0, "Vodrel: Warning! Only the first 2000 frames of v.avi are converted.\r\n", false},
         {"Vodrel: Warning! Only the first 2000 frames of v.avi are converted."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationFixture f;
        TForm3& a = f.TwoFrameExport("v.avi");
        f.services.process_outcome = c.outcome;
        a.CreateAndSaveAnimationToAviFileButton.Click();
        std::vector<std::string> expected = {"Creating file: v.avi...", "Done."};
        std::string failures;
        for (std::string line : c.lines) {
            const size_t at = line.find("<converter>");
            if (at != std::string::npos) line.replace(at, 11, f.app_folder + "vodrel");
            expected.push_back(line);
            if (line.find("Error! ") != std::string::npos)
                failures += (failures.empty() ? "" : "\n") + line.substr(line.find("Error! ") + 7);
        }
        EXPECT_EQ(f.form().Console.Lines(), expected);
        EXPECT_EQ(f.services.message_boxes,
                  (std::vector<std::string>{"Created AVI.", c.created_swf ? "Created SWF." : failures}));
    }
}

// Closing the program while the converter runs ends the conversion: the partial movie the converter made
// goes, an earlier movie stays, and no box claims a movie.  Whatever of the user's stood at the scratch name
// before (a file, a symbolic link, a named pipe), which the converter refuses and leaves, stays as it was.
TEST(AnimationController, ClosingDuringTheConversionEndsItAndKeepsTheEarlierMovie) {
    namespace fs = std::filesystem;
    enum class Before { Nothing, File, Link, Pipe };
    const struct {
        const char* what;
        Before before;
    } cases[] = {{"nothing stood there", Before::Nothing},
                 {"a file of the user's", Before::File},
                 {"a symbolic link of the user's", Before::Link},
                 {"a named pipe of the user's", Before::Pipe}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationFixture f;
        TForm3& a = f.TwoFrameExport("closing.avi");
        std::ofstream("Sample.swf") << "earlier movie";
        fs::remove_all("Sample.swf.part");
        fs::remove("linked");
        switch (c.before) {
            case Before::Nothing:
                break;
            case Before::File:
                std::ofstream("Sample.swf.part") << "the user's file";
                break;
            case Before::Link:
                std::ofstream("linked") << "the user's file";
                fs::create_symlink("linked", "Sample.swf.part");
                break;
            case Before::Pipe:
                ASSERT_EQ(mkfifo("Sample.swf.part", 0600), 0);
                break;
        }
        bool converting = false;
        f.services.on_process = [&] {
            // The converter creates its scratch file only where nothing stands.
            if (c.before == Before::Nothing) std::ofstream("Sample.swf.part") << "partial movie";
            converting = true;
        };
        f.services.on_pending_events = [&] {
            if (converting) f.form().App().Terminate();  // the main window closes
        };
        a.CreateAndSaveAnimationToAviFileButton.Click();
        ASSERT_TRUE(converting);
        const fs::file_status left = fs::symlink_status("Sample.swf.part");
        switch (c.before) {
            case Before::Nothing:
                EXPECT_FALSE(fs::exists(left));
                break;
            case Before::File:
                EXPECT_EQ(ReadTextFile("Sample.swf.part"), "the user's file");
                break;
            case Before::Link:
                EXPECT_TRUE(fs::is_symlink(left));
                EXPECT_EQ(ReadTextFile("linked"), "the user's file");
                break;
            case Before::Pipe:
                EXPECT_TRUE(fs::is_fifo(left));
                break;
        }
        EXPECT_EQ(ReadTextFile("Sample.swf"), "earlier movie");
        EXPECT_EQ(f.form().Console.Lines().back(),
                  "ExportAviVideo: Error! The program is closing; the SWF movie was not written.");
        EXPECT_EQ(f.services.message_boxes, std::vector<std::string>{"Created AVI."})
            << "no box while closing";
        fs::remove("Sample.swf");
        fs::remove_all("Sample.swf.part");
        fs::remove("linked");
    }
}

}  // namespace
}  // namespace orvane
