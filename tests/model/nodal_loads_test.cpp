// The load assembly of the Loading panel: every load case with the intensity, phase, inversion and the two
// image fields, checked against loads worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/nodal_loads.h"
#include "model_file_test_support.h"

namespace orvane {
namespace {

using testing::NewModel;
using testing::ScratchFolder;

constexpr double kCpOf255 = 128.0 / 255.0;  // a white Cp picture
constexpr double kMaskOf51 = 51.0 / 255.0;  // a mask of grey 51: 0.2

struct Load {
    double x, y, z;
};

// Three nodes inside the 0..20 working area; node 3 lies right of x = 10, where the half mask below is black.
std::unique_ptr<OrvaneDynamicModel> ThreeNodes() {
    auto m = NewModel();
    const double xy[][2] = {{2.0, 3.0}, {5.0, 15.0}, {18.0, 9.0}};
    for (int i = 1; i <= 3; ++i) {
        m->NodeKey[i] = 40010000 + i;
        m->NodePositionX[i] = xy[i - 1][0];
        m->NodePositionY[i] = xy[i - 1][1];
        m->NodePositionZ[i] = 1.0;
    }
    m->NumberOfAllNodes = m->NumberOfFreeOrPartiallyFixedNodes = 3;
    return m;
}

Load LoadOf(const OrvaneDynamicModel& m, int i) { return {m.NodalLoadX[i], m.NodalLoadY[i], m.NodalLoadZ[i]}; }

class NodalLoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = ThreeNodes();
        for (auto& n : normals) n = GeomLibVector(0, 0, 0);
        normals[1] = GeomLibVector(0.0, 0.0, 1.0);
        normals[2] = GeomLibVector(0.6, 0.0, 0.8);
        normals[3] = GeomLibVector(0.0, -1.0, 0.0);
        // A file load (3, 4, 5) at node 1 and (-1, 0, 2) at node 2.
        lastFile = ScratchFolder() + "/loads.last";
        auto fileLoads = ThreeNodes();
        fileLoads->NodalLoadX[1] = 3;
        fileLoads->NodalLoadY[1] = 4;
        fileLoads->NodalLoadZ[1] = 5;
        fileLoads->NodalLoadX[2] = -1;
        fileLoads->NodalLoadZ[2] = 2;
        std::vector<std::string> lines;
        ASSERT_TRUE(fileLoads->SaveLoadingToLastFile(lastFile, lines, nullptr));

        // Left half grey 51, right half black; the placement covers the working area.
        mask = BmpImage::Filled(256, 256, 51, 0, 0);
        for (int r = 0; r < 256; ++r)
            for (int c = 128; c < 256; ++c) mask.SetPixel(c, r, 0, 255, 255);
        fields.cp = CpField{false, nullptr, &white, {0, 0, 20, 20}};
        fields.intensityMask = &mask;
        fields.maskPlacement = {0, 0, 20, 20};
    }

    // Every node's load from a fresh assembly; stale loads are planted first to show they are rebuilt.
    std::vector<Load> Assemble(const LoadingSettings& s) {
        for (int i = 1; i <= 3; ++i) model->NodalLoadX[i] = model->NodalLoadY[i] = model->NodalLoadZ[i] = 77.0;
        returned = AssembleNodalLoads(*model, s, fields, normals, -99.0);
        return {LoadOf(*model, 1), LoadOf(*model, 2), LoadOf(*model, 3)};
    }

    std::unique_ptr<OrvaneDynamicModel> model;
    NodeNormalArray normals;
    std::string lastFile;
    BmpImage white = BmpImage::Filled(256, 256, 255, 255, 255);
    BmpImage mask;
    LoadImageFields fields;
    double returned = 0.0;
};

LoadingSettings Settings(LoadCase loadCase) {
    LoadingSettings s;
    s.loadCase = loadCase;
    return s;
}

void ExpectLoads(const std::vector<Load>& got, const std::vector<Load>& want) {
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "node " << i + 1);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12);
        EXPECT_NEAR(got[i].z, want[i].z, 1e-12);
    }
}

TEST_F(NodalLoadsTest, LoadCasesWithIntensityPhaseInversionAndImageFields) {
    const double f = kCpOf255 * kMaskOf51;  // both fields at nodes 1 and 2; node 3 lies in the black half
    struct Case {
        const char* what;
        LoadingSettings settings;
        std::vector<Load> want;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* what, const LoadingSettings& s, std::vector<Load> want) {
        cases.push_back(Case{what, s, std::move(want)});
    };
    const auto noFields = [](LoadingSettings s) {
        s.useCpDistributionImage = s.applyIntensityMask = false;
        return s;
    };
    LoadingSettings s = Settings(LoadCase::ConstantZ);
    add("constant Z with the panel's defaults: -1.5 Cp mask", s, {{0, 0, -1.5 * f}, {0, 0, -1.5 * f}, {0, 0, 0}});
    s.intensityPhase = 0.5;
    add("phase 0.5 gives a third: -0.5", s, {{0, 0, -0.5 * f}, {0, 0, -0.5 * f}, {0, 0, 0}});
    s = noFields(Settings(LoadCase::ConstantZ));
    s.globalIntensity = 0.4;
    s.invertLoads = false;
    add("intensity 40 of 100, not inverted, no fields", s, {{0, 0, 0.6}, {0, 0, 0.6}, {0, 0, 0.6}});
    s = Settings(LoadCase::None);
    s.superimposeLoadsInFile = true;
    add("none, even over a superimposed file", s, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    s = noFields(Settings(LoadCase::FromFile));
    s.intensityPhase = 0.5;
    s.globalIntensity = 0.5;
    add("from file at phase 0.5 is the file times -a", s, {{-1.5, -2, -2.5}, {0.5, 0, -1}, {0, 0, 0}});
    add("from file scaled by both fields in all three components", Settings(LoadCase::FromFile),
        {{3 * f, 4 * f, 5 * f}, {-1 * f, 0, 2 * f}, {0, 0, 0}});
    s = noFields(Settings(LoadCase::ConstantZ));
    s.superimposeLoadsInFile = true;
    add("constant Z over a superimposed file keeps the file's x and y", s,
        {{3, 4, 5 - 1.5}, {-1, 0, 2 - 1.5}, {0, 0, -1.5}});
    add("normal: pressure factor 10 * a * 0.1 * -1.5 along each node normal", noFields(Settings(LoadCase::Normal)),
        {{0, 0, -1.5}, {-0.9, 0, -1.2}, {0, 1.5, 0}});
    s = Settings(LoadCase::Normal);
    s.pressureFactor = 2.0;
    s.invertLoads = false;
    s.useCpDistributionImage = false;
    const double v = 2 * 0.1 * 1.5 * kMaskOf51;
    add("normal with the mask only, pressure factor 2, not inverted", s, {{0, 0, v}, {0.6 * v, 0, 0.8 * v}, {0, 0, 0}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.settings.lastFilePath = lastFile;
        ExpectLoads(Assemble(c.settings), c.want);
    }
}

TEST_F(NodalLoadsTest, NormalLoadValueIsReturnedOnlyByANormalAssembly) {
    LoadingSettings s = Settings(LoadCase::Normal);
    s.globalIntensity = 0.5;
    Assemble(s);
    EXPECT_DOUBLE_EQ(returned, 10.0 * 0.5 * 0.1 * -1.5);
    Assemble(Settings(LoadCase::ConstantZ));
    EXPECT_EQ(returned, -99.0);  // the caller's previous value
}

TEST_F(NodalLoadsTest, AMissingLastFileGivesZeroLoads) {
    for (LoadCase lc : {LoadCase::FromFile, LoadCase::ConstantZ}) {
        LoadingSettings s = Settings(lc);
        s.superimposeLoadsInFile = true;
        s.useCpDistributionImage = s.applyIntensityMask = false;
        s.lastFilePath = ScratchFolder() + "/no such file.last";
        const std::vector<Load> got = Assemble(s);
        const double z = lc == LoadCase::FromFile ? 0.0 : -1.5;
        ExpectLoads(got, {{0, 0, z}, {0, 0, z}, {0, 0, z}});
    }
    // No Last file named at all: "From file" is an empty load.
    ExpectLoads(Assemble(Settings(LoadCase::FromFile)), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
}

TEST_F(NodalLoadsTest, TheMaskPlacementMovesTheLoadedArea) {
    // Shifting the mask 10 units right puts its grey half under node 3 and its left edge right of nodes 1 and 2.
    fields.maskPlacement.originX = 10.0;
    LoadingSettings s = Settings(LoadCase::ConstantZ);
    s.useCpDistributionImage = false;
    ExpectLoads(Assemble(s), {{0, 0, 0}, {0, 0, 0}, {0, 0, -1.5 * kMaskOf51}});
}

TEST(LoadPhaseFactor, RunsFromOneAndAHalfToAHalf) {
    EXPECT_DOUBLE_EQ(LoadPhaseFactor(0.0), 1.5);
    EXPECT_NEAR(LoadPhaseFactor(0.25), 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(LoadPhaseFactor(0.5), 0.5);
    EXPECT_DOUBLE_EQ(LoadPhaseFactor(1.0), 1.5);
}

}  // namespace
}  // namespace orvane
