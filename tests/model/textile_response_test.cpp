// The textile response surfaces: the lookup (inside, on edges and vertices, just outside, far outside, first
// of overlapping triangles, degenerate and broken triangles, mismatched surfaces), the response files, and
// the generating operations checked against the closed-form linear law and the 5 % step.

#include "model/textile_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "model_file_test_support.h"
#include "platform/number_text.h"
#include "support/model_building.h"

namespace orvane {
namespace {

using testing::AppendNode;
using testing::AppendTriangle;
using testing::NewModel;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

// The strain square 0..10 % by 0..10 % as two triangles, with planar heights: warp z = 0.05 (100 + 3x + 2y),
// weft z = 0.05 (50 - x + 4y) (x, y in per cent), so the stresses are those planes exactly.
struct SquareSurfaces {
    std::unique_ptr<OrvaneDynamicModel> warp = NewModel(), weft = NewModel();
    SquareSurfaces() {
        const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (const auto& c : corners) {
            AppendNode(*warp, c[0], c[1], 0.05 * WarpPlane(c[0], c[1]));
            AppendNode(*weft, c[0], c[1], 0.05 * WeftPlane(c[0], c[1]));
        }
        for (auto* m : {warp.get(), weft.get()}) {
            AppendTriangle(*m, 1, 2, 3);
            AppendTriangle(*m, 1, 3, 4);
        }
    }
    static double WarpPlane(double x, double y) { return 100 + 3 * x + 2 * y; }
    static double WeftPlane(double x, double y) { return 50 - x + 4 * y; }
};

TEST(ResponseLookup, FindsPointsInsideOnEdgesAndVerticesAndJustOutside) {
    SquareSurfaces s;
    struct Case {
        double ew, ef;  // strains
        bool found;
    } cases[] = {
        {0.03, 0.01, true},    // inside the first triangle
        {0.02, 0.07, true},    // inside the second
        {0.05, 0.05, true},    // on the shared diagonal
        {0.0, 0.0, true},      // a vertex
        {0.1, 0.04, true},     // on the outer edge x = 10
        {0.1004, 0.05, true},  // 0.04 % outside: within the tolerance
        {0.12, 0.05, false},   // well outside
        {-0.02, 0.05, false},  // outside on the other side
        {NAN, 0.05, false},    // no strain at all
        {INFINITY, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ew) + ", " + std::to_string(c.ef));
        double sw = -7, sf = -7;
        StringListConsole log;
        EXPECT_EQ(LookUpResponseStresses(*s.warp, *s.weft, c.ew, c.ef, sw, sf, &log), c.found);
        ASSERT_EQ(log.lines.size(), 2u);
        if (c.found) {
            EXPECT_NEAR(sw, SquareSurfaces::WarpPlane(100 * c.ew, 100 * c.ef), 1e-3);
            EXPECT_NEAR(sf, SquareSurfaces::WeftPlane(100 * c.ew, 100 * c.ef), 1e-3);
            EXPECT_EQ(log.lines[1].rfind("Stresses: ", 0), 0u);
        } else {
            EXPECT_EQ(sw, -7);  // outputs untouched
            EXPECT_EQ(sf, -7);
            EXPECT_EQ(log.lines[1], "Error! Did not find triangle.");
        }
    }
}

TEST(ResponseLookup, LogsTheStrainsAndStressesInTheGeneralNumberForm) {
    SquareSurfaces s;
    double sw = 0, sf = 0;
    StringListConsole log;
    ASSERT_TRUE(LookUpResponseStresses(*s.warp, *s.weft, 0.05, 0.0, sw, sf, &log));
    // At (5 %, 0 %): warp 100 + 15 = 115, weft 50 - 5 = 45.
    EXPECT_EQ(log.lines[0], "Strains: 0.05, 0");
    EXPECT_EQ(log.lines[1], "Stresses: " + FormatGeneral(sw) + ", " + FormatGeneral(sf));
    EXPECT_NEAR(sw, 115.0, 1e-3);
    EXPECT_NEAR(sf, 45.0, 1e-3);
    // Without a log the lookup is silent and gives the same answer.
    double sw2 = 0, sf2 = 0;
    ASSERT_TRUE(LookUpResponseStresses(*s.warp, *s.weft, 0.05, 0.0, sw2, sf2, nullptr));
    EXPECT_EQ(sw2, sw);
}

TEST(ResponseLookup, FirstQualifyingTriangleWinsAndBrokenTrianglesArePassedOver) {
    // Two copies of one triangle with different heights, behind a degenerate triangle (three points on a line
    // through the query point) and one that names a node the model does not have.
    auto warp = NewModel(), weft = NewModel();
    for (double z : {1.0, 2.0}) {  // nodes 1-3 at height 1 (stress 20), 4-6 at height 2 (stress 40)
        for (auto* m : {warp.get(), weft.get()}) {
            AppendNode(*m, 0, 0, z);
            AppendNode(*m, 10, 0, z);
            AppendNode(*m, 0, 10, z);
        }
    }
    for (auto* m : {warp.get(), weft.get()}) {
        AppendNode(*m, 2, 2, 9);       // node 7
        AppendNode(*m, 4, 4, 9);       // node 8
        AppendTriangle(*m, 1, 7, 8);   // degenerate: (0,0), (2,2), (4,4) all on y = x
        AppendTriangle(*m, 1, 2, 99);  // node 99 does not exist
        AppendTriangle(*m, 4, 5, 6);   // stress 40
        AppendTriangle(*m, 1, 2, 3);   // stress 20
    }
    double sw = 0, sf = 0;
    ASSERT_TRUE(LookUpResponseStresses(*warp, *weft, 0.02, 0.02, sw, sf, nullptr));
    EXPECT_NEAR(sw, 40.0, 1e-4);
    EXPECT_NEAR(sf, 40.0, 1e-4);
}

TEST(ResponseLookup, RefusesAWeftSurfaceWithoutTheNodesOfTheWarpTriangle) {
    SquareSurfaces s;
    s.weft->NumberOfAllNodes = 2;  // node 3 of the found triangle is missing
    double sw = -7, sf = -7;
    StringListConsole log;
    EXPECT_FALSE(LookUpResponseStresses(*s.warp, *s.weft, 0.03, 0.01, sw, sf, &log));
    EXPECT_EQ(sw, -7);
    EXPECT_EQ(sf, -7);
    EXPECT_EQ(log.lines.back(), "Error! The weft response surface does not match the warp surface.");
}

TEST(ResponseLookup, EmptySurfacesFindNothing) {
    auto warp = NewModel(), weft = NewModel();
    double sw = -7, sf = -7;
    StringListConsole log;
    EXPECT_FALSE(LookUpResponseStresses(*warp, *weft, 0.0, 0.0, sw, sf, &log));
    EXPECT_EQ(log.lines.back(), "Error! Did not find triangle.");
}

// --- files and generating operations --------------------------------------------------------------------

class ResponseFiles : public ::testing::Test {
  protected:
    void SetUp() override { folder = ScratchFolder() + "/"; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder + name); }
    void WriteGridFiles(double low, double high) {
        auto grid = NewModel();
        BuildResponseGrid(*grid, low, high);
        ASSERT_TRUE(grid->SaveToFile(folder + WarpResponseFileName, 1, nullptr));
        ASSERT_TRUE(grid->SaveToFile(folder + WeftResponseFileName, 1, nullptr));
    }
    std::string folder;
    std::unique_ptr<OrvaneDynamicModel> warp = NewModel(), weft = NewModel();
};

TEST_F(ResponseFiles, MissingFilesAreSilentAndACorruptFileIsReportedAndChangesNothing) {
    AppendNode(*warp, 1, 2, 3);
    AppendNode(*weft, 4, 5, 6);
    StringListConsole log;
    EXPECT_FALSE(LoadResponseModels(folder, *warp, *weft, &log));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(warp->NumberOfAllNodes, 1);

    WriteGridFiles(0, 16);
    WriteWholeFile(folder + WarpResponseFileName, "not a model file\r\n");
    EXPECT_FALSE(LoadResponseModels(folder, *warp, *weft, &log));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Model.LoadFromOVMFile: Error!"), std::string::npos);
    EXPECT_EQ(warp->NumberOfAllNodes, 1);  // the refused file left the warp surface alone
    EXPECT_DOUBLE_EQ(warp->NodePositionZ[1], 3);
    EXPECT_EQ(weft->NumberOfAllNodes, 81);  // the good one was read
}

TEST_F(ResponseFiles, ExpandMovesTheBorderOfBothSurfacesAndSavesThem) {
    WriteGridFiles(0, 16);
    ASSERT_TRUE(LoadResponseModels(folder, *warp, *weft, nullptr));
    warp->NodePositionZ[ResponseGridNode(0, 0)] = 1.5;
    ExpandResponseSurfaces(*warp, *weft);
    for (auto* m : {warp.get(), weft.get()}) {
        // Grid columns run from x = 16 (column 0) down to 0 in steps of 2; rows likewise in y.
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(m->NodePositionY[ResponseGridNode(0, k)], 20);
            EXPECT_EQ(m->NodePositionY[ResponseGridNode(8, k)], -10);
            EXPECT_EQ(m->NodePositionX[ResponseGridNode(k, 0)], 20);
            EXPECT_EQ(m->NodePositionX[ResponseGridNode(k, 8)], -10);
        }
        EXPECT_EQ(m->NodePositionX[ResponseGridNode(0, 3)], 10);  // border nodes keep their other coordinate
        EXPECT_EQ(m->NodePositionX[ResponseGridNode(4, 4)], 8);   // interior nodes stay
        EXPECT_EQ(m->NodePositionY[ResponseGridNode(4, 4)], 8);
    }
    EXPECT_EQ(warp->NodePositionZ[ResponseGridNode(0, 0)], 1.5);  // heights stay

    StringListConsole log;
    EXPECT_TRUE(
        SaveResponseModels(folder, WarpResponseExpandedName, WeftResponseExpandedName, *warp, *weft, &log));
    for (const char* name :
         {"WarpResponseExp.ovm", "WarpResponseExp.ein", "WeftResponseExp.ovm", "WeftResponseExp.ein"})
        EXPECT_TRUE(Exists(name)) << name;
    auto back = NewModel();
    ASSERT_TRUE(back->LoadFromOVMFile(folder + "WarpResponseExp.ovm", nullptr));
    EXPECT_EQ(back->NumberOfTriangles, 128);
    EXPECT_EQ(back->NodePositionX[1], 20);
}

TEST_F(ResponseFiles, LinearSurfacesTakeTheLawAtATenthOfTheGridStrainsEverywhereInTheExpandedRange) {
    WriteGridFiles(0, 16);
    const LinearResponseLaw law;  // E1 2000, E2 1000, nu 0.3, plane stress
    ASSERT_TRUE(CreateResponseSurfaces(folder, WarpResponseModel, WeftResponseModel, &law, nullptr));
    for (const char* base : {"WarpResponseExp", "WeftResponseExp", "WarpResponseGen", "WeftResponseGen"})
        for (const char* ext : {".ovm", ".ein"}) EXPECT_TRUE(Exists(std::string(base) + ext)) << base << ext;

    // Grid node at x = 20, y = 0 after the expansion: the law is taken at strains x * 0.001 = 0.02 and 0; with
    // 1 - 0.3^2 = 0.91, warp z = 0.05 * 2000 * 0.02 / 0.91 and weft z = 0.05 * 2000 * 0.02 * 0.3 / 0.91 (closed
    // form of plane stress). The grid holds y = 0 in row 8 before the expansion moves it, so take a node of
    // column 0 instead, at y = 8.
    const int n = ResponseGridNode(4, 0);  // x = 20 after expanding, y = 8
    EXPECT_EQ(WarpResponseModel.NodePositionX[n], 20);
    EXPECT_NEAR(WarpResponseModel.NodePositionZ[n], 0.05 * (2000 * 0.02 + 1000 * 0.008 * 0.3) / 0.91, 1e-9);
    EXPECT_NEAR(WeftResponseModel.NodePositionZ[n], 0.05 * (1000 * 0.008 + 2000 * 0.02 * 0.3) / 0.91, 1e-9);
    const int corner = ResponseGridNode(8, 0);  // x = 20, y = -10
    EXPECT_NEAR(WarpResponseModel.NodePositionZ[corner], 0.05 * (2000 * 0.02 - 1000 * 0.01 * 0.3) / 0.91, 1e-9);

    // A linear law is reproduced exactly by the linear interpolation, so every strain pair in the expanded
    // range looks up the law's stresses at a tenth of the strains.
    const double pairs[][2] = {{0.0, 0.0},   {0.02, 0.0},     {0.2, 0.2},
                               {-0.1, -0.1}, {0.137, -0.041}, {0.05, 0.19}};
    for (const auto& p : pairs) {
        double sw = 0, sf = 0;
        ASSERT_TRUE(Strains(p[0], p[1], sw, sf, nullptr)) << p[0] << ", " << p[1];
        EXPECT_NEAR(sw, 0.1 * (2000 * p[0] + 1000 * p[1] * 0.3) / 0.91, 1e-3) << p[0] << ", " << p[1];
        EXPECT_NEAR(sf, 0.1 * (1000 * p[1] + 2000 * p[0] * 0.3) / 0.91, 1e-3) << p[0] << ", " << p[1];
    }
    double sw = 0, sf = 0;
    EXPECT_FALSE(Strains(0.25, 0.0, sw, sf, nullptr));  // beyond the expanded range

    // The generated files hold the surfaces as generated.
    auto back = NewModel();
    ASSERT_TRUE(back->LoadFromOVMFile(folder + "WeftResponseGen.ovm", nullptr));
    EXPECT_NEAR(back->NodePositionZ[n], WeftResponseModel.NodePositionZ[n], 1e-4);
}

TEST_F(ResponseFiles, SteppedSurfacesStepFromZeroTo200AtFivePercent) {
    WriteGridFiles(0, 16);
    ASSERT_TRUE(CreateResponseSurfaces(folder, WarpResponseModel, WeftResponseModel, nullptr, nullptr));
    // Columns after expanding: x = 20, 14, 12, 10, 8, 6, 4, 2, -10; (6 %, 0 %) lies on the line x = 6 and the
    // lower-numbered cell 8..6 (all nodes at x >= 5) is found; y = 0 lies between rows at 2 and -10.
    double sw = 0, sf = 0;
    ASSERT_TRUE(Strains(0.06, 0.0, sw, sf, nullptr));
    EXPECT_NEAR(sw, 200.0, 1e-4);
    EXPECT_NEAR(sf, 0.0, 1e-4);
    ASSERT_TRUE(Strains(0.0, 0.12, sw, sf, nullptr));
    EXPECT_NEAR(sw, 0.0, 1e-4);
    EXPECT_NEAR(sf, 200.0, 1e-4);
}

TEST_F(ResponseFiles, GeneratingWithoutResponseFilesWorksOnTheEmptySurfacesSafely) {
    auto emptyWarp = NewModel(), emptyWeft = NewModel();
    const LinearResponseLaw law;
    StringListConsole log;
    EXPECT_TRUE(CreateResponseSurfaces(folder, *emptyWarp, *emptyWeft, &law, &log));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(emptyWarp->NumberOfAllNodes, 0);
    auto back = NewModel();
    AppendNode(*back, 1, 1, 1);
    ASSERT_TRUE(back->LoadFromOVMFile(folder + "WarpResponseGen.ovm", nullptr));
    EXPECT_EQ(back->NumberOfAllNodes, 0);
}

TEST_F(ResponseFiles, ARefusedLawChangesAndWritesNothing) {
    WriteGridFiles(0, 16);
    LinearResponseLaw law;
    law.nu = 1.0;  // 1 - nu^2 = 0
    StringListConsole log;
    EXPECT_FALSE(CreateResponseSurfaces(folder, *warp, *weft, &law, &log));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(
        log.lines[0].rfind("CreateLinearSurfaces: Error! Poisson's ratio 1 must lie between -1 and 1", 0),
        0u);
    EXPECT_EQ(warp->NumberOfAllNodes, 0);
    EXPECT_FALSE(Exists("WarpResponseExp.ovm"));

    // The same ratio is harmless without plane stress, where it is not used.
    law.planeStress = false;
    EXPECT_EQ(CheckLinearResponseLaw(law), "");
    double sw = 0, sf = 0;
    LinearResponseStresses(law, 0.01, 0.02, sw, sf);
    EXPECT_DOUBLE_EQ(sw, 20.0);
    EXPECT_DOUBLE_EQ(sf, 20.0);
    law.E2 = INFINITY;
    EXPECT_NE(CheckLinearResponseLaw(law), "");
}

TEST_F(ResponseFiles, AFileThatCannotBeWrittenIsReportedAndTheOthersAreStillWritten) {
    WriteGridFiles(0, 16);
    ASSERT_TRUE(LoadResponseModels(folder, *warp, *weft, nullptr));
    std::filesystem::create_directory(folder + "WarpResponseExp.ein");  // a folder where the file should go
    StringListConsole log;
    EXPECT_FALSE(
        SaveResponseModels(folder, WarpResponseExpandedName, WeftResponseExpandedName, *warp, *weft, &log));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("Model.SaveToFile: Error!", 0), 0u);
    EXPECT_NE(log.lines[0].find("WarpResponseExp.ein"), std::string::npos);
    EXPECT_TRUE(Exists("WarpResponseExp.ovm"));
    EXPECT_TRUE(Exists("WeftResponseExp.ovm"));
    EXPECT_TRUE(Exists("WeftResponseExp.ein"));
}

}  // namespace
}  // namespace orvane
