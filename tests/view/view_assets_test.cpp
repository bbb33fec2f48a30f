// The generated images the view loads at start-up: present, at least 256 x 256, and standing the right way up.

#include <gtest/gtest.h>

#include <memory>

#include "model/node_key.h"
#include "model/orvane_dynamic_model.h"
#include "platform/bmp.h"
#include "view/view_model_lists.h"

namespace orvane {
namespace {

const std::string kImages = std::string(ORVANE_BIN_DIR) + "/Library/Images/";

BmpImage Read(const std::string& path) {
    BmpImage image;
    std::string error;
    EXPECT_TRUE(ReadBmpFile(path, image, error)) << error;
    return image;
}

TEST(ViewAssets, StartTexturesAreFullSize) {
    for (const char* name :
         {"Soap.bmp", "DefaultTracingX.bmp", "DefaultTracingY.bmp", "DefaultTracingZ.bmp", "SkyBoxTerrainTracing.bmp",
          "WarpWrinkled.bmp", "Trees/Palm002.bmp", "Trees/Palm002Mask.bmp", "SkyBoxes/Default/EnvYNeg.bmp",
          "SkyBoxes/Default/EnvYPos.bmp", "SkyBoxes/Default/EnvZPos.bmp", "SkyBoxes/Default/EnvZNeg.bmp",
          "SkyBoxes/Default/EnvXNeg.bmp", "SkyBoxes/Default/EnvXPos.bmp"}) {
        const BmpImage image = Read(kImages + name);
        EXPECT_GE(image.width, 256) << name;
        EXPECT_GE(image.height, 256) << name;
    }
}

TEST(ViewAssets, ImagesShowWhichWayIsUp) {
    // The plan's origin corner (x = 0, y = 0) is red at the image's bottom left, not at its top left.
    const BmpImage plan = Read(kImages + "DefaultTracingZ.bmp");
    EXPECT_EQ(plan.ColorAt(5, 250) & 0xFFFFFF, 0x1E1EDCu);  // red 220, green 30, blue 30
    EXPECT_NE(plan.ColorAt(5, 5) & 0xFFFFFF, 0x1E1EDCu);
    // The palm's trunk stands on the bottom edge; the sky above the crown is masked out.
    const BmpImage mask = Read(kImages + "Trees/Palm002Mask.bmp");
    EXPECT_EQ(mask.ColorAt(128, 255) & 0xFF, 255u);
    EXPECT_EQ(mask.ColorAt(128, 2) & 0xFF, 0u);
    // Side faces of the skybox: sky (blue above red) at the top, ground at the bottom; the X faces, mapped a
    // quarter turn round, have the sky at the right edge and the ground at the left.
    const BmpImage side = Read(kImages + "SkyBoxes/Default/EnvZNeg.bmp");
    const uint32_t top = side.ColorAt(200, 100), bottom = side.ColorAt(200, 250);
    EXPECT_GT((top >> 16) & 0xFF, top & 0xFF);
    EXPECT_LT((bottom >> 16) & 0xFF, (bottom >> 8) & 0xFF);
    EXPECT_GT((bottom >> 8) & 0xFF, (bottom >> 16) & 0xFF);  // green above blue: ground, not sky
    const BmpImage xFace = Read(kImages + "SkyBoxes/Default/EnvXPos.bmp");
    const uint32_t right = xFace.ColorAt(250, 128), left = xFace.ColorAt(5, 128);
    EXPECT_GT((right >> 16) & 0xFF, right & 0xFF);
    EXPECT_GT((left >> 8) & 0xFF, (left >> 16) & 0xFF);  // colours are red in the low byte
}

TEST(ViewAssets, SampleModelIsASaddleWithCableEdgesAndTextileNet) {
    auto m = std::make_unique<OrvaneDynamicModel>();
    StringListConsole console;
    ASSERT_TRUE(m->LoadFromOVMFile(std::string(ORVANE_BIN_DIR) + "/Sample.ovm", &console));
    ASSERT_EQ(m->NumberOfAllNodes, 169);
    EXPECT_EQ(m->NumberOfFullyFixedNodes, 4);
    EXPECT_EQ(m->NumberOfTriangles, 288);
    int cables = 0, warp = 0, weft = 0;
    for (int i = 1; i <= m->NumberOfAllLinks; ++i) {
        cables += LinkIsInLineList(*m, i, LinkLineList::Cables, false);
        warp += LinkIsInLineList(*m, i, LinkLineList::WarpNetLines, false);
        weft += LinkIsInLineList(*m, i, LinkLineList::WeftNetLines, false) && !IsCableLink(*m, i);
    }
    EXPECT_EQ(cables, 48);  // four edges of 12 links
    EXPECT_GT(warp, 100);
    EXPECT_GT(weft, 100);
    // The four corners are fixed: two high, two low.
    for (int k = 1; k <= 4; ++k) {
        const int i = m->FindNodeIndex(CornerKeyBase + k);
        ASSERT_GT(i, m->NumberOfFreeOrPartiallyFixedNodes);
        EXPECT_NEAR(m->NodePositionZ[i], k % 2 ? 6.0 : 1.0, 1e-4) << k;
    }
}

}  // namespace
}  // namespace orvane
