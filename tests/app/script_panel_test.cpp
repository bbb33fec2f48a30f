// The "Scripting" section of the main window and the script server window, headless: the list and the
// editor's two states, and "Run" with the model exchange, the server's console and canvas, "Stop" and a
// refused second "Run".

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../converter/file_size_limit.h"
#include "app/script/orvane_script_server_form.h"
#include "model/globals.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
const std::string Net = std::string(ORVANE_TEST_DATA_DIR) + "/script_square_net.ein";

// An application folder of the test's own, which is also the current folder (the exchange files go there).
class ScriptingPanel : public ::testing::Test {
  protected:
    ScriptingPanel() {
        const fs::path folder = fs::absolute(std::string("panel_") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "Scripts");
        fs::current_path(folder);
        shell = std::make_unique<ShellFixture>(folder.string());
        CurrentModel.LoadFromEinFile(Net, nullptr);
        form().Console.Memo1.Lines().Clear();  // the folder has no skin and no cursors: start-up said so
        shell->services.message_boxes.clear();
    }
    ~ScriptingPanel() override {
        shell.reset();
        fs::current_path(home);
    }
    TForm1& form() { return shell->form(); }
    ScriptingSection& section() { return form().Scripting; }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    Lines GridRows() {
        Lines rows;
        for (int r = 0; r < section().ScriptsStringGrid.RowCount(); ++r)
            rows.push_back(section().ScriptsStringGrid.Cell(0, r));
        return rows;
    }
    void SetEditor(const Lines& lines) {
        section().LocalScriptMemo.Lines().Clear();
        for (const auto& line : lines) section().LocalScriptMemo.Lines().Add(line);
    }
    void LoadAtStart() { form().hooks.loadScripts(); }

    const fs::path home = fs::current_path();
    std::unique_ptr<ShellFixture> shell;
};

TEST_F(ScriptingPanel, StartShowsTheListAndTheFirstScript) {
    Write("Scripts/ScriptList.txt", "Hello\r\nListed without a file\r\n");
    Write("Scripts/Hello.ovs", "trace('hello')\r\n// done\r\n");
    LoadAtStart();
    EXPECT_EQ(GridRows(), (Lines{"Hello", "Listed without a file"}));
    EXPECT_EQ(section().LocalScriptMemo.Lines().Lines(), (Lines{"trace('hello')", "// done"}));
    EXPECT_EQ(section().ScriptNameLabel.Caption(), "Hello");

    section().ScriptsStringGrid.ClickCellByUser(0, 1);
    EXPECT_TRUE(section().LocalScriptMemo.Lines().Lines().empty());
    EXPECT_TRUE(form().Console.Lines().empty());
}

TEST_F(ScriptingPanel, AMissingListIsAnEmptyListWithoutAnError) {
    LoadAtStart();
    EXPECT_EQ(GridRows(), (Lines{""}));
    EXPECT_TRUE(form().Console.Lines().empty());
    EXPECT_TRUE(shell->services.message_boxes.empty());
}

TEST_F(ScriptingPanel, EditingAndSavingSwitchTheButtons) {
    Write("Scripts/ScriptList.txt", "A\r\nB\r\n");
    LoadAtStart();
    ScriptingSection& s = section();
    EXPECT_EQ(s.ScriptPlaySpeedButton.Caption(), "Run");
    EXPECT_FALSE(s.ScriptSaveSpeedButton.Visible());
    EXPECT_TRUE(s.LocalScriptMemo.ReadOnly());
    // Browsing: the list in the window colour, the read-only editor greyed like a scroll bar; the one column
    // as wide as the list.
    EXPECT_EQ(s.ScriptsStringGrid.Color(), clWindow);
    EXPECT_EQ(s.LocalScriptMemo.Color(), clScrollBar);
    EXPECT_EQ(s.ScriptsStringGrid.ColWidth(0), s.ScriptsStringGrid.Width());
    EXPECT_GT(s.ScriptsStringGrid.ColWidth(0), 64);

    s.ScriptNewSpeedButton.ClickByUser();
    EXPECT_EQ(GridRows(), (Lines{"Script3", "A", "B"}));
    EXPECT_EQ(Read("Scripts/ScriptList.txt"), "Script3\r\nA\r\nB\r\n");
    EXPECT_EQ(s.ScriptPlaySpeedButton.Caption(), "Test");
    EXPECT_TRUE(s.ScriptSaveSpeedButton.Visible());
    EXPECT_TRUE(s.ScriptRecordSpeedButton.Visible());
    for (SpeedButton* b : {&s.ScriptLoadSpeedButton, &s.ScriptNewSpeedButton, &s.ScriptEditSpeedButton,
                           &s.ScriptDeleteSpeedButton})
        EXPECT_FALSE(b->Visible()) << b->Name();
    EXPECT_FALSE(s.ScriptsStringGrid.Enabled());
    EXPECT_FALSE(s.LocalScriptMemo.ReadOnly());
    EXPECT_EQ(s.ScriptsStringGrid.Color(), clSilver);
    EXPECT_EQ(s.LocalScriptMemo.Color(), clWindow);
    EXPECT_EQ(s.ScriptNameEdit.Text(), "Script3");

    // "Record" hides "Run" and "Save..." while it is down.
    s.ScriptRecordSpeedButton.ClickByUser();
    EXPECT_EQ(s.ScriptRecordSpeedButton.Caption(), "Stop");
    EXPECT_FALSE(s.ScriptPlaySpeedButton.Visible());
    s.ScriptRecordSpeedButton.ClickByUser();
    EXPECT_TRUE(s.ScriptSaveSpeedButton.Visible());

    // A name outside the folder is refused and editing goes on, so nothing typed is lost.
    SetEditor({"trace(1)"});
    s.ScriptNameEdit.SetText("../Outside");
    s.ScriptSaveSpeedButton.ClickByUser();
    EXPECT_EQ(form().Console.Lines(), (Lines{"Scripting: Error! Invalid script name: ../Outside"}));
    EXPECT_TRUE(s.ScriptSaveSpeedButton.Visible());
    EXPECT_FALSE(fs::exists("Outside.ovs"));

    s.ScriptNameEdit.SetText("Mine");
    s.ScriptSaveSpeedButton.ClickByUser();
    EXPECT_EQ(GridRows(), (Lines{"Mine", "A", "B"}));
    EXPECT_EQ(Read("Scripts/Mine.ovs"), "trace(1)\r\n");
    EXPECT_EQ(s.ScriptNameLabel.Caption(), "Mine");
    EXPECT_EQ(s.ScriptPlaySpeedButton.Caption(), "Run");
    EXPECT_TRUE(s.ScriptLoadSpeedButton.Visible());
    EXPECT_TRUE(s.ScriptDeleteSpeedButton.Visible());
    EXPECT_TRUE(s.ScriptsStringGrid.Enabled());
    EXPECT_EQ(s.ScriptsStringGrid.Color(), clWindow);
    EXPECT_EQ(s.LocalScriptMemo.Color(), clScrollBar);

    // "Delete" drops the selected row only.
    s.ScriptsStringGrid.ClickCellByUser(0, 1);
    s.ScriptDeleteSpeedButton.ClickByUser();
    EXPECT_EQ(GridRows(), (Lines{"Mine", "B"}));
    EXPECT_EQ(Read("Scripts/ScriptList.txt"), "Mine\r\nB\r\n");
}

// "Save" that fails (a write cut short as on a full disk) says why in a box as well as on the console, keeps
// the editor open with what was typed, and leaves the script's file and the list as they were: the old file
// goes only once the list names the new one.
TEST_F(ScriptingPanel, AFailedSaveSaysWhyInABoxAndKeepsTheEditorAndTheFiles) {
    const std::string list = "A\r\nB\r\n";
    const std::string script = "trace('the first version of A')\r\n";
    struct Case {
        const char* what;
        Lines typed;  // the editor's text; "A" is saved as "A2"
        rlim_t limit;  // bytes a file may hold
    };
    const Case cases[] = {
        {"the script's file", {"trace('a second version, too long for the limit')"}, 8},
        {"the list", {"x"}, list.size()},  // the 3-byte script fits, the 8-byte list does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Scripts/ScriptList.txt", list);
        Write("Scripts/A.ovs", script);
        fs::remove("Scripts/A2.ovs");
        LoadAtStart();
        ScriptingSection& s = section();
        s.ScriptEditSpeedButton.ClickByUser();
        SetEditor(c.typed);
        s.ScriptNameEdit.SetText("A2");
        form().Console.Memo1.Lines().Clear();
        shell->services.message_boxes.clear();
        {
            vodrel::FileSizeLimit limit(c.limit, vodrel::FileSizeLimit::kAsTheProgramLeftIt);
            s.ScriptSaveSpeedButton.ClickByUser();
        }
        ASSERT_EQ(shell->services.message_boxes.size(), 1u);
        EXPECT_NE(shell->services.message_boxes[0].find(std::strerror(EFBIG)), std::string::npos)
            << shell->services.message_boxes[0];
        ASSERT_EQ(form().Console.Lines().size(), 1u);
        EXPECT_EQ(form().Console.Lines()[0].rfind("Scripting: Error! Could not write file: ", 0), 0u);
        EXPECT_TRUE(s.ScriptSaveSpeedButton.Visible());  // still editing
        EXPECT_EQ(s.LocalScriptMemo.Lines().Lines(), c.typed);
        EXPECT_EQ(GridRows(), (Lines{"A", "B"}));
        EXPECT_EQ(Read("Scripts/ScriptList.txt"), list);
        EXPECT_EQ(Read("Scripts/A.ovs"), script);
    }
}

TEST_F(ScriptingPanel, RunExchangesTheModelAndShowsTheDrawing) {
    LoadAtStart();
    SetEditor({"var m = new Model();", "m.LoadFromFile('ScriptInputModel.ein'); // the current model",
               "m.Translate(0, 0, 4);", "m.Plot();", "trace('nodes: ' + m.NumberOfAllNodes)",
               "m.SaveToFile('ScriptOutputModel.ein');"});
    const double z = CurrentModel.NodePositionZ[5];
    section().ScriptPlaySpeedButton.ClickByUser();
    EXPECT_EQ(CurrentModel.NodePositionZ[5], z + 4);
    EXPECT_EQ(form().Console.Lines().front(), "Running script...");
    EXPECT_EQ(form().Console.Lines().back(), "Done.");
    EXPECT_EQ(OrvaneScriptServerForm->Memo1.Lines().Lines(),
              (Lines{"nodes: 5"}));  // "Run Silently" is ticked
    EXPECT_FALSE(OrvaneScriptServerForm->Image1.Picture().Empty());
    EXPECT_EQ(OrvaneScriptServerForm->Image1.Picture().ColorAt(5, 505) & 0xFFFFFF, 0u);  // a plotted link
    EXPECT_FALSE(section().ScriptStopSpeedButton.Visible());
}

TEST_F(ScriptingPanel, ADoubleClickOnTheListRunsTheScript) {
    Write("Scripts/ScriptList.txt", "Raise\r\n");
    Write("Scripts/Raise.ovs",
          "var m = new Model(); m.LoadFromFile('ScriptInputModel.ein');\r\n"
          "m.Translate(0, 0, 1); m.SaveToFile('ScriptOutputModel.ein');\r\n");
    LoadAtStart();
    const double z = CurrentModel.NodePositionZ[2];
    section().ScriptsStringGrid.DoubleClickCellByUser(0, 0);
    EXPECT_EQ(CurrentModel.NodePositionZ[2], z + 1);
    EXPECT_EQ(form().Console.Lines().back(), "Done.");
}

TEST_F(ScriptingPanel, StopEndsAnEndlessScriptAndASecondRunIsRefused) {
    LoadAtStart();
    SetEditor({"while (true) {}"});
    int events = 0;
    OrvaneScriptServerForm->processPendingEvents = [&] {
        if (++events != 2) return;
        EXPECT_TRUE(section().ScriptStopSpeedButton.Visible());
        section().ScriptPlaySpeedButton.ClickByUser();  // refused: a script runs
        section().ScriptStopSpeedButton.ClickByUser();
    };
    const double x = CurrentModel.NodePositionX[1];
    section().ScriptPlaySpeedButton.ClickByUser();
    EXPECT_EQ(form().Console.Lines(),
              (Lines{"Running script...", "Scripting: Error! A script is already running.",
                     "Error running script!"}));
    EXPECT_EQ(OrvaneScriptServerForm->Memo1.Lines().Lines(),
              (Lines{"JavaScript: Script stopped by the user.", "JavaScript: Error running script!"}));
    EXPECT_EQ(CurrentModel.NodePositionX[1], x);
    EXPECT_FALSE(section().ScriptStopSpeedButton.Visible());
}

// What reaches the script console stays there while the window is hidden, until the next run empties it.
TEST_F(ScriptingPanel, TheScriptConsoleKeepsItsLinesWhileHiddenUntilTheNextRun) {
    TOrvaneScriptServerForm& server = *OrvaneScriptServerForm;
    server.ScriptConsole().AppendLine("Model.LoadFromEinFile: Error! Could not find file: x.ein");
    server.Show();
    server.Close();
    EXPECT_FALSE(server.Visible());
    EXPECT_EQ(server.Memo1.Lines().Lines(),
              (Lines{"OrvaneScript ready.", "Model.LoadFromEinFile: Error! Could not find file: x.ein"}));
    LoadAtStart();
    SetEditor({"trace('run')"});
    section().ScriptPlaySpeedButton.ClickByUser();
    EXPECT_EQ(server.Memo1.Lines().Lines(), (Lines{"run"}));
}

TEST_F(ScriptingPanel, ClearImageFillsTheCanvasWithTheBrush) {
    OrvaneScriptServerForm->Canvas().MoveTo(0, 0);
    OrvaneScriptServerForm->Canvas().LineTo(100, 100);
    ASSERT_EQ(OrvaneScriptServerForm->Image1.PopupMenuRef(), &OrvaneScriptServerForm->ImagePopupMenu);
    OrvaneScriptServerForm->Clearimage1.Click();
    EXPECT_EQ(OrvaneScriptServerForm->Image1.Picture().ColorAt(50, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(OrvaneScriptServerForm->Image1.Picture().width, 382);
    EXPECT_EQ(OrvaneScriptServerForm->Image1.Picture().height, 510);
    EXPECT_TRUE(OrvaneScriptServerForm->RunSilentlyCheckBox.Checked());
    EXPECT_EQ(OrvaneScriptServerForm->Caption(), "Shading Analysis");
}

TEST_F(ScriptingPanel, APictureDroppedOnTheCanvasDrawsALineFrom100To100ToTheDropPoint) {
    TOrvaneScriptServerForm& server = *OrvaneScriptServerForm;
    Image& canvas = server.Image1;
    auto pixel = [&](int x, int y) { return canvas.Picture().ColorAt(x, y) & 0xFFFFFF; };
    const uint32_t white = 0xFFFFFF, black = 0;

    // Only pictures are taken: a button of the main window is refused and draws nothing.
    EXPECT_FALSE(canvas.DragDrop(section().ScriptPlaySpeedButton, 140, 100));
    EXPECT_EQ(pixel(120, 100), white);

    // A picture of the main window: the pen's line keeps its start pixel and leaves out the drop pixel.
    Image& picture = form().BackgroundImage;
    EXPECT_TRUE(canvas.DragOver(picture, 140, 100));
    ASSERT_TRUE(canvas.DragDrop(picture, 140, 100));
    EXPECT_EQ(pixel(100, 100), black);
    EXPECT_EQ(pixel(139, 100), black);
    EXPECT_EQ(pixel(140, 100), white);
    EXPECT_EQ(pixel(99, 100), white);
    ASSERT_TRUE(canvas.DragDrop(picture, 130, 160));  // a second drop starts at (100, 100) again
    EXPECT_EQ(pixel(115, 130), black);

    // A drop point far outside the canvas is clipped to it.
    ASSERT_TRUE(canvas.DragDrop(picture, -100000, 100));
    EXPECT_EQ(pixel(0, 100), black);
    EXPECT_EQ(pixel(50, 100), black);
    EXPECT_EQ(server.Canvas().PenX(), -100000);
}

}  // namespace
}  // namespace orvane
