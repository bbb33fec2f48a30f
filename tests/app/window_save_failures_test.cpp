// A save the user starts from a window and that fails says so in a message box with the system's reason, as
// well as on the console (which the default layout hides), and the file it would have replaced stays byte for
// byte; a save that a script or the command language makes reports on the console alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../converter/file_size_limit.h"
#include "app/gui_state_commands.h"
#include "app/other_forms.h"
#include "app/script/orvane_script_server_form.h"
#include "model/globals.h"
#include "view_capture_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The main window with the "Arch" model (nodes, links and triangles) and a drawing view, and the shown
// animation controller; the application folder (the video's frame images) is a folder of the test's own.
struct WindowSaves : CaptureFixture {
    WindowSaves() {
        form().LibraryModels.TeEffectSpeedButton7.Click();  // "Arch"
        folder = fs::absolute("window_saves").string() + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        form().ApplicationFolder = folder;
        forms->form3->ShowForm();
        form().RenderAndPresentFrame();
    }
    // Queues the answer of the next file dialog: a path and the filter chosen at close.
    void Choose(const std::string& path, int filter) {
        services.file_replies.push_back(path);
        services.filter_replies.push_back(filter);
    }
    std::string folder;
};

TEST(WindowSaves, AFailedSaveShowsTheSystemsReasonInABoxAndKeepsThePreviousFile) {
    WindowSaves f;
    TForm1& w = f.form();
    TForm3& animation = *f.forms->form3;
    struct Case {
        const char* what;
        std::string target;           // the file the save would replace
        std::function<void()> start;  // the user's action that saves it
        const char* caption;          // the box's caption
    };
    const std::string model = f.folder + "model";
    // "Save" with the file type chosen in the dialog.
    const auto save_as = [&](const std::string& path, int filter) {
        return [&f, &w, path, filter] {
            f.Choose(path, filter);
            w.TopPanel.TeSaveButton.ClickByUser();
        };
    };
    const Case cases[] = {
        {"native model", model + ".ovm", save_as(model + ".ovm", 2), "Save model"},
        {"EIN model", model + ".ein", save_as(model + ".ein", 3), "Save model"},
        {"DRE triangles", model + ".dre", save_as(model + ".dre", 4), "Save model"},
        {"\"OVM\"", "Sample.ovm", [&] { w.TopPanel.Button4.ClickByUser(); }, "Save model"},
        {"view image", "Render.bmp", [&] { w.SaveViewImages.SaveImagesButton.ClickByUser(); },
         "Save view images"},
        {"plan view", "PlanView.bmp", [&] { w.SaveViewImages.TeButton2.ClickByUser(); }, "Save view images"},
        {"report views", f.utd + "BigOrthoView.bmp",
         [&] { w.SaveViewImages.SaveFourViewsButton.ClickByUser(); }, "Save view images"},
        {"AVI video", f.folder + "video.avi",
         [&] {
             animation.NumberOfFramesEdit.SetText("3");
             animation.AviFilenameEdit.SetText(f.folder + "video.avi");
             animation.CreateAndSaveAnimationToAviFileButton.ClickByUser();
         },
         "Export video"},
    };
    const std::string previous = "previous contents\r\n";
    const std::string reason = std::strerror(EFBIG);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(c.target, previous);
        w.Console.ConsolePopupClearCustomItemClick();
        f.services.message_boxes.clear();
        f.services.message_icons.clear();
        f.services.calls.clear();
        {
            // A write cut short as a full disk cuts it; unlike permission bits, the limit stops root too. The
            // file-size signal is left as the program's start-up set it: were that its default action, the
            // save would end this process.
            vodrel::FileSizeLimit limit(previous.size(), vodrel::FileSizeLimit::kAsTheProgramLeftIt);
            c.start();
        }
        ASSERT_EQ(f.services.message_boxes.size(), 1u);
        EXPECT_NE(f.services.message_boxes[0].find(reason), std::string::npos) << f.services.message_boxes[0];
        EXPECT_EQ(f.services.message_icons[0], MessageIcon::Error);
        EXPECT_EQ(f.services.calls.back(),
                  "MessageBox " + std::string(c.caption) + ": " + f.services.message_boxes[0]);
        bool console_says_why = false;  // the console keeps its line
        for (const std::string& line : w.Console.Lines())
            console_says_why |=
                line.find("Error!") != std::string::npos && line.find(reason) != std::string::npos;
        EXPECT_TRUE(console_says_why);
        EXPECT_EQ(ReadAll(c.target), previous);
        // The export fails at its first frame image, which had no previous file to keep.
        if (c.target == f.folder + "video.avi") {
            EXPECT_NE(f.services.message_boxes[0].find("Render001.bmp: " + reason), std::string::npos);
            EXPECT_EQ(f.services.message_boxes[0].find("previous file"), std::string::npos);
        }
    }
    // The same saves without a limit succeed and show no box.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", no limit");
        fs::remove(c.target);
        f.services.message_boxes.clear();
        c.start();
        EXPECT_TRUE(fs::is_regular_file(c.target));
        for (const std::string& box : f.services.message_boxes)
            EXPECT_EQ(box.rfind("Created ", 0), 0u) << box;
    }
}

// An AVI file the system stops writing (a file-size limit, which cuts a write short as a full disk does: the
// frame images, smaller than the limit, are saved, the video grows past it) says why in its box: the system's
// reason, and no "previous file" where there was none.
TEST(WindowSaves, AnAviFileTheSystemStopsWritingShowsTheSystemsReason) {
    WindowSaves f;
    TForm3& animation = *f.forms->form3;
    animation.NumberOfFramesEdit.SetText("24");
    animation.ExportSWFVideoCheckBox.SetChecked(false);
    const std::string unlimited = f.folder + "unlimited.avi", limited = f.folder + "limited.avi";
    animation.AviFilenameEdit.SetText(unlimited);
    animation.CreateAndSaveAnimationToAviFileButton.ClickByUser();
    ASSERT_EQ(f.services.message_boxes, std::vector<std::string>{"Created AVI."});
    const auto image_bytes = fs::file_size(f.folder + "Animation/Render001.bmp");
    const auto limit = image_bytes + 4096;
    ASSERT_GT(fs::file_size(unlimited), limit + 4096)
        << "the video must outgrow the limit the images keep within";

    f.services.message_boxes.clear();
    f.form().Console.ConsolePopupClearCustomItemClick();
    animation.AviFilenameEdit.SetText(limited);
    {
        vodrel::FileSizeLimit size_limit(limit, vodrel::FileSizeLimit::kAsTheProgramLeftIt);
        animation.CreateAndSaveAnimationToAviFileButton.ClickByUser();
    }
    const std::string reason = std::string("the AVI file cannot be written: ") + std::strerror(EFBIG);
    ASSERT_EQ(f.services.message_boxes.size(), 1u);
    const std::string& box = f.services.message_boxes[0];
    EXPECT_NE(box.find(reason + "; the video was not written."), std::string::npos) << box;
    EXPECT_EQ(box.find("previous"), std::string::npos) << box;
    EXPECT_EQ(f.form().Console.Lines().back(), "ExportAviVideo: Error! " + box);
    EXPECT_FALSE(fs::exists(limited));
    for (const auto& entry : fs::directory_iterator(f.folder))
        EXPECT_NE(entry.path().filename().string().rfind(".limited.avi", 0), 0u) << "a temporary file stays";
}

// "Save" with "All files" chosen writes nothing: that is said in a box too.
TEST(WindowSaves, ASaveThatWritesNothingSaysSoInABox) {
    WindowSaves f;
    f.Choose(f.folder + "nothing", 1);
    f.form().TopPanel.TeSaveButton.ClickByUser();
    EXPECT_FALSE(fs::exists(f.folder + "nothing"));
    ASSERT_EQ(f.services.message_boxes.size(), 1u);
    EXPECT_EQ(f.services.message_boxes[0].rfind("Nothing saved: choose ", 0), 0u)
        << f.services.message_boxes[0];
}

// A script's saves and the command language's "SaveModel" report on their consoles alone: a box would stop a
// running script.  The targets lie under a plain file, which the system refuses as a folder.
TEST(WindowSaves, ScriptAndCommandSavesThatFailShowNoBox) {
    const fs::path folder = fs::absolute("script_saves");
    fs::remove_all(folder);
    fs::create_directories(folder / "Scripts");
    const fs::path home = fs::current_path();
    fs::current_path(folder);  // the script exchange files go to the current folder
    {
        ShellFixture shell(folder.string());
        TForm1& w = shell.form();
        w.ApplicationFolder = folder.string() + "/";
        WriteAll("plain", "a file, not a folder");
        shell.services.message_boxes.clear();
        SetGuiStateCommandString(w, "SaveModel", "plain/model.ovm");
        EXPECT_NE(w.Console.Lines().back().find("SaveModel: Error!"), std::string::npos);

        w.Scripting.LocalScriptMemo.Lines().Clear();
        for (const char* line : {"var m = new Model();", "m.SaveToFile('plain/model.ein');",
                                 "m.SaveLoadingToFile('plain/loads.las');", "m.LoadFromFile('plain/in.ein');",
                                 "trace('goes on');"})
            w.Scripting.LocalScriptMemo.Lines().Add(line);
        // "Run Silently" as the program starts: it silences the progress and the echoes, never an error.
        ASSERT_TRUE(OrvaneScriptServerForm->RunSilentlyCheckBox.Checked());
        w.Scripting.ScriptPlaySpeedButton.ClickByUser();
        const std::vector<std::string>& script_console = OrvaneScriptServerForm->Memo1.Lines().Lines();
        const std::string not_a_folder = std::strerror(ENOTDIR);
        int reasons = 0;
        for (const std::string& line : script_console)
            reasons += line.find(not_a_folder) != std::string::npos;
        EXPECT_EQ(reasons, 3) << "the model, the Last file and the failed load";
        EXPECT_NE(
            std::find(script_console.begin(), script_console.end(),
                      "Model.LoadFromEinFile: Error! Could not open Ein file: plain/in.ein: " + not_a_folder),
            script_console.end())
            << "the failed load gives the system's reason, as the saves do";
        for (const std::string& line : script_console)
            EXPECT_TRUE(line.find("Error!") != std::string::npos || line == "goes on")
                << "a progress or echo line while running silently: " << line;
        EXPECT_NE(std::find(script_console.begin(), script_console.end(), "goes on"), script_console.end())
            << "the script went on";
        EXPECT_TRUE(shell.services.message_boxes.empty());
    }
    fs::current_path(home);
}

}  // namespace
}  // namespace orvane
