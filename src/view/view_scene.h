#pragma once
// Building blocks of the scene pass: window colours as GL colours, the depth order of transparent surfaces and
// billboards, the orthographic sort axis, the force colour ramp and the horizontal view angle's range.

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/orvane_dynamic_model.h"

namespace orvane {

// An item to draw and its depth; tables of them are sorted ascending by depth so the farthest item comes first.
struct DepthSortEntry {
    int index = 0;
    double depth = 0;
};

// qsort comparator over DepthSortEntry: -1 when a's depth is smaller, 1 when larger, 0 when equal.
int CompareDepthSortEntries(const void* a, const void* b);
// Sorts the first n entries ascending by depth (n below 0 sorts nothing).
void SortDepthSortEntries(DepthSortEntry* entries, int n);

// glColor3f / glColor4f of a window colour value (red in the low byte, then green, then blue; each / 255).
void SetGlColor(uint32_t colour);
void SetGlColorAlpha(uint32_t colour, float alpha);

// The axis of the orthographic depth sort: the side of the model the viewer looks from. The depth of a point
// is its coordinate on that axis with the side's sign, so ascending depth puts the farthest point first.
enum class SortAxis { PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };
double SortAxisDepth(SortAxis axis, double x, double y, double z);
// The axis for an orthographic view: a plan view (vertical angle exactly 0) looks from +z; otherwise the
// horizontal angle picks the side: below 45 and from 315 "-ve Y", 45..135 "-ve X", 135..225 "+ve Y",
// 225..315 "+ve X".
SortAxis SortAxisForView(float verticalAngle, float horizontalAngle);

// The drawing order (triangle indices 1..n, farthest first) of `model`'s triangles: by minus the distance from
// `eye` in a perspective view, else by SortAxisDepth of the centroid. Triangles that name no node of the model
// are left out. The model itself is never reordered. Returns false (and an empty order) when the model holds
// more triangles than its capacity.
bool DepthSortTriangleOrder(const OrvaneDynamicModel& model, bool perspective, const float eye[3], SortAxis axis,
                            std::vector<int>& order);

// The horizontal view angle brought into [0, 360).
float WrapViewAngle(float degrees);

// Column c (0..255) of the force colour ramp: blue to green, green to yellow, yellow to orange (255, 159, 0),
// orange to red, 64 columns a band, each component start + (offset * (end - start)) / 64 truncated toward 0.
// Columns outside 0..255 are clamped.
std::array<uint8_t, 3> GradientRampColor(int column);

}  // namespace orvane
