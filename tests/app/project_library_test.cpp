// Models in and out of the main window: clearing, the sample projects and the project loader with its
// refusals, the "Open..." menu chosen by filter, saving, "OVM", the prop import during a load animation, and
// the library column moving between the main window and the library window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/form1.h"
#include "model/constant_volume_state.h"
#include "model/globals.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Each test builds its own fixture, but the two models cleared here are globals that outlive it.
// Without the clearing, a test would start with the model the previous one loaded. AuxiliaryModel,
// PressureFactor and TargetVolume are not reset here, so a test that depends on them sets them
// itself.
struct LibraryFixture : ShellFixture {
    LibraryFixture() : ShellFixture(BuiltApplicationFolder()) {
        // The trailing slash matters: the dialog test appends "Projects" and "Props" to this
        // string with no separator and expects exactly those paths. App() starts from the folder
        // without the slash and adds its own.
        form().ApplicationFolder = BuiltApplicationFolder() + "/";
        CurrentModel.Clear();
        ReferenceModel.Clear();
    }
    TForm1& w() { return form(); }
    // Both texts must occur in the same console line, in either order; matches spread over two
    // lines do not count. The search covers all the lines the console holds, so a test that checks
    // a later step must first rule out an earlier match.
    bool ConsoleMentions(const std::string& a, const std::string& b = "") {
        for (const std::string& line : form().Console.Lines())
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
    // Queues the answer of the next file dialog: a path and the filter chosen at close.
    void Choose(const std::string& path, int filter) {
        // One entry goes to each queue per call, which keeps path and filter paired when a test
        // queues several answers up front. The answer must be queued before the click that opens
        // the dialog; with nothing queued, the dialog counts as cancelled.
        services.file_replies.push_back(path);
        services.filter_replies.push_back(filter);
    }
    std::string App(const std::string& relative) { return BuiltApplicationFolder() + "/" + relative; }
};

// A copy of a model's node count, link count and triangle count.
struct Counts {
    int nodes, links, triangles;
    // Equal counts say nothing about coordinates, keys or connectivity. Tests that must show the
    // content itself is unchanged therefore compare a position, a key or a triangle corner as
    // well.
    bool operator==(const Counts& o) const {
        return nodes == o.nodes && links == o.links && triangles == o.triangles;
    }
};
Counts CountsOf(const OrvaneDynamicModel& m) {
    return {m.NumberOfAllNodes, m.NumberOfAllLinks, m.NumberOfTriangles};
}

TEST(ClearButton, EmptiesBothModelsAndResetsTheConstantVolumeSettings) {
    LibraryFixture f;
    // "Saddle" fills the reference model as well as the current one, so the zero counts expected
    // of both further down are the work of the clear button and not the state the fixture left.
    f.w().LibraryModels.TeEffectSpeedButton3.Click();
    ASSERT_GT(CurrentModel.NumberOfAllNodes, 0);
    PressureFactor = 1.0;  // as "Reset pressure factor" leaves it
    // Like the 1.0 above, this value differs from the one expected after clearing (500), so a
    // button that left the setting alone would fail the test.
    TargetVolume = 123.0;
    f.w().HighlightedNode = 5;
    f.w().InspectedCable = 7;
    f.w().InspectedElementNodes[0] = 3;
    // Imported vertices are not part of the three counts, so CountsOf would miss one left behind;
    // it gets its own check at the end.
    CurrentModel.Imported.vertices.push_back({1, 2, 3});
    f.w().TopPanel.TeClearButton.ClickByUser();
    EXPECT_EQ(CountsOf(CurrentModel), (Counts{0, 0, 0}));
    EXPECT_EQ(CountsOf(ReferenceModel), (Counts{0, 0, 0}));
    EXPECT_EQ(PressureFactor, 10.0) << "not the 1.0 of \"Reset pressure factor\"";
    EXPECT_EQ(TargetVolume, 500.0);
    EXPECT_EQ(f.w().HighlightedNode, 0);
    EXPECT_EQ(f.w().InspectedCable, 0);
    EXPECT_EQ(f.w().InspectedElementNodes[0], 0);
    EXPECT_TRUE(CurrentModel.Imported.vertices.empty());
}

// Each sample project reads its EIN file and its DRE file; every triangle corner names a node of the EIN
// file.
TEST(SampleProjects, EachButtonLoadsItsProjectAndKeepsTheReferenceModel) {
    struct Case {
        // A pointer to member lets the table name a button before any form exists. Each case
        // builds a fresh form, and the .* expression in the loop picks that form's button.
        SpeedButton LibraryModelsSection::*button;
        const char* folder;
        const char* ein;
        const char* dre;
    };
    const Case cases[] = {
        {&LibraryModelsSection::TeEffectSpeedButton4, "Projects/Expressive/", "UNITHEKL.EIN", "UNITHEKL.DRE"},
        {&LibraryModelsSection::TeEffectSpeedButton5, "Projects/Radial2/", "ENTLAG.EIN", "Qav4.DRE"},
        {&LibraryModelsSection::TeEffectSpeedButton7, "Projects/Arch/", "Qavil.ein", "Putz.dre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ein);
        LibraryFixture f;
        f.w().LibraryModels.TeEffectSpeedButton3.Click();  // "Saddle" first
        // The saddle's counts are taken from the reference model before the project loads. The
        // project button replaces only the current model, so the same counts must be found there
        // afterwards.
        const Counts saddle = CountsOf(ReferenceModel);
        f.w().HighlightedNode = 4;
        (f.w().LibraryModels.*c.button).ClickByUser();
        EXPECT_EQ(f.w().ProjectFolder, c.folder);
        EXPECT_EQ(f.w().ProjectEinFile, c.ein);
        EXPECT_EQ(f.w().ProjectDreFile, c.dre);
        EXPECT_EQ(f.w().ProjectLasFile, "");
        auto expected = std::make_unique<OrvaneDynamicModel>();
        // Reading the EIN file alone into a separate model gives the expected node and link
        // counts. The comparison holds because the DRE file adds triangles but neither nodes nor
        // links.
        ASSERT_TRUE(expected->LoadFromEinFile(f.App(std::string(c.folder) + c.ein), nullptr));
        EXPECT_EQ(CurrentModel.NumberOfAllNodes, expected->NumberOfAllNodes);
        EXPECT_EQ(CurrentModel.NumberOfAllLinks, expected->NumberOfAllLinks);
        ASSERT_GT(CurrentModel.NumberOfTriangles, 0) << "the DRE file's triangles";
        for (int t = 1; t <= CurrentModel.NumberOfTriangles; ++t) {
            // Node indices start at 1, so a corner left at 0 makes the whole product 0 and fails.
            // The check above that there are triangles at all keeps this loop from passing without
            // a single round.
            ASSERT_GT(
                CurrentModel.TriangleNodeA[t] * CurrentModel.TriangleNodeB[t] * CurrentModel.TriangleNodeC[t],
                0)
                << "triangle " << t;
        }
        EXPECT_EQ(CountsOf(ReferenceModel), saddle) << "the texture still follows the saddle";
        EXPECT_EQ(f.w().HighlightedNode, 0);
        EXPECT_EQ(f.w().ReadyToRender, 1);
        EXPECT_EQ(f.services.busy_depth, 0) << "the hourglass is gone";
        EXPECT_FALSE(f.ConsoleMentions("Error!"));
    }
}

// A project that cannot be read in full, or whose names leave the application folder, changes nothing.
TEST(SampleProjects, AProjectThatCannotBeReadLeavesTheModelAsItWas) {
    struct Case {
        const char* folder;
        const char* ein;
        const char* dre;
        const char* las;
        const char* mentions;
    };
    // The first three rows fail one file later each time: at the EIN file, at the DRE file after a
    // good EIN file, and at the LAS file after both. A loader that wrote into CurrentModel as it
    // went would pass the first row and fail the next two. In the fifth row,
    // Projects/Arch/../Radial2/ENTLAG.EIN leads to a sample that exists, yet the name is refused
    // all the same.
    const Case cases[] = {
        {"Projects/Arch/", "Missing.ein", "", "", "Missing.ein"},
        {"Projects/Arch/", "Qavil.ein", "Missing.dre", "", "Missing.dre"},
        {"Projects/Arch/", "Qavil.ein", "Putz.dre", "Missing.las", "Missing.las"},
        {"Projects/../../", "Qavil.ein", "", "", "below the application folder"},
        {"Projects/Arch/", "../Radial2/ENTLAG.EIN", "", "", "below the application folder"},
        {"Projects/Arch/", "Qavil.ein", "/etc/passwd", "", "below the application folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + c.ein + " " + c.dre + " " + c.las);
        LibraryFixture f;
        f.w().LibraryModels.TeEffectSpeedButton3.Click();
        const Counts before = CountsOf(CurrentModel);
        // One coordinate is kept besides the counts, because a half-done load could overwrite
        // positions and still leave the counts equal.
        const double x = CurrentModel.NodePositionX[2];
        f.w().HighlightedNode = 3;
        f.w().LoadProjectModelFiles(c.folder, c.ein, c.dre, c.las);
        EXPECT_EQ(CountsOf(CurrentModel), before);
        EXPECT_EQ(CurrentModel.NodePositionX[2], x);
        EXPECT_EQ(f.w().HighlightedNode, 3);
        EXPECT_TRUE(f.ConsoleMentions("Error!", c.mentions));
        EXPECT_EQ(f.services.busy_depth, 0);
    }
}

TEST(SampleProjects, SaddleReadsSampleOvmAndReportsAMissingFile) {
    LibraryFixture f;
    f.w().LibraryModels.TeEffectSpeedButton3.ClickByUser();
    auto sample = std::make_unique<OrvaneDynamicModel>();
    ASSERT_TRUE(sample->LoadFromOVMFile(f.App("Sample.ovm"), nullptr));
    EXPECT_EQ(CountsOf(CurrentModel), CountsOf(*sample));
    EXPECT_EQ(CountsOf(ReferenceModel), CountsOf(*sample));
    EXPECT_FALSE(f.ConsoleMentions("Error!"));

    // The folder does not exist, so the second click has to fail while the model of the first
    // click is loaded. The check just above found no error yet, so the message expected below can
    // only come from this second click.
    f.w().ApplicationFolder = fs::current_path().string() + "/no_such_folder/";
    f.w().LibraryModels.TeEffectSpeedButton3.ClickByUser();
    EXPECT_EQ(CountsOf(CurrentModel), CountsOf(*sample)) << "the model stays";
    EXPECT_TRUE(f.ConsoleMentions("TeEffectSpeedButton3Click: Error!", "Sample.ovm"));
}

// "Load..." reads by the filter chosen when the dialog closes; the other items read only under their own.
TEST(OpenMenu, TheFilterChosenAtCloseDecidesWhatIsRead) {
    // Only the signs of nodes and triangles are used: 1 stands for "some are loaded", not for a
    // count of one, and -1 for no change from the prepared state.
    struct Case {
        const char* item;
        const char* file;
        int filter;
        int nodes;          // -1: the node count stays
        int triangles;      // -1: the triangles stay
        const char* error;  // "" none
    };
    const std::string arch = "Projects/Arch/";
    const Case cases[] = {
        {"Load1", "Qavil.ein", 3, 1, -1, ""},
        {"Load1", "Putz.dre", 4, -1, 1, ""},
        {"Load1", "Demo/Ex6.ovm", 2, 1, 1, ""},  // the native filter reads the model
        {"Load1", "Qavil.ein", 1, -1, -1, "Load1Click: Error! Nothing loaded"},
        {"LoadEin1", "Qavil.ein", 3, 1, -1, ""},
        {"LoadEin1", "Qavil.ein", 1, -1, -1, "LoadEin1Click: Error! Nothing loaded"},
        {"ImportDre1", "Putz.dre", 4, -1, 1, ""},
        {"ImportDre1", "Putz.dre", 3, -1, -1, "ImportDre1Click: Error! Nothing loaded"},
        {"LoadOrvanemodel1", "Demo/Ex6.ovm", 2, 1, 1, ""},
        {"LoadOrvanemodel1", "Demo/Ex6.ovm", 1, -1, -1, "LoadOrvanemodel1Click: Error! Nothing loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.file + " " + std::to_string(c.filter));
        LibraryFixture f;
        // The arch's nodes without triangles, so that its DRE file can name them; or nothing at all.
        if (std::string(c.file) == "Putz.dre") f.w().LoadProjectModelFiles(arch, "Qavil.ein", "", "");
        if (std::string(c.file) != "Putz.dre") CurrentModel.NumberOfAllNodes = 0;
        CurrentModel.NumberOfTriangles = 0;
        // The rfind call with position 0 is a prefix test. "Demo/Ex6.ovm" becomes
        // Projects/Demo/Ex6.ovm, while "Qavil.ein" becomes Projects/Arch/Qavil.ein.
        const std::string path =
            f.App(std::string(c.file).rfind("Demo/", 0) == 0 ? "Projects/" : arch) + c.file;
        f.Choose(path, c.filter);
        // The cast gives null both for a name that is not found and for a control that is no menu
        // item, so a mistyped row stops at the assertion instead of crashing on the click.
        auto* item = dynamic_cast<MenuItem*>(f.w().FindControl(c.item));
        ASSERT_NE(item, nullptr);
        item->Click();
        if (c.nodes >= 0) {
            EXPECT_GT(CurrentModel.NumberOfAllNodes, 0);
        }
        // Rows that expect no new nodes started from an empty model, so the count must still be 0.
        // The Putz.dre rows are left out because the arch's nodes were loaded for them beforehand.
        if (c.nodes < 0 && std::string(c.file) != "Putz.dre") {
            EXPECT_EQ(CurrentModel.NumberOfAllNodes, 0);
        }
        // Both sides are truth values. A row with -1 demands that there are no triangles, which is
        // how every case starts: Qavil.ein under filter 3 brings nodes but must leave this at 0.
        EXPECT_EQ(CurrentModel.NumberOfTriangles > 0, c.triangles > 0);
        if (*c.error) {
            EXPECT_TRUE(f.ConsoleMentions(c.error));
        } else {
            EXPECT_FALSE(f.ConsoleMentions("Error!"));
        }
        EXPECT_EQ(f.services.busy_depth, 0);
    }
}

TEST(OpenMenu, DialogsStartWhereTheItemSaysAndACancelChangesNothing) {
    LibraryFixture f;
    const std::string app = f.w().ApplicationFolder;
    for (MenuItem* item :
         {&f.w().TopPanel.Load1, &f.w().TopPanel.LoadOrvanemodel1, &f.w().TopPanel.LoadEin1,
          &f.w().TopPanel.ImportDre1, &f.w().TopPanel.Import3dsprop1, &f.w().TopPanel.Loadtheme1})
        item->Click();  // every dialog cancelled
    ASSERT_EQ(f.services.file_dialogs.size(), 6u);
    // The pairs stand in the order of the clicked items: start folder, then preset filter. The
    // size assertion above must come first, since the loop below indexes the recorded dialogs
    // without a check of its own.
    const std::pair<std::string, int> expected[] = {
        {app, 0}, {app + "Projects", 2}, {app + "Projects", 3}, {app + "Projects", 4}, {app + "Props", 5},
        {"", 6}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.services.file_dialogs[i].initial_dir, expected[i].first) << i;
        EXPECT_EQ(f.services.file_dialogs[i].filter_index, expected[i].second) << i;
    }
    // The busy cursor may appear only once a file has been chosen, so a cancelled dialog must
    // leave no such call in the record.
    for (const std::string& call : f.services.calls)
        EXPECT_EQ(call.find("BusyCursor"), std::string::npos) << call;
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 0);
    EXPECT_TRUE(f.w().Console.Lines().empty());
}

// The mask position animation stops for a prop import and starts again with its bar where it was, whether the
// import works or not; a file that is no .3ds file leaves the props as they were.
TEST(OpenMenu, PropImportPausesTheLoadPositionAnimation) {
    const std::string good = std::string(ORVANE_TEST_DATA_DIR) + "/../model/fixtures/two_objects.3ds";
    const std::string bad = std::string(ORVANE_TEST_DATA_DIR) + "/../model/fixtures/truncated.3ds";
    LibraryFixture f;
    LoadingSection& l = f.w().Loading;
    int positionsSeen = 0;
    // The counter takes the place of the bar's change handler, so the test sees each move of the
    // bar without running what normally follows a move.
    l.LoadPositionTrackBar.OnChange = [&] { ++positionsSeen; };
    // The fixture does not clear the props, so leftovers of another test could make the check for
    // imported nodes pass by themselves.
    AuxiliaryModel.Clear();
    // The order matters: the good file goes first, so that props are loaded when the truncated one
    // is refused. With an empty model, "unchanged" would prove little.
    for (const std::string& path : {good, bad}) {
        SCOPED_TRACE(path);
        l.AnimateLoadPositionCheckBox.SetChecked(true);
        l.LoadPositionTrackBar.SetPosition(37);
        // Setting the bar to 37 may itself have fired the handler, so the count starts again here
        // and covers the import alone.
        positionsSeen = 0;
        const Counts props = CountsOf(AuxiliaryModel);
        f.Choose(path, 5);
        f.w().TopPanel.Import3dsprop1.Click();
        EXPECT_TRUE(l.AnimateLoadPositionCheckBox.Checked());
        EXPECT_EQ(l.LoadPositionTrackBar.Position(), 37);
        EXPECT_EQ(positionsSeen, 2) << "to 0 for the import, back to 37";
        if (path == good) {
            EXPECT_GT(AuxiliaryModel.NumberOfAllNodes, 0);
            EXPECT_GT(AuxiliaryModel.NumberOfTriangles, 0);
        } else {
            EXPECT_EQ(CountsOf(AuxiliaryModel), props);
            EXPECT_TRUE(f.ConsoleMentions("Import3dsprop1Click: Error!", "unchanged"));
        }
    }
}

TEST(SaveButton, WritesTheFormatOfTheChosenFilterAndAddsItsExtension) {
    LibraryFixture f;
    f.w().LibraryModels.TeEffectSpeedButton7.Click();  // "Arch": nodes, links and triangles
    const Counts arch = CountsOf(CurrentModel);
    const fs::path dir = fs::current_path() / "save_button";
    // Files left by an earlier run would make the save button ask before replacing them, and could
    // also pass for files written in this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The same name is chosen three times, and only the filter differs: 2 gives arch.ovm, 3
    // arch.ein and 4 arch.dre. The fourth answer uses filter 1, which writes nothing.
    f.Choose((dir / "arch").string(), 2);
    f.Choose((dir / "arch").string(), 3);
    f.Choose((dir / "arch").string(), 4);
    f.Choose((dir / "nothing").string(), 1);
    for (int i = 0; i < 4; ++i) f.w().TopPanel.TeSaveButton.ClickByUser();
    EXPECT_EQ(f.services.file_dialogs[0].filter_index, 2) << "the dialog opens on native models";
    auto back = std::make_unique<OrvaneDynamicModel>();
    ASSERT_TRUE(back->LoadFromOVMFile((dir / "arch.ovm").string(), nullptr));
    EXPECT_EQ(CountsOf(*back), arch);
    // The model is emptied and used again for the next two reads, whose order matters: the DRE
    // triangles refer to nodes, so the EIN file has to supply those first.
    back->Clear();
    back->NumberOfTriangles = 0;
    ASSERT_TRUE(back->LoadFromEinFile((dir / "arch.ein").string(), nullptr));
    EXPECT_EQ(back->NumberOfAllNodes, arch.nodes);
    EXPECT_EQ(back->NumberOfTriangles, 0) << "EIN files carry no triangles";
    std::vector<std::string> scratch;
    ASSERT_TRUE(back->LoadTrianglesFromDreiFile((dir / "arch.dre").string(), nullptr, scratch));
    EXPECT_EQ(back->NumberOfTriangles, arch.triangles);
    EXPECT_FALSE(fs::exists(dir / "nothing"));
    EXPECT_TRUE(f.ConsoleMentions("TeSaveButtonClick: Error! Nothing saved"));
}

// The dialog asks before replacing the name as typed; the extension added afterwards may name another file,
// which is replaced only when the user confirms.
TEST(SaveButton, ATypedNameWithoutExtensionReplacesAnExistingFileOnlyWhenConfirmed) {
    LibraryFixture f;
    f.w().LibraryModels.TeEffectSpeedButton7.Click();  // "Arch"
    const fs::path dir = fs::current_path() / "save_over";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string kept = "the user's own file\n";
    for (const auto& [filter, extension] : {std::pair{2, ".ovm"}, {3, ".ein"}, {4, ".dre"}}) {
        SCOPED_TRACE(extension);
        const fs::path target = dir / (std::string("model") + extension);
        std::ofstream(target) << kept;
        // The file is opened anew on each call, so every comparison sees what is on disk at that
        // moment.
        auto content = [&] {
            std::ifstream in(target);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        // The record starts empty for each extension, so the counts below read the same in each
        // round: 1 after the refusal, 2 after the confirmation, and still 2 after saving to a name
        // that is free.
        f.services.message_boxes.clear();
        // The chosen name is "model", which does not exist; the file at stake is model.ovm,
        // model.ein or model.dre. The question must therefore name the path with its extension, as
        // the message check below requires.
        f.Choose((dir / "model").string(), filter);
        f.services.message_replies.push_back(MessageResult::No);
        f.w().TopPanel.TeSaveButton.ClickByUser();
        ASSERT_EQ(f.services.message_boxes.size(), 1u);
        EXPECT_EQ(f.services.message_boxes[0], target.string() + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(content(), kept) << "refused: the file stays as it was";

        f.Choose((dir / "model").string(), filter);
        f.services.message_replies.push_back(MessageResult::Yes);
        f.w().TopPanel.TeSaveButton.ClickByUser();
        EXPECT_EQ(f.services.message_boxes.size(), 2u);
        EXPECT_NE(content(), kept) << "confirmed: the model replaces it";

        // A name whose file does not exist yet is written without a question.
        fs::remove(target);
        f.Choose((dir / "model").string(), filter);
        f.w().TopPanel.TeSaveButton.ClickByUser();
        EXPECT_EQ(f.services.message_boxes.size(), 2u);
        EXPECT_TRUE(fs::exists(target));
    }
}

TEST(OvmButton, TheModelSurvivesBeingWrittenAndReadBack) {
    LibraryFixture f;
    f.w().LibraryModels.TeEffectSpeedButton5.Click();  // "Radial"
    // A full copy is needed because the button reads the file back into CurrentModel itself,
    // leaving nothing else to compare with. It is held on the heap, as are the other models these
    // tests create.
    auto before = std::make_unique<OrvaneDynamicModel>(CurrentModel);
    f.w().TopPanel.Button4.ClickByUser();
    EXPECT_TRUE(fs::exists("Sample.ovm"));
    EXPECT_EQ(CountsOf(CurrentModel), CountsOf(*before));
    for (int i = 1; i <= CurrentModel.NumberOfAllNodes; ++i) {
        ASSERT_EQ(CurrentModel.NodeKey[i], before->NodeKey[i]);
        // Half a unit of the fourth decimal is the largest rounding error: 1.23456 is written as
        // 1.2346 and comes back 0.00004 off. Keys are whole numbers and must match exactly.
        ASSERT_NEAR(CurrentModel.NodePositionZ[i], before->NodePositionZ[i], 5e-5) << "four decimals";
    }
    for (int t = 1; t <= CurrentModel.NumberOfTriangles; ++t)
        ASSERT_EQ(CurrentModel.TriangleNodeB[t], before->TriangleNodeB[t]);
}

TEST(DebugButton, ReadsMiniBug) {
    LibraryFixture f;
    f.w().Debug.TeButton27.ClickByUser();
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 9);
    EXPECT_EQ(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 1);
}

// [SECTION] The library column

// Where the column is and what the menu offers.
struct Placement {
    // The four flags and the menu are compared as one value, so a step fails on an item shown by
    // mistake just as on one that is missing.
    bool inLibraryWindow, windowShown, columnShown, toggleDown;
    std::string menu;  // the visible items, in menu order
    bool operator==(const Placement& o) const {
        return inLibraryWindow == o.inLibraryWindow && windowShown == o.windowShown &&
               columnShown == o.columnShown && toggleDown == o.toggleDown && menu == o.menu;
    }
};
// GoogleTest finds this operator by itself and uses it to print both placements when a step fails;
// without it the failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << "{window " << p.inLibraryWindow << " shown " << p.windowShown << " column " << p.columnShown
              << " down " << p.toggleDown << " menu " << p.menu << "}";
}

Placement PlacementOf(TForm1& w) {
    // The column's visibility is its own flag and does not depend on its window: in the "start"
    // step it is true while the library window is hidden.
    Placement p{w.LibraryTePanel.Parent() == &Form4->DisplayPanel, Form4->Visible(),
                w.LibraryTePanel.Visible(), w.TopPanel.TogglePresetLibraryFormSpeedButton.Down(), ""};
    for (Control* item : w.TopPanel.ToggleLibraryPopupMenu.Children())
        if (item->Visible()) p.menu += item->Caption() + ";";
    return p;
}

TEST(LibraryColumn, MovesBetweenTheWindowsAsTheMenuAndTheToggleSay) {
    LibraryFixture f;
    TForm1& w = f.w();
    TopToolbarPanel& top = w.TopPanel;
    EXPECT_EQ(w.LibraryTePanel.Parent(), &w.ViewsPanel) << "at design it sits in the view area";
    w.hooks.undockAndHideLibrary();  // as FormShow does
    struct Step {
        const char* action;
        std::function<void()> run;
        Placement after;
        const char* hint;
    };
    // Each step starts from the state the one before it left, so rows cannot be reordered or
    // removed alone. "Show library" after the close box, for example, shows the column docked
    // because closing has put it back in the main window. The toggle and its hint go together in
    // all rows: down offers "Dock library", up "Undock library". "Hide library docked" and "close
    // box" end with the same four flags and differ only in the menu.
    const Step steps[] = {
        {"start", [] {}, {true, false, true, true, "Show library;"}, "Dock library"},
        {"Show library",
         [&] { top.Showlibrary1.Click(); },
         {true, true, true, true, "Hide library;Dock library;"},
         "Dock library"},
        {"toggle up",
         [&] { top.TogglePresetLibraryFormSpeedButton.ClickByUser(); },
         {false, false, true, false, "Hide library;Undock library;"},
         "Undock library"},
        {"Hide library docked",
         [&] { top.Hidelibrary1.Click(); },
         {false, false, false, false, "Show library;"},
         "Undock library"},
        {"Show library docked",
         [&] { top.Showlibrary1.Click(); },
         {false, false, true, false, "Hide library;Undock library;"},
         "Undock library"},
        {"Undock library",
         [&] { top.Undocklibrary1.Click(); },
         {true, true, true, true, "Hide library;Dock library;"},
         "Dock library"},
        {"close box",
         [&] { Form4->Close(); },
         {false, false, false, false, "Show library;Undock library;"},
         "Undock library"},
        {"Show library after closing",
         [&] { top.Showlibrary1.Click(); },
         {false, false, true, false, "Hide library;Undock library;"},
         "Undock library"},
        {"toggle down",
         [&] { top.TogglePresetLibraryFormSpeedButton.ClickByUser(); },
         {true, true, true, true, "Hide library;Dock library;"},
         "Dock library"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        s.run();
        EXPECT_EQ(PlacementOf(w), s.after);
        EXPECT_EQ(top.TogglePresetLibraryFormSpeedButton.Hint(), s.hint);
    }
}

TEST(LibraryColumn, HidingTheDockedColumnWidensTheView) {
    LibraryFixture f;
    TForm1& w = f.w();
    int projections = 0;
    // The counter replaces the form's projection update, so the test can tell how often the view
    // was told to adapt to a new size.
    w.hooks.updateProjection = [&] { ++projections; };
    FakeSurface surface;
    surface.usable = true;
    w.OglPanel1.AttachSurface(&surface);
    w.TopPanel.Showlibrary1.Click();  // docked at design: shows the column
    ASSERT_TRUE(w.LibraryTePanel.Visible());
    // Showing the column may also have updated the projection; the reset leaves only the effect of
    // hiding it to be counted.
    projections = 0;
    w.TopPanel.Hidelibrary1.Click();
    EXPECT_FALSE(w.LibraryTePanel.Visible());
    EXPECT_EQ(projections, 1) << "FormResize";
}

TEST(LibraryColumn, UnrollingOneSectionOfTheFloatingLibraryRollsTheOtherUp) {
    LibraryFixture f;
    TForm1& w = f.w();
    // Docked, the sections roll freely and the library window keeps its size.
    w.LibraryProps.ToggleByUser();
    EXPECT_FALSE(w.LibraryModels.Rolled());
    EXPECT_EQ(Form4->ClientHeight(), 446);
    // "Props" is rolled up again, so the floating part of the test starts with "Models" open and
    // "Props" rolled.
    w.LibraryProps.ToggleByUser();

    w.TopPanel.Undocklibrary1.Click();
    ASSERT_TRUE(Form4->Visible());
    w.LibraryProps.ToggleByUser();  // unroll "Props"
    EXPECT_FALSE(w.LibraryProps.Rolled());
    EXPECT_TRUE(w.LibraryModels.Rolled());
    // The floating window's height follows its sections: 500 with one of them open, whichever it
    // is, and 70 with both rolled up. The 446 above is the height it keeps while the column is
    // docked.
    EXPECT_EQ(Form4->ClientHeight(), 500);
    w.LibraryProps.ToggleByUser();  // roll it up: both rolled
    EXPECT_TRUE(w.LibraryModels.Rolled());
    EXPECT_EQ(Form4->ClientHeight(), 70);
    w.LibraryModels.ToggleByUser();  // unroll "Models"
    EXPECT_FALSE(w.LibraryModels.Rolled());
    EXPECT_TRUE(w.LibraryProps.Rolled());
    EXPECT_EQ(Form4->ClientHeight(), 500);
}

}  // namespace
}  // namespace orvane
