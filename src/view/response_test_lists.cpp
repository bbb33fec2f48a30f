// The response-test lists (see response_test_lists.h).

#include "view/response_test_lists.h"

#include <algorithm>

#include "model/response_patches.h"

namespace orvane {

namespace {

bool ValidPatch(int patch) { return patch == 0 || patch == 1; }
int UsedRows() { return std::clamp<int>(ResponsePatchRows, 0, MaxResponsePatchPoints); }
int UsedColumns() { return std::clamp<int>(ResponsePatchColumns, 0, MaxResponsePatchPoints); }

void Normal(const Vector3f& n) { glNormal3f(n.x, n.y, n.z); }
void Vertex(const Vector3f& p) { glVertex3f(p.x, p.y, p.z); }

struct PatchColour {
    int patch;
    float r, g, b;
};

}  // namespace

void DrawResponsePatchSurface(int patch, float r, float g, float b, float a) {
    if (!ValidPatch(patch)) return;
    const ResponsePatch& S = ResponsePatches[patch];
    glColor4f(r, g, b, a);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i + 1 < UsedRows(); ++i)
        for (int j = 0; j + 1 < UsedColumns(); ++j) {
            const Vector3f &P00 = S[i][j], &P10 = S[i + 1][j], &P01 = S[i][j + 1], &P11 = S[i + 1][j + 1];
            Normal((P00 - P10).Cross(P01 - P10));
            Vertex(P10);
            Vertex(P00);
            Vertex(P01);
            Normal((P01 - P10).Cross(P11 - P10));
            Vertex(P01);
            Vertex(P11);
            Vertex(P10);
        }
    glEnd();
}

void DrawResponsePatchGrid(int patch, float r, float g, float b, float a) {
    if (!ValidPatch(patch)) return;
    const ResponsePatch& S = ResponsePatches[patch];
    glColor4f(r, g, b, a);
    // Lines are drawn unlit in their own colour; the attribute stack gives the caller its lighting back.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    const Vector3f lift(0.0f, 0.0f, 0.001f);
    glBegin(GL_LINES);
    for (int i = 0; i < UsedRows(); ++i)
        for (int j = 0; j < UsedColumns(); ++j) {
            if (j + 1 < UsedColumns()) {
                Vertex(S[i][j] + lift);
                Vertex(S[i][j + 1] + lift);
            }
            if (i + 1 < UsedRows()) {
                Vertex(S[i][j] + lift);
                Vertex(S[i + 1][j] + lift);
            }
        }
    glEnd();
    glPopAttrib();
}

void CompileResponseTestDisplayList(GLuint& list, int mode, ResponseTestPalette palette) {
    // Patch 0 is red (magenta from the response), patch 1 green (cyan); the first one drawn is opaque.
    const bool shaped = palette == ResponseTestPalette::Shaped;
    const PatchColour red = shaped ? PatchColour{0, 0.9f, 0.2f, 0.2f} : PatchColour{0, 0.8f, 0.2f, 0.8f};
    const PatchColour green = shaped ? PatchColour{1, 0.2f, 0.9f, 0.2f} : PatchColour{1, 0.2f, 0.8f, 0.8f};
    const PatchColour& opaque = mode == 0 ? green : red;
    const PatchColour& translucent = mode == 0 ? red : green;

    if (list == 0) list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    DrawResponsePatchSurface(opaque.patch, opaque.r, opaque.g, opaque.b, 1.0f);
    DrawResponsePatchSurface(translucent.patch, translucent.r, translucent.g, translucent.b, 0.7f);
    DrawResponsePatchGrid(0, 0.5f, 0.0f, 0.0f, 1.0f);
    DrawResponsePatchGrid(1, 0.0f, 0.5f, 0.0f, 1.0f);
    glEndList();
}

void BuildResponseTestDisplayList(GLuint& list, int mode, float z01) {
    BuildShapedResponsePatches(z01);
    CompileResponseTestDisplayList(list, mode, ResponseTestPalette::Shaped);
}

}  // namespace orvane
