// The main window's textile tools and textile displays, driven through its controls as a user would: the
// element list, the command language's element watches, the textile force range buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/form1.h"
#include "app/gui_state_commands.h"
#include "model/globals.h"
#include "model/textile_elements.h"
#include "model/textile_response.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string TestFolder() {
    const fs::path folder =
        fs::current_path() / "scratch" /
        (std::string("textile_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

// A 3 x 3 textile grid (keys 4101000c .. 4103000c, node (r, c) at (c, r, 0)) as CurrentModel, with its warp
// links (EA 1000) and weft links (EA 2000), all of unstressed length 1; TextileElements emptied.
void BuildTextileGrid() {
    CurrentModel.Clear();
    TextileElements.Clear();
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            CurrentModel.AddOrMoveNode((4100 + r) * 10000 + c, GeomLibPoint(c, r, 0), 1, 1, 1, false);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) {
            const int32_t key = (4100 + r) * 10000 + c;
            if (c > 1) CurrentModel.InsertElasticLink(key, key - 1, 1.0, 1000.0, 1.0);
            if (r > 1) CurrentModel.InsertElasticLink(key, key - 10000, 1.0, 2000.0, 1.0);
        }
}

// A main window over the textile grid.
struct TextileFixture {
    TextileFixture() : shell(TestFolder()) { BuildTextileGrid(); }
    ~TextileFixture() {
        TextileElements.Clear();
        CurrentModel.Clear();
    }
    TForm1& form() { return shell.form(); }
    ShellFixture shell;
};

// Runs a test in its own current folder (the TFM files go to the current folder), restoring the old one.
struct CurrentFolder {
    explicit CurrentFolder(const std::string& folder) : old(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(old); }
    fs::path old;
};

bool Joins(int link, int a, int b) {
    const int A = CurrentModel.LinkNodeA[link], B = CurrentModel.LinkNodeB[link];
    return (A == a && B == b) || (A == b && B == a);
}

TEST(TextileTools, TfmMeshBuildsTheBiaxialTestModel) {
    TextileFixture f;
    CurrentFolder here(f.shell.app.exe_name.substr(0, f.shell.app.exe_name.rfind('/')));
    f.form().ModifyLinkAttributes.TeButton20.Click();
    EXPECT_TRUE(fs::exists("TFM.ovm"));
    EXPECT_TRUE(fs::exists("TFM.ein"));
    ASSERT_EQ(CurrentModel.NumberOfAllNodes, 81);
    ASSERT_EQ(CurrentModel.NumberOfAllLinks, 128);
    EXPECT_EQ(CurrentModel.NumberOfElasticLinks, 128);  // "Elastify Model" ran last
    EXPECT_EQ(CurrentModel.NumberOfTriangles, 128);
    EXPECT_EQ(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 81);
    ASSERT_EQ(TextileElements.Count, 64);
    for (int p = 0; p < 64; ++p) {
        const TextileElement& e = TextileElements.Elements[p];
        EXPECT_TRUE(Joins(e.WarpLink, e.RootNode, e.WarpNeighbourNode)) << p;
        EXPECT_TRUE(Joins(e.WeftLink, e.RootNode, e.WeftNeighbourNode)) << p;
        EXPECT_EQ(CurrentModel.LinkStiffness[e.WarpLink], 2000.0);
        EXPECT_EQ(CurrentModel.LinkStiffness[e.WeftLink], 1000.0);
        EXPECT_EQ(CurrentModel.LinkSelected[e.WarpLink], 1);
    }
    // Corners fixed every way, the other edge nodes normal to their edge: y on rows 0 and 8, x on columns 0
    // and 8; interior nodes free.
    auto flags = [](int i, int j) {
        const int n = 9 * i + j + 1;
        return std::to_string(CurrentModel.NodeFreeX[n]) + std::to_string(CurrentModel.NodeFreeY[n]) +
               std::to_string(CurrentModel.NodeFreeZ[n]);
    };
    EXPECT_EQ(flags(0, 0), "000");
    EXPECT_EQ(flags(8, 0), "000");
    EXPECT_EQ(flags(0, 4), "101");
    EXPECT_EQ(flags(8, 4), "101");
    EXPECT_EQ(flags(4, 0), "011");
    EXPECT_EQ(flags(4, 8), "011");
    EXPECT_EQ(flags(4, 4), "111");
    EXPECT_EQ(CurrentModel.NodePositionX[1], 10.0);
    EXPECT_EQ(CurrentModel.NodePositionX[81], 0.0);
    EXPECT_TRUE(f.form().ForceDisplay.TextileSurfaceAutoSetPlotRangeToStickyCheckBox.Checked());
    EXPECT_EQ(f.form().TextileSurfaces.SurfaceStyleComboBox.Text(), "Smooth shaded");
    EXPECT_FALSE(f.form().View.PerspectiveViewCheckBox.Checked());
}

TEST(TextileTools, TfmMeshThatCannotBeWrittenLeavesTheModelAlone) {
    TextileFixture f;
    CurrentFolder here(f.shell.app.exe_name.substr(0, f.shell.app.exe_name.rfind('/')));
    fs::create_directory("TFM.ovm");  // a folder where the file should go
    f.form().ModifyLinkAttributes.CreateTextileElementsButton.Click();
    f.form().ModifyLinkAttributes.TeButton20.Click();
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 9);
    EXPECT_EQ(TextileElements.Count, 1);
    bool reported = false;
    for (const std::string& line : f.form().Console.Lines())
        reported |= line.find("Error!") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(TextileTools, CoupledStretchRecoversALinearTextile) {
    TextileFixture f;
    CurrentFolder here(f.shell.app.exe_name.substr(0, f.shell.app.exe_name.rfind('/')));
    f.form().ModifyLinkAttributes.TeButton20.Click();
    ASSERT_EQ(TextileElements.Count, 64);
    // An uncoupled linear response (E1 2000, E2 1000) over strains -10 % .. 20 %.
    BuildResponseGrid(WarpResponseModel, -10, 20);
    BuildResponseGrid(WeftResponseModel, -10, 20);
    LinearResponseLaw law;
    law.planeStress = false;
    SetLinearResponseHeights(WarpResponseModel, WeftResponseModel, law);
    ModifyLinkAttributesSection& m = f.form().ModifyLinkAttributes;
    // Uncoupled, the slider only moves column 0.
    const int runs = f.form().EquilibrationCounter;
    m.BiaxModelXTrackBar.SetPosition(101);
    EXPECT_EQ(f.form().EquilibrationCounter, runs);
    EXPECT_NEAR(CurrentModel.NodePositionX[1 + 9 * 4], 10.1, 1e-12);
    m.CoupleWeftToWarpCheckBox.SetChecked(true);
    m.BiaxModelYTrackBar.SetPosition(110);  // row 0 to y = 11: the warp links (along y) stretch
    EXPECT_EQ(f.form().EquilibrationCounter, runs + 2);
    // Every warp link that took a strain now has the warp stiffness of the linear response, whose surfaces
    // hold the law at a tenth of the strains: 2000 * 0.1.
    int updated = 0;
    for (int p = 0; p < 64; ++p) {
        const double EA = CurrentModel.LinkStiffness[TextileElements.Elements[p].WarpLink];
        if (EA == 2000.0) continue;
        ++updated;
        EXPECT_NEAR(EA, 200.0, 0.2) << p;
    }
    EXPECT_GT(updated, 0);
    WarpResponseModel.Clear();
    WeftResponseModel.Clear();
}

TEST(TextileTools, BiaxialSamplesLoadFromTheSampleFolderOnly) {
    TextileFixture f;
    TForm1& w = f.form();
    ModifyLinkAttributesSection& m = w.ModifyLinkAttributes;
    TrackBar& shown = w.EnvironmentalPerformance.NumberOfDisplaySamplesTrackBar;
    // A sample file of three points where the combo boxes point.
    const std::string path = BiaxialSamplePath(w);
    EXPECT_EQ(path,
              w.ApplicationFolder + "Library/BiaxialSamples/Reference/Unadjusted/Reference_WarpStrain.ein");
    fs::create_directories(fs::path(path).parent_path());
    AuxiliaryModel.Clear();
    for (int k = 1; k <= 3; ++k) AuxiliaryModel.AddOrMoveNode(k, GeomLibPoint(k, 2 * k, 0), 0, 0, 0, false);
    ASSERT_TRUE(AuxiliaryModel.SaveToFile(path, 2, nullptr));
    AuxiliaryModel.Clear();
    m.LoadBiaxialSamplesButton.Click();
    EXPECT_EQ(AuxiliaryModel.NumberOfAllNodes, 3);
    EXPECT_EQ(shown.Max(), 3);
    EXPECT_EQ(shown.Position(), 3);
    // A name that would leave the folder is refused; the samples stay.
    m.BiaxSamplesFileNameComboBox.SetText("../../../escape.ein");
    EXPECT_EQ(AuxiliaryModel.NumberOfAllNodes, 3);
    EXPECT_EQ(w.Console.Lines().back(),
              "LoadBiaxialSamplesButtonClick: Error! Not a sample name: ../../../escape.ein");
    // A missing file: reported by the reader, no samples.
    m.BiaxSamplesFileNameComboBox.SetItemIndex(3);  // "WeftStress.ein"
    EXPECT_EQ(AuxiliaryModel.NumberOfAllNodes, 0);
    EXPECT_EQ(w.Console.Lines().back(), "Model.LoadFromEinFile: Error! Could not open Ein file: " +
                                            BiaxialSamplePath(w) + ": No such file or directory");
    EXPECT_EQ(shown.Max(), 1);  // the bar's range cannot go below its minimum
    AuxiliaryModel.Clear();
}

TEST(TextileTools, CreateResetAndWatchElementsThroughTheWindow) {
    TextileFixture f;
    ModifyLinkAttributesSection& m = f.form().ModifyLinkAttributes;
    // Without elements, a watch command finds nothing to watch.
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 41020002);
    EXPECT_EQ(f.form().WatchedTextileElements.Count(), 0);
    m.CreateTextileElementsButton.Click();
    ASSERT_EQ(TextileElements.Count, 1);
    EXPECT_EQ(CurrentModel.NodeKey[TextileElements.Elements[0].RootNode], 41020002);
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 41020002);
    SetGuiStateCommandInt(f.form(), "WatchTextileElement", 41010002);  // an edge node roots no element
    ASSERT_EQ(f.form().WatchedTextileElements.Count(), 1);
    EXPECT_EQ(f.form().WatchedTextileElements[0], 0);
    m.ResetTextileElementsButton.Click();
    EXPECT_EQ(TextileElements.Count, 0);
}

// The window shown on an off-screen context over the built application folder, with the textile grid above
// as CurrentModel: its warp links (L0 0.8, EA 1000 at length 1) carry 250, its weft links (L0 1) nothing.
struct DisplayFixture {
    DisplayFixture() : shell(BuiltApplicationFolder()) {
        form().OglPanel1.SetWidth(200);
        form().OglPanel1.SetHeight(100);
        form().OglPanel1.AttachSurface(&surface);
        form().ShowForm();
        BuildTextileGrid();
        for (int l = 1; l <= CurrentModel.NumberOfAllLinks; ++l)
            if (CurrentModel.LinkStiffness[l] == 1000.0) CurrentModel.LinkUnstressedLength[l] = 0.8;
    }
    ~DisplayFixture() { CurrentModel.Clear(); }
    TForm1& form() { return shell.form(); }
    void Frame() {
        ASSERT_TRUE(form().MakeViewCurrent());
        RenderFrame(form());
    }
    testing::EglTestSurface surface{200, 100};
    ShellFixture shell;
};

TEST(TextileForceDisplay, RangesFollowTheForcesAndTheButtons) {
    DisplayFixture f;
    ForceDisplaySection& d = f.form().ForceDisplay;
    // The command sets the force display's box; the scene reads the textile settings' box: they go together.
    SetGuiStateCommand(f.form(), "ShowTextileSurfaceForces");
    EXPECT_TRUE(f.form().TextileSurfaces.ShowTextileStressVuCheckBox.Checked());
    f.Frame();
    EXPECT_EQ(d.TextileSurfaceMinForceEdit.Text(), "0");
    EXPECT_EQ(d.TextileSurfaceMaxForceEdit.Text(), "250");
    EXPECT_EQ(d.TextileSurfaceStickyMaxForceEdit.Text(), "250");  // the sticky range widened
    // Unloaded links: the current range shrinks, the sticky one stays until "Reset".
    for (int l = 1; l <= CurrentModel.NumberOfAllLinks; ++l) CurrentModel.LinkUnstressedLength[l] = 1.0;
    d.TextileSurfaceAutoSetPlotRangeToCurrentCheckBox.SetChecked(true);
    f.Frame();
    EXPECT_EQ(d.TextileSurfaceMaxForceEdit.Text(), "0");
    EXPECT_EQ(d.TextileSurfaceStickyMaxForceEdit.Text(), "250");
    EXPECT_EQ(d.TextileSurfacePlotRangeHighForceEdit.Text(), "0.0000");
    d.ResetStickyButton.Click();
    EXPECT_EQ(d.TextileSurfaceStickyMaxForceEdit.Text(), "0");
    EXPECT_EQ(f.form().TextileForceRange.stickyMax, 0.0);
    // "Set 90%" with a current maximum of 2.5.
    f.form().TextileForceRange.currentMax = 2.5;
    d.TeButton19.Click();
    EXPECT_EQ(d.TextileSurfaceCriticalLowForceEdit.Text(), "0.0100");
    EXPECT_EQ(d.TextileSurfaceCriticalHighForceEdit.Text(), "2.2500");
    // A critical edit that is no number keeps the last good value, reported once.
    d.TextileSurfaceCriticalHighForceEdit.SetText("lots");
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.form().TextileForceRange.criticalHigh, 2.25);
    int reports = 0;
    for (const std::string& line : f.form().Console.Lines())
        reports +=
            line.find("DrawLinkForces: Error! TextileSurfaceCriticalHighForceEdit") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(TextileForceDisplay, ElementLayersSkipElementsOfAFormerModel) {
    DisplayFixture f;
    TForm1& w = f.form();
    w.ModifyLinkAttributes.CreateTextileElementsButton.Click();
    ASSERT_EQ(TextileElements.Count, 1);
    SetGuiStateCommandInt(w, "WatchTextileElement", 41020002);
    w.TextileSurfaces.ShowWrinkledTextileElementsCheckBox.SetChecked(true);
    w.Watches.ShowWatchTextileElementsCheckBox.SetChecked(true);
    w.Watches.ShowWatchTextileElementsTextureCheckBox.SetChecked(true);
    w.InspectedTextileElement = 0;  // the first element, as the inspection names it
    const TextileElement& e = TextileElements.Elements[0];
    w.InspectedElementNodes = {e.RootNode, e.WarpNeighbourNode, e.WarpOppositeNode, e.WeftNeighbourNode,
                               e.WeftOppositeNode};
    f.Frame();
    // A smaller model comes in; the list is not rebuilt and names nodes the model no longer has.
    CurrentModel.Clear();
    CurrentModel.AddOrMoveNode(1, GeomLibPoint(0, 0, 0), 0, 0, 0, false);
    f.Frame();
    w.InspectedTextileElement = 57;  // past the list
    f.Frame();
    EXPECT_EQ(TextileElements.Count, 1);
}

}  // namespace
}  // namespace orvane
