// The response-test patches: the Coons patch of straight boundaries is the bilinear surface of its corner
// heights (closed form), sizes below the capacity, refused arguments, and the heights set from the textile
// response surfaces.

#include "model/response_patches.h"

#include <gtest/gtest.h>

#include "model/textile_response.h"

namespace orvane {
namespace {

// The bilinear surface through four corner heights, at (u, v) in the unit square.
float Bilinear(float z00, float z10, float z01, float z11, float u, float v) {
    return z00 * (1 - u) * (1 - v) + z10 * u * (1 - v) + z01 * (1 - u) * v + z11 * u * v;
}

TEST(ResponsePatches, StraightBoundariesGiveTheBilinearSurfaceOfTheCorners) {
    struct Case {
        int steps;
        float z00, z10, z01, z11;
    } cases[] = {
        {8, 0, 0, 0, 0},                                 // flat: the test mesh layout (j/8, i/8, 0)
        {8, 0, 0.5f, 1.0f, 0.5f},                        // patch 0 with the slider at 100
        {8, 0, 0.25f, 0.5f, 0.5f}, {4, -1, 2, 3, 0.5f},  // a smaller grid
        {9, 1, 1, 1, 1},                                 // the largest
        {1, 0, 1, 2, 3},                                 // the smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        ASSERT_TRUE(BuildResponsePatchBoundary(c.steps, c.z00, c.z10, c.z01, c.z11));
        ASSERT_TRUE(FillResponsePatch(1));
        EXPECT_EQ(ResponsePatchRows, c.steps + 1);
        EXPECT_EQ(ResponsePatchColumns, c.steps + 1);
        for (int i = 0; i <= c.steps; ++i)
            for (int j = 0; j <= c.steps; ++j) {
                const float u = float(j) / c.steps, v = float(i) / c.steps;
                const Vector3f& p = ResponsePatches[1][i][j];
                EXPECT_NEAR(p.x, u, 1e-6f);
                EXPECT_NEAR(p.y, v, 1e-6f);
                EXPECT_NEAR(p.z, Bilinear(c.z00, c.z10, c.z01, c.z11, u, v), 1e-5f) << i << ", " << j;
            }
    }
}

TEST(ResponsePatches, TheShapedPairFollowsTheSliderOnlyInPatchZerosCornerAtXZeroYOne) {
    // Patch 0's corner (0, 1) is grid row 8, column 0: height 0 at slider 0 and 1.0 at slider 100.
    for (float z01 : {0.0f, 1.0f}) {
        BuildShapedResponsePatches(z01);
        EXPECT_FLOAT_EQ(ResponsePatches[0][8][0].z, z01);
        EXPECT_FLOAT_EQ(ResponsePatches[0][0][8].z, 0.5f);
        EXPECT_FLOAT_EQ(ResponsePatches[0][0][0].z, 0.0f);
        EXPECT_FLOAT_EQ(ResponsePatches[1][8][0].z, 0.5f);  // patch 1 does not depend on the slider
        EXPECT_FLOAT_EQ(ResponsePatches[1][0][8].z, 0.25f);
    }
}

TEST(ResponsePatches, RefusesStepsBeyondTheCapacityAndUnknownPatches) {
    ASSERT_TRUE(BuildResponsePatchBoundary(8, 0, 0, 0, 0));
    ASSERT_TRUE(FillResponsePatch(0));
    const auto before = ResponsePatchBoundary;
    for (int steps : {0, -1, 10, 1000}) {
        EXPECT_FALSE(BuildResponsePatchBoundary(steps, 1, 1, 1, 1)) << steps;
        EXPECT_EQ(ResponsePatchRows, 9);
        EXPECT_EQ(ResponsePatchBoundary[0][3].z, before[0][3].z);
    }
    const float z = ResponsePatches[0][4][4].z;
    for (int patch : {-1, 2}) EXPECT_FALSE(FillResponsePatch(patch));
    EXPECT_EQ(ResponsePatches[0][4][4].z, z);
}

TEST(ResponsePatches, HeightsFromTheResponseAreScaledStressesAndZeroOffTheSurfaces) {
    // Linear surfaces over 0..10 % only (no expansion): strains up to c = 0.2 reach beyond them.
    BuildResponseGrid(WarpResponseModel, 0, 10);
    BuildResponseGrid(WeftResponseModel, 0, 10);
    const LinearResponseLaw law;
    SetLinearResponseHeights(WarpResponseModel, WeftResponseModel, law);

    ASSERT_TRUE(BuildResponsePatchBoundary(8, 0, 0.5f, 0.3f, 0.5f));
    ASSERT_TRUE(FillResponsePatch(0));
    ASSERT_TRUE(FillResponsePatch(1));
    const double c = 0.2, d = 0.01;  // both display track bars at 100
    StringListConsole log;
    // Points with x and y up to 0.5 have strains up to 0.1: the 5 x 5 lower-left block of the 9 x 9 grid.
    EXPECT_EQ(SetResponsePatchHeightsFromResponse(c, d, &log), 25);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            const Vector3f& p = ResponsePatches[0][i][j];
            EXPECT_FLOAT_EQ(p.x, j / 8.0f);  // x and y stay
            EXPECT_FLOAT_EQ(ResponsePatches[1][i][j].y, i / 8.0f);
            double sw = 0, sf = 0;
            // The linear surfaces hold the law at a tenth of their strains.
            if (i <= 4 && j <= 4) LinearResponseStresses(law, 0.1 * c * p.x, 0.1 * c * p.y, sw, sf);
            EXPECT_NEAR(p.z, d * sw, 1e-4) << i << ", " << j;
            EXPECT_NEAR(ResponsePatches[1][i][j].z, d * sf, 1e-4) << i << ", " << j;
        }
    EXPECT_EQ(log.lines.back(),
              "Error! Did not find triangle.");  // the last point, (1, 1), is off the surfaces
}

}  // namespace
}  // namespace orvane
