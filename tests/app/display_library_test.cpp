// The library the display settings list: every name a picker or prop button offers exists in the built
// application folder at the size the textures need, and the props import within what the props list holds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/form1.h"
#include "model/orvane_dynamic_model.h"
#include "platform/bmp.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

// Checks shipped files against the running program in three tests. Two build the real form and
// take the names from its combo boxes, so an entry added there is checked without editing the
// test. The third loads a fixed table of meshes straight into a model, with no form. Paths are
// made by plain concatenation onto this folder, hence its closing slash.
const std::string kFolder = BuiltApplicationFolder() + "/";

// A failed ASSERT returns from this helper only, so the sizes of an unread image are skipped while
// the caller's loop goes on to the next name.
void ExpectFullSizeBmp(const std::string& path) {
    BmpImage image;
    std::string error;
    ASSERT_TRUE(ReadBmpFile(path, image, error)) << path << ": " << error;
    EXPECT_GE(image.width, 256) << path;
    EXPECT_GE(image.height, 256) << path;
}

TEST(DisplayLibrary, EveryPickerItemHasItsImages) {
    ShellFixture shell(BuiltApplicationFolder());
    TForm1& w = shell.form();
    const std::string images = kFolder + "Library/Images/";
    for (const ComboBox* picker :
         {&w.TextileSurfaces.SurfaceTextureComboBox, &w.ReferenceImages.TracingTextureXComboBox,
          &w.ReferenceImages.TracingTextureYComboBox, &w.ReferenceImages.TracingTextureZComboBox,
          &w.Props.PropTextureComboBox})
        for (const std::string& name : picker->Items()) ExpectFullSizeBmp(images + name + ".bmp");
    // A tree needs two files, the picture and its mask, under the same base name.
    for (const std::string& name : w.EnvironmentalPerformance.TreeTextureComboBox.Items()) {
        ExpectFullSizeBmp(images + "Trees/" + name + ".bmp");
        ExpectFullSizeBmp(images + "Trees/" + name + "Mask.bmp");
    }
    for (const std::string& name : w.Display.SkyBoxTextureComboBox.Items())
        for (const char* face : {"EnvXPos", "EnvXNeg", "EnvYPos", "EnvYNeg", "EnvZPos", "EnvZNeg"})
            ExpectFullSizeBmp(images + "SkyBoxes/" + name + "/" + face + ".bmp");
}

TEST(DisplayLibrary, TreeMasksCoverTheFigureStandingOnTheBottomEdge) {
    ShellFixture shell(BuiltApplicationFolder());
    for (const std::string& name : shell.form().EnvironmentalPerformance.TreeTextureComboBox.Items()) {
        BmpImage mask;
        std::string error;
        ASSERT_TRUE(ReadBmpFile(kFolder + "Library/Images/Trees/" + name + "Mask.bmp", mask, error)) << error;
        // Row 0 is the top and height - 1 the bottom. The row counts take only pixels whose low
        // byte is exactly 255, while a corner counts for any nonzero low byte: a value of 1 fails
        // in a corner but passes elsewhere in the top row.
        int bottomRow = 0, topRow = 0, corners = 0;
        for (int x = 0; x < mask.width; ++x) {
            bottomRow += (mask.ColorAt(x, mask.height - 1) & 0xFF) == 255;
            topRow += (mask.ColorAt(x, 0) & 0xFF) == 255;
        }
        for (int y : {0, mask.height - 1})
            for (int x : {0, mask.width - 1}) corners += (mask.ColorAt(x, y) & 0xFF) != 0;
        EXPECT_GT(bottomRow, 0) << name << ": nothing stands on the ground";
        EXPECT_EQ(topRow, 0) << name << ": the figure is cut at the top";
        EXPECT_EQ(corners, 0) << name;
    }
}

TEST(DisplayLibrary, PropsImportWithinThePropsListsLimits) {
    const struct {
        const char* file;
        double minX, maxX, maxZ;  // bounds the prop must reach (minX, maxX) or stay under (maxZ)
    } props[] = {{"Base.3ds", 0, 20, 0},
                 {"Ter1.3ds", 0, 20, 20},
                 {"Boxes.3ds", 0, 20, 20},
                 {"CentreSphereR5.3ds", -4.99, 4.99, 5.0001}};
    for (const auto& p : props) {
        // A fresh model for each prop keeps one file's nodes and triangles out of the next one's
        // counts.
        auto model = std::make_unique<OrvaneDynamicModel>();
        ASSERT_TRUE(model->Load3dsFile(kFolder + "Props/" + p.file)) << p.file;
        ASSERT_TRUE(model->BuildFromImportedMesh()) << p.file;
        // The normal pools of the props list hold meshes of up to 1999 nodes and 2999 triangles.
        EXPECT_GT(model->NumberOfTriangles, 0) << p.file;
        EXPECT_LE(model->NumberOfAllNodes, 1999) << p.file;
        EXPECT_LE(model->NumberOfTriangles, 2999) << p.file;
        // Starting values lie outside any expected extent, so the first node replaces them. With
        // no nodes, minX stays 1e9 and fails its check.
        double minX = 1e9, maxX = -1e9, maxZ = -1e9;
        // Nodes are numbered from 1, so the count itself is the last valid index.
        for (int i = 1; i <= model->NumberOfAllNodes; ++i) {
            minX = std::min(minX, model->NodePositionX[i]);
            maxX = std::max(maxX, model->NodePositionX[i]);
            maxZ = std::max(maxZ, model->NodePositionZ[i]);
        }
        EXPECT_LE(minX, p.minX) << p.file;
        EXPECT_GE(maxX, p.maxX) << p.file;
        EXPECT_LE(maxZ, p.maxZ) << p.file;
    }
}

}  // namespace
}  // namespace orvane
