// The scene pass of the 3D view: the layers of the model and its surroundings in their fixed order, each gated
// by its control (see form1_scene.h).

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_scene.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "view/view_marker_lists.h"
#include "view/view_markers.h"
#include "view/view_scene.h"
#include "view/view_setup.h"

namespace orvane {

namespace {

// Colours keep red in the lowest byte, then green, then blue, so 0xFF0000 is blue and 0x00FFFF is
// yellow.
constexpr uint32_t kBlue = 0xFF0000u, kYellow = 0x00FFFFu, kCyan = 0xFFFF00u;

int Gos(TForm1& f) { return f.Display.GeneralObjectScaleTrackBar.Position(); }
bool Perspective(TForm1& f) { return f.View.PerspectiveViewCheckBox.Checked(); }
bool ShowRestraints(TForm1& f) { return f.Contacting.ShowRestraintsCheckBox.Checked(); }

// Nodes are numbered from 1, and 0 stands for no node. The count is capped at MaxNodes so that an
// accepted index stays within the model's arrays.
bool IsCurrentNode(int node) { return node >= 1 && node <= std::min(CurrentModel.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes); }

// The watched nodes; entries that name no node of the model (0, or past its count) are skipped by the
// drawing routines.
std::vector<int> WatchedNodeIndices(TForm1& f) {
    std::vector<int> nodes;
    for (int i = 0; i < f.WatchedNodes.Count(); ++i) nodes.push_back(f.WatchedNodes[i]);
    return nodes;
}

// Gathers the popup controls, the view angles and offsets and the two glyph lists into one value,
// so the drawing routine needs no access to the form.
NodePopupSettings PopupSettings(TForm1& f) {
    ObjectInspectorSection& o = f.ObjectInspector;
    NodePopupSettings s;
    s.offsetX = o.InspectPopupOffsetXTrackBar.Position();
    s.offsetY = o.InspectPopupOffsetYTrackBar.Position();
    s.offsetZ = o.InspectPopupOffsetZTrackBar.Position();
    s.styleLabel = o.NodePopupStyleLabelCheckBox.Checked();
    s.stylePosition = o.NodePopupStylePositionCheckBox.Checked();
    s.styleReaction = o.NodePopupStyleReactionCheckBox.Checked();
    s.showKeyLabel = o.ShowCornerKeyLabelCheckBox.Checked();
    s.perspective = Perspective(f);
    s.horizontalAngle = f.ViewHorizontalAngle;
    s.verticalAngle = f.ViewVerticalAngle;
    s.orthoOffsetX = f.OrthographicViewOffsetX;
    s.orthoOffsetY = f.OrthographicViewOffsetY;
    s.annotationGlyphs = f.FontLists[0];
    s.italicGlyphs = f.FontLists[1];
    return s;
}

// Layers 3 and 4: a popup at every given node (in perspective under the lifted camera; in orthographic views
// the popup places itself).
template <typename Nodes>
void DrawPopups(TForm1& f, const Nodes& nodes, uint32_t colour) {
    glPushMatrix();
    if (Perspective(f)) ApplyCameraTransform(f, true);
    // The settings are read once and shared by every popup of the call.
    const NodePopupSettings s = PopupSettings(f);
    for (int node : nodes) {
        // Watch entries can be 0 or lie past a model that has since become smaller, so each index
        // is tested before it is used.
        if (!IsCurrentNode(node)) continue;
        SetGlColor(colour);
        DrawNodePopup(CurrentModel, node, s);
    }
    glPopMatrix();
}

// Calling an empty std::function throws, so a hook that nobody has set is passed over and its
// layer stays blank.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

// Layer 1.
void SkyBoxLayer(TForm1& f) {
    if (!f.Display.ShowSkyBoxCheckBox.Checked() || !Perspective(f)) return;
    // Back faces become points. The mode is not put back here; RenderScene applies the surface
    // style directly after this layer.
    glPolygonMode(GL_BACK, GL_POINT);
    glPushMatrix();
    ApplyCameraTransform(f, false);
    glColor4f(1, 1, 1, 0);
    // A quarter turn about x carries the y axis onto z, so a box built with y upward stands
    // upright in the scene, where z is the height.
    glRotated(90, 1, 0, 0);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    // The three size texts are read again in each frame that shows the sky box, before the hook
    // draws, so an edit takes effect without a separate update.
    f.SkyBoxWidthReader.Read(f.Display.SkyBoxWidthTeLabeledEdit.Text(), &f.Console);
    f.SkyBoxHeightReader.Read(f.Display.SkyBoxHeightTeLabeledEdit.Text(), &f.Console);
    f.SkyBoxBottomReader.Read(f.Display.SkyBoxBottomZTeLabeledEdit.Text(), &f.Console);
    // The sky keeps its plain texture colours because lighting is off around the hook. It must
    // come back on, as later layers expect it.
    glDisable(GL_LIGHTING);
    Call(f.SceneHooks.drawSkyBox);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

// Layer 6m: one line list, unlit, in its own matrix.
void LineList(const ModelGeometryList& list, float width, uint32_t colour) {
    glPushMatrix();
    glLineWidth(width);
    SetGlColor(colour);
    list.Draw();
    // Line width is not part of the matrix state that glPopMatrix restores, so it is put back to 1
    // by hand.
    glLineWidth(1);
    glPopMatrix();
}

// Layer 6: markers and lines under the lifted camera.
void MarkerLayers(TForm1& f) {
    // Some drawing routines take the slider position as it is and others take it times 0.001, so
    // check which one a call expects before changing it.
    const int gos = Gos(f);
    NodesSection& n = f.Nodes;
    const bool fixedNodes = n.ShowFullyFixedNodesCheckBox.Checked();
    const uint32_t fixedColour = n.FullyFixedNodesColorShape.BrushColor();
    glPushMatrix();
    ApplyCameraTransform(f, true);
    // Watched and highlighted nodes are marked only while fully fixed nodes are shown as well;
    // their own check boxes are not enough.
    if (fixedNodes && f.Watches.ShowWatchCornersCheckBox.Checked())
        for (int node : WatchedNodeIndices(f)) DrawNodeMarker(f.Lists, CurrentModel, node, kBlue, gos);
    if (fixedNodes && f.ObjectInspector.InspectCornersCheckBox.Checked() && f.HighlightedNode != 0)
        DrawNodeMarker(f.Lists, CurrentModel, f.HighlightedNode, fixedColour, gos);
    // This runs before the geodesic controls below because it can move the line's end points and
    // have the line created again. In this order the controls show the new line in the same frame.
    if (f.CablesAndTies.ShowCablesCheckBox.Checked()) DrawFixedCorners(f);
    // With the texture box checked, the same hook runs as layer 14 instead, after the blended
    // surface, so the watches are never drawn twice in a frame.
    if (f.Watches.ShowWatchTextileElementsCheckBox.Checked() &&
        !f.Watches.ShowWatchTextileElementsTextureCheckBox.Checked()) {
        SetGlColor(kYellow);
        Call(f.SceneHooks.drawTextileElementWatches);
    }
    if (f.EnvironmentalPerformance.ShowBiaxialTestSamplesCheckBox.Checked())
        DrawBiaxialSamples(f.Lists, AuxiliaryModel,
                           f.EnvironmentalPerformance.NumberOfDisplaySamplesTrackBar.Position(), gos * 0.001,
                           kYellow);
    if (fixedNodes)
        DrawFullyFixedNodesListed(f.MarkerLists.fullyFixed, CurrentModel, gos * 0.001, fixedColour,
                                  ShowRestraints(f));
    if (n.ShowFreeOrPartiallyFixedNodesCheckBox.Checked())
        DrawFreeOrPartiallyFixedNodesListed(f.MarkerLists.freeOrPartiallyFixed, CurrentModel, gos,
                                            n.FreeOrPartiallyFixedNodesColorShape.BrushColor());
    if (f.Struts.ShowStrutsCheckBox.Checked())
        DrawStruts(f.Lists, CurrentModel, gos, f.Struts.StrutsColorShape.BrushColor(), ShowRestraints(f),
                   f.Struts.ShowStrutsAsMastsCheckBox.Checked());
    if (f.CablesAndTies.ShowStaysCheckBox.Checked())
        DrawTies(f.Lists, CurrentModel, gos, f.CablesAndTies.TiesColorShape.BrushColor(), ShowRestraints(f));
    VectorsSection& v = f.Vectors;
    NodeVectorOptions options;
    options.vectorScale = v.VectorScaleTrackBar.Position();
    options.showAppliedLoads = v.ShowAppliedLoadVectorsTeCheckBox.Checked();
    options.showResultants = v.ShowVectorResultantsCheckBox.Checked();
    options.showComponents = v.ShowVectorComponentsCheckBox.Checked();
    options.lowLod = v.MinLODCheckBox.Checked();
    const uint32_t vectorColour = v.VectorsColorShape.BrushColor();
    const std::pair<CheckBox*, NodeVectorKind> vectorLayers[] = {
        {&v.ShowNormalVectorsTeCheckBox, NodeVectorKind::Normals},
        {&v.ShowAppliedLoadVectorsTeCheckBox, NodeVectorKind::Loads},
        {&v.ShowResidualForceVectorsTeCheckBox, NodeVectorKind::Residuals}};
    // Each kind has its own cached list, picked by its enum value. The size becomes an int before
    // 1 is subtracted, so an empty NodeNormals passes -1 as the last index and not a huge unsigned
    // number.
    for (const auto& [box, kind] : vectorLayers)
        if (box->Checked())
            DrawNodeVectorsListed(f.MarkerLists.vectors[static_cast<int>(kind)], CurrentModel, NodeNormals.data(),
                                  static_cast<int>(NodeNormals.size()) - 1, vectorColour, kind, options);
    GeodesicLinesSection& g = f.GeodesicLines;
    if (g.ShowGeodesicLineControlsCheckBox.Checked()) {
        DrawGeodesicLineControls(f.Lists, GeodesicLineStartPoint, GeodesicLineEndPoint, gos, kCyan);
        glColor3f(0, 1, 0);
        // The slider may ask for more points than the line holds, so the smaller number bounds
        // both loops.
        const int points = std::min(g.NumberOfGeodesicLineIntermediatePointsTrackBar.Position(),
                                    static_cast<int>(GeodesicLinePoints.size()));
        for (int i = 0; i < points; ++i)
            DrawMarkerSphere(f.Lists.MarkerSphereList, GeodesicLinePoints[i].x, GeodesicLinePoints[i].y,
                             GeodesicLinePoints[i].z, gos * 0.001);
        // Each cylinder joins a point to the next: 5 points give 4 cylinders, and 0 or 1 point
        // gives none.
        for (int i = 0; i + 1 < points; ++i) {
            const double a[3] = {GeodesicLinePoints[i].x, GeodesicLinePoints[i].y, GeodesicLinePoints[i].z};
            const double b[3] = {GeodesicLinePoints[i + 1].x, GeodesicLinePoints[i + 1].y,
                                 GeodesicLinePoints[i + 1].z};
            DrawCylinderBetweenPoints(f.Lists.UnitCylinderList, a, b, gos * 0.002);
        }
    }
    // Form3 may be null, so it is tested before its check box is read. The paths also disappear
    // when that window is hidden.
    if (Form3 && Form3->ShowPathsCheckBox.Checked() && Form3->Visible()) Call(f.SceneHooks.drawCameraPaths);
    // From here to the matching enable the lines show their flat colours. Anything added between
    // the two calls is unlit too.
    glDisable(GL_LIGHTING);
    const uint32_t cables = f.CablesAndTies.CablesColorShape.BrushColor();
    const uint32_t links = f.TextileSurfaces.TextileSurfaceTextileLinksColorShape.BrushColor();
    TextileSurfacesSection& t = f.TextileSurfaces;
    if (f.CablesAndTies.ShowCablesCheckBox.Checked()) LineList(f.Lists.CablesList, 2, cables);
    if (f.CablesAndTies.ShowSeamsCheckBox.Checked()) LineList(f.Lists.SeamsList, 2, cables);
    if (t.ShowTextileLinksCheckBox.Checked()) LineList(f.Lists.TextileLinksList, 1, links);
    if (t.ShowWarpNetLinesCheckBox.Checked()) LineList(f.Lists.WarpNetLinesList, 1, links);
    if (t.ShowWeftNetLinesCheckBox.Checked()) LineList(f.Lists.WeftNetLinesList, 1, links);
    if (t.ShowCurvatureLinesCheckBox.Checked()) LineList(f.Lists.CurvatureLinesList, 3, cables);
    // This hook takes an argument, so Call cannot run it and it is tested here. It gets 0 for the
    // textile links and 1 for the cables.
    if (f.SceneHooks.drawLinkForces) {
        if (t.ShowTextileStressVuCheckBox.Checked()) f.SceneHooks.drawLinkForces(0);
        if (f.CablesAndTies.ShowCableStressVuCheckBox.Checked()) f.SceneHooks.drawLinkForces(1);
    }
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

// The slider counts hundredths of a model unit: position 250 puts the image at x = 2.5. The
// projection lines use the same value, so their feet stay on the image.
double TracingX(TForm1& f) { return f.ReferenceImages.TracingImageXTrackBar.Position() * 0.01; }
double TracingY(TForm1& f) { return f.ReferenceImages.TracingImageYTrackBar.Position() * 0.01; }

bool AnyTracingImage(TForm1& f) {
    ReferenceImagesSection& r = f.ReferenceImages;
    return r.ShowTracingImageXCheckBox.Checked() || r.ShowTracingImageYCheckBox.Checked() ||
           r.ShowTracingImageZCheckBox.Checked();
}

// Texturing is on only while the list runs, so untextured layers drawn later are not affected.
void TexturedList(GLuint list) {
    glEnable(GL_TEXTURE_2D);
    glCallList(list);
    glDisable(GL_TEXTURE_2D);
}

// Layers 7 and 16: the tracing images (the 2D-array arrangement only for opaque images).
void TracingImages(TForm1& f, bool transparent) {
    ReferenceImagesSection& r = f.ReferenceImages;
    glPushMatrix();
    ApplyCameraTransform(f, false);
    // Every image is lowered by 0.05, which keeps an image plane at z = 0 from competing for depth
    // with model parts at the same height.
    glTranslated(0, 0, -0.05);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, f.SurfaceAlpha);
    } else {
        glColor4f(1, 1, 1, 1);
    }
    // The surface style may have left another polygon mode, and the images have to be filled
    // whatever it is.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    // In the array arrangement the Y and X images lie flat beside the plan, and their position
    // sliders have no effect.
    const bool array2d = !transparent && r.ShowTracingAs2dArrayCheckBox.Checked();
    if (r.ShowTracingImageZCheckBox.Checked()) {
        glPushMatrix();
        TexturedList(f.Lists.TracingPlaneListZ);
        glPopMatrix();
    }
    if (r.ShowTracingImageYCheckBox.Checked()) {
        glPushMatrix();
        if (array2d) {
            // GL applies the last call to the vertices first: lay the image flat, shrink it, then
            // move it. The point (10, 0, 5) becomes (10, 5, 0), then (8, 4, 0), and ends at (30.4,
            // 15.2, 0).
            glTranslated(22.4, 11.2, 0);
            glScaled(0.8, 0.8, 0.8);
            glRotated(-90, 1, 0, 0);
        } else {
            glTranslated(0, TracingY(f), 0);
        }
        TexturedList(f.Lists.TracingPlaneListY);
        glPopMatrix();
    }
    if (r.ShowTracingImageXCheckBox.Checked()) {
        glPushMatrix();
        if (array2d) {
            // One more turn about z is needed first, as this image runs along y. The point (0, 10,
            // 5) becomes (10, 0, 5), then (10, 5, 0), then (8, 4, 0), and ends at (30.4, 4, 0),
            // below the Y image in plan.
            glTranslated(22.4, 0, 0);
            glScaled(0.8, 0.8, 0.8);
            glRotated(-90, 1, 0, 0);
            glRotated(-90, 0, 0, 1);
        } else {
            glTranslated(TracingX(f), 0, 0);
        }
        TexturedList(f.Lists.TracingPlaneListX);
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
    if (transparent) glDisable(GL_BLEND);
    glPopMatrix();
}

// Layer 9: props, shadow, surface, ponding contour, transparent props.
void BlendedLayers(TForm1& f) {
    PropsSection& p = f.Props;
    TextileSurfacesSection& t = f.TextileSurfaces;
    const bool showProps = p.ShowPropsCheckBox.Checked();
    const bool transparentProps = p.UsePropsTransparencyCheckBox.Checked();
    const bool surfaceLighting = t.UseSurfaceLightingCheckBox.Checked();
    glPushMatrix();
    ApplyCameraTransform(f, false);
    // Opaque props come before the surface so that a transparent surface blends over them.
    // Transparent props wait until the surface has been drawn.
    if (showProps && !transparentProps) {
        glPushMatrix();
        if (f.PropsTextured) {
            glColor4f(1, 1, 1, 1);
            glEnable(GL_TEXTURE_2D);
        } else {
            SetGlColorAlpha(p.PropsSurfaceColorShape.BrushColor(), 1.0f);
        }
        // The placement multiplies the current matrix, so it belongs between this push and pop;
        // otherwise it would also move the shadow and the surface.
        PropsPlacement(f);
        glCallList(f.Lists.PropsList);
        if (f.PropsTextured) glDisable(GL_TEXTURE_2D);
        glPopMatrix();
    }
    // The shadow is left out when the camera height slider is at or below 0.
    if (f.EnvironmentalPerformance.ShowShadowCheckBox.Checked() && f.View.CameraPositionZTeTrackBar.Position() > 0) {
        glPushMatrix();
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The slider works as opacity: position 40 gives alpha 0.4, and a higher position gives a
        // darker shadow.
        glColor4f(0, 0, 0, 0.01f * f.EnvironmentalPerformance.ShadowTransparencyTrackBar.Position());
        f.Lists.ShadowList.Draw();
        glDisable(GL_BLEND);
        glEnable(GL_LIGHTING);
        glPopMatrix();
    }
    if (t.ShowSurfaceCheckBox.Checked()) {
        glPushMatrix();
        if (!surfaceLighting) glDisable(GL_LIGHTING);
        float alpha = 1.0f;
        const bool transparent = t.UseSurfaceTransparencyCheckBox.Checked();
        if (transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            alpha = f.SurfaceAlpha;
            // Blending depends on drawing order, so the sort must bring SurfaceList up to date
            // before it is drawn below. An opaque surface skips this work.
            DepthSortTransparentSurface(f);
        }
        if (f.SurfaceTextured) {
            glColor4f(1, 1, 1, alpha);
            glEnable(GL_TEXTURE_2D);
        } else {
            SetGlColorAlpha(t.TextileSurfaceColorShape.BrushColor(), alpha);
        }
        f.Lists.SurfaceList.Draw();
        if (transparent) glDisable(GL_BLEND);
        if (f.SurfaceTextured) glDisable(GL_TEXTURE_2D);
        if (!surfaceLighting) glEnable(GL_LIGHTING);
        glPopMatrix();
    }
    if (f.PneumaticFormFinding.ShowPondingContourCheckBox.Checked()) {
        glPushMatrix();
        glDisable(GL_LIGHTING);
        DrawPondingContour(AuxiliaryModel);
        glEnable(GL_LIGHTING);
        glLineWidth(1);
        glPopMatrix();
    }
    if (showProps && transparentProps) {
        glPushMatrix();
        // Transparent props follow the surface's lighting switch, whereas the opaque props above
        // are drawn with lighting left on.
        if (!surfaceLighting) glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float alpha = f.SurfaceAlpha;
        if (f.PropsTextured) {
            // With the mask in use the colour's alpha is 1, so the general surface transparency
            // does not thin the props and the texture's own alpha decides what shows.
            glColor4f(1, 1, 1, p.UsePropTextureMaskCheckBox.Checked() ? 1.0f : alpha);
            glEnable(GL_TEXTURE_2D);
        } else {
            SetGlColorAlpha(p.PropsSurfaceColorShape.BrushColor(), alpha);
        }
        PropsPlacement(f);
        glCallList(f.Lists.PropsList);
        glDisable(GL_BLEND);
        if (f.PropsTextured) glDisable(GL_TEXTURE_2D);
        if (!surfaceLighting) glEnable(GL_LIGHTING);
        glPopMatrix();
    }
    glPopMatrix();
}

// Layer 11: lines from each fully fixed node to its foot on every shown tracing image.
void CornerProjectionLines(TForm1& f) {
    ReferenceImagesSection& r = f.ReferenceImages;
    const bool sx = r.ShowTracingImageXCheckBox.Checked(), sy = r.ShowTracingImageYCheckBox.Checked(),
               sz = r.ShowTracingImageZCheckBox.Checked();
    // The lines blend only with opaque tracing images, which layer 7 has already drawn.
    // Transparent images come later, in layer 16, so there would be nothing of them to blend with
    // yet.
    const bool blend = !r.UseTracingImageTransparencyCheckBox.Checked();
    const double tx = TracingX(f), ty = TracingY(f), s = Gos(f) * 0.0006;
    glPushMatrix();
    ApplyCameraTransform(f, true);
    glPushMatrix();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2);
    const int last = std::min(CurrentModel.NumberOfAllNodes, OrvaneDynamicModel::MaxNodes);
    // Fully fixed nodes are stored after all the others. With 40 free or partially fixed nodes out
    // of 52, the loop covers 41 to 52. A negative count is treated as 0, so the loop never starts
    // below node 1.
    for (int i = std::max(CurrentModel.NumberOfFreeOrPartiallyFixedNodes, 0) + 1; i <= last; ++i) {
        const double x = CurrentModel.NodePositionX[i], y = CurrentModel.NodePositionY[i],
                     z = CurrentModel.NodePositionZ[i];
        // The colour is set again for every node because the strips of the previous node leave
        // theirs behind.
        glColor3f(1, 1, 0);
        if (sx) DrawMarkerSphere(f.Lists.MarkerSphereList, tx, y, z, s);
        if (sy) DrawMarkerSphere(f.Lists.MarkerSphereList, x, ty, z, s);
        if (sz) DrawMarkerSphere(f.Lists.MarkerSphereList, x, y, 0, s);
        glDisable(GL_LIGHTING);
        if (blend) glEnable(GL_BLEND);
        // Draws foot, middle and node as one line with a colour for each point. GL attaches the
        // current colour to a vertex when the vertex is given, so the colour call has to come
        // first.
        auto strip = [](const double a[3], const float ca[4], const double b[3], const float cb[4],
                        const double c[3], const float cc[4]) {
            glBegin(GL_LINE_STRIP);
            glColor4fv(ca), glVertex3dv(a);
            glColor4fv(cb), glVertex3dv(b);
            glColor4fv(cc), glVertex3dv(c);
            glEnd();
        };
        const double node[3] = {x, y, z};
        if (sx) {
            // The middle point lets the line stay faint near the image and strengthen towards the
            // node: alpha is 0.3 at the foot, 0.4 halfway and 1 at the node. With tx = 2 and x =
            // 10 the middle is at 6.
            const double a[3] = {tx, y, z}, b[3] = {(tx + x) / 2, y, z};
            const float ca[4] = {0.6f, 0.5f, 0.5f, 0.3f}, cb[4] = {0.6f, 0.5f, 0.5f, 0.4f}, cc[4] = {1, 0, 0, 1};
            strip(a, ca, b, cb, node, cc);
        }
        if (sy) {
            const double a[3] = {x, ty, z}, b[3] = {x, (ty + y) / 2, z};
            const float ca[4] = {0.5f, 0.6f, 0.5f, 0.3f}, cb[4] = {0.5f, 0.6f, 0.5f, 0.4f}, cc[4] = {0, 1, 0, 1};
            strip(a, ca, b, cb, node, cc);
        }
        if (sz) {
            // The Z image has no position slider, so the foot is at height 0 and the middle at
            // half the node's height: 3 for a node at 6.
            const double a[3] = {x, y, 0}, b[3] = {x, y, z / 2};
            const float ca[4] = {0.5f, 0.5f, 0.6f, 0.3f}, cb[4] = {0.5f, 0.5f, 0.6f, 0.4f}, cc[4] = {0, 0, 1, 1};
            strip(a, ca, b, cb, node, cc);
        }
        if (blend) glDisable(GL_BLEND);
        glEnable(GL_LIGHTING);
    }
    glPopMatrix();
    glPopMatrix();
}

// A layer of another part of the program under the lifted camera, in `colour`.
void LiftedHookLayer(TForm1& f, const std::function<void()>& hook, uint32_t colour) {
    // The colour is set before the hook runs, so it holds for whatever the hook draws without
    // choosing its own.
    glPushMatrix();
    ApplyCameraTransform(f, true);
    SetGlColor(colour);
    Call(hook);
    glPopMatrix();
}

bool WindSockSelected(TForm1& f) {
    // Item 2 alone selects the wind sock. Any other index, including -1 for no selection, leads to
    // the wind streams, so exactly one of the two layers runs when wind is shown.
    return f.Loading.WindDirectionPropTeComboBox.ItemIndex() == 2;
}

}  // namespace

// Changes the current matrix and does not restore it, so callers push first. Props are scaled
// about their origin and then moved, so the scale does not stretch the translation. Position 25
// moves by 2.5 or scales to 1.25, and position 0 changes nothing.
void PropsPlacement(TForm1& f) {
    PropsSection& p = f.Props;
    glTranslated(0.1 * p.PropsTranslationXTrackBar.Position(), 0.1 * p.PropsTranslationYTrackBar.Position(),
                 0.1 * p.PropsTranslationZTrackBar.Position());
    glScaled(1 + 0.01 * p.PropsScaleXTrackBar.Position(), 1 + 0.01 * p.PropsScaleYTrackBar.Position(),
             1 + 0.01 * p.PropsScaleZTrackBar.Position());
}

namespace {

// The texts of `edits` as they stand, each told from the next by its length.
void AddEditTexts(ContentKey& key, std::initializer_list<const Edit*> edits) {
    // Without the lengths, "1" and "23" would feed the same characters as "12" and "3", and an
    // edit that moves a digit between fields would go unnoticed.
    for (const Edit* e : edits) {
        const std::string text = e->Text();
        key.Add(text.data(), text.size());
        key.Add(static_cast<int64_t>(text.size()));
    }
}

// What the depth sort of the transparent surface and the surface list it compiles depend on.
uint64_t SurfaceSortKeyOf(TForm1& f) {
    ContentKey key;
    const bool perspective = Perspective(f);
    key.Add(static_cast<int64_t>(perspective));
    // In perspective the order depends on where the camera stands, so its position texts go into
    // the key. In an orthographic view only the chosen sort axis counts, so turning the view
    // without changing that axis needs no new sort.
    if (perspective) {
        ViewSection& v = f.View;
        AddEditTexts(key, {&v.CameraPositionXTeLabeledEdit, &v.CameraPositionYTeLabeledEdit,
                           &v.CameraPositionZTeLabeledEdit});
    } else {
        key.Add(static_cast<int64_t>(SortAxisForView(f.ViewVerticalAngle, f.ViewHorizontalAngle)));
    }
    const OrvaneDynamicModel& m = CurrentModel;
    // Counts below 0 become 0 and counts above the array limits are cut to them, so the byte
    // ranges read below stay inside the arrays.
    const int nodes = std::min(std::max(m.NumberOfAllNodes, 0), OrvaneDynamicModel::MaxNodes);
    const int triangles = std::min(std::max(m.NumberOfTriangles, 0), OrvaneDynamicModel::MaxTriangles);
    // Both counts fit into one 64-bit value, nodes in the upper half and triangles in the lower: 3
    // nodes and 2 triangles give 3 x 2^32 + 2.
    key.Add(static_cast<int64_t>(nodes) << 32 | triangles);
    // Element 0 is not used by the model, so each range starts at element 1 and is as long as the
    // count.
    for (const auto* a : {&m.NodePositionX, &m.NodePositionY, &m.NodePositionZ})
        key.Add(&(*a)[1], sizeof(double) * nodes);
    // The byte length assumes 32-bit node indices. It has to change together with the element type
    // of these arrays.
    for (const auto* a : {&m.TriangleNodeA, &m.TriangleNodeB, &m.TriangleNodeC})
        key.Add(&(*a)[1], sizeof(int32_t) * triangles);
    // The surface list's other inputs: the texture's coordinates come from the reference shape's x and y
    // (when it holds nodes) and the texture placement edits, and the list binds the surface texture.
    const OrvaneDynamicModel& r = ReferenceModel;
    const int referenceNodes = std::min(std::max(r.NumberOfAllNodes, 0), OrvaneDynamicModel::MaxNodes);
    key.Add(static_cast<int64_t>(referenceNodes));
    for (const auto* a : {&r.NodePositionX, &r.NodePositionY})
        key.Add(&(*a)[1], sizeof(double) * referenceNodes);
    TextileSurfacesSection& t = f.TextileSurfaces;
    AddEditTexts(key, {&t.SurfaceTextureOriginXEdit, &t.SurfaceTextureOriginYEdit,
                       &t.SurfaceTextureRealWidthEdit, &t.SurfaceTextureRealHeightEdit});
    key.Add(static_cast<int64_t>(f.Textures.SurfaceTexture));
    // The count is limited by the length of x only, so y must hold at least as many entries.
    // Unlike the model's arrays, the tree table starts at element 0.
    const int trees = std::min(std::max(f.TreeTable.TreeCount, 0), static_cast<int>(f.TreeTable.x.size()));
    key.Add(static_cast<int64_t>(trees));
    key.Add(f.TreeTable.x.data(), sizeof(double) * trees);
    key.Add(f.TreeTable.y.data(), sizeof(double) * trees);
    // A compile made elsewhere replaces the sorted list although no input differs. Counting the
    // builds makes the key change then too, which brings the sort back.
    key.Add(static_cast<int64_t>(f.SurfaceListBuilds));
    return key.Value();
}

}  // namespace

void DepthSortTransparentSurface(TForm1& f) {
    // The flag comes first, so no key is computed before the first sort. After that, each frame
    // with a transparent surface computes the key and sorts only when it differs.
    if (f.SurfaceSortDone && f.SurfaceSortKey == SurfaceSortKeyOf(f)) return;
    // The key has to be taken after this call. One taken before it would miss the list build made
    // by the sort, never match in the next frame, and cause a sort every time.
    DepthSortTrianglesButtonClick(f);
    // The state after the sort, its own compile of the surface list included.
    f.SurfaceSortKey = SurfaceSortKeyOf(f);
    f.SurfaceSortDone = true;
}

// Finds the two corners of the inspected cable, makes them the ends of the geodesic line and has
// that line created. Every early return leaves the end points as they were.
void DrawFixedCorners(TForm1& f) {
    if (!f.ObjectInspector.InspectCornersCheckBox.Checked() || f.InspectedCable == 0) return;
    const int link = f.InspectedCable;
    // The inspected number may outlive a change of model, so it is checked against the current
    // link count before the arrays are read.
    if (link < 1 || link > std::min(CurrentModel.NumberOfAllLinks, OrvaneDynamicModel::MaxLinks)) return;
    const int na = CurrentModel.LinkNodeA[link], nb = CurrentModel.LinkNodeB[link];
    if (!IsCurrentNode(na) || !IsCurrentNode(nb)) return;
    const std::string a = std::to_string(CurrentModel.NodeKey[na]), b = std::to_string(CurrentModel.NodeKey[nb]);
    // Cable edge keys carry the number of their first corner in characters 2 to 4 (counted from 1): 80030001
    // runs from corner 3 to corner 4.  A corner's key starts "99".
    const std::string& source = a.compare(0, 2, "99") == 0 ? b : a;
    // Characters 1 to 3 are read below, so a shorter key cannot name a corner.
    if (source.size() < 4) return;
    // For key 80120001 the characters 0, 1 and 2 build n = 12, so the corners looked up are
    // 99000012 and 99000013.
    int n = 0;
    for (int k = 1; k <= 3; ++k) {
        if (source[k] < '0' || source[k] > '9') return;
        n = n * 10 + (source[k] - '0');
    }
    // A lookup may yield no usable node. The helper below then returns a default Vector3f, and the
    // line is still created from whatever the two calls gave.
    const int first = CurrentModel.FindNodeIndex(99000000 + n), second = CurrentModel.FindNodeIndex(99000001 + n);
    auto position = [](int node) {
        if (!IsCurrentNode(node)) return Vector3f();
        return Vector3f(static_cast<float>(CurrentModel.NodePositionX[node]),
                        static_cast<float>(CurrentModel.NodePositionY[node]),
                        static_cast<float>(CurrentModel.NodePositionZ[node]));
    };
    // These are shared globals, written again in each frame while the cable is inspected and
    // cables are shown, so end points set elsewhere do not last during that time.
    GeodesicLineStartPoint = position(first);
    GeodesicLineEndPoint = position(second);
    Call(f.SceneHooks.createGeodesicLine);
}

void RenderScene(TForm1& f) {
    SkyBoxLayer(f);  // 1
    // 2: the surface style again.
    const int textured = ApplySurfaceStyle(f.SurfaceStyle);
    // A negative result means that the style has no say about texturing, so the earlier setting
    // stays.
    if (textured >= 0) f.SurfaceTextured = textured;
    f.PropsTextured = 1;
    // Scaling, as in PropsPlacement, also changes the length of the normals. GL has to bring them
    // back to unit length or the lighting would become too bright or too dark.
    glEnable(GL_NORMALIZE);
    NodesSection& n = f.Nodes;
    // 3, 4: corner popups.
    if (n.ShowFullyFixedNodesCheckBox.Checked() && f.ObjectInspector.InspectCornersCheckBox.Checked() &&
        f.HighlightedNode != 0) {
        // A one-element array lets the highlighted node use the same popup code as the list of
        // watched nodes.
        const int nodes[1] = {f.HighlightedNode};
        DrawPopups(f, nodes, n.FullyFixedNodesColorShape.BrushColor());
    }
    if (n.ShowFullyFixedNodesCheckBox.Checked() && f.Watches.ShowWatchCornersCheckBox.Checked())
        DrawPopups(f, WatchedNodeIndices(f), kBlue);
    // 5: 3D text.
    SetGlColor(f.Annotations.AnnotationTextColorShape.BrushColor());
    // The same hook runs again as layer 18, where the text comes after everything else. With both
    // boxes checked it is drawn twice.
    if (f.Display.Show3dTextCheckBox.Checked()) Call(f.SceneHooks.draw3dText);
    MarkerLayers(f);  // 6
    ReferenceImagesSection& r = f.ReferenceImages;
    // Opaque images are drawn ahead of the blended layers so that a transparent surface shows them
    // through. Transparent ones wait until layer 16 and blend over what is already there.
    if (!r.UseTracingImageTransparencyCheckBox.Checked() && AnyTracingImage(f)) TracingImages(f, false);  // 7
    const bool wind = f.Loading.ShowWindDirectionCheckBox.Checked();
    if (wind && WindSockSelected(f)) LiftedHookLayer(f, f.SceneHooks.drawWindSock, 0xFFFFFFu);  // 8
    BlendedLayers(f);  // 9
    if (f.EnvironmentalPerformance.ShowSunCheckBox.Checked() ||
        f.EnvironmentalPerformance.ShowSunlightDirectionCheckBox.Checked())
        Call(f.SceneHooks.drawSun);  // 10
    if (r.ShowCornerOrthoLinesCheckBox.Checked()) CornerProjectionLines(f);  // 11
    if (f.TextileSurfaces.ShowWrinkledTextileElementsCheckBox.Checked())
        LiftedHookLayer(f, f.SceneHooks.drawWrinkling, kYellow);  // 12
    // InspectedTextileElement is a position in TextileElements, where 0 is the first element: the element nodes
    // alone tell whether an element is inspected.
    if (f.ObjectInspector.InspectTextileElementsCheckBox.Checked() &&
        std::all_of(f.InspectedElementNodes.begin(), f.InspectedElementNodes.end(), [](int v) { return v != 0; }))
        LiftedHookLayer(f, f.SceneHooks.drawTextileElementGraph, kYellow);  // 13
    if (f.Watches.ShowWatchTextileElementsTextureCheckBox.Checked() &&
        f.Watches.ShowWatchTextileElementsCheckBox.Checked())
        LiftedHookLayer(f, f.SceneHooks.drawTextileElementWatches, kYellow);  // 14
    if (wind && !WindSockSelected(f)) LiftedHookLayer(f, f.SceneHooks.drawWindStreams, 0xFFFFFFu);  // 15
    // This is the same condition as in layer 7 with the transparency box reversed, so the images
    // are drawn in one of the two places and never in both.
    if (r.UseTracingImageTransparencyCheckBox.Checked() && AnyTracingImage(f)) TracingImages(f, true);  // 16
    if (f.EnvironmentalPerformance.ShowTreesCheckBox.Checked()) Call(f.SceneHooks.drawTrees);  // 17
    // The layers in between have changed the current colour, so the text colour is set a second
    // time.
    SetGlColor(f.Annotations.AnnotationTextColorShape.BrushColor());  // 18
    if (f.Display.Show3dOverlayTextCheckBox.Checked()) Call(f.SceneHooks.draw3dText);
    // Sends the queued commands on their way without waiting for them to finish. Presenting the
    // frame is left to the caller.
    glFlush();  // 19
}

}  // namespace orvane
