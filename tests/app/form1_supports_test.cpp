// The "Supports" panel through the window: the snapshot that every rebuild starts from, supports whose mast
// foot and anchor follow the corner's tie, the sliders and "Auto update", the arch truss, and the refusals
// that leave the model as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "model/arch_truss.h"
#include "model/globals.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string ScratchFolder(const std::string& name) {
    const fs::path dir = fs::current_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// A centre at (10, 10) hanging from four corners 10 away at height 4 by ties (EA 100, L0 9.9) under a
// constant downward load: it sags, and each corner's reaction is its tie's pull, down towards the centre.
void LoadTent(OrvaneDynamicModel& m, double centreZ = 1.0) {
    m.Clear();
    m.AddOrMoveNode(40010001, GeomLibPoint(10, 10, centreZ), 0, 0, 0, false);
    const double xy[][2] = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};
    for (int c = 0; c < 4; ++c) {
        m.AddOrMoveNode(99000001 + c, GeomLibPoint(xy[c][0], xy[c][1], 4.0), 0, 0, 0, false);
        m.InsertElasticLink(40010001, 99000001 + c, 1.0, 100.0, 9.9);
    }
    // The centre may only move vertically.
    m.NumberOfFreeOrPartiallyFixedNodes = 1;
    m.NumberOfFullyFixedNodes = 4;
    m.NodeFreeZ[1] = 1;
    m.EPS = 1e-9;
    m.MaxOuterIterations = 50;
}

struct SupportsFixture {
    SupportsFixture()
        : shell(ScratchFolder(std::string("supports_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        LoadTent(CurrentModel);
        LoadingSection& l = form().Loading;
        l.UseCpDistributionImageCheckBox.SetChecked(false);
        l.ApplyLoadingMaskCheckBox.SetChecked(false);
        l.ConstantZLoadRadioButton.SetChecked(true);
        form().Formfinding.hooks.recordUndoStep = [this](const std::string& text) { undo.push_back(text); };
        form().Console.ConsolePopupClearCustomItemClick();
    }
    TForm1& form() { return shell.form(); }
    SupportsSection& panel() { return form().Supports; }
    const std::vector<std::string>& console() { return form().Console.Lines(); }
    // Horizontal distance of the node keyed `key` from corner 1 at (0, 10), signed along +x (towards the
    // centre).
    double AlongFromCorner1(int32_t key) {
        const int i = CurrentModel.FindNodeIndex(key);
        EXPECT_NE(i, 0) << key;
        EXPECT_NEAR(CurrentModel.NodePositionY[i], 10.0, 1e-5);
        EXPECT_EQ(CurrentModel.NodePositionZ[i], 0.0);
        return CurrentModel.NodePositionX[i];
    }

    ShellFixture shell;
    std::vector<std::string> undo;
};

TEST(Supports, RebuiltFromTheSnapshotWithTheSliders) {
    SupportsFixture f;
    f.form().Vectors.ShowResidualForceVectorsTeCheckBox.SetChecked(true);
    f.panel().PrepareForSupportUpdatesButton.Click();
    EXPECT_FALSE(f.form().Vectors.ShowResidualForceVectorsTeCheckBox.Checked());
    ASSERT_TRUE(fs::exists(f.form().ApplicationFolder + "ForSupportsUpdate.ovm"));

    CurrentModel.NumberOfAllNodes = 1;  // whatever the model is now, the supports start from the snapshot
    CurrentModel.NumberOfFullyFixedNodes = 0;
    f.panel().CreateSupportsButton.Click();
    EXPECT_TRUE(f.console().empty()) << f.form().Console.Memo1.Lines().Text();
    EXPECT_EQ(f.undo, (std::vector<std::string>{"Model.CreateSupports ()"}));
    // Each tie pulls its corner down towards the centre: a mast and a back-stay tie at every corner.
    ASSERT_EQ(CurrentModel.NumberOfAllNodes, 5 + 8);
    EXPECT_EQ(CurrentModel.NumberOfCompressiveLinks, 4);
    for (int c = 1; c <= CurrentModel.NumberOfAllNodes; ++c) EXPECT_EQ(CurrentModel.NodeSelected[c], 0);
    // Corner 1 (0, 10, 4) and the centre (10, 10, z): the reaction is the tie's pull EA (L - L0) / L0 towards
    // the centre plus the corner's own load (0, 0, -1.5). The foot lies m 4 |R.xy| towards the centre, the
    // anchor o 4 |R.xy| away, with R the unit reaction.
    const double z = CurrentModel.NodePositionZ[CurrentModel.FindNodeIndex(40010001)];
    ASSERT_LT(z, 4.0);
    const double L = std::hypot(10.0, z - 4.0), pull = 100.0 * (L - 9.9) / 9.9;
    const double Rx = pull * 10.0 / L, Rz = pull * (z - 4.0) / L - 1.5;
    const double horizontal = Rx / std::hypot(Rx, Rz);
    EXPECT_NEAR(f.AlongFromCorner1(99720001), 0.5 * 4 * horizontal, 1e-5);
    EXPECT_NEAR(f.AlongFromCorner1(99710001), -0.5 * 4 * horizontal, 1e-5);

    // "Auto update": a slider rebuilds at once, from the snapshot (nothing stacks).
    f.panel().MastBottomInsetTrackBar.SetPosition(1000);
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 5 + 8);
    EXPECT_NEAR(f.AlongFromCorner1(99720001), 1.0 * 4 * horizontal, 1e-5);
    // Without it, "Update" shows and the sliders wait for it.
    EXPECT_FALSE(f.panel().UpdateSupportsButton.Visible());
    f.panel().AutoUpdateSupportsCheckBox.SetChecked(false);
    EXPECT_TRUE(f.panel().UpdateSupportsButton.Visible());
    f.panel().TieOffsetTrackBar.SetPosition(250);
    EXPECT_NEAR(f.AlongFromCorner1(99710001), -0.5 * 4 * horizontal, 1e-5);
    f.panel().UpdateSupportsButton.Click();
    EXPECT_NEAR(f.AlongFromCorner1(99710001), -0.25 * 4 * horizontal, 1e-5);
    f.panel().AutoUpdateSupportsCheckBox.SetChecked(true);
    EXPECT_FALSE(f.panel().UpdateSupportsButton.Visible());
    // The inspector's "XY plane position" box shares the handler, so it also puts the button right.
    f.panel().UpdateSupportsButton.Show();
    CheckBox& xy_plane = f.form().ObjectInspector.FindNearestXYPlaneMousePositionCheckBox;
    xy_plane.SetChecked(!xy_plane.Checked());
    EXPECT_FALSE(f.panel().UpdateSupportsButton.Visible());

    // "Debug fixity" lists the counts and every node, changing nothing.
    f.form().Console.ConsolePopupClearCustomItemClick();
    f.panel().RemoveSupportsButton.Click();
    ASSERT_EQ(f.console().size(), 3u + 2u + 13u);
    EXPECT_EQ(f.console()[0], "NumberOfAllNodes =           13");
    EXPECT_EQ(f.console()[3], "Free");
    EXPECT_EQ(f.console()[4], "    40010001        10.0000        10.0000 " + f.console()[4].substr(43));
    EXPECT_EQ(f.console()[5], "Fixed");
}

TEST(Supports, WithoutASnapshotNothingChanges) {
    SupportsFixture f;
    const int nodes = CurrentModel.NumberOfAllNodes, runs = f.form().EquilibrationCounter;
    const double z = CurrentModel.NodePositionZ[1];
    for (Button* button : {&f.panel().CreateSupportsButton, &f.panel().CreateArchTrussButton})
        button->Click();
    ASSERT_EQ(f.console().size(), 2u);
    const std::string path = f.form().ApplicationFolder + "ForSupportsUpdate.ovm";
    EXPECT_EQ(f.console()[0], "Model.CreateSupports: Error! There is no support snapshot " + path +
                                  "; press \"Prepare update\" first. The model is unchanged.");
    EXPECT_EQ(f.console()[1].rfind("Model.CreateArchTruss: Error! There is no support snapshot", 0), 0u);
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, nodes);
    EXPECT_EQ(CurrentModel.NodePositionZ[1], z);
    EXPECT_EQ(f.form().EquilibrationCounter, runs);
    EXPECT_TRUE(f.undo.empty());

    // A snapshot without the arch's edge is refused by name, and the model stays.
    f.panel().PrepareForSupportUpdatesButton.Click();
    f.form().Console.ConsolePopupClearCustomItemClick();
    f.panel().ArchMiddleDepthTrackBar.SetPosition(100);
    ASSERT_EQ(f.console().size(), 1u);
    EXPECT_EQ(f.console()[0],
              "Model.CreateArchTruss: Error! The model has no node with the key 90120001; the arch "
              "truss needs the edge 99000001, 90120001 to 90120016, 99000006. The model is "
              "unchanged.");
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, nodes);
}

// A membrane edge of 18 nodes along y = 0 at height 2 from corner 99000001 to 99000006, its 16 inner nodes in
// the solver's free group (fixed by their flags) and tied to fixed ground nodes below them.
void LoadEdge(OrvaneDynamicModel& m) {
    m.Clear();
    const ArchBoundaryKeys k = ArchBoundaryChain(0);
    for (int i = 1; i <= 16; ++i) m.AddOrMoveNode(k[i], GeomLibPoint(1.0 + i, 0, 2), 0, 0, 0, false);
    m.NumberOfFreeOrPartiallyFixedNodes = 16;
    m.NumberOfFullyFixedNodes = 0;
    m.AddOrMoveNode(k[0], GeomLibPoint(1, 0, 2), 0, 0, 0, false);
    m.AddOrMoveNode(k[17], GeomLibPoint(18, 0, 2), 0, 0, 0, false);
    for (int i = 1; i <= 16; ++i) {
        m.AddOrMoveNode(60000000 + i, GeomLibPoint(1.0 + i, 0, 0), 0, 0, 0, false);
        m.InsertElasticLink(k[i], 60000000 + i, 1.0, 100.0, 2.0);
    }
    m.EPS = 1e-6;
    m.MaxOuterIterations = 100;
}

TEST(ArchTrussButton, BuildsFromTheSnapshotAndFindsTheEquilibrium) {
    SupportsFixture f;
    LoadEdge(CurrentModel);
    f.panel().PrepareForSupportUpdatesButton.Click();
    const int nodes = CurrentModel.NumberOfAllNodes, links = CurrentModel.NumberOfAllLinks;
    const int runs = f.form().EquilibrationCounter;
    f.panel().DoubleBoundaryArchCheckBox.SetChecked(false);  // runs the truss, single boundary
    EXPECT_TRUE(f.console().empty()) << f.form().Console.Memo1.Lines().Text();
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, nodes + 34);
    EXPECT_EQ(CurrentModel.NumberOfAllLinks, links + 150);
    EXPECT_EQ(f.form().EquilibrationCounter, runs + 1);
    // Freed, the edge settled on its truss: node 90120005 moved.
    const int e5 = CurrentModel.FindNodeIndex(90120005);
    EXPECT_EQ(CurrentModel.NodeFreeZ[e5], 1);

    // The width sliders at 0: the rungs would have no length and are left out, with a line saying so.
    f.panel().ArchEndsWidthTrackBar.SetPosition(0);
    f.form().Console.ConsolePopupClearCustomItemClick();
    f.panel().ArchMiddleWidthTrackBar.SetPosition(0);
    EXPECT_EQ(CurrentModel.NumberOfAllLinks, links + 133);
    EXPECT_EQ(f.console(),
              (std::vector<std::string>{"Model.CreateArchTruss: Left out 17 members whose two ends "
                                        "coincide (the truss has no width there)."}));
}

}  // namespace
}  // namespace orvane
