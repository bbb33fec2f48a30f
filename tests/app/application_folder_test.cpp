// The application folder the build writes beside the programs holds what the main window reads at start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/bmp.h"

namespace orvane {
namespace {

BmpImage ReadBuilt(const std::string& relative) {
    BmpImage image;
    std::string error;
    EXPECT_TRUE(ReadBmpFile(std::string(ORVANE_BIN_DIR) + "/" + relative, image, error)) << relative << ": " << error;
    return image;
}

TEST(ApplicationFolder, CpDistributionIsGreyAtMost256SquareWithPressureAndSuction) {
    const BmpImage cp = ReadBuilt("Library/Images/CpDistribution.bmp");
    ASSERT_FALSE(cp.Empty());
    EXPECT_LE(cp.width, 256);
    EXPECT_LE(cp.height, 256);
    int pressure = 0, suction = 0;
    for (int y = 0; y < cp.height; ++y) {
        for (int x = 0; x < cp.width; ++x) {
            const uint8_t* p = cp.PixelBytes(x, y);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey-scale at " << x << "," << y;
            pressure += p[0] > 127;  // Cp = (red - 127) / 255
            suction += p[0] < 127;
        }
    }
    EXPECT_GT(pressure, 0);
    EXPECT_GT(suction, 0);
}

TEST(ApplicationFolder, CursorsHaveTransparentAndOpaquePixels) {
    for (const char* name : {"Resources/leftpick2ab1.bmp", "Resources/leftpoint1.bmp", "Resources/rightdrag1ab.bmp",
                             "Resources/rightzoom.bmp"}) {
        const BmpImage cursor = ReadBuilt(name);
        ASSERT_EQ(cursor.width, 32) << name;
        ASSERT_EQ(cursor.height, 32) << name;
        int transparent = 0, opaque = 0;
        for (size_t i = 3; i < cursor.rgba.size(); i += 4) {
            transparent += cursor.rgba[i] == 0;
            opaque += cursor.rgba[i] == 255;
        }
        EXPECT_GT(transparent, 0) << name;
        EXPECT_GT(opaque, 0) << name;
    }
}

TEST(ApplicationFolder, HoldsTheBackgroundSkinHelpAndScratchFolders) {
    EXPECT_FALSE(ReadBuilt("Resources/BG.bmp").Empty());
    namespace fs = std::filesystem;
    const fs::path root = ORVANE_BIN_DIR;
    EXPECT_TRUE(fs::is_regular_file(root / "Themes/aqua.mskn"));
    EXPECT_TRUE(fs::is_regular_file(root / "Help/Orvane.html"));
    EXPECT_TRUE(fs::is_directory(root / "Utd"));
    EXPECT_TRUE(fs::is_directory(root / "Animation"));
}

}  // namespace
}  // namespace orvane
