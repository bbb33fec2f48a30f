// The "Geodesic Lines" and "Contacting" sections on a shown window drawing into an off-screen context: the
// geodesic line on a plane, the console reports of "Middle" and "On prop", and "Reset onto sphere" and
// "Remove restraints" with form-finding on a net whose equilibrium on the sphere has a closed form.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/contacting_tools.h"
#include "model/globals.h"
#include "support/model_building.h"
#include "view_capture_fixture.h"

namespace orvane {
namespace {

using testing::AppendNode;
using testing::AppendTriangle;
using testing::kFixed;
using testing::kFree;

// The plane z = 3 over the working area, two triangles.
void LoadPlane(OrvaneDynamicModel& m) {
    m.Clear();
    AppendNode(m, 99000001, 0, 0, 3, kFixed);
    AppendNode(m, 99000002, 20, 0, 3, kFixed);
    AppendNode(m, 99000003, 20, 20, 3, kFixed);
    AppendNode(m, 99000004, 0, 20, 3, kFixed);
    AppendTriangle(m, 1, 2, 3);
    AppendTriangle(m, 1, 3, 4);
}

// A free centre at (10, 10, 0) held by four force-density links (q = 1) to fixed ends 10 away in the plane.
void LoadCross(OrvaneDynamicModel& m) {
    m.Clear();
    AppendNode(m, 40010001, 10, 10, 0, kFree);
    const double ends[][2] = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};
    for (int k = 0; k < 4; ++k) AppendNode(m, 99000001 + k, ends[k][0], ends[k][1], 0, kFixed);
    for (int l = 1; l <= 4; ++l) {
        m.LinkNodeA[l] = 1;
        m.LinkNodeB[l] = l + 1;
        m.LinkForceDensity[l] = 1.0;
        m.LinkStiffness[l] = 0.0;
        m.LinkUnstressedLength[l] = 10.0;
    }
    m.NumberOfAllLinks = 4;
    const int around[] = {2, 3, 4, 5, 2};
    for (int t = 0; t < 4; ++t) AppendTriangle(m, 1, around[t], around[t + 1]);
    m.EPS = 1e-9;
    m.MaxOuterIterations = 200;
}

struct ContactingFixture : CaptureFixture {
    ContactingFixture() {
        form().Console.ConsolePopupClearCustomItemClick();
        AuxiliaryModel.Clear();
        RestraintCount = 0;
    }
    std::vector<std::string> Lines() { return form().Console.Lines(); }
};

TEST(GeodesicLineWindow, ControlPointsAndPointsFollowTheSurfaceTheSliderAndShowStarting) {
    ContactingFixture f;
    TForm1& w = f.form();
    GeodesicLinesSection& g = w.GeodesicLines;
    LoadPlane(CurrentModel);
    GeodesicLinePoints.fill(Vector3f(7, 7, 7));
    g.CreateGeodesicLineButton.Click();
    EXPECT_EQ(GeodesicLineStartPoint, Vector3f(0, 10, 3));
    EXPECT_EQ(GeodesicLineEndPoint, Vector3f(20, 10, 3));
    EXPECT_EQ(GeodesicLinePoints[0], Vector3f(0, 0, 0));
    EXPECT_EQ(GeodesicLinePoints[1], Vector3f(7, 7, 7));  // the row waits for "Create pseudo"

    g.NumberOfGeodesicLineIntermediatePointsTrackBar.SetPosition(5);  // the slider rebuilds the row
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(GeodesicLinePoints[i].x, 5.0f * i, 1e-5f) << i;
        EXPECT_NEAR(GeodesicLinePoints[i].y, 10.0f, 1e-5f) << i;
        EXPECT_NEAR(GeodesicLinePoints[i].z, 3.0f, 1e-5f) << i;
    }
    EXPECT_EQ(GeodesicLinePoints[5], Vector3f(7, 7, 7));
    // A dragged control point (the picking code moves it and asks the scene for a new row).
    GeodesicLineEndPoint = Vector3f(20, 20, 3);
    ASSERT_TRUE(w.SceneHooks.createGeodesicLine);
    w.SceneHooks.createGeodesicLine();
    EXPECT_NEAR(GeodesicLinePoints[2].y, 15.0f, 1e-5f);
    // "Show starting": the straight row between the control points, even off the surface.
    GeodesicLineStartPoint = Vector3f(0, 10, 5);
    g.ShowStartingGeodesicsCheckBox.SetChecked(true);
    g.CreatePseudoButton.Click();
    EXPECT_EQ(GeodesicLinePoints[0], Vector3f(0, 10, 5));
    EXPECT_EQ(GeodesicLinePoints[4], Vector3f(20, 20, 3));

    // No surface: the control points stay where "Create line" put them.
    CurrentModel.Clear();
    g.CreateGeodesicLineButton.Click();
    EXPECT_EQ(GeodesicLineStartPoint, Vector3f(0, 10, 5));
    EXPECT_EQ(GeodesicLineEndPoint, Vector3f(20, 10, 5));
    EXPECT_TRUE(f.Lines().empty());
}

TEST(ContactingWindow, MiddleAndOnPropReportWhatTheyFoundAndAdd) {
    ContactingFixture f;
    TForm1& w = f.form();
    CurrentModel.Clear();
    w.Contacting.TeButton5.Click();
    w.Contacting.TeButton10.Click();
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"Test point: 10, 10, 5", "Did not find nearest point.",
                                                   "Test point: 10, 10, 5", "Did not find nearest point."}));
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 0);

    w.Console.ConsolePopupClearCustomItemClick();
    AppendNode(CurrentModel, 40010001, 9, 10, 4.5, kFree);
    AppendNode(CurrentModel, 99000001, 10, 10, 5, kFixed);
    // The props: one triangle in the plane z = 0, shown raised by 3 (and scaled by 1.01, the least scale).
    AppendNode(AuxiliaryModel, 1, 0, 0, 0, kFixed);
    AppendNode(AuxiliaryModel, 2, 20, 0, 0, kFixed);
    AppendNode(AuxiliaryModel, 3, 0, 20, 0, kFixed);
    AppendTriangle(AuxiliaryModel, 1, 2, 3);
    w.Props.PropsTranslationZTrackBar.SetPosition(30);
    w.Contacting.TeButton5.Click();
    w.Contacting.TeButton10.Click();
    const std::vector<std::string> lines = f.Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"Test point: 10, 10, 5", "Nearest point index: 1",
                                        "Nearest point: 9, 10, 4.5", "Test point: 10, 10, 5"}));
    EXPECT_EQ(lines[4].rfind("Nearest point: ", 0), 0u);
    EXPECT_EQ(lines[5], "Nearest triangle index: 1");
    // A strut from the new fixed node 3 at the origin to node 1, and a fixed node 4 on the prop where it is
    // shown.
    ASSERT_EQ(CurrentModel.NumberOfAllNodes, 4);
    EXPECT_EQ(CurrentModel.NodeKey[3], 3);
    EXPECT_EQ(CurrentModel.NumberOfCompressiveLinks, 1);
    EXPECT_EQ(CurrentModel.LinkNodeA[1], 3);
    EXPECT_EQ(CurrentModel.LinkNodeB[1], 1);
    EXPECT_EQ(CurrentModel.NodeKey[4], 4);
    EXPECT_NEAR(CurrentModel.NodePositionX[4], 10.0, 1e-5);
    EXPECT_NEAR(CurrentModel.NodePositionY[4], 10.0, 1e-5);
    EXPECT_NEAR(CurrentModel.NodePositionZ[4], 3.0, 1e-6);
    EXPECT_EQ(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 1);

    // The contact sphere prop (radius 5 about the origin), shown at the origin and scaled by 1.01: the node
    // lands on it along the ray to the test point.
    w.Contacting.TeButton14.Click();
    ASSERT_GT(AuxiliaryModel.NumberOfTriangles, 100);
    for (int i = 1; i <= AuxiliaryModel.NumberOfAllNodes; ++i) {
        const double r = std::hypot(AuxiliaryModel.NodePositionX[i], AuxiliaryModel.NodePositionY[i],
                                    AuxiliaryModel.NodePositionZ[i]);
        ASSERT_NEAR(r, 5.0, 1e-5) << i;
    }
    w.Props.PropsTranslationZTrackBar.SetPosition(0);
    w.Contacting.TeButton10.Click();
    ASSERT_EQ(CurrentModel.NumberOfAllNodes, 5);
    const double x = CurrentModel.NodePositionX[5], y = CurrentModel.NodePositionY[5],
                 z = CurrentModel.NodePositionZ[5];
    EXPECT_NEAR(std::hypot(x, y, z), 5.05, 0.05);
    // Within a facet's width (11.25 degrees between rings) of the ray towards (10, 10, 5).
    const double cosine = (2 * x + 2 * y + z) / (3.0 * std::hypot(x, y, z));
    EXPECT_GT(cosine, std::cos(11.25 * 3.141592653589793 / 180.0));
}

TEST(ContactingWindow, ResetOntoSphereRestsTheNetOnTheSphereAndRemovalLetsItGo) {
    ContactingFixture f;
    TForm1& w = f.form();
    ContactingSection& c = w.Contacting;
    EXPECT_TRUE(c.CreateRestraintsInsideCheckBox.Checked());
    EXPECT_TRUE(c.AutoRestraintFormfindCheckBox.Checked());
    EXPECT_EQ(w.Props.PropsTranslationZTrackBar.Position(), 1);
    LoadCross(CurrentModel);
    // The sphere: centre (10, 10, -3), radius 5, offset 0.1.
    w.Props.PropsTranslationXTrackBar.SetPosition(100);
    w.Props.PropsTranslationYTrackBar.SetPosition(100);
    w.Props.PropsTranslationZTrackBar.SetPosition(-30);
    const int runs = w.EquilibrationCounter;
    f.services.calls.clear();
    c.TeButton15.Click();
    // Only the centre lies inside (3 from the centre); the strut's anchor at the centre is not taken next.
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"Min node distance: 3", "Min node index: 1",
                                                   "Min node key: 40010001", "No nodes inside sphere."}));
    EXPECT_EQ(f.services.calls.front(), "BusyCursor on");
    EXPECT_EQ(f.services.calls.back(), "BusyCursor off");
    EXPECT_EQ(w.EquilibrationCounter, runs + 1);
    EXPECT_EQ(RestraintCount, 1);
    // Equilibrium: the strut from the centre, 5.1 long unstressed, pushes the node out past the sphere (where
    // it was placed) against the four links pulling it down, and stays compressed.
    EXPECT_TRUE(
        w.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.ForceEquilibriumConvergenceStateCheckBox.Checked());
    const double fromCentre = CurrentModel.NodePositionZ[1] + 3.0;
    EXPECT_GT(fromCentre, 5.0 + 1e-3);
    EXPECT_LT(fromCentre, 5.1 - 1e-3);
    EXPECT_NEAR(CurrentModel.NodePositionX[1], 10.0, 1e-9);

    // "Remove restraints": the anchor and the strut go, form-finding flattens the net again.
    c.TeButton17.Click();
    EXPECT_EQ(RestraintCount, 0);
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 5);
    EXPECT_EQ(CurrentModel.NumberOfAllLinks, 4);
    EXPECT_NEAR(CurrentModel.NodePositionZ[1], 0.0, 1e-6);

    // The menu's conforming variant: remove, load the sphere prop, restrain again (here without form-finding,
    // so the node stays where it was placed, on the sphere).
    c.AutoRestraintFormfindCheckBox.SetChecked(false);
    w.Console.ConsolePopupClearCustomItemClick();
    w.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.Conformingsurfaceequilibriumformfinding1.Click();
    EXPECT_EQ(RestraintCount, 1);
    EXPECT_NEAR(CurrentModel.NodePositionZ[1], 2.0, 1e-6);
    const std::vector<std::string> lines = f.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Min node key: 40010001"), lines.end());
    EXPECT_EQ(lines.back(), "No nodes inside sphere.");
}

TEST(ContactingWindow, ResetOntoSphereStopsAfterFiftyRestraints) {
    ContactingFixture f;
    TForm1& w = f.form();
    CurrentModel.Clear();
    for (int k = 0; k < 60; ++k) AppendNode(CurrentModel, 40010001 + k, 10 + 0.05 * k, 10, 0.1, kFree);
    w.Props.PropsTranslationXTrackBar.SetPosition(100);
    w.Props.PropsTranslationYTrackBar.SetPosition(100);
    w.Props.PropsTranslationZTrackBar.SetPosition(0);
    w.Contacting.AutoRestraintFormfindCheckBox.SetChecked(false);
    w.Contacting.TeButton15.Click();
    // Nearest first (node k lies 0.05 k along x), three lines a restraint, and no closing message.
    EXPECT_EQ(RestraintCount, 50);
    const std::vector<std::string> lines = f.Lines();
    ASSERT_EQ(lines.size(), 150u);
    EXPECT_EQ(lines[2], "Min node key: 40010001");
    EXPECT_EQ(lines[149], "Min node key: 40010050");
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, 110);
}

}  // namespace
}  // namespace orvane
