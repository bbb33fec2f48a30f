// The mouse side of the 3D view (see form1_picking.h).
//
// Index
//   [SECTION] Pick pass         RenderPickFrame, the read-back at the mouse, PickDragPlanePoint
//   [SECTION] Feedback          the texts in the feedback panel, the miss
//   [SECTION] Mouse handlers    press, release, move (drag, navigation, inspection)
//   [SECTION] Drops             the tool pictures dropped onto the view
//   [SECTION] Buttons           watch lists, geodesic controls, the cursor demonstration
//   [SECTION] Install

#include "app/form1_picking.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "app/form1.h"
#include "app/inspection_texts.h"
#include "app/other_forms.h"
#include "app/textile_response_form.h"
#include "model/globals.h"
#include "model/node_key.h"
#include "model/surface_measures.h"
#include "model/textile_elements.h"
#include "platform/number_text.h"
#include "view/view_camera.h"
#include "view/view_marker_lists.h"
#include "view/view_markers.h"

namespace orvane {

namespace {

constexpr int kPickCursor = 1, kPointCursor = 2, kDragCursor = 3, kZoomCursor = 4;
// Nearest-object searches take anything closer than this (model units): in practice the nearest object.
constexpr double kNearestNodeLimit = 10000.0;
constexpr double kNearestCableLimit = 100000.0;

bool Allowed(TForm1& f) { return f.ObjectInspector.AllowUserControlCheckBox.Checked(); }

bool HighlightedNodeIsValid(TForm1& f) {
    return f.HighlightedNode >= 1 && f.HighlightedNode <= CurrentModel.NumberOfAllNodes &&
           f.HighlightedNode <= OrvaneDynamicModel::MaxNodes;
}

// The red of a colour code as a window colour for the view's colour helpers.
unsigned CodeColour(float red) { return RgbColor(static_cast<unsigned>(std::lround(red * 255.0f)), 0, 0); }

}  // namespace

// [SECTION] Pick pass
// -------------------------------------------------------------------------------------------

void RenderPickFrame(TForm1& f, int mode) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f.SurfaceTextured = 0;  // no texturing in this pass
    f.PropsTextured = 0;
    BeginPickPass();
    glPushMatrix();
    ApplyCameraTransform(f, false);
    f.Picking.Pick = CapturePickMatrices();
    const bool surface = f.TextileSurfaces.ShowSurfaceCheckBox.Checked();
    const bool plane = surface && f.ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.Checked();
    // Each kind is drawn in its code inside a matrix push of its own.
    const auto item = [](float code, const std::function<void()>& draw) {
        glPushMatrix();
        glColor3f(code, 0, 0);
        draw();
        glPopMatrix();
    };
    if (mode == 0) {
        if (f.Nodes.ShowFullyFixedNodesCheckBox.Checked())
            item(PickCodes::FullyFixedNode, [&f] {
                // Every fixed node in the code, selected ones too; twice the size of the normal frame's
                // markers.
                DrawFullyFixedNodesListed(
                    f.MarkerLists.pickFullyFixed, CurrentModel, f.Display.GeneralObjectScaleTrackBar.Position() * 0.2 * 0.01,
                    CodeColour(PickCodes::FullyFixedNode), f.Contacting.ShowRestraintsCheckBox.Checked(),
                    /*pickPass=*/true);
            });
        if (f.CablesAndTies.ShowCablesCheckBox.Checked())
            item(PickCodes::Cable, [&f] {
                glLineWidth(8.0f);
                f.Lists.CablesList.Draw();
            });
        if (surface) item(PickCodes::TextileSurface, [&f] { f.Lists.SurfaceList.Draw(); });
        if (f.Props.ShowPropsCheckBox.Checked())
            item(PickCodes::Prop, [&f] {
                PropsPlacement(f);  // where the scene draws them
                glCallList(f.Lists.PropsList);
            });
        if (plane) item(PickCodes::Plane, [] { DrawHorizontalPickPlane(0.0); });
    } else if (plane) {
        glColor3f(PickCodes::Plane, 0, 0);
        if (f.Picking.NodeDragInPlane)
            DrawHorizontalPickPlane(f.Picking.NodeDragPoint[2]);
        else if (f.Picking.NodeDragVertical)
            DrawVerticalPickPlane(f.Picking.NodeDragPoint[1]);
    }
    glPopMatrix();
    EndPickPass();
    glFlush();
}

namespace {

// The normal frame back into the back buffer after a pick pass.
void RenderFrameAfterPick(TForm1& f) {
    if (f.MakeViewCurrent()) RenderFrame(f);
}

}  // namespace

// Only the pixel under the mouse is read, so the pass clears and fills that pixel alone: the scissor test keeps
// the rasteriser's work and the rest of the back buffer out of it, and the pixel holds what the whole pass
// draws there.
PickSample PickUnderMouse(TForm1& f, int mode, int x, int y) {
    if (!f.MakeViewCurrent()) return PickSample{};
    const int width = f.OglPanel1.Width(), height = f.OglPanel1.Height();
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    if (x >= 0 && y >= 0 && x < width && y < height)
        glScissor(x, height - 1 - y, 1, 1);
    else
        glScissor(0, 0, 0, 0);  // outside the panel: a miss, nothing to draw
    RenderPickFrame(f, mode);
    glPopAttrib();
    return ReadPickSample(f.Picking.Pick, x, y, width, height);
}

bool PickDragPlanePoint(TForm1& f, int x, int y, double& px, double& py, double& pz) {
    const PickSample s = PickUnderMouse(f, 1, x, y);
    const bool found = s.hit && MatchesPickCode(s.red, PickCodes::Plane);
    if (found) {
        px = s.x;
        py = s.y;
        pz = s.z;
    }
    RenderFrameAfterPick(f);
    return found;
}

// [SECTION] Feedback
// --------------------------------------------------------------------------------------------

namespace {

void ShowFeedback(TForm1& f, const FeedbackText& text) {
    f.ObjectInspector.FeedbackTextLabel.SetCaption(text.label);
    Memo& memo = f.ObjectInspector.FeedbackTextMemo;
    memo.Lines().Clear();
    for (const std::string& line : text.lines) memo.Lines().Add(line);
}

// Nothing under the mouse.
void ShowMiss(TForm1& f) {
    ShowFeedback(f, FeedbackText{"Nothing.", {}});
    f.OglPanel1.SetCursorSlot(kPointCursor);
}

}  // namespace

void ShowCornerFeedback(TForm1& f) {
    ShowFeedback(f, CornerFeedback(CurrentModel, HighlightedNodeIsValid(f) ? f.HighlightedNode : 0));
}

// [SECTION] Mouse handlers
// --------------------------------------------------------------------------------------

void OglPanel1MouseDown(TForm1& f, const MouseEvent& e) {
    f.ReadyToRender = 1;
    if (!Allowed(f)) return;
    Form1PickingState& p = f.Picking;
    // A highlighted node that no longer names a node (the model changed under it) counts as none.
    if (!HighlightedNodeIsValid(f)) f.HighlightedNode = 0;
    const bool right = e.button == MouseButton::Right;
    if (f.HighlightedNode == 0) {
        p.MouseNavigationActive = 1;
        p.MouseNavigationStart = {e.x, e.y};
        p.MouseNavigationStartAngles = {static_cast<int>(f.ViewHorizontalAngle),
                                        static_cast<int>(f.ViewVerticalAngle)};
        if (right || (e.shift & kShift)) f.OglPanel1.SetCursorSlot(kZoomCursor);
        return;
    }
    if (right || (e.shift & kCtrl)) {
        f.OglPanel1.SetCursorSlot(kPickCursor);
        p.NodeDragVertical = 1;
    } else {
        p.NodeDragInPlane = 1;
    }
    const int n = f.HighlightedNode;
    p.NodeDragPoint = {static_cast<float>(CurrentModel.NodePositionX[n]),
                       static_cast<float>(CurrentModel.NodePositionY[n]),
                       static_cast<float>(CurrentModel.NodePositionZ[n])};
}

void OglPanel1MouseUp(TForm1& f, const MouseEvent&) {
    if (!Allowed(f)) return;
    Form1PickingState& p = f.Picking;
    p.MouseNavigationActive = 0;
    p.NodeDragInPlane = 0;
    p.NodeDragVertical = 0;
    f.OglPanel1.SetCursorSlot(f.HighlightedNode != 0 ? kDragCursor : kPointCursor);
}

namespace {

// One step of a node drag: the node follows the drag plane under the mouse (all three coordinates in the
// horizontal plane, z alone in the vertical one), then the model is brought into equilibrium again.
void DragStep(TForm1& f, const MouseEvent& e, bool vertical) {
    double x = 0, y = 0, z = 0;
    if (PickDragPlanePoint(f, e.x, e.y, x, y, z) && HighlightedNodeIsValid(f)) {
        const int n = f.HighlightedNode;
        if (!vertical) {
            CurrentModel.NodePositionX[n] = x;
            CurrentModel.NodePositionY[n] = y;
        }
        CurrentModel.NodePositionZ[n] = z;
    }
    f.FormfindButtonClick();
    ShowCornerFeedback(f);
}

void Navigate(TForm1& f, const MouseEvent& e) {
    Form1PickingState& p = f.Picking;
    const int dx = e.x - p.MouseNavigationStart[0], dy = e.y - p.MouseNavigationStart[1];
    const bool perspective = f.View.PerspectiveViewCheckBox.Checked();
    if ((e.shift & kRightButton) || (e.shift & kShift)) {  // zoom
        f.OglPanel1.SetCursorSlot(kZoomCursor);
        if (perspective) {
            TrackBar& distance = f.View.PerspectiveDistanceTrackBar;
            distance.SetPosition(distance.Position() + dy);
        } else {
            // Each step multiplies; kept in the view's zoom range, so a long step up never reaches 0 or
            // flips.
            f.OrthographicViewZoom =
                static_cast<float>(ClampOrthographicZoom((0.01 * dy + 1.0) * f.OrthographicViewZoom));
        }
        p.MouseNavigationStart = {e.x, e.y};
    } else if ((e.shift & kMiddleButton) || (e.shift & kCtrl)) {  // pan
        const double px = 0.05 * dx, py = 0.05 * dy;
        if (perspective) {
            TrackBar& x = f.View.CameraLookAtXTeTrackBar;
            TrackBar& y = f.View.CameraLookAtYTeTrackBar;
            x.SetPosition(static_cast<int>(x.Position() - 5 * px));
            y.SetPosition(static_cast<int>(y.Position() - 5 * py));
        } else {
            f.OrthographicViewOffsetX += static_cast<float>(px);
            f.OrthographicViewOffsetY -= static_cast<float>(py);
        }
        p.MouseNavigationStart = {e.x, e.y};
    } else {  // orbit, measured from the press
        SetViewHorizontalAngle(f, static_cast<float>(p.MouseNavigationStartAngles[0] + 0.7 * dx));
        f.ViewVerticalAngle = static_cast<float>(p.MouseNavigationStartAngles[1] + 0.7 * dy);
        const double height = std::cos(f.ViewVerticalAngle * M_PI / 180.0) *
                              (f.View.PerspectiveDistanceTrackBar.Position() * 0.1) * 10.0;
        f.View.CameraPositionZTeTrackBar.SetPosition(static_cast<int>(height));
    }
    if (f.MakeViewCurrent()) UpdateProjection(f);
}

// The geodesic control point that follows the mouse over the surface.
void MoveGeodesicControlPoint(TForm1& f, const PickSample& s) {
    ShowFeedback(f, FeedbackText{"Geodesic Line Control Point:", {}});
    const NearestSurfacePoint q = FindNearestSurfacePoint(
        CurrentModel, Vector3f(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z)));
    if (q.triangle < 1 || q.triangle > CurrentModel.NumberOfTriangles) {
        f.Console.AppendLine("Could not find nearest triangle");
        return;
    }
    if (f.GeodesicLines.ActiveGeodesicNodeACheckBox.Checked())
        GeodesicLineStartPoint = q.point;
    else
        GeodesicLineEndPoint = q.point;
    ShowFeedback(f, GeodesicControlPointFeedback(q.triangle, q.weights.u, q.weights.v, q.weights.w));
    f.CreatePseudoButtonClick();
}

// The element whose root node lies nearest to (x, y, z) (closer than kNearestNodeLimit, the lower position on
// a tie), or -1. Elements made from an earlier model that name nodes or links this one lacks are passed over.
int NearestTextileElement(double x, double y, double z) {
    const auto rootOf = [](int position) {
        const TextileElement& e = TextileElements.Elements[position];
        return TextileElementFitsModel(CurrentModel, e) ? e.RootNode : 0;
    };
    return NearestCandidate(CurrentModel, TextileElements.Count, rootOf, x, y, z, kNearestNodeLimit);
}

// What the element text shows of the element rooted at `root`, looked up again by its root node. An element
// that does not fit the current model (made from an earlier one) counts as not found.
TextileElementInspection InspectionOf(int root) {
    TextileElementInspection v;
    v.rootKey = CurrentModel.NodeKey[root];
    const int position = TextileElements.FindByRootNode(root);
    TextileElementForces forces;
    if (position < 0 || !GetTextileElementForces(CurrentModel, TextileElements, position, forces)) return v;
    const TextileElement& e = TextileElements.Elements[position];
    v.found = true;
    v.Lw = forces.warpLength;
    v.Lf = forces.weftLength;
    v.Fw = forces.warpForce;
    v.Ff = forces.weftForce;
    v.R = e.WeftReferenceLength;
    if (e.WarpLink != 0)
        v.warpLink = IsElasticLink(CurrentModel, e.WarpLink)
                         ? TextileElementInspection::WarpLinkKind::Elastic
                         : TextileElementInspection::WarpLinkKind::ForceDensity;
    if (e.WarpLink != 0) {
        v.L0w = CurrentModel.LinkUnstressedLength[e.WarpLink];
        v.EAw = CurrentModel.LinkStiffness[e.WarpLink];
        v.qw = CurrentModel.LinkForceDensity[e.WarpLink];
    }
    if (e.WeftLink != 0) {
        v.L0f = CurrentModel.LinkUnstressedLength[e.WeftLink];
        v.EAf = CurrentModel.LinkStiffness[e.WeftLink];
        v.qf = CurrentModel.LinkForceDensity[e.WeftLink];
    }
    // The response surfaces are asked only for a defined strain pair (both reference lengths positive).
    double warpStrain = 0, weftStrain = 0;
    if (TextileResponseForm && GetTextileElementStrains(CurrentModel, e, forces, warpStrain, weftStrain)) {
        double warp = 0, weft = 0;
        if (TextileResponseForm->Strains(warpStrain, weftStrain, warp, weft)) {
            v.responseW = warp;
            v.responseF = weft;
        }
    }
    return v;
}

void InspectTextileElement(TForm1& f, const PickSample& s) {
    const int position = NearestTextileElement(s.x, s.y, s.z);
    if (position < 0) return;
    const TextileElement& e = TextileElements.Elements[position];
    f.InspectedTextileElement = position;
    f.InspectedElementNodes = {e.RootNode, e.WarpNeighbourNode, e.WarpOppositeNode, e.WeftNeighbourNode,
                               e.WeftOppositeNode};
    for (int node : f.InspectedElementNodes)
        if (node == 0) return;  // an element at the grid's edge has no text
    const TextileElementInspection values = InspectionOf(e.RootNode);
    f.Picking.InspectedElementWarpForce = values.Fw;
    f.Picking.InspectedElementWeftForce = values.Ff;
    ShowFeedback(f, TextileElementFeedback(values));
}

// Hover inspection: the pick pass tells the kind under the mouse, the nearest object of that kind is
// described.
void Inspect(TForm1& f, const MouseEvent& e) {
    f.HighlightedNode = 0;
    const PickSample s = PickUnderMouse(f, 0, e.x, e.y);
    if (!s.hit) {
        ShowMiss(f);
        RenderFrameAfterPick(f);
        return;
    }
    const bool corner = MatchesPickCode(s.red, PickCodes::FullyFixedNode);
    const bool cable = !corner && MatchesPickCode(s.red, PickCodes::Cable);
    const bool surface = MatchesPickCode(s.red, PickCodes::TextileSurface);
    ObjectInspectorSection& o = f.ObjectInspector;
    GeodesicLinesSection& g = f.GeodesicLines;
    if (corner && o.InspectCornersCheckBox.Checked()) {
        f.OglPanel1.SetCursorSlot((e.shift & kRightButton) || (e.shift & kCtrl) ? kPickCursor : kDragCursor);
        f.HighlightedNode = NearestNode(CurrentModel, s.x, s.y, s.z, kNearestNodeLimit);
        ShowCornerFeedback(f);
    } else if (cable && o.InspectCablesCheckBox.Checked()) {
        f.InspectedCable = NearestCableLink(CurrentModel, s.x, s.y, s.z, kNearestCableLimit);
        ShowFeedback(f, CableFeedback(CurrentModel, f.InspectedCable));
    } else if (g.ShowGeodesicLineControlsCheckBox.Checked()) {
        f.OglPanel1.SetCursorSlot(kDragCursor);
        if ((surface || cable) &&
            (g.ActiveGeodesicNodeACheckBox.Checked() || g.ActiveGeodesicNodeBCheckBox.Checked()))
            MoveGeodesicControlPoint(f, s);
    } else if (surface && o.InspectTextileElementsCheckBox.Checked()) {
        InspectTextileElement(f, s);
    } else {
        f.OglPanel1.SetCursorSlot(kPointCursor);
    }
    RenderFrameAfterPick(f);
}

}  // namespace

void OglPanel1MouseMove(TForm1& f, const MouseEvent& e) {
    if (!Allowed(f)) return;
    Form1PickingState& p = f.Picking;
    f.InspectedCable = 0;
    f.InspectedTextileElement = 0;
    f.InspectedElementNodes[0] = 0;
    if (p.NodeDragInPlane) {
        DragStep(f, e, false);
    } else if (p.NodeDragVertical) {
        DragStep(f, e, true);
    } else if (p.MouseNavigationActive) {
        Navigate(f, e);
    } else if (f.ObjectInspector.FindNearestObjectTypeCheckBox.Checked()) {
        Inspect(f, e);
    } else if (f.ObjectInspector.FindNearestXYPlaneMousePositionCheckBox.Checked()) {
        // The drag-plane pass draws a plane only during a drag, so a hover finds it only then.
        double x = 0, y = 0, z = 0;
        if (PickDragPlanePoint(f, e.x, e.y, x, y, z)) {
            MousePositionOnXYPlane =
                Vector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
            f.Console.AppendLine("F: Plane point: " + FormatGeneral(x) + ", " + FormatGeneral(y) + ", " +
                                 FormatGeneral(z));
        } else {
            ShowMiss(f);
        }
    }
}

// [SECTION] Drops
// -----------------------------------------------------------------------------------------------

void PresetImage1DragOver(TForm1&, Control& source, int, int, bool& accept) {
    accept = source.Kind() == ControlKind::Image;
}

namespace {

// The base plate prop, placed at P: read into a copy first, so a file that cannot be read leaves the props
// as they were.
void AddBasePlate(TForm1& f, const PickSample& s) {
    const std::string path = f.ApplicationFolder + "Props/BasePlate2.3ds";
    auto props = std::make_unique<OrvaneDynamicModel>(AuxiliaryModel);
    props->FreeImportedMesh();
    if (!props->Load3dsFile(path, &f.Console)) {
        f.Console.AppendLine("OglPanel1DragDrop: Error! Could not read " + path);
        return;
    }
    if (!props->BuildFromImportedMesh(&f.Console)) return;
    props->Translate(s.x, s.y, s.z);
    AuxiliaryModel = *props;
    if (f.MakeViewCurrent()) BuildPropsDisplayList(f);
}

void AddWatch(TForm1& f, bool added, const char* what, int capacity) {
    if (!added)
        f.Console.AppendLine(std::string("OglPanel1DragDrop: Error! The ") + what + " watch list is full (" +
                             std::to_string(capacity) + " entries).");
}

}  // namespace

void OglPanel1DragDrop(TForm1& f, Control& source, int x, int y) {
    const std::string& name = source.Name();
    if (name != "PresetImage1" && name != "PresetImage2" && name != "PresetImage3" && name != "PresetImage4")
        return;
    const PickSample s = PickUnderMouse(f, 0, x, y);
    RenderFrameAfterPick(f);
    if (!s.hit) {
        f.Console.AppendLine("Nothing.");
        return;
    }
    if (name == "PresetImage1") {
        CurrentModel.AddOrMoveNode(CurrentModel.NumberOfAllNodes + 1, GeomLibPoint(s.x, s.y, s.z), 0, 0, 0,
                                   false, &f.Console);
        if (f.MakeViewCurrent()) RebuildModelDisplayLists(f);
    } else if (name == "PresetImage3") {
        const int node = NearestNode(CurrentModel, s.x, s.y, s.z, kNearestNodeLimit);
        if (node != 0) AddWatch(f, f.WatchedNodes.Add(node), "node", WatchedNodeList::kCapacity);
    } else if (name == "PresetImage4") {
        const int node = NearestNode(CurrentModel, s.x, s.y, s.z, kNearestNodeLimit);
        const int position = node != 0 && f.CommandHooks.findTextileElementByRootNode
                                 ? f.CommandHooks.findTextileElementByRootNode(node)
                                 : -1;
        if (position >= 0)
            AddWatch(f, f.WatchedTextileElements.Add(position), "textile element",
                     WatchedTextileElementList::kCapacity);
    } else {
        AddBasePlate(f, s);
    }
}

// [SECTION] Buttons
// ---------------------------------------------------------------------------------------------

void InspectCablesCheckBoxClick(TForm1& f) {
    f.GeodesicLines.ShowGeodesicLineControlsCheckBox.SetChecked(
        f.ObjectInspector.InspectCablesCheckBox.Checked());
}

void TeButton21Click(TForm1& f) { f.WatchedNodes.Clear(); }

void TeButton9Click(TForm1& f) { f.WatchedTextileElements.Clear(); }

void Button5Click(TForm1& f) {
    DesktopServices& services = f.App().Services();
    services.MoveMousePointer(300, 300);
    OglPanel1MouseMove(f, MouseEvent{MouseButton::Left, 0, 300, 300});
    f.OglPanel1.SetCursorSlot(kPickCursor);
    f.OglPanel1.SetCursorSlot(kDragCursor);
    // The pointer traces half a sine wave, 100 pixels deep, switching to the pick cursor near its end.
    for (int i = 0; i < 200; ++i) {
        services.MoveMousePointer(300 + i, 300 + static_cast<int>(100 * std::sin(i * M_PI / 199)));
        if (i > 180) f.OglPanel1.SetCursorSlot(kPickCursor);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// [SECTION] Install
// ---------------------------------------------------------------------------------------------

namespace {

// The tool pictures: 24 x 24 icons drawn here in one colour on white.
enum class ToolShape { Ring, Grid, Plate };

BmpImage ToolPicture(unsigned colour, ToolShape shape) {
    BmpImage image = BmpImage::Filled(24, 24, 255, 255, 255);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const double r = std::hypot(x - 11.5, y - 11.5);
            bool ink = false;
            switch (shape) {
                case ToolShape::Ring:
                    ink = r < 7 || (r > 9 && r < 11);
                    break;  // a node
                case ToolShape::Grid:
                    ink = (x % 6 == 2 || y % 6 == 2) && r < 11;
                    break;  // a textile cell
                case ToolShape::Plate:
                    ink = y >= 14 && y < 19 && x >= 2 && x < 22;
                    break;  // a plate seen side-on
            }
            if (!ink) continue;
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 24 + x) * 4];
            p[0] = static_cast<uint8_t>(RedOf(colour));
            p[1] = static_cast<uint8_t>(GreenOf(colour));
            p[2] = static_cast<uint8_t>(BlueOf(colour));
        }
    return image;
}

// Makes `image` a picture that is dragged onto the view.
void InstallToolPicture(TForm1& form, Image& image, const char* hint, unsigned colour, ToolShape shape) {
    image.SetHint(hint);
    image.SetDragMode(DragMode::Automatic);
    image.SetWidth(24);
    image.SetHeight(24);
    image.SetPicture(ToolPicture(colour, shape));
    image.OnDragOver = form.OglPanel1.OnDragOver;
}

}  // namespace

void InstallForm1Picking(TForm1& form) {
    TForm1* f = &form;
    form.hooks.renderPickFrame = [f](int mode) { RenderPickFrame(*f, mode); };
    GlPanel& panel = form.OglPanel1;
    panel.OnMouseDown = [f](const MouseEvent& e) { OglPanel1MouseDown(*f, e); };
    panel.OnMouseMove = [f](const MouseEvent& e) { OglPanel1MouseMove(*f, e); };
    panel.OnMouseUp = [f](const MouseEvent& e) { OglPanel1MouseUp(*f, e); };
    panel.OnDragOver = [f](Control& source, int x, int y, bool& accept) {
        PresetImage1DragOver(*f, source, x, y, accept);
    };
    panel.OnDragDrop = [f](Control& source, int x, int y) { OglPanel1DragDrop(*f, source, x, y); };

    EditModeToolbarRow& row = form.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel;
    InstallToolPicture(form, row.PresetImage1, "Drag to add fixed node on surface", RgbColor(255, 0, 0),
                       ToolShape::Ring);
    InstallToolPicture(form, row.PresetImage3, "Drag to add node watch", RgbColor(0, 0, 255),
                       ToolShape::Ring);
    InstallToolPicture(form, row.PresetImage4, "Drag to add textile element watch", RgbColor(200, 160, 0),
                       ToolShape::Grid);
    // The library's prop pictures all carry the base plate's hint; only PresetImage2 places one.
    LibraryPropsSection& props = form.LibraryProps;
    for (Image* image : {&props.PresetImage2, &props.Image2, &props.Image3, &props.Image4, &props.Image5})
        InstallToolPicture(form, *image, "Drag to add prop baseplate", RgbColor(110, 110, 120),
                           ToolShape::Plate);

    form.ObjectInspector.InspectCablesCheckBox.OnClick = [f] { InspectCablesCheckBoxClick(*f); };
    form.ObjectInspector.Button5.OnClick = [f] { Button5Click(*f); };
    form.Watches.TeButton21.OnClick = [f] { TeButton21Click(*f); };
    form.Watches.TeButton9.OnClick = [f] { TeButton9Click(*f); };
}

}  // namespace orvane
