// The textile response window: its start state, "Get stresses" and the strain bars logging to its own memo,
// the generating buttons on files in a scratch folder, and edits that do not hold numbers.

#include "app/textile_response_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/textile_response.h"

namespace orvane {
namespace {

class TextileResponseWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        WarpResponseModel.Clear();
        WeftResponseModel.Clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder = std::filesystem::current_path() / "scratch" / info->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        form.ResponseFolder = folder.string() + "/";
    }
    void TearDown() override {
        WarpResponseModel.Clear();
        WeftResponseModel.Clear();
    }
    // Writes a 9 x 9 response grid over 0..16 % as both response files.
    void WriteResponseFiles() {
        static OrvaneDynamicModel grid;
        BuildResponseGrid(grid, 0, 16);
        ASSERT_TRUE(grid.SaveToFile(form.ResponseFolder + WarpResponseFileName, 1, nullptr));
        ASSERT_TRUE(grid.SaveToFile(form.ResponseFolder + WeftResponseFileName, 1, nullptr));
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(form.ResponseFolder + name); }
    const std::vector<std::string>& Log() const { return form.Memo1.Lines().Lines(); }

    TTextileResponseForm form;
};

TEST_F(TextileResponseWindow, StartsWithTheDesignValuesAndPoissonsRatioFromFormCreate) {
    EXPECT_EQ(form.Caption(), "TextileResponseForm");
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.WarpStiffnessEdit.Text(), "2000");
    EXPECT_EQ(form.WeftStiffnessEdit.Text(), "1000");
    EXPECT_EQ(form.PoissonsRatioEdit.Text(), "0.3");
    EXPECT_EQ(form.PoissonsRatioEdit.Caption(), "Poisson's ratio:");
    EXPECT_TRUE(form.UsePlaneStressCheckBox.Checked());
    for (const TrackBar* bar : {&form.WarpStrainTrackBar, &form.WeftStrainTrackBar}) {
        EXPECT_EQ(bar->Min(), 0);
        EXPECT_EQ(bar->Max(), 100);
        EXPECT_EQ(bar->Position(), 0);
    }
    EXPECT_EQ(form.PrintStressesButton.Caption(), "Get stresses");
}

TEST_F(TextileResponseWindow, GetStressesWithoutSurfacesSaysNotOk) {
    form.PrintStressesButton.Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Strains: 0, 0", "Error! Did not find triangle.", "Not OK"}));
}

TEST_F(TextileResponseWindow, LinearSurfacesAnswerTheStrainBarsWithTheLinearLaw) {
    WriteResponseFiles();
    form.CreateLinearSurfacesButton.Click();
    for (const char* base : {"WarpResponseExp", "WeftResponseExp", "WarpResponseGen", "WeftResponseGen"})
        for (const char* ext : {".ovm", ".ein"}) EXPECT_TRUE(Exists(std::string(base) + ext)) << base << ext;
    EXPECT_TRUE(Log().empty());

    // Warp strain 0.02, weft strain 0: the linear surfaces hold the law at a tenth of the strains, so plane
    // stress gives 2000 * 0.002 / 0.91 and 0.3 of it in the weft.
    form.WarpStrainTrackBar.SetPosition(20);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "Strains: 0.02, 0");
    double sw = 0, sf = 0;
    ASSERT_TRUE(form.Strains(0.02, 0.0, sw, sf));
    EXPECT_NEAR(sw, 4.3956044, 1e-4);
    EXPECT_NEAR(sf, 1.3186813, 1e-4);
    EXPECT_EQ(Log()[1], Log()[3]);  // the bar and the call log the same stresses

    // The window's own law at a tenth of the strains gives the same numbers.
    double lw = 0, lf = 0;
    ASSERT_TRUE(form.LinearResponseStresses(0.002, 0.0, lw, lf));
    EXPECT_NEAR(lw, sw, 1e-3);
    EXPECT_NEAR(lf, sf, 1e-3);

    // Without plane stress and with a comma as separator the directions are independent.
    form.UsePlaneStressCheckBox.SetChecked(false);
    form.WarpStiffnessEdit.SetText("1500,5");
    form.CreateLinearSurfacesButton.Click();
    ASSERT_TRUE(form.Strains(0.1, 0.05, sw, sf));
    EXPECT_NEAR(sw, 15.005, 1e-4);
    EXPECT_NEAR(sf, 5.0, 1e-4);
}

TEST_F(TextileResponseWindow, SteppedSurfacesStepAtFivePercent) {
    WriteResponseFiles();
    form.CreateSteppedSurfacesButton.Click();
    double sw = 0, sf = 0;
    ASSERT_TRUE(form.Strains(0.06, 0.0, sw, sf));
    EXPECT_NEAR(sw, 200.0, 1e-4);
    EXPECT_NEAR(sf, 0.0, 1e-4);
}

TEST_F(TextileResponseWindow, AnEditThatIsNoNumberIsReportedAndChangesNothing) {
    WriteResponseFiles();
    form.LoadResponseModelsButton.Click();
    const double z = WarpResponseModel.NodePositionZ[1];
    for (LabeledEdit* edit : {&form.WarpStiffnessEdit, &form.WeftStiffnessEdit, &form.PoissonsRatioEdit}) {
        const std::string good = edit->Text();
        edit->SetText("stiff");
        form.Memo1.Lines().Clear();
        form.CreateLinearSurfacesButton.Click();
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_EQ(Log()[0].rfind("CreateLinearSurfaces: Error! ", 0), 0u);
        EXPECT_NE(Log()[0].find("'stiff' is not a number."), std::string::npos);
        double sw = -1, sf = -1;
        EXPECT_FALSE(form.LinearResponseStresses(0.01, 0.01, sw, sf));
        EXPECT_EQ(sw, -1);
        edit->SetText(good);
    }
    EXPECT_EQ(WarpResponseModel.NodePositionZ[1], z);
    EXPECT_EQ(WarpResponseModel.NodePositionX[1], 16);  // not expanded either
    EXPECT_FALSE(Exists("WarpResponseExp.ovm"));

    // A ratio that plane stress cannot use is refused the same way.
    form.PoissonsRatioEdit.SetText("-1");
    form.Memo1.Lines().Clear();
    form.CreateLinearSurfacesButton.Click();
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("CreateLinearSurfaces: Error! Poisson's ratio -1", 0), 0u);
    EXPECT_FALSE(Exists("WarpResponseExp.ovm"));
}

TEST_F(TextileResponseWindow, ExpandAndSaveWriteTheExpandedFiles) {
    WriteResponseFiles();
    form.LoadResponseModelsButton.Click();
    form.ExpandSurfacesButton.Click();
    EXPECT_EQ(WarpResponseModel.NodePositionX[1], 20);
    EXPECT_EQ(WeftResponseModel.NodePositionY[81], -10);
    for (const char* name :
         {"WarpResponseExp.ovm", "WarpResponseExp.ein", "WeftResponseExp.ovm", "WeftResponseExp.ein"})
        EXPECT_TRUE(Exists(name)) << name;
    std::filesystem::remove(form.ResponseFolder + "WarpResponseExp.ovm");
    form.SaveResponseModelsButton.Click();
    EXPECT_TRUE(Exists("WarpResponseExp.ovm"));
}

}  // namespace
}  // namespace orvane
