#pragma once
// DepthSortEntry and its comparator live with the scene pass's building blocks.

#include "view/view_scene.h"
