#pragma once
// An item to draw and its depth; tables of them are sorted ascending by depth so the farthest item comes first.

namespace orvane {

struct DepthSortEntry {
    int index = 0;
    double depth = 0;
};

}  // namespace orvane
