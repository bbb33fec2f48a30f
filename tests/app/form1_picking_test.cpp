// The mouse over the 3D view, through the window on an off-screen context, on the start saddle in the plan
// view: hover inspection of corners, cables, the surface and the background, dragging a corner with a fresh
// equilibrium, navigation, the geodesic control point, the dropped tool pictures and the buttons. Mouse
// positions come from gluProject with the pick pass's own matrices, so each case points at a known object.
#include "app/form1_picking.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "app/form1.h"
#include "model/globals.h"
#include "model/node_key.h"
#include "model/textile_elements.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

constexpr int kWidth = 200, kHeight = 100;
constexpr int kPick = 1, kPoint = 2, kDrag = 3, kZoom = 4;

struct Mouse {
    int x, y;
};

class Form1Picking : public ::testing::Test {
  protected:
    Form1Picking() : shell(BuiltApplicationFolder()), surface(kWidth, kHeight) {
        EXPECT_NE(surface.context, nullptr) << surface.error;
        w().OglPanel1.SetWidth(kWidth);
        w().OglPanel1.SetHeight(kHeight);
        w().OglPanel1.AttachSurface(&surface);
        w().hooks.applyStartupArguments = nullptr;  // the view's own start: the plan view of the saddle
        w().ShowForm();
        w().Console.Memo1.Lines().Clear();
        TextileElements.Clear();
    }
    ~Form1Picking() override { TextileElements.Clear(); }
    TForm1& w() { return shell.form(); }

    // The mouse position over a model point (pixel rows from the top).
    Mouse Over(double x, double y, double z) {
        w().MakeViewCurrent();
        RenderPickFrame(w(), 0);
        const PickMatrices& m = w().Picking.Pick;
        double wx = 0, wy = 0, wz = 0;
        EXPECT_EQ(
            gluProject(x, y, z, m.modelview.data(), m.projection.data(), m.viewport.data(), &wx, &wy, &wz),
            GL_TRUE);
        return {static_cast<int>(std::floor(wx)), kHeight - 1 - static_cast<int>(std::floor(wy))};
    }
    Mouse OverNode(int i) {
        return Over(CurrentModel.NodePositionX[i], CurrentModel.NodePositionY[i],
                    CurrentModel.NodePositionZ[i]);
    }
    // Model units per pixel in the orthographic plan view.
    double UnitsPerPixel() { return 2.0 * w().OrthographicViewZoom / kHeight; }

    void Move(Mouse at, unsigned shift = 0) {
        OglPanel1MouseMove(w(), MouseEvent{MouseButton::Left, shift, at.x, at.y});
    }
    void Press(Mouse at, MouseButton button = MouseButton::Left, unsigned shift = 0) {
        OglPanel1MouseDown(w(), MouseEvent{button, shift, at.x, at.y});
    }
    void Release(Mouse at) { OglPanel1MouseUp(w(), MouseEvent{MouseButton::Left, 0, at.x, at.y}); }
    std::vector<std::string> Memo() { return w().ObjectInspector.FeedbackTextMemo.Lines().Lines(); }
    std::string Label() { return w().ObjectInspector.FeedbackTextLabel.Caption(); }
    std::vector<std::string> ConsoleLines() { return w().Console.Memo1.Lines().Lines(); }

    ShellFixture shell;
    testing::EglTestSurface surface;
};

TEST_F(Form1Picking, HoverOverACornerHighlightsItAndShowsItsText) {
    const int corner = CurrentModel.FindNodeIndex(99000001);
    ASSERT_GT(corner, 0);
    const Mouse at = OverNode(corner);
    Move(at);
    EXPECT_EQ(w().HighlightedNode, corner);
    EXPECT_EQ(Label(), "Corner:");
    char position[64];
    std::snprintf(position, sizeof position, "Position:  %8.2f  %8.2f  %8.2f",
                  CurrentModel.NodePositionX[corner], CurrentModel.NodePositionY[corner],
                  CurrentModel.NodePositionZ[corner]);
    ASSERT_EQ(Memo().size(), 3u);
    EXPECT_EQ(Memo()[0], "Key: 99000001");
    EXPECT_EQ(Memo()[1], position);
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kDrag);
    Move(at, kCtrl);
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kPick) << "Ctrl over a corner: the pick cursor of a vertical drag";

    // Hovering elsewhere clears the highlight; with "Fixed corners" off a corner is not inspected.
    Move({at.x + 30, at.y - 30});
    EXPECT_EQ(w().HighlightedNode, 0);
    w().ObjectInspector.InspectCornersCheckBox.SetChecked(false);
    Move(at);
    EXPECT_EQ(w().HighlightedNode, 0);
}

TEST_F(Form1Picking, HoverFindsACornerWhereItWasMovedAndNotWhereItWas) {
    // The pick pass draws the corners from geometry kept between passes: moving a corner must move its
    // pick marker too.
    const int corner = CurrentModel.FindNodeIndex(99000001);
    ASSERT_GT(corner, 0);
    const Mouse before = OverNode(corner);
    Move(before);
    ASSERT_EQ(w().HighlightedNode, corner);
    CurrentModel.NodePositionX[corner] += 30 * UnitsPerPixel();
    CurrentModel.NodePositionY[corner] += 20 * UnitsPerPixel();
    const Mouse after = OverNode(corner);
    Move(after);
    EXPECT_EQ(w().HighlightedNode, corner);
    Move(before);
    EXPECT_NE(w().HighlightedNode, corner);
}

TEST_F(Form1Picking, HoverOverBackgroundOrPlaneSelectsNothing) {
    // The XY plane fills the plan view around the saddle: a plane is no kind, so the point cursor and no
    // text.
    Move({1, 1});
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kPoint);
    EXPECT_EQ(w().HighlightedNode, 0);
    EXPECT_NE(Label(), "Nothing.");
    // Without the plane there is only background there: "Nothing.".
    w().ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.SetChecked(false);
    w().ObjectInspector.FeedbackTextMemo.Lines().Add("old text");
    Move({1, 1});
    EXPECT_EQ(Label(), "Nothing.");
    EXPECT_TRUE(Memo().empty());
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kPoint);
    // A move outside the panel (the mouse is held and leaves it) is a miss, never a read outside the image.
    Move({-5, kHeight + 7});
    EXPECT_EQ(Label(), "Nothing.");
    // With "Inspect objects" off the hover pick of "XY plane position" finds no drag plane outside a drag.
    w().ObjectInspector.FindNearestObjectTypeCheckBox.SetChecked(false);
    w().ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.SetChecked(true);
    Label();
    Move({100, 50});
    EXPECT_EQ(Label(), "Nothing.");
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(Form1Picking, HoverOverACableShowsTheLinkUnderTheMouse) {
    w().ObjectInspector.InspectCablesCheckBox.SetChecked(true);
    w().GeodesicLines.ShowGeodesicLineControlsCheckBox.SetChecked(false);
    // An edge cable on the low side y = 0, pointed at just outside the surface (the 8-pixel pick line is
    // wider than the edge).
    int link = 0;
    for (int i = 1; i <= CurrentModel.NumberOfAllLinks && link == 0; ++i) {
        const int a = CurrentModel.LinkNodeA[i], b = CurrentModel.LinkNodeB[i];
        if (IsCableLink(CurrentModel, i) && CurrentModel.NodePositionY[a] == 0 &&
            CurrentModel.NodePositionY[b] == 0 && CurrentModel.NodePositionX[a] > 5 &&
            CurrentModel.NodePositionX[a] < 15)
            link = i;
    }
    ASSERT_NE(link, 0);
    const int a = CurrentModel.LinkNodeA[link], b = CurrentModel.LinkNodeB[link];
    Mouse at = Over((CurrentModel.NodePositionX[a] + CurrentModel.NodePositionX[b]) / 2, 0,
                    (CurrentModel.NodePositionZ[a] + CurrentModel.NodePositionZ[b]) / 2);
    at.y += 2;
    Move(at);
    EXPECT_EQ(w().InspectedCable, link);
    EXPECT_EQ(Label(), "Cable:");
    ASSERT_GE(Memo().size(), 4u);
    EXPECT_EQ(Memo()[0], "Key: " + NodeKeyText(CurrentModel.NodeKey[a]).substr(0, 4));
    // The next move starts afresh.
    Move({1, 1});
    EXPECT_EQ(w().InspectedCable, 0);
}

TEST_F(Form1Picking, ThePickFillsOnlyThePixelUnderTheMouseWithWhatTheWholePassDrawsThere) {
    ASSERT_TRUE(w().MakeViewCurrent());
    // Under a grid of mouse positions and over every corner: the surface, cables, corners, the plane and the
    // background, each read from the whole pass and from the pass drawn into the mouse's pixel alone.
    std::vector<Mouse> positions;
    for (int y = 0; y < kHeight; y += 6)
        for (int x = 1; x < kWidth; x += 9) positions.push_back({x, y});
    for (int i = 1; i <= CurrentModel.NumberOfAllNodes; ++i)
        if (CurrentModel.NodeKey[i] > 99000000) positions.push_back(OverNode(i));
    std::set<long> codes;
    for (const Mouse& at : positions) {
        RenderPickFrame(w(), 0);
        const PickSample whole = ReadPickSample(w().Picking.Pick, at.x, at.y, kWidth, kHeight);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const PickSample one = PickUnderMouse(w(), 0, at.x, at.y);
        ASSERT_EQ(one.hit, whole.hit) << at.x << ", " << at.y;
        EXPECT_EQ(one.red, whole.red) << at.x << ", " << at.y;
        EXPECT_EQ(one.x, whole.x);
        EXPECT_EQ(one.y, whole.y);
        EXPECT_EQ(one.z, whole.z);
        codes.insert(whole.hit ? std::lround(whole.red * 10) : -1);
        // Every other pixel keeps the colour it had.
        const std::vector<uint8_t> pixels = surface.context->ReadPixels();
        int kept = 0;
        for (size_t p = 0; p + 3 < pixels.size(); p += 4)
            kept += pixels[p] == 64 && pixels[p + 1] == 128 && pixels[p + 2] == 191;
        EXPECT_EQ(kept, kWidth * kHeight - 1) << at.x << ", " << at.y;
    }
    EXPECT_EQ(codes, (std::set<long>{0, 2, 8, 10})) << "cable, plane, surface and corner under the mouse";
    // Outside the panel: a miss that draws nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_FALSE(PickUnderMouse(w(), 0, -5, kHeight + 7).hit);
    const std::vector<uint8_t> pixels = surface.context->ReadPixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 128), kWidth * kHeight);
}

TEST_F(Form1Picking, DraggingACornerMovesItInItsPlaneAndFindsTheEquilibriumAtEveryStep) {
    const int corner = CurrentModel.FindNodeIndex(99000003);
    ASSERT_GT(corner, 0);
    const double x0 = CurrentModel.NodePositionX[corner], y0 = CurrentModel.NodePositionY[corner],
                 z0 = CurrentModel.NodePositionZ[corner];
    const Mouse at = OverNode(corner);
    const Mouse target = Over(x0 - 2, y0 - 1, z0);
    Move(at);
    ASSERT_EQ(w().HighlightedNode, corner);
    Press(at);
    EXPECT_TRUE(w().Picking.NodeDragInPlane);
    EXPECT_FALSE(w().Picking.MouseNavigationActive);
    const int before = w().EquilibrationCounter;
    Move(target, kLeftButton);
    EXPECT_EQ(w().EquilibrationCounter, before + 1);
    EXPECT_NEAR(CurrentModel.NodePositionX[corner], x0 - 2, UnitsPerPixel());
    EXPECT_NEAR(CurrentModel.NodePositionY[corner], y0 - 1, UnitsPerPixel());
    EXPECT_NEAR(CurrentModel.NodePositionZ[corner], z0, 1e-3) << "the horizontal drag plane keeps the height";
    EXPECT_EQ(Label(), "Corner:");
    Release(target);
    EXPECT_FALSE(w().Picking.NodeDragInPlane);
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kDrag);

    // A vertical drag in the plan view sees its plane edge-on: the node stays, the equilibrium still runs.
    const double x1 = CurrentModel.NodePositionX[corner];
    Press(target, MouseButton::Right);
    EXPECT_TRUE(w().Picking.NodeDragVertical);
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kPick);
    Move({target.x, target.y - 10}, kRightButton);
    EXPECT_EQ(CurrentModel.NodePositionX[corner], x1);
    EXPECT_EQ(w().EquilibrationCounter, before + 2);
    Release(target);

    // With "XY plane position" off there is no drag plane: the node never moves.
    w().ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.SetChecked(false);
    const double y1 = CurrentModel.NodePositionY[corner];
    Press(target);
    Move(Over(x1 + 3, y1, z0), kLeftButton);
    EXPECT_EQ(CurrentModel.NodePositionY[corner], y1);
    EXPECT_EQ(CurrentModel.NodePositionX[corner], x1);
}

TEST_F(Form1Picking, NavigationOrbitsPansAndZooms) {
    TForm1& f = w();
    const Mouse start{100, 50};
    // Orbit: 0.7 degrees a pixel, measured from the press.
    SetViewHorizontalAngle(f, 10);
    f.ViewVerticalAngle = 0;
    Press(start);
    EXPECT_TRUE(f.Picking.MouseNavigationActive);
    Move({110, 40}, kLeftButton);
    Move({120, 30}, kLeftButton);
    EXPECT_NEAR(f.ViewHorizontalAngle, 10 + 0.7 * 20, 1e-4);
    EXPECT_NEAR(f.ViewVerticalAngle, -0.7 * 20, 1e-4);
    Release({120, 30});
    EXPECT_FALSE(f.Picking.MouseNavigationActive);

    // Orthographic pan with Ctrl: 0.05 units a pixel, re-anchored at every move.
    const float ox = f.OrthographicViewOffsetX, oy = f.OrthographicViewOffsetY;
    Press(start, MouseButton::Left, kCtrl);
    Move({120, 70}, kLeftButton | kCtrl);
    Move({140, 70}, kLeftButton | kCtrl);
    EXPECT_NEAR(f.OrthographicViewOffsetX, ox + 0.05 * 40, 1e-5);
    EXPECT_NEAR(f.OrthographicViewOffsetY, oy - 0.05 * 20, 1e-5);
    Release({140, 70});

    // Orthographic zoom with the right button: 100 pixels down doubles it; each step multiplies, and a step
    // of 100 pixels up keeps the smallest zoom instead of reaching 0.
    f.OrthographicViewZoom = 11;
    Press(start, MouseButton::Right);
    EXPECT_EQ(f.OglPanel1.CursorSlot(), kZoom);
    Move({100, 150}, kRightButton);
    EXPECT_FLOAT_EQ(f.OrthographicViewZoom, 22);
    Move({100, 50}, kRightButton);
    EXPECT_GT(f.OrthographicViewZoom, 0);
    EXPECT_LT(f.OrthographicViewZoom, 11);
    Release({100, 50});
    EXPECT_EQ(f.OglPanel1.CursorSlot(), kPoint);
}

TEST_F(Form1Picking, WithoutUserControlTheMouseChangesNothing) {
    w().ObjectInspector.AllowUserControlCheckBox.SetChecked(false);
    w().ReadyToRender = 0;
    const float angle = w().ViewHorizontalAngle;
    const int corner = CurrentModel.FindNodeIndex(99000001);
    Press({100, 50});
    EXPECT_EQ(w().ReadyToRender, 1) << "a press still lets the view draw";
    EXPECT_FALSE(w().Picking.MouseNavigationActive);
    Move(OverNode(corner));
    Move({150, 20}, kLeftButton);
    EXPECT_EQ(w().HighlightedNode, 0);
    EXPECT_EQ(w().ViewHorizontalAngle, angle);
    EXPECT_EQ(Label(), "");
}

TEST_F(Form1Picking, TheActiveGeodesicControlPointFollowsTheMouseOverTheSurface) {
    GeodesicLinesSection& g = w().GeodesicLines;
    // The pseudo line's last point lies on the surface point nearest the end control point: a marker to see it
    // rebuilt.
    const int last = g.NumberOfGeodesicLineIntermediatePointsTrackBar.Position() - 1;
    GeodesicLinePoints[last] = Vector3f(-50, -50, -50);
    CreateTextileElements(CurrentModel, TextileElements);
    ASSERT_GT(TextileElements.Count, 0);
    const int centre = CurrentModel.FindNodeIndex(40060006);
    ASSERT_GT(centre, 0);
    const Mouse at = OverNode(centre);
    // "Show geodesic line controls" with no active point: the drag cursor, and no textile element inspected.
    w().ObjectInspector.InspectCablesCheckBox.SetChecked(true);
    EXPECT_TRUE(g.ShowGeodesicLineControlsCheckBox.Checked()) << "the cable inspection shows the controls";
    Move(at);
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kDrag);
    EXPECT_EQ(w().InspectedElementNodes[0], 0);
    EXPECT_EQ(GeodesicLinePoints[last].x, -50.0f) << "no control point moved, no line rebuilt";

    g.ActiveGeodesicNodeBCheckBox.SetChecked(true);
    Move(at);
    EXPECT_EQ(Label(), "Geodesic Line Control Point:");
    ASSERT_EQ(Memo().size(), 2u);
    EXPECT_EQ(Memo()[0].rfind("Triangle index: ", 0), 0u);
    EXPECT_NEAR(GeodesicLineEndPoint.x, CurrentModel.NodePositionX[centre], 2 * UnitsPerPixel());
    EXPECT_NEAR(GeodesicLineEndPoint.y, CurrentModel.NodePositionY[centre], 2 * UnitsPerPixel());
    EXPECT_NEAR(GeodesicLinePoints[last].x, GeodesicLineEndPoint.x, 1e-4);
    EXPECT_NEAR(GeodesicLinePoints[last].y, GeodesicLineEndPoint.y, 1e-4);
    g.ActiveGeodesicNodeACheckBox.SetChecked(true);  // A goes first
    const Mouse elsewhere = OverNode(CurrentModel.FindNodeIndex(40030009));
    Move(elsewhere);
    EXPECT_NEAR(GeodesicLineStartPoint.x, CurrentModel.NodePositionX[CurrentModel.FindNodeIndex(40030009)],
                2 * UnitsPerPixel());
    EXPECT_NEAR(GeodesicLineEndPoint.x, CurrentModel.NodePositionX[centre], 2 * UnitsPerPixel());
}

TEST_F(Form1Picking, HoverOverTheSurfaceInspectsTheNearestTextileElement) {
    const int root = CurrentModel.FindNodeIndex(40060006);
    ASSERT_GT(root, 0);
    Move(OverNode(root));
    EXPECT_EQ(w().InspectedElementNodes[0], 0) << "no elements made yet: nothing happens";
    CreateTextileElements(CurrentModel, TextileElements);
    Move(OverNode(root));
    const int position = TextileElements.FindByRootNode(root);
    ASSERT_GE(position, 0);
    EXPECT_EQ(w().InspectedTextileElement, position);
    EXPECT_EQ(w().InspectedElementNodes[0], root);
    EXPECT_EQ(Label(), "Textile element:");
    ASSERT_GE(Memo().size(), 3u);
    EXPECT_EQ(Memo()[0], "Root node: 40060006");
    TextileElementForces forces;
    ASSERT_TRUE(GetTextileElementForces(CurrentModel, TextileElements, position, forces));
    EXPECT_EQ(w().Picking.InspectedElementWarpForce, forces.warpForce);
    EXPECT_EQ(w().Picking.InspectedElementWeftForce, forces.weftForce);
    // The saddle's links are force-density links: the force density block.
    EXPECT_EQ(Memo()[3].rfind("Force densities:", 0), 0u);
}

TEST_F(Form1Picking, ToolPicturesDroppedOnTheViewAddANodeOrWatches) {
    EditModeToolbarRow& row = w().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel;
    GlPanel& view = w().OglPanel1;
    EXPECT_TRUE(row.PresetImage1.DragAutomatic());
    EXPECT_EQ(row.PresetImage3.Hint(), "Drag to add node watch");
    const int centre = CurrentModel.FindNodeIndex(40060006);
    const Mouse over = OverNode(centre);

    // A fixed node on the surface under the drop point.
    const int nodes = CurrentModel.NumberOfAllNodes;
    ASSERT_TRUE(view.DragDrop(row.PresetImage1, over.x, over.y));
    ASSERT_EQ(CurrentModel.NumberOfAllNodes, nodes + 1);
    const int added = CurrentModel.FindNodeIndex(nodes + 1);
    ASSERT_GT(added, 0);
    EXPECT_EQ(CurrentModel.NodeFreeX[added] + CurrentModel.NodeFreeY[added] + CurrentModel.NodeFreeZ[added],
              0);
    EXPECT_NEAR(CurrentModel.NodePositionX[added], CurrentModel.NodePositionX[centre], UnitsPerPixel());
    EXPECT_NEAR(CurrentModel.NodePositionZ[added], CurrentModel.NodePositionZ[centre], 0.2);

    // Node watches: the nearest node, until the list is full, which is refused with a line.
    const int corner = CurrentModel.FindNodeIndex(99000001);
    const Mouse nearCorner = OverNode(corner);
    ASSERT_TRUE(view.DragDrop(row.PresetImage3, nearCorner.x, nearCorner.y));
    ASSERT_EQ(w().WatchedNodes.Count(), 1);
    EXPECT_EQ(w().WatchedNodes[0], corner);
    while (!w().WatchedNodes.Full()) w().WatchedNodes.Add(1);
    view.DragDrop(row.PresetImage3, nearCorner.x, nearCorner.y);
    EXPECT_EQ(w().WatchedNodes.Count(), 400);
    ASSERT_FALSE(ConsoleLines().empty());
    EXPECT_EQ(ConsoleLines().back(), "OglPanel1DragDrop: Error! The node watch list is full (400 entries).");

    // Textile element watches: the element rooted at the nearest node.
    CreateTextileElements(CurrentModel, TextileElements);
    const int root = CurrentModel.FindNodeIndex(40050004);
    const Mouse overRoot = OverNode(root);
    ASSERT_TRUE(view.DragDrop(row.PresetImage4, overRoot.x, overRoot.y));
    ASSERT_EQ(w().WatchedTextileElements.Count(), 1);
    EXPECT_EQ(w().WatchedTextileElements[0], TextileElements.FindByRootNode(root));

    // Buttons empty the lists.
    w().Watches.TeButton21.Click();
    w().Watches.TeButton9.Click();
    EXPECT_EQ(w().WatchedNodes.Count(), 0);
    EXPECT_EQ(w().WatchedTextileElements.Count(), 0);
}

TEST_F(Form1Picking, TheBasePlateIsSetOnThePointUnderTheDrop) {
    LibraryPropsSection& library = w().LibraryProps;
    Image& plate = library.PresetImage2;
    for (Image* picture : {&plate, &library.Image2, &library.Image5}) {
        EXPECT_TRUE(picture->DragAutomatic());
        EXPECT_EQ(picture->Hint(), "Drag to add prop baseplate");
    }
    // The other pictures with the base plate's hint are taken by the view but place nothing.
    const int before = AuxiliaryModel.NumberOfAllNodes;
    ASSERT_TRUE(w().OglPanel1.DragDrop(library.Image3, 100, 50));
    EXPECT_EQ(AuxiliaryModel.NumberOfAllNodes, before);
    const int centre = CurrentModel.FindNodeIndex(40060006);
    const Mouse over = OverNode(centre);
    ASSERT_TRUE(w().OglPanel1.DragDrop(plate, over.x, over.y));
    EXPECT_TRUE(ConsoleLines().empty()) << ConsoleLines().front();
    // The plate's eight corners, 2 x 2 x 0.2, with the middle of its underside at the point dropped on.
    ASSERT_EQ(AuxiliaryModel.NumberOfAllNodes, 8);
    double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
    for (int i = 1; i <= 8; ++i) {
        const double p[3] = {AuxiliaryModel.NodePositionX[i], AuxiliaryModel.NodePositionY[i],
                             AuxiliaryModel.NodePositionZ[i]};
        for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
    }
    EXPECT_NEAR(high[0] - low[0], 2, 1e-5);
    EXPECT_NEAR(high[2] - low[2], 0.2, 1e-5);
    EXPECT_NEAR((high[0] + low[0]) / 2, CurrentModel.NodePositionX[centre], UnitsPerPixel());
    EXPECT_NEAR((high[1] + low[1]) / 2, CurrentModel.NodePositionY[centre], UnitsPerPixel());
    EXPECT_NEAR(low[2], CurrentModel.NodePositionZ[centre], 0.2);
    EXPECT_EQ(AuxiliaryModel.NumberOfTriangles, 12);
}

TEST_F(Form1Picking, DropsThatFindNothingOrCarryAnotherPictureChangeNothing) {
    EditModeToolbarRow& row = w().ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel;
    GlPanel& view = w().OglPanel1;
    const int nodes = CurrentModel.NumberOfAllNodes;
    // Any picture may be dropped, only the tool pictures act; other controls are refused.
    EXPECT_TRUE(view.DragDrop(w().BackgroundImage, 100, 50));
    EXPECT_FALSE(view.DragDrop(w().ObjectInspector.Button5, 100, 50));
    EXPECT_TRUE(ConsoleLines().empty());
    // A drop on empty background.
    w().ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.SetChecked(false);
    ASSERT_TRUE(view.DragDrop(row.PresetImage1, 1, 1));
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"Nothing."});
    EXPECT_EQ(CurrentModel.NumberOfAllNodes, nodes);
    // The base plate (a picture of the library's props): a prop file that cannot be read is reported and
    // leaves the props as they were.
    Image& plate = w().LibraryProps.PresetImage2;
    const int props = AuxiliaryModel.NumberOfAllNodes;
    const Mouse over = OverNode(CurrentModel.FindNodeIndex(40060006));
    w().ApplicationFolder = ::testing::TempDir() + "no_such_folder/";
    ASSERT_TRUE(view.DragDrop(plate, over.x, over.y));
    EXPECT_EQ(AuxiliaryModel.NumberOfAllNodes, props);
    const std::string path = w().ApplicationFolder + "Props/BasePlate2.3ds";
    const std::vector<std::string> lines = ConsoleLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "Model.Load3dsFile: Error! Could not open " + path + ": No such file or directory");
    EXPECT_EQ(lines.back(), "OglPanel1DragDrop: Error! Could not read " + path);
}

TEST_F(Form1Picking, TheMouseButtonTracesHalfASineWithTheCursors) {
    w().ObjectInspector.Button5.Click();
    std::vector<std::string> moves;
    for (const std::string& call : shell.services.calls)
        if (call.rfind("MoveMousePointer", 0) == 0) moves.push_back(call);
    ASSERT_EQ(moves.size(), 201u);
    EXPECT_EQ(moves[0], "MoveMousePointer 300 300");
    EXPECT_EQ(moves[1], "MoveMousePointer 300 300");  // i = 0
    EXPECT_EQ(moves[101], "MoveMousePointer 400 399") << "100 sin(100 pi / 199) = 99.997, cut to 99";
    EXPECT_EQ(moves[200], "MoveMousePointer 499 300");
    EXPECT_EQ(w().OglPanel1.CursorSlot(), kPick);
}

TEST_F(Form1Picking, InspectingCablesShowsTheGeodesicControlsAndTheirCheckFollows) {
    w().ObjectInspector.InspectCablesCheckBox.SetChecked(true);
    EXPECT_TRUE(w().GeodesicLines.ShowGeodesicLineControlsCheckBox.Checked());
    w().ObjectInspector.InspectCablesCheckBox.SetChecked(false);
    EXPECT_FALSE(w().GeodesicLines.ShowGeodesicLineControlsCheckBox.Checked());
}

}  // namespace
}  // namespace orvane
