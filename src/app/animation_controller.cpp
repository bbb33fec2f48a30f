// The animation controller's window, timeline and video export.
//
// Index
//   [SECTION] Wiring and window events
//   [SECTION] Frame count, frame rate and duration
//   [SECTION] Timeline step
//   [SECTION] Export and clean

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/form1.h"
#include "app/form1_save_view_images.h"
#include "app/frame_encoding.h"
#include "app/other_forms.h"
#include "platform/avi_writer.h"
#include "platform/bmp.h"
#include "platform/number_text.h"

namespace orvane {

namespace {

constexpr const char* kExportOperation = "ExportAviVideo: ";
// The converter's movie while it is being written, in the working folder (renamed to Sample.swf at its end).
constexpr const char* kPartialMovieName = "Sample.swf.part";
constexpr int kMaxFrameRate = 1000;  // one frame a millisecond: the AVI period is whole milliseconds

// A track bar position from a real value, truncated toward zero; values beyond the int range clamp (the bar
// clamps to its own range anyway).
int TruncatedPosition(double value) {
    if (!(value > -2e9)) return std::isnan(value) ? 0 : -2000000000;
    if (value > 2e9) return 2000000000;
    return static_cast<int>(std::trunc(value));
}

// "Render001.bmp" ... : the name of frame n's image.
std::string FrameImageName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Render%03d.bmp", n);
    return name;
}

// The hour and minute of the shading annotation for d steps of the day bar before its end: 6 o'clock plus one
// hour every 20 steps, each step 3 minutes.
std::string ShadingTime(int d) {
    if (d < 0) d = 0;
    char minutes[8];
    std::snprintf(minutes, sizeof minutes, "%02d", (d % 20) * 3);
    return std::to_string(d / 20 + 6) + ":" + minutes;
}

int ShadingSteps(const TrackBar& day) { return day.Max() - day.Position(); }

// ": killed by signal 11, Segmentation fault" for a process that signal ended; empty without one.
std::string SignalText(int signal) {
    if (signal <= 0) return {};
    const char* name = strsignal(signal);
    return ": killed by signal " + std::to_string(signal) + (name ? std::string(", ") + name : std::string());
}

// What stands at the converter's scratch name: the converter creates its file there anew and refuses (and
// leaves as it is) whatever stood there before it started.
struct ScratchNameEntry {
    bool exists = false;
    struct stat info {};
};

ScratchNameEntry LookAtScratchName() {
    ScratchNameEntry entry;
    entry.exists = lstat(kPartialMovieName, &entry.info) == 0;
    return entry;
}

// Removes the partial movie of a converter that was ended: only a regular file, and never the one that stood
// there before the converter started (a file, a symbolic link or a pipe of the user's stays).
void RemovePartialMovie(const ScratchNameEntry& before) {
    const ScratchNameEntry now = LookAtScratchName();
    if (!now.exists || !S_ISREG(now.info.st_mode)) return;
    if (before.exists && before.info.st_dev == now.info.st_dev && before.info.st_ino == now.info.st_ino)
        return;
    unlink(kPartialMovieName);
}

// The lines of a program's output (LF or CR LF ends; empty lines left out).
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        line.clear();
    }
    return lines;
}

}  // namespace

// [SECTION] Wiring and window events
// ---------------------------------------------------------------------------

void TForm3::Report(const std::string& line) {
    if (Form1) Form1->Console.AppendLine(line);
}

void TForm3::WireAnimationHandlers() {
    OnShow = [this] { FormShow(); };
    OnClose = [this](bool&) { FormClose(); };
    AnimationTimelineTrackBar.OnChange = [this] { AnimationTimelineTrackBarChange(); };
    CreateAndSaveAnimationToAviFileButton.OnClick = [this] { CreateAndSaveAnimationToAviFileButtonClick(); };
    CleanUpOldImagesButton.OnClick = [this] { CleanUpOldImagesButtonClick(); };
    NumberOfFramesEdit.OnChange = [this] { NumberOfFramesEditChange(); };
    FpsEdit.OnChange = [this] { FpsEditChange(); };
    TeSpinButton1Up.OnClick = [this] { TeSpinButton1UpClick(); };
    TeSpinButton1Down.OnClick = [this] { TeSpinButton1DownClick(); };
    UpDown2Up.OnClick = [this] { UpDown2UpClick(); };
    UpDown2Down.OnClick = [this] { UpDown2DownClick(); };
    UpdateMainDisplayCameraPositionCheckBox.OnClick = [this] {
        UpdateMainDisplayCameraPositionCheckBoxClick();
    };
    ShowPathsCheckBox.OnClick = [this] { ShowPathsCheckBoxClick(); };
}

void TForm3::FormCreate() {
    KeyFrameCount = 0;
    CurrentAnimationChannelComboBox.SetItemIndex(0);
}

void TForm3::FormShow() {
    UpdateControlPointsButtonClick();
    FpsEditChange();
}

void TForm3::FormClose() {
    if (Form1) Form1->TopPanel.ToggleAnimationFormTeSpeedButton.SetDown(false);
}

// [SECTION] Frame count, frame rate and duration
// ---------------------------------------------------------------

namespace {
// "Duration: 4.000 seconds" for `frames` frames at `fps` frames per second.
std::string DurationText(int frames, int fps) {
    return "Duration: " + FormatFixed(frames * (1000.0 / fps) * 0.001, 3) + " seconds";
}
}  // namespace

int TForm3::ReadWholeNumber(const Edit& edit, int max, const char* operation, const std::string& what,
                            ConsoleSink* to) {
    int32_t n = 0;
    if (!ParseInt32(edit.Text(), n) || n < 1 || n > max) {
        const std::string line = std::string(operation) + "Error! " + what +
                                 " must be a whole number from 1 to " + std::to_string(max) + ": \"" +
                                 edit.Text() + "\".";
        if (to != nullptr)
            to->AppendLine(line);
        else
            Report(line);
        return 0;
    }
    return n;
}

int TForm3::ReadFrameCount(const char* operation) {
    return ReadWholeNumber(NumberOfFramesEdit, kMaxFrames, operation, "The number of frames");
}

int TForm3::ReadFrameRate(const char* operation, ConsoleSink* to) {
    return ReadWholeNumber(FpsEdit, kMaxFrameRate, operation, "The frame rate (fps)", to);
}

void TForm3::NumberOfFramesEditChange() {
    // An empty edit is the user typing a new count: nothing to refuse yet.
    if (NumberOfFramesEdit.Text().empty()) return;
    const int n = ReadFrameCount("NumberOfFramesEditChange: ");
    if (n == 0) return;
    AnimationTimelineTrackBar.SetMax(n);
    NumberOfOutputPointsTeTrackBar.SetPosition(n);
    // The view is drawn again here and events run meanwhile: the user may type on, and the change handler of
    // the newer count runs to its end inside this one.  The duration is of the count the field holds now.
    UpdateControlPointsButtonClick();
    int32_t now = 0, fps = 0;
    if (ParseInt32(NumberOfFramesEdit.Text(), now) && now >= 1 && now <= kMaxFrames &&
        ParseInt32(FpsEdit.Text(), fps) && fps >= 1 && fps <= kMaxFrameRate)
        DurationLabel.SetCaption(DurationText(now, fps));
}

void TForm3::FpsEditChange() {
    if (FpsEdit.Text().empty()) return;
    const int fps = ReadFrameRate("FpsEditChange: ");
    if (fps == 0) return;
    DurationLabel.SetCaption(DurationText(AnimationTimelineTrackBar.Max(), fps));
}

namespace {
// The up and down buttons beside an edit: writes n + step when the edit holds a whole number n and n + step
// stays within lo..hi (writing fires the edit's change handler).
void StepEditNumber(Edit& edit, int step, int lo, int hi) {
    int32_t n = 0;
    if (!ParseInt32(edit.Text(), n)) return;
    const int64_t next = int64_t{n} + step;
    if (next >= lo && next <= hi) edit.SetText(std::to_string(next));
}
constexpr int kDegreeMin = 1, kDegreeMax = 10;  // UpDown1's range
}  // namespace

void TForm3::TeSpinButton1UpClick() { StepEditNumber(NumberOfFramesEdit, 1, 1, kMaxFrames); }
void TForm3::TeSpinButton1DownClick() { StepEditNumber(NumberOfFramesEdit, -1, 1, kMaxFrames); }
void TForm3::UpDown2UpClick() { StepEditNumber(FpsEdit, 1, 1, kMaxFrameRate); }
void TForm3::UpDown2DownClick() { StepEditNumber(FpsEdit, -1, 1, kMaxFrameRate); }
void TForm3::UpDown1UpClick() { StepEditNumber(DegreeEdit, 1, kDegreeMin, kDegreeMax); }
void TForm3::UpDown1DownClick() { StepEditNumber(DegreeEdit, -1, kDegreeMin, kDegreeMax); }

void TForm3::UpdateMainDisplayCameraPositionCheckBoxClick() {
    AnimationTimelineTrackBarChange();
    if (UpdateMainDisplayCameraPositionCheckBox.Checked()) ShowPathsCheckBox.SetChecked(false);
}

void TForm3::ShowPathsCheckBoxClick() { AnimationTimelineTrackBarChange(); }

// [SECTION] Timeline step
// --------------------------------------------------------------------------------------

void TForm3::AnimationTimelineTrackBarChange() {
    if (!Form1) return;
    TForm1& main = *Form1;
    const int p = AnimationTimelineTrackBar.Position();
    const int M = AnimationTimelineTrackBar.Max();
    if (InteractiveAnimationRadioButton.Checked()) {
        // The user moves the view.
    } else if (CameraPathAnimationRadioButton.Checked()) {
        if (UpdateMainDisplayCameraPositionCheckBox.Checked()) {
            const int i = std::min(std::max(p - 1, 0), kMaxFrames - 1);
            main.View.CameraPositionXTeTrackBar.SetPosition(TruncatedPosition(FrameValues[0][i]));
            main.View.CameraPositionYTeTrackBar.SetPosition(TruncatedPosition(FrameValues[1][i]));
            main.View.CameraPositionZTeTrackBar.SetPosition(TruncatedPosition(FrameValues[2][i]));
        }
    } else if (CyclicSpinAnimationRadioButton.Checked()) {
        SetViewHorizontalAngle(main, GetViewHorizontalAngle(main) + 360.0f / (M + 1));
    } else if (CyclicLoadIntensityAnimationRadioButton.Checked()) {
        TrackBar& bar = main.Loading.LoadAnimationIntensityTrackBar;
        bar.SetPosition(TruncatedPosition(static_cast<double>(bar.Max()) * p / M));
    } else if (LinearLoadPositionAnimationRadioButton.Checked()) {
        TrackBar& bar = main.Loading.LoadPositionTrackBar;
        bar.SetPosition(TruncatedPosition(static_cast<double>(bar.Max()) * p / M));
    } else if (SunPositionAnimationRadioButton.Checked()) {
        TrackBar& day = main.EnvironmentalPerformance.SunDayTrackBar;
        day.SetPosition(TruncatedPosition(static_cast<double>(day.Max() - day.Min()) * p / M));
        main.Annotations.AnnotationTextEdit.SetText("Shading analysis: Berlin 11th Jan " +
                                                    ShadingTime(ShadingSteps(day)));
    }
    PlotGraphButtonClick();
    main.App().ProcessMessages();
    main.RenderAndPresentFrame();
}

// [SECTION] Export and clean
// -----------------------------------------------------------------------------------

namespace {
// The folder of the frame images: "Animation" in the application folder.
std::string AnimationFolder(const TForm1& main) { return main.ApplicationFolder + "Animation/"; }
}  // namespace

void TForm3::CreateAndSaveAnimationToAviFileButtonClick() {
    if (!Form1) return;
    if (export_running_) {
        // The export lets events run, so this click can come during one; a box would hold the export up.
        Report(std::string(kExportOperation) + "Error! A video export is already running.");
        return;
    }
    // The export is a save the user starts: a failure also shows in a message box with its reason, since the
    // console may be hidden (not while the program closes).  Lines that other handlers report while the
    // export lets events run go to the console alone.
    SaveFailureWatch watch(Form1->Console);
    ExportVideo(watch);
    if (watch.Failed() && !Form1->App().Terminated())
        watch.ShowFailures(Form1->App().Services(), "Export video");
}

void TForm3::ExportVideo(ConsoleSink& report_to) {
    TForm1& main = *Form1;
    const auto report = [&report_to](const std::string& line) { report_to.AppendLine(line); };
    const int fps = ReadFrameRate(kExportOperation, &report_to);
    if (fps == 0) return;
    const int M = AnimationTimelineTrackBar.Max();
    const int frame_period = 1000 / fps;
    const std::string avi_name = AviFilenameEdit.Text();

    const std::string folder = AnimationFolder(main);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        report(std::string(kExportOperation) + "Error! Cannot create the folder " + folder + ".");
        return;
    }
    report("Creating file: " + avi_name + "...");
    std::string error;
    AviWriterPtr writer = OpenAviWriter(avi_name, frame_period, error);
    if (!writer) {
        report(std::string(kExportOperation) + "Error! " + error);
        return;
    }

    if (CyclicLoadIntensityAnimationRadioButton.Checked()) {
        main.Loading.LoadAnimationIntensityTrackBar.SetPosition(0);
    } else if (LinearLoadPositionAnimationRadioButton.Checked()) {
        main.Loading.LoadPositionTrackBar.SetPosition(0);
    } else if (SunPositionAnimationRadioButton.Checked()) {
        TrackBar& day = main.EnvironmentalPerformance.SunDayTrackBar;
        day.SetPosition(0);
        main.Annotations.AnnotationTextEdit.SetText("Shading analysis: " + ShadingTime(ShadingSteps(day)));
    }

    export_running_ = true;
    struct ExportEnds {
        bool& running;
        ~ExportEnds() { running = false; }
    } export_ends{export_running_};
    Application& app = main.App();
    const auto stopped_by_close = [&] {
        if (!app.Terminated()) return false;
        report(std::string(kExportOperation) + "Error! The program is closing; the video was not written.");
        return true;
    };
    // Reports a frame that failed; false when it did not.
    const auto frame_failed = [&](const FrameEncoding::Result& r, int n) {
        if (r.Ok()) return false;
        if (!r.save_error.empty()) {
            report("SaveDisplayPanelImageToFile: Error! " + r.save_error);
            report(std::string(kExportOperation) + "Error! Frame " + std::to_string(n) +
                   " could not be saved; the video was not written.");
        } else if (!r.read_error.empty()) {
            report(std::string(kExportOperation) + "Error! " + r.read_error);
        } else {
            report(std::string(kExportOperation) + "Error! Frame " + std::to_string(n) + ": " +
                   AviResultText(r.avi, r.avi_system_error) + "; the video was not written.");
        }
        return true;
    };
    FrameEncoding encoding(std::move(writer));
    for (int n = 1; n <= M; ++n) {
        OutputLabel.SetCaption("Rendering frame " + std::to_string(n) + " of " + std::to_string(M));
        app.ProcessMessages();  // the progress shows before the frame is drawn
        AnimationTimelineTrackBar.SetPosition(n);
        if (stopped_by_close()) return;
        BmpImage picture;
        if (!ReadDisplayPanelImage(main, picture)) {
            report(std::string(kExportOperation) + "Error! Frame " + std::to_string(n) +
                   " could not be saved; the video was not written.");
            return;
        }
        encoding.Start(std::move(picture), folder + FrameImageName(n), n == 1);
        if (frame_failed(encoding.Finish(app), n) || stopped_by_close()) return;
    }
    int close_error = 0;
    const int closed = CloseAviWriter(encoding.TakeWriter(), &close_error);
    if (closed != kAviOk) {
        report(std::string(kExportOperation) + "Error! " + AviResultText(closed, close_error) +
               "; the video was not written.");
        return;
    }
    report("Done.");
    DesktopServices& services = main.App().Services();
    services.MessageBox("Created AVI.", "Export video", MessageButtons::Ok);

    if (!ExportSWFVideoCheckBox.Checked() || app.Terminated()) return;
    // The converter gets the name as typed, as one argument, and resolves it in the same working folder; the
    // window's events run while it converts, and closing the program ends the conversion.
    ProcessOptions options;
    options.hidden = true;
    const std::string converter = main.ApplicationFolder + "vodrel";
    const ScratchNameEntry before_conversion = LookAtScratchName();
    const ProcessOutcome outcome =
        services.RunProcess(converter, {avi_name}, options, [&app] { return app.Terminated(); });
    if (outcome.stopped) {
        // The converter writes its movie under a scratch name and renames it at its end: the partial movie
        // goes, an earlier movie stays.
        RemovePartialMovie(before_conversion);
        report(std::string(kExportOperation) +
               "Error! The program is closing; the SWF movie was not written.");
        return;
    }
    // The converter's own lines (its reasons, its warnings) go to the console, and with a failure into its
    // box.
    const std::vector<std::string> converter_lines = TextLines(outcome.error_output);
    if (!outcome.started || outcome.exit_code != 0) {
        report(std::string(kExportOperation) + "Error! The converter " + converter +
               (!outcome.started        ? " could not be run: " + outcome.error_output
                : outcome.exit_code < 0 ? " ended abnormally" + SignalText(outcome.signal) + "."
                                        : " ended with code " + std::to_string(outcome.exit_code) + "."));
        if (outcome.started)
            for (const std::string& line : converter_lines)
                report(std::string(kExportOperation) + "Error! " + line);
        return;
    }
    for (const std::string& line : converter_lines) report(line);
    services.MessageBox("Created SWF.", "Export video", MessageButtons::Ok);
}

void TForm3::CleanUpOldImagesButtonClick() {
    if (!Form1) return;
    if (export_running_) {
        // The export lets events run, and its encoding thread reads the frame images back.
        Report(
            "CleanUpOldImagesButtonClick: Error! The frame images cannot be deleted while a video export is "
            "running.");
        return;
    }
    const std::string folder = AnimationFolder(*Form1);
    if (!std::filesystem::is_directory(folder)) return;
    for (int n = 1; n <= AnimationTimelineTrackBar.Max(); ++n) {
        std::error_code ignored;  // a file that is missing or cannot be deleted is passed over
        std::filesystem::remove(folder + FrameImageName(n), ignored);
    }
}

}  // namespace orvane
