// Start-up display lists and textures of the 3D view (see view_resources.h).

#include "view/view_resources.h"

#include <filesystem>

#include "view/view_primitives.h"
#include "view/view_textures.h"

namespace orvane {

void CreateViewResources(ViewDisplayLists& lists, ViewTextures& textures, const std::string& applicationFolder,
                         const ViewResourceHooks& hooks, ConsoleSink* console) {
    BuildArrowDisplayList(lists.ArrowList, lists.ConeHeadList, 1.0);
    BuildThinArrowDisplayList(lists.ThinArrowList, lists.ThinConeHeadList, 1.0);
    BuildSphereDisplayList(lists.MarkerSphereList, 5.0);
    BuildAxesDisplayList(lists, 20.0, 20.0, 2.0);
    BuildGridDisplayList(lists.GridList);
    BuildDiskDisplayList(lists.DiskList);
    BuildUnitCylinderDisplayList(lists.UnitCylinderList);
    BuildStrutCylinderDisplayList(lists.StrutCylinderList, 1.0);
    if (hooks.buildResponseTestLists) hooks.buildResponseTestLists(lists);
    if (hooks.loadPickerTextures) hooks.loadPickerTextures(textures);

    const std::string wrinkle = applicationFolder + "Library/Images/WarpWrinkled.bmp";
    std::error_code ec;
    if (std::filesystem::exists(wrinkle, ec)) {
        std::string error;
        if (!LoadBmpTexture(textures.WrinkleTexture, wrinkle, error))
            Report(console, "CreateViewResources: Error! Could not load texture: " + error);
    }

    BuildTracingPlaneDisplayLists(lists, textures);
    BuildTreeBillboardDisplayList(lists, textures);
}

}  // namespace orvane
