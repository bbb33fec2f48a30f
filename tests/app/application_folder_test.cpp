// The application folder the build writes beside the programs holds what the main window reads at start-up
// and every file the program opens by a fixed name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/demo_controller.h"
#include "app/demo_steps.h"
#include "app/script/script_library.h"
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

// Every file the program opens by a fixed name below its folder is there after the build (pictures and skins
// the display settings list are checked by display_library_test.cpp).
TEST(ApplicationFolder, HoldsEveryFileTheProgramOpensByAFixedName) {
    namespace fs = std::filesystem;
    const fs::path root = ORVANE_BIN_DIR;
    std::set<std::string> files = {
        // Start-up: background, cursors, skin, pictures of the loading panel and the view.
        "Resources/BG.bmp", "Resources/leftpick2ab1.bmp", "Resources/leftpoint1.bmp", "Resources/rightdrag1ab.bmp",
        "Resources/rightzoom.bmp", "Themes/aqua.mskn", "Library/Images/CpDistribution.bmp",
        "Library/Images/IntensityMask.bmp", "Library/Images/WarpWrinkled.bmp", "Library/Images/Soap.bmp",
        "Library/Images/SkyBoxTerrainTracing.bmp", "Library/Images/Trees/Palm002.bmp",
        "Library/Images/Trees/Palm002Mask.bmp", "Library/Images/DefaultTracingX.bmp",
        "Library/Images/DefaultTracingY.bmp", "Library/Images/DefaultTracingZ.bmp",
        // Help, the sample model, the debug model, the textile response surfaces, the converter.
        "Help/Orvane.html", "Sample.ovm", "MiniBug.ein", "WarpResponse.ovm", "WeftResponse.ovm", "vodrel",
        // Props.
        "Props/Base.3ds", "Props/Ter1.3ds", "Props/Boxes.3ds", "Props/CentreSphereR5.3ds", "Props/BasePlate2.3ds",
        // The library's sample projects.
        "Projects/Expressive/UNITHEKL.EIN", "Projects/Expressive/UNITHEKL.DRE", "Projects/Radial2/ENTLAG.EIN",
        "Projects/Radial2/Qav4.DRE", "Projects/Arch/Qavil.ein", "Projects/Arch/Putz.dre",
        // The scripting panel's list.
        "Scripts/ScriptList.txt"};
    // Every model the guided tour loads.
    for (const DemoStep& step : DemoSteps())
        for (const DemoAction& action : step.actions)
            if (action.kind == DemoAction::Kind::LoadModel)
                files.insert("Projects/Demo/" + MapDemoModelName(action.text));
    // Every script the list names.
    const ScriptRows scripts = ScriptLibrary((root / "Scripts").string() + "/").LoadRows();
    EXPECT_GE(scripts.size(), 3u);
    for (const std::string& name : scripts) {
        EXPECT_FALSE(name.empty());
        files.insert("Scripts/" + name + ".ovs");
    }
    for (const std::string& file : files) {
        const fs::path path = root / file;
        EXPECT_TRUE(fs::is_regular_file(path) && fs::file_size(path) > 0) << file << " is missing or empty";
    }
}

// A native model file's name line holds the path it was written to: a shipped model names its place in the
// application folder, nothing of the machine or the scratch file that built it.
TEST(ApplicationFolder, ShippedModelsNameTheirPlaceInTheFolder) {
    namespace fs = std::filesystem;
    const fs::path root = ORVANE_BIN_DIR;
    std::set<std::string> models;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".ovm") continue;
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        models.insert(relative);
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int i = 0; i < 4 && std::getline(in, line); ++i) {
        }
        EXPECT_EQ(line, "Name = " + relative + "\r") << relative;
    }
    for (const char* shipped : {"Sample.ovm", "WarpResponse.ovm", "Projects/Demo/Ex1.ovm"})
        EXPECT_EQ(models.count(shipped), 1u) << shipped;
}

}  // namespace
}  // namespace orvane
