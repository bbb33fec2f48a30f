// The main window's response-test patches driven through its controls: the slider shapes patch 0,
// "TextileForm" sets both patches from freshly generated linear response surfaces, "Set u[] from response"
// without surfaces flattens them and says why in the textile response window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/form1.h"
#include "app/other_forms.h"
#include "model/response_patches.h"
#include "model/textile_response.h"
#include "shell_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A headless main window and its windows; the textile response window reads and writes a scratch folder.
struct PatchFixture : ShellFixture {
    PatchFixture() : ShellFixture(Folder()) {
        WarpResponseModel.Clear();
        WeftResponseModel.Clear();
        TextileResponseForm->ResponseFolder = Folder() + "/";
        BuildShapedResponsePatches(0.0f);  // as the view's start-up leaves them
    }
    ~PatchFixture() {
        WarpResponseModel.Clear();
        WeftResponseModel.Clear();
    }
    static std::string Folder() {
        const fs::path folder =
            fs::current_path() / "scratch" /
            ("patches_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        return folder.string();
    }
    ModifyLinkAttributesSection& section() { return form().ModifyLinkAttributes; }
};

TEST(ResponseTestPatches, TheSliderShapesPatchZeroOnly) {
    PatchFixture f;
    EXPECT_EQ(f.section().ResponseTestTrackBar.Caption(), "Response warp stress 0,1:");
    f.section().ResponseTestTrackBar.SetPosition(100);
    EXPECT_FLOAT_EQ(ResponsePatches[0][8][0].z, 1.0f);
    EXPECT_FLOAT_EQ(ResponsePatches[1][8][0].z, 0.5f);
    f.section().ResponseTestTrackBar.SetPosition(40);
    EXPECT_FLOAT_EQ(ResponsePatches[0][8][0].z, 0.4f);
}

TEST(ResponseTestPatches, TextileFormSetsThePatchesFromTheLinearResponse) {
    PatchFixture f;
    static OrvaneDynamicModel grid;
    BuildResponseGrid(grid, 0, 16);
    ASSERT_TRUE(grid.SaveToFile(f.Folder() + "/" + WarpResponseFileName, 1, nullptr));
    ASSERT_TRUE(grid.SaveToFile(f.Folder() + "/" + WeftResponseFileName, 1, nullptr));

    f.section().TeButton25.Click();
    EXPECT_TRUE(TextileResponseForm->Visible());
    EXPECT_TRUE(fs::exists(f.Folder() + "/WarpResponseGen.ovm"));
    // Both graph bars at 100: strains c = 0.2 x and 0.2 y, heights d = 0.01 x stress. At (1, 1) the strains
    // are 0.2 both ways, which the linear surfaces answer with the law at 0.02; plane stress with E1 2000,
    // E2 1000, nu 0.3 gives (40 + 6) / 0.91 and (20 + 12) / 0.91: the patches stay within the unit box.
    EXPECT_NEAR(ResponsePatches[0][8][8].z, 0.01 * 46 / 0.91, 1e-4);
    EXPECT_NEAR(ResponsePatches[1][8][8].z, 0.01 * 32 / 0.91, 1e-4);
    EXPECT_NEAR(ResponsePatches[0][0][0].z, 0.0, 1e-6);
    EXPECT_FLOAT_EQ(ResponsePatches[0][8][8].x, 1.0f);  // the plan stays

    // Halving the strain scale samples half the strains.
    f.section().StrainDisplayGraphMaxTrackBar.SetPosition(50);
    f.section().SetUFromResponseButton.Click();
    EXPECT_NEAR(ResponsePatches[0][8][8].z, 0.01 * 23 / 0.91, 1e-4);

    // The slider rebuilds the shaped pair and so discards the response heights.
    f.section().ResponseTestTrackBar.SetPosition(10);
    EXPECT_FLOAT_EQ(ResponsePatches[0][8][8].z, 0.5f);
}

TEST(ResponseTestPatches, WithoutResponseSurfacesThePatchesGoFlatAndTheResponseWindowSaysWhy) {
    PatchFixture f;
    const size_t consoleLines = f.form().Console.Lines().size();
    f.section().SetUFromResponseButton.Click();
    for (int p : {0, 1})
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) EXPECT_EQ(ResponsePatches[p][i][j].z, 0.0f);
    EXPECT_EQ(TextileResponseForm->Memo1.Lines().Lines().back(), "Error! Did not find triangle.");
    EXPECT_EQ(f.form().Console.Lines().size(), consoleLines);  // nothing on the main window's console
}

}  // namespace
}  // namespace orvane
