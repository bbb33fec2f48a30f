#pragma once
// The fixed display lists of the 3D view: GLU quadric primitives, arrows, the axes triad, the ground grid,
// the three tracing planes and the tree billboard. Each builder takes its list id by reference: an id of 0
// is generated first and stored back; an existing id is recompiled in place (except AxesList, which is
// deleted and regenerated). Every list is compiled with GL_COMPILE and needs a current context.

#include "view/view_display_lists.h"

namespace orvane {

// Fill, smooth cone: gluCylinder(baseRadius, 0, height, slices, stacks), and when `capped` a disk of
// baseRadius at the base.
void BuildConeDisplayList(GLuint& list, double baseRadius, double height, int slices, int stacks, bool capped);
// Fill, smooth gluSphere(radius, 12 slices, 8 stacks).
void BuildSphereDisplayList(GLuint& list, double radius);
// Fill, smooth gluDisk(0, 1, 32 slices, 1 loop).
void BuildDiskDisplayList(GLuint& list);
// gluCylinder(1, 1, 1, 8 slices, 4 stacks) with GLU's default style.
void BuildUnitCylinderDisplayList(GLuint& list);
// Fill, smooth gluCylinder(r, r, r, 8 slices, 4 stacks).
void BuildStrutCylinderDisplayList(GLuint& list, double radius);

// Arrow along +z: an unlit line of width 2 from the origin to (0, 0, length) and the head list at its tip,
// drawn with the caller's lighting. The head (0.2, 0.8, 16 slices, capped) is built first into `headList`.
void BuildArrowDisplayList(GLuint& list, GLuint& headList, double length);
// The same with the thin head (0.2, 0.8, 3 slices, open).
void BuildThinArrowDisplayList(GLuint& list, GLuint& thinHeadList, double length);

// Coordinate triad: red, green and blue lines from the origin along x, y, z with lengths lx, ly, lz, a small
// black marker sphere at the origin and a cone head at each tip. Deletes the old AxesList first. Needs
// MarkerSphereList and ConeHeadList.
void BuildAxesDisplayList(ViewDisplayLists& lists, double lx, double ly, double lz);

// 21 + 21 lines of the 20 x 20 ground grid in z = 0.
void BuildGridDisplayList(GLuint& list);

// The tracing planes x = 0 (20 wide, 11 high), y = 0 (likewise) and z = 0 (20 x 20), each a GL_DECAL quad
// bound to its tracing texture. The caller enables texturing before calling one; the list disables it.
void BuildTracingPlaneDisplayLists(ViewDisplayLists& lists, const ViewTextures& textures);

// The tree billboard: a GL_MODULATE quad 20 wide and 20 high in the plane y = 0, bound to TreeTexture.
void BuildTreeBillboardDisplayList(ViewDisplayLists& lists, const ViewTextures& textures);

}  // namespace orvane
