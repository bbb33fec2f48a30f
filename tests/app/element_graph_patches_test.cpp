// The response-test patches in the element graph: the response surfaces shipped in the application folder,
// "Set u[] from response" and "TextileForm" give patches within the graph's unit box, and after a "TFM Mesh"
// run whose links were updated from the response, the graph's force markers lie on the patches. The last is
// read back from the real graph drawn in GL feedback mode on the window's EGL context.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_textile.h"
#include "app/other_forms.h"
#include "model/globals.h"
#include "model/response_patches.h"
#include "model/textile_elements.h"
#include "model/textile_response.h"
#include "view_capture_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A scratch folder for the test, holding copies of the shipped response surfaces; the test runs in it (the
// TFM files go to the current folder) and the textile response window reads and writes there.
struct ResponseScratch {
    ResponseScratch() : old(fs::current_path()) {
        folder = fs::absolute(
            fs::path("scratch") /
            ("graph_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : {WarpResponseFileName, WeftResponseFileName})
            fs::copy_file(fs::path(BuiltApplicationFolder()) / name, folder / name);
        fs::current_path(folder);
        TextileResponseForm->ResponseFolder = folder.string() + "/";
    }
    ~ResponseScratch() {
        fs::current_path(old);
        WarpResponseModel.Clear();
        WeftResponseModel.Clear();
        TextileElements.Clear();
        CurrentModel.Clear();
    }
    fs::path old, folder;
};

// Every point of both patches lies within the unit box; returns the highest point.
float ExpectPatchesInUnitBox(const char* what) {
    float highest = 0.0f;
    for (int p : {0, 1})
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                const Vector3f& v = ResponsePatches[p][i][j];
                EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= 0 && v.z <= 1)
                    << what << ": patch " << p << " point " << i << ", " << j << " at " << v.x << ", " << v.y
                    << ", " << v.z;
                highest = std::max(highest, v.z);
            }
    return highest;
}

TEST(ElementGraphPatches, ShippedSurfacesSetUFromResponseAndTextileFormFitTheUnitBox) {
    ShellFixture shell(BuiltApplicationFolder());
    ResponseScratch scratch;
    ModifyLinkAttributesSection& m = shell.form().ModifyLinkAttributes;
    BuildShapedResponsePatches(0.0f);  // as the view's start-up leaves them

    // The shipped surfaces as they are: every grid point of the patches is found on them.
    TextileResponseForm->LoadResponseModelsButton.Click();
    ASSERT_EQ(WarpResponseModel.NumberOfAllNodes, 81);
    m.SetUFromResponseButton.Click();
    for (const std::string& line : TextileResponseForm->Memo1.Lines().Lines())
        EXPECT_EQ(line.find("Error!"), std::string::npos) << line;
    EXPECT_GT(ExpectPatchesInUnitBox("shipped surfaces"), 0.4f);  // the far corner stands well up

    // "TextileForm": linear surfaces generated from them.
    m.TeButton25.Click();
    EXPECT_GT(ExpectPatchesInUnitBox("TextileForm"), 0.4f);
    // Half the strain scale samples half the strains: still inside, and lower.
    m.StrainDisplayGraphMaxTrackBar.SetPosition(50);
    m.SetUFromResponseButton.Click();
    EXPECT_LT(ExpectPatchesInUnitBox("half strain scale"), 0.4f);
}

// --- the element graph in feedback mode ------------------------------------------------------------------

constexpr GLfloat kMarkerToken = 1.0f;
constexpr GLfloat kListStart[2] = {10.0f, 11.0f}, kListEnd[2] = {20.0f, 21.0f};

struct FeedbackPoint {
    float x, y, z;
};
struct GraphFeedback {
    std::vector<FeedbackPoint> markers;                   // the marker spheres' centres, in drawing order
    int mode = -1;                                        // the response-test list the graph called
    std::vector<std::vector<FeedbackPoint>> surfaces[2];  // triangles of the first and second surface drawn
};

// Parses a GL_3D feedback buffer: marker points follow the marker token, the list's polygons lie between its
// start and end tokens (128 triangles of the first surface drawn, 128 of the second, then the grid lines).
GraphFeedback ParseFeedback(const std::vector<GLfloat>& buffer, GLint size) {
    GraphFeedback g;
    bool afterMarker = false, inList = false;
    int polygons = 0;
    for (GLint k = 0; k < size;) {
        const GLint token = static_cast<GLint>(buffer[k++]);
        auto vertex = [&] {
            FeedbackPoint p{buffer[k], buffer[k + 1], buffer[k + 2]};
            k += 3;
            return p;
        };
        if (token == GL_PASS_THROUGH_TOKEN) {
            const GLfloat value = buffer[k++];
            afterMarker = value == kMarkerToken;
            for (int mode : {0, 1}) {
                if (value == kListStart[mode]) inList = true, g.mode = mode;
                if (value == kListEnd[mode]) inList = false;
            }
        } else if (token == GL_POINT_TOKEN) {
            const FeedbackPoint p = vertex();
            if (afterMarker) g.markers.push_back(p);
            afterMarker = false;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            vertex(), vertex();
        } else if (token == GL_POLYGON_TOKEN) {
            const int n = static_cast<int>(buffer[k++]);
            std::vector<FeedbackPoint> polygon;
            for (int v = 0; v < n; ++v) polygon.push_back(vertex());
            if (inList && polygons < 256) g.surfaces[polygons++ / 128].push_back(polygon);
        } else {  // bitmap and pixel tokens carry one vertex
            vertex();
        }
    }
    return g;
}

// Where the vertical through `p` meets the triangulated surface: false when no triangle lies under it.
bool HeightUnder(const std::vector<std::vector<FeedbackPoint>>& triangles, const FeedbackPoint& p, float& z) {
    for (const auto& t : triangles) {
        if (t.size() != 3) continue;
        const double x1 = t[0].x, y1 = t[0].y, x2 = t[1].x, y2 = t[1].y, x3 = t[2].x, y3 = t[2].y;
        const double d = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3);
        if (std::fabs(d) < 1e-12) continue;
        const double a = ((y2 - y3) * (p.x - x3) + (x3 - x2) * (p.y - y3)) / d;
        const double b = ((y3 - y1) * (p.x - x3) + (x1 - x3) * (p.y - y3)) / d;
        const double c = 1 - a - b;
        if (a < -1e-4 || b < -1e-4 || c < -1e-4) continue;
        z = static_cast<float>(a * t[0].z + b * t[1].z + c * t[2].z);
        return true;
    }
    return false;
}

// Draws the graph of the element at `position` in feedback mode. Model coordinates map to window x, y plus 50
// and to depth (1 - z / 100) / 2, so heights are compared in model units.
GraphFeedback DrawGraphInFeedbackMode(TForm1& form, int position) {
    GLuint marker = glGenLists(1);
    glNewList(marker, GL_COMPILE);
    glPassThrough(kMarkerToken);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glEndList();
    GLuint wrappers[2];
    const GLuint lists[2] = {form.Lists.ResponseTestLists[0], form.Lists.ResponseTestLists[1]};
    const GLuint sphere = form.Lists.MarkerSphereList;
    for (int mode : {0, 1}) {
        wrappers[mode] = glGenLists(1);
        glNewList(wrappers[mode], GL_COMPILE);
        glPassThrough(kListStart[mode]);
        glCallList(lists[mode]);
        glPassThrough(kListEnd[mode]);
        glEndList();
        form.Lists.ResponseTestLists[mode] = wrappers[mode];
    }
    form.Lists.MarkerSphereList = marker;

    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-50, 50, -50, 50, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawTextileElementGraph(form, 0x00FFFF, position);
    const GLint size = glRenderMode(GL_RENDER);

    form.Lists.MarkerSphereList = sphere;
    form.Lists.ResponseTestLists[0] = lists[0], form.Lists.ResponseTestLists[1] = lists[1];
    glDeleteLists(marker, 1);
    glDeleteLists(wrappers[0], 1);
    glDeleteLists(wrappers[1], 1);
    EXPECT_GT(size, 0) << "feedback buffer overflow";
    return ParseFeedback(buffer, std::max(size, 0));
}

float ModelZ(const FeedbackPoint& p) { return 100.0f * (1.0f - 2.0f * p.z); }

TEST(ElementGraphPatches, ForceMarkersLieOnTheResponsePatchesAfterATfmMeshRun) {
    CaptureFixture f;
    ResponseScratch scratch;
    TForm1& w = f.form();
    ModifyLinkAttributesSection& m = w.ModifyLinkAttributes;
    m.TeButton20.Click();  // "TFM Mesh"
    ASSERT_EQ(TextileElements.Count, 64);
    m.TeButton25.Click();  // "TextileForm": linear surfaces from the shipped ones, patches from them
    // A biaxial stretch of 8 % and 6 %, equilibrium, then every element's links from the response, so that
    // each element's forces are the response's stresses at its strains.
    m.BiaxModelXTrackBar.SetPosition(108);
    m.BiaxModelYTrackBar.SetPosition(114);
    w.ModeToolbarContainerPanel.Mode_0_1_ToolbarPanel.FormfindButton.Click();
    m.UpdateTextileWarpWeftButton.Click();
    ASSERT_TRUE(f.surface.MakeCurrent());
    // The label's glyph lists crash Mesa's feedback path; the label plays no part here.
    w.ObjectInspector.ShowCornerKeyLabelCheckBox.SetChecked(false);

    int checked = 0;
    for (int position = 0; position < TextileElements.Count; position += 3) {
        SCOPED_TRACE("element " + std::to_string(position));
        const GraphFeedback g = DrawGraphInFeedbackMode(w, position);
        // Markers: (0, y, 0), (x, 0, 0), the warp force, the weft force, then the five node markers.
        ASSERT_EQ(g.markers.size(), 9u);
        ASSERT_NE(g.mode, -1);
        ASSERT_EQ(g.surfaces[0].size(), 128u);
        ASSERT_EQ(g.surfaces[1].size(), 128u);
        // Mode 0 draws patch 1 first, mode 1 patch 0.
        const auto& warpPatch = g.surfaces[g.mode == 0 ? 1 : 0];
        const auto& weftPatch = g.surfaces[g.mode == 0 ? 0 : 1];
        const FeedbackPoint warp = g.markers[2], weft = g.markers[3];
        float onWarp = 0, onWeft = 0;
        ASSERT_TRUE(HeightUnder(warpPatch, warp, onWarp)) << "the warp force marker is outside the patch";
        ASSERT_TRUE(HeightUnder(weftPatch, weft, onWeft)) << "the weft force marker is outside the patch";
        // Heights in model units; the graph is drawn three times its unit box.
        EXPECT_NEAR(ModelZ(warp), ModelZ(FeedbackPoint{0, 0, onWarp}), 3e-3);
        EXPECT_NEAR(ModelZ(weft), ModelZ(FeedbackPoint{0, 0, onWeft}), 3e-3);
        // The markers stand above the floor (which lies at the yellow markers' height) and below the box's
        // top, three units higher.
        const float floor = ModelZ(g.markers[0]);
        for (const FeedbackPoint& p : {warp, weft}) {
            EXPECT_GT(ModelZ(p), floor + 0.05f);
            EXPECT_LT(ModelZ(p), floor + 3.0f);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 22);
}

}  // namespace
}  // namespace orvane
