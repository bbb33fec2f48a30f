// The fixed display lists of the 3D view (see view_primitives.h).

#include "view/view_primitives.h"

#include <GL/glu.h>

namespace orvane {

namespace {

// Opens list `list` for compiling, generating the id first when it is 0.
void BeginList(GLuint& list) {
    if (list == 0) list = glGenLists(1);
    glNewList(list, GL_COMPILE);
}

// A fill, smooth quadric; the caller deletes it after compiling.
GLUquadric* NewFillSmoothQuadric() {
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    return quadric;
}

void BuildArrowWithHead(GLuint& list, GLuint headList, double length) {
    BeginList(list);
    glPushMatrix();
    // The shaft is always unlit, whatever the caller's lighting; the attribute stack restores it.
    glPushAttrib(0xFFFFF);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 0.0, length);
    glEnd();
    glLineWidth(1.0f);
    glPopAttrib();
    glPopMatrix();
    glPushMatrix();
    glTranslated(0.0, 0.0, length);
    glCallList(headList);
    glPopMatrix();
    glEndList();
}

// One textured quad: four vertices with their (s, t).
struct TexturedVertex {
    float x, y, z, s, t;
};

void BuildTexturedQuad(GLuint& list, GLint environment, GLuint texture, const TexturedVertex (&v)[4],
                       bool withNormal) {
    BeginList(list);
    glPushMatrix();
    glPushMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (withNormal) glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (const TexturedVertex& p : v) {
        glTexCoord2f(p.s, p.t);
        glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
    glPopMatrix();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glEndList();
}

}  // namespace

void BuildConeDisplayList(GLuint& list, double baseRadius, double height, int slices, int stacks, bool capped) {
    GLUquadric* side = NewFillSmoothQuadric();
    GLUquadric* base = NewFillSmoothQuadric();
    BeginList(list);
    gluCylinder(side, baseRadius, 0.0, height, slices, stacks);
    if (capped) gluDisk(base, 0.0, baseRadius, slices, 1);
    glEndList();
    gluDeleteQuadric(side);
    gluDeleteQuadric(base);
}

void BuildSphereDisplayList(GLuint& list, double radius) {
    GLUquadric* quadric = NewFillSmoothQuadric();
    BeginList(list);
    gluSphere(quadric, radius, 12, 8);
    glEndList();
    gluDeleteQuadric(quadric);
}

void BuildDiskDisplayList(GLuint& list) {
    GLUquadric* quadric = NewFillSmoothQuadric();
    BeginList(list);
    gluDisk(quadric, 0.0, 1.0, 32, 1);
    glEndList();
    gluDeleteQuadric(quadric);
}

void BuildUnitCylinderDisplayList(GLuint& list) {
    GLUquadric* quadric = gluNewQuadric();
    BeginList(list);
    glPushMatrix();
    gluCylinder(quadric, 1.0, 1.0, 1.0, 8, 4);
    glPopMatrix();
    glEndList();
    gluDeleteQuadric(quadric);
}

void BuildStrutCylinderDisplayList(GLuint& list, double radius) {
    GLUquadric* quadric = NewFillSmoothQuadric();
    BeginList(list);
    glPushMatrix();
    gluCylinder(quadric, radius, radius, radius, 8, 4);
    glPopMatrix();
    glEndList();
    gluDeleteQuadric(quadric);
}

void BuildArrowDisplayList(GLuint& list, GLuint& headList, double length) {
    BuildConeDisplayList(headList, 0.2, 0.8, 16, 1, true);
    BuildArrowWithHead(list, headList, length);
}

void BuildThinArrowDisplayList(GLuint& list, GLuint& thinHeadList, double length) {
    BuildConeDisplayList(thinHeadList, 0.2, 0.8, 3, 1, false);
    BuildArrowWithHead(list, thinHeadList, length);
}

void BuildAxesDisplayList(ViewDisplayLists& lists, double lx, double ly, double lz) {
    if (lists.AxesList != 0) glDeleteLists(lists.AxesList, 1);
    lists.AxesList = glGenLists(1);
    glNewList(lists.AxesList, GL_COMPILE);
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(lx, 0.0, 0.0);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, ly, 0.0);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 0.0, lz);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 0.0f);
    glScaled(0.015, 0.015, 0.015);
    glCallList(lists.MarkerSphereList);
    glPopMatrix();
    glPushMatrix();
    glColor3f(1.0f, 0.0f, 0.0f);
    glTranslated(lx, 0.0, 0.0);
    glRotated(90.0, 0.0, 1.0, 0.0);
    glScaled(0.5, 0.5, 0.5);
    glCallList(lists.ConeHeadList);
    glPopMatrix();
    glPushMatrix();
    glColor3f(0.0f, 1.0f, 0.0f);
    glTranslated(0.0, ly, 0.0);
    glRotated(-90.0, 1.0, 0.0, 0.0);
    glScaled(0.5, 0.5, 0.5);
    glCallList(lists.ConeHeadList);
    glPopMatrix();
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 1.0f);
    glTranslated(0.0, 0.0, lz);
    glScaled(0.5, 0.5, 0.5);
    glCallList(lists.ConeHeadList);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glEndList();
}

void BuildGridDisplayList(GLuint& list) {
    BeginList(list);
    glBegin(GL_LINES);
    for (int i = 0; i <= 20; ++i) {
        glVertex2f(0.0f, static_cast<float>(i));
        glVertex2f(20.0f, static_cast<float>(i));
    }
    for (int i = 0; i <= 20; ++i) {
        glVertex2f(static_cast<float>(i), 0.0f);
        glVertex2f(static_cast<float>(i), 20.0f);
    }
    glEnd();
    glEndList();
}

void BuildTracingPlaneDisplayLists(ViewDisplayLists& lists, const ViewTextures& textures) {
    // The vertical planes are 20 wide and 11 high; t runs to 11 / 20 so the image keeps its proportions.
    const TexturedVertex x[4] = {{0, 0, 0, 0, 0}, {0, 0, 11, 0, 0.55f}, {0, 20, 11, 1, 0.55f}, {0, 20, 0, 1, 0}};
    const TexturedVertex y[4] = {{0, 0, 0, 0, 0}, {0, 0, 11, 0, 0.55f}, {20, 0, 11, 1, 0.55f}, {20, 0, 0, 1, 0}};
    const TexturedVertex z[4] = {{0, 0, 0, 0, 0}, {0, 20, 0, 0, 1}, {20, 20, 0, 1, 1}, {20, 0, 0, 1, 0}};
    BuildTexturedQuad(lists.TracingPlaneListX, GL_DECAL, textures.TracingTextureX, x, false);
    BuildTexturedQuad(lists.TracingPlaneListY, GL_DECAL, textures.TracingTextureY, y, false);
    BuildTexturedQuad(lists.TracingPlaneListZ, GL_DECAL, textures.TracingTextureZ, z, false);
}

void BuildTreeBillboardDisplayList(ViewDisplayLists& lists, const ViewTextures& textures) {
    const TexturedVertex quad[4] = {{-10, 0, 0, 0, 0}, {-10, 0, 20, 0, 1}, {10, 0, 20, 1, 1}, {10, 0, 0, 1, 0}};
    BuildTexturedQuad(lists.TreeBillboardList, GL_MODULATE, textures.TreeTexture, quad, true);
}

}  // namespace orvane
