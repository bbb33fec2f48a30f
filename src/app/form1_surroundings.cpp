// The scene's surroundings in the main window: the hooks of the scene pass for the skybox (layer 1), the 3D
// text (layers 5 and 18), the camera path (6l), the wind sock (8), the sun (10), wind streams and snow (15)
// and the trees (17). Each reads its controls anew on every frame; the drawing is view/view_surroundings.

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/form1.h"
#include "app/form1_scene.h"
#include "app/other_forms.h"
#include "app/wind_particle_field.h"
#include "model/globals.h"
#include "platform/runtime_random.h"
#include "view/view_markers.h"
#include "view/view_surroundings.h"

namespace orvane {

namespace {

// The camera position (model units) from its edits, each keeping its last good value.
void CameraEye(TForm1& f, double eye[3]) {
    ViewSection& v = f.View;
    eye[0] = f.TreeEyeX.Read(v.CameraPositionXTeLabeledEdit.Text(), &f.Console);
    eye[1] = f.TreeEyeY.Read(v.CameraPositionYTeLabeledEdit.Text(), &f.Console);
    eye[2] = f.TreeEyeZ.Read(v.CameraPositionZTeLabeledEdit.Text(), &f.Console);
}

void CameraLookAt(TForm1& f, double lookAt[3]) {
    ViewSection& v = f.View;
    lookAt[0] = f.PathLookAtX.Read(v.CameraLookAtXTeLabeledEdit.Text(), &f.Console);
    lookAt[1] = f.PathLookAtY.Read(v.CameraLookAtYTeLabeledEdit.Text(), &f.Console);
    lookAt[2] = f.PathLookAtZ.Read(v.CameraLookAtZTeLabeledEdit.Text(), &f.Console);
}

// Layer 1, inside the scene's skybox set-up (camera, upright turn, texturing on, lighting off).
void DrawSkyBoxLayer(TForm1& f) {
    const float width = static_cast<float>(f.SkyBoxWidthReader.LastGood());
    const float height = static_cast<float>(f.SkyBoxHeightReader.LastGood());
    const float bottom = static_cast<float>(f.SkyBoxBottomReader.LastGood());
    DrawSkyBox(f.SkyBoxTextures, 0, 0, bottom, width, width, height);
}

// Layers 5 and 18: the annotation text in the first glyph set, in world or in eye coordinates.
void Draw3dText(TForm1& f) {
    AnnotationsSection& a = f.Annotations;
    const bool world = a.Annotation2dWorldCoordinatesCheckBox.Checked();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    if (world) ApplyCameraTransform(f, false);
    glTranslated(a.AnnotationXTrackBar.Position(), a.AnnotationYTrackBar.Position(),
                 a.AnnotationZTrackBar.Position());
    if (world) glRotated(90, 1, 0, 0);  // upright
    const double scale = 0.1 * a.Text3dScaleTrackBar.Position();
    glScaled(scale, scale, scale);
    DrawGlyphText(f.FontLists[0], a.AnnotationTextEdit.Text());
    glPopMatrix();
    glPopAttrib();
}

// Layer 6l, under the lifted camera.
void DrawCameraPathLayer(TForm1& f) {
    if (!Form3) return;
    CameraPathSettings c;
    const TrackBar& timeline = Form3->AnimationTimelineTrackBar;
    c.frames = std::min(timeline.Max(), TForm3::kMaxFrames);
    c.current = timeline.Position() - 1;
    c.objectScale = f.Display.GeneralObjectScaleTrackBar.Position();
    CameraLookAt(f, c.lookAt);
    c.horizontalAngle = f.ViewHorizontalAngle;
    c.markerSphereList = f.Lists.MarkerSphereList;
    c.unitCylinderList = f.Lists.UnitCylinderList;
    c.diskList = f.Lists.DiskList;
    const auto& v = Form3->FrameValues;
    DrawCameraPath(v[0].data(), v[1].data(), v[2].data(), c);
}

WindPropKind SelectedWindProp(TForm1& f) {
    const int item = f.Loading.WindDirectionPropTeComboBox.ItemIndex();
    return item >= 1 && item <= 3 ? static_cast<WindPropKind>(item) : WindPropKind::None;
}

// Recompiles WindPropList for this frame's particle phase; false when no prop is selected.
bool BuildWindProp(TForm1& f) {
    WindPropSettings w;
    w.kind = SelectedWindProp(f);
    if (w.kind == WindPropKind::None) return false;
    w.size = 5.0;
    if (Form3) {
        w.particlePosition = Form3->SnowWindParticlesTrackBar.Position();
        w.particleMaximum = Form3->SnowWindParticlesTrackBar.Max();
    }
    w.snowInterval = f.Loading.SnowIntervalTrackBar.Position();
    if (w.kind == WindPropKind::WindSock) {
        w.sockJitterZ = RunTimeRandom();
        w.sockJitterY = RunTimeRandom();
    }
    w.unitCylinderList = f.Lists.UnitCylinderList;
    BuildWindPropDisplayList(f.WindPropList, w);
    return f.WindPropList != 0;
}

// Layer 8, under the lifted camera: the sock at the middle of the working area's y = 0 edge.
void DrawWindSockLayer(TForm1& f) {
    if (!BuildWindProp(f)) return;
    glTranslated(0, 10, 0);
    glScaled(2, 2, 2);
    glCallList(f.WindPropList);
}

// Layer 15, under the lifted camera: streams stacked 10 x 10 beside the area, or snow over the particle
// field.
void DrawWindStreamsLayer(TForm1& f) {
    const WindPropKind kind = SelectedWindProp(f);
    if (kind == WindPropKind::WindSock || !BuildWindProp(f)) return;
    const WindParticleFieldData& field = WindParticleField;
    if (kind == WindPropKind::WindStreams) {
        glDisable(GL_LIGHTING);
        glPushMatrix();
        glTranslated(-5, 0, 0);
        glScaled(2, 2, 1.5);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                glPushMatrix();
                glTranslated(0, r, c);
                glRotated(field.angle[r * 10 + c], 0, 0, 1);
                glCallList(f.WindPropList);
                glPopMatrix();
            }
        glPopMatrix();
        glEnable(GL_LIGHTING);
        return;
    }
    glPushMatrix();
    for (int k = 0; k < 100; ++k) {
        glPushMatrix();
        glTranslated(field.x[k], field.y[k], field.z[k]);
        glRotated(field.angle[k], 0, 0, 1);
        glCallList(f.WindPropList);
        glPopMatrix();
    }
    glPopMatrix();
}

// Layer 10: the sun and its rays over the lifted camera.
void DrawSunLayer(TForm1& f) {
    EnvironmentalPerformanceSection& e = f.EnvironmentalPerformance;
    glPushMatrix();
    ApplyCameraTransform(f, true);
    if (e.ShowSunCheckBox.Checked()) {
        const float sun[3] = {SunPosition.x, SunPosition.y, SunPosition.z};
        DrawSun(f.Lists.MarkerSphereList, sun);
    }
    if (e.ShowSunlightDirectionCheckBox.Checked()) {
        const float ray[3] = {SunRayDirection.x, SunRayDirection.y, SunRayDirection.z};
        DrawSunlightDirection(CurrentModel, ray);
    }
    glPopMatrix();
}

// Layer 17: the tree billboards, far to near (re-sorted in perspective; orthographic views keep the order
// the depth sort stored).
void DrawTreesLayer(TForm1& f) {
    auto& table = f.TreeTable;
    const int count = std::clamp(table.TreeCount, 0, static_cast<int>(f.DepthSortTable.size()));
    glPushMatrix();
    ApplyCameraTransform(f, false);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3d(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    if (f.View.PerspectiveViewCheckBox.Checked()) {
        double eye[3];
        CameraEye(f, eye);
        SortTreesFarToNear(f.DepthSortTable.data(), count, static_cast<int>(f.DepthSortTable.size()),
                           table.x.data(), table.y.data(), eye);
    }
    const TrackBar& bar = f.EnvironmentalPerformance.TreeScaleTrackBar;
    TreeDrawSettings s;
    s.billboardList = f.Lists.TreeBillboardList;
    s.barScale = bar.Position() * 4.0 / bar.Max();
    s.horizontalAngle = f.ViewHorizontalAngle;
    DrawTrees(f.DepthSortTable.data(), count, table.x.data(), table.y.data(), table.scale.data(), s);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

}  // namespace

double AnnotationGlyphHeight(const TForm1& form) {
    return form.Annotations.Text2dScaleTrackBar.Position() / 48.0;
}

void InstallForm1Surroundings(TForm1& form) {
    TForm1* f = &form;
    form.Annotations.Annotation2dWorldCoordinatesCheckBox.SetChecked(true);
    SceneLayerHooks& h = form.SceneHooks;
    h.drawSkyBox = [f] { DrawSkyBoxLayer(*f); };
    h.draw3dText = [f] { Draw3dText(*f); };
    h.drawCameraPaths = [f] { DrawCameraPathLayer(*f); };
    h.drawWindSock = [f] { DrawWindSockLayer(*f); };
    h.drawWindStreams = [f] { DrawWindStreamsLayer(*f); };
    h.drawSun = [f] { DrawSunLayer(*f); };
    h.drawTrees = [f] { DrawTreesLayer(*f); };
    // "Text size" is the glyph height: once the view runs, a new size rebuilds the glyph sets (each glyph is
    // compiled anew when it is next drawn).
    TrackBar& textSize = form.Annotations.Text2dScaleTrackBar;
    EventHandler shared = textSize.OnChange;
    textSize.OnChange = [f, shared] {
        if (shared) shared();
        if (f->ReadyToRender && f->MakeViewCurrent()) CreateFontsButtonClick(*f);
    };
}

}  // namespace orvane
