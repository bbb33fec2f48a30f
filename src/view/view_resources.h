#pragma once
// CreateViewResources: every display list and texture the 3D view makes once at start-up, in order.

#include <functional>
#include <string>

#include "platform/console_sink.h"
#include "view/view_display_lists.h"

namespace orvane {

// Steps that other parts of the program fill in; an empty hook is skipped.
struct ViewResourceHooks {
    // The two response-test lists (mode 0, then mode 1) into lists.ResponseTestLists.
    std::function<void(ViewDisplayLists&)> buildResponseTestLists;
    // The start textures of the pickers (surface, skybox, props, trees, tracing X, Y, Z), loaded into
    // `textures` before the tracing planes and the tree billboard bind them.
    std::function<void(ViewTextures&)> loadPickerTextures;
};

// With a current context: arrow and thin arrow (length 1, with their heads); the marker sphere (radius 5); the
// axes (20, 20, 2) and the grid; disk, unit cylinder and strut cylinder (1.0); the response-test lists; the
// picker textures; WrinkleTexture from `applicationFolder` + "Library/Images/WarpWrinkled.bmp" when that file
// exists; the tracing planes and the tree billboard. The model's lists (link lines, shadow, surface) are
// arrays, empty until the first model change. `applicationFolder` ends with '/'.
// A wrinkle image that exists but cannot be read is reported on `console` and WrinkleTexture stays 0.
void CreateViewResources(ViewDisplayLists& lists, ViewTextures& textures, const std::string& applicationFolder,
                         const ViewResourceHooks& hooks, ConsoleSink* console);

}  // namespace orvane
