// Surface measures against closed forms: barycentric coordinates, triangle areas for normals along every
// axis, a flat rectangle's area, the volumes of a unit cube and a tetrahedron, and the nearest point on known
// triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "model/surface_measures.h"
#include "model_file_test_support.h"
#include "support/model_building.h"

namespace orvane {
namespace {

using testing::AppendNode;
using testing::AppendTriangle;
using testing::NewModel;

// The unit cube [0,1]^3 as 12 triangles running counter-clockwise seen from outside, moved by `offset`.
std::unique_ptr<OrvaneDynamicModel> UnitCube(double offset = 0.0) {
    auto m = NewModel();
    for (int i = 0; i < 8; ++i)
        AppendNode(*m, (i & 1) + offset, ((i >> 1) & 1) + offset, ((i >> 2) & 1) + offset);
    // Corner i + 1 has x = bit 0, y = bit 1, z = bit 2 of i.
    const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& f : faces) {
        AppendTriangle(*m, f[0], f[1], f[2]);
        AppendTriangle(*m, f[0], f[2], f[3]);
    }
    return m;
}

TEST(BarycentricCoordinates, CornersCentroidAndOutsidePoints) {
    const Vector2f P0(0, 0), P1(4, 0), P2(1, 3);
    struct Case {
        Vector2f Q;
        float u, v, w;
    } cases[] = {
        {P0, 1, 0, 0},
        {P1, 0, 1, 0},
        {P2, 0, 0, 1},
        {Vector2f(5.0f / 3, 1), 1.0f / 3, 1.0f / 3, 1.0f / 3},  // the centroid
        {Vector2f(2, 0), 0.5f, 0.5f, 0},                         // middle of edge P0 P1
        {Vector2f(-4, 0), 2, -1, 0},                             // outside: a negative weight
    };
    for (const Case& c : cases) {
        BarycentricWeights b;
        ASSERT_TRUE(BarycentricCoordinates(P0, P1, P2, c.Q, b));
        EXPECT_NEAR(b.u, c.u, 1e-6);
        EXPECT_NEAR(b.v, c.v, 1e-6);
        EXPECT_NEAR(b.w, c.w, 1e-6);
        // The weights rebuild Q.
        EXPECT_NEAR(b.u * P0.x + b.v * P1.x + b.w * P2.x, c.Q.x, 1e-5);
        EXPECT_NEAR(b.u * P0.y + b.v * P1.y + b.w * P2.y, c.Q.y, 1e-5);
    }
}

TEST(BarycentricCoordinates, DegenerateTrianglesAreNoHit) {
    // Corners on one line (a vertical triangle seen from above), on one point, and not numbers.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector2f degenerate[][3] = {{{0, 0}, {1, 1}, {2, 2}}, {{3, 3}, {3, 3}, {3, 3}}, {{0, 0}, {1, 0}, {nan, 1}}};
    for (const auto& t : degenerate) {
        BarycentricWeights b{9, 9, 9};
        EXPECT_FALSE(BarycentricCoordinates(t[0], t[1], t[2], Vector2f(1, 1), b));
        EXPECT_LT(b.u, 0.0f);
        EXPECT_LT(b.v, 0.0f);
        EXPECT_LT(b.w, 0.0f);
    }
}

TEST(TriangleArea, AnyOrientationGivesTheTrueArea) {
    // Each triangle's area is |AB x AC| / 2, worked out by hand; its unit normal picks the projection.
    struct Case {
        Vector3f A, B, C;
        double area;
    } cases[] = {
        {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, 6.0},      // in z = 0
        {{0, 0, 0}, {0, 0, 3}, {0, 4, 0}, 6.0},      // in x = 0
        {{1, 2, 3}, {1, 2, 5}, {4, 2, 3}, 3.0},      // in y = 2
        {{0, 0, 0}, {4, 0, 3}, {0, 2, 0}, 5.0},      // tilted: normal along (-3, 0, 4) / 5
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, std::sqrt(2.0) / 2},  // normal (0, -1, 1) / sqrt 2: a tie of y and z
    };
    for (const Case& c : cases) {
        Vector3f n = (c.B - c.A).Cross(c.C - c.A);
        n.Normalize();
        EXPECT_NEAR(TriangleArea(n, c.A, c.B, c.C), c.area, 1e-6);
        EXPECT_NEAR(TriangleArea(-n, c.C, c.B, c.A), c.area, 1e-6);  // orientation does not matter
    }
    EXPECT_EQ(TriangleArea(Vector3f(0, 0, 0), {0, 0, 0}, {3, 0, 0}, {0, 4, 0}), 0.0);
}

TEST(TotalSurfaceArea, AFlatRectangleAndTheUnitCube) {
    auto m = NewModel();
    const int a = AppendNode(*m, 1, 1, 2), b = AppendNode(*m, 4, 1, 2), c = AppendNode(*m, 4, 3, 2),
              d = AppendNode(*m, 1, 3, 2);
    AppendTriangle(*m, a, b, c);
    AppendTriangle(*m, a, c, d);
    TriangleNormalArray normals{};
    normals[1] = normals[2] = GeomLibVector(0, 0, 1);
    EXPECT_NEAR(TotalSurfaceArea(*m, normals), 6.0, 1e-9);

    auto cube = UnitCube();
    TriangleNormalArray cubeNormals{};
    for (int t = 1; t <= cube->NumberOfTriangles; ++t) {
        const auto P = [&](int i) {
            return Vector3f(float(cube->NodePositionX[i]), float(cube->NodePositionY[i]),
                            float(cube->NodePositionZ[i]));
        };
        Vector3f n = (P(cube->TriangleNodeB[t]) - P(cube->TriangleNodeA[t]))
                         .Cross(P(cube->TriangleNodeC[t]) - P(cube->TriangleNodeA[t]));
        n.Normalize();
        cubeNormals[t] = GeomLibVector(n.x, n.y, n.z);
    }
    EXPECT_NEAR(TotalSurfaceArea(*cube, cubeNormals), 6.0, 1e-9);
}

TEST(EnclosedVolume, ClosedFormsAndOrientation) {
    EXPECT_NEAR(EnclosedVolume(*UnitCube()), 1.0, 1e-12);
    // A closed surface's volume does not depend on where it lies.
    EXPECT_NEAR(EnclosedVolume(*UnitCube(7.0)), 1.0, 1e-4);
    auto reversed = UnitCube();
    for (int t = 1; t <= reversed->NumberOfTriangles; ++t)
        std::swap(reversed->TriangleNodeB[t], reversed->TriangleNodeC[t]);
    EXPECT_NEAR(EnclosedVolume(*reversed), -1.0, 1e-12);

    // The corner tetrahedron of edge 2: 8 / 6.
    auto tet = NewModel();
    const int o = AppendNode(*tet, 0, 0, 0), x = AppendNode(*tet, 2, 0, 0), y = AppendNode(*tet, 0, 2, 0),
              z = AppendNode(*tet, 0, 0, 2);
    AppendTriangle(*tet, o, y, x);
    AppendTriangle(*tet, o, x, z);
    AppendTriangle(*tet, o, z, y);
    AppendTriangle(*tet, x, y, z);
    EXPECT_NEAR(EnclosedVolume(*tet), 8.0 / 6.0, 1e-12);

    EXPECT_EQ(EnclosedVolume(*NewModel()), 0.0);
}

TEST(SurfaceMeasures, TrianglesNamingMissingNodesAddNothing) {
    auto cube = UnitCube();
    AppendTriangle(*cube, 1, 2, 999);  // node 999 does not exist
    AppendTriangle(*cube, 0, 1, 2);
    TriangleNormalArray normals{};
    for (auto& n : normals) n = GeomLibVector(0, 0, 1);
    EXPECT_NEAR(EnclosedVolume(*cube), 1.0, 1e-12);
    EXPECT_TRUE(std::isfinite(TotalSurfaceArea(*cube, normals)));
    EXPECT_LE(FindNearestSurfacePoint(*cube, Vector3f(0.5f, 0.5f, 5.0f)).triangle, 12);
}

TEST(FindNearestSurfacePoint, KnownTriangles) {
    auto m = NewModel();
    AppendTriangle(*m, AppendNode(*m, 0, 0, 0), AppendNode(*m, 4, 0, 0), AppendNode(*m, 0, 4, 0));
    AppendTriangle(*m, AppendNode(*m, 10, 0, 0), AppendNode(*m, 10, 4, 0),
                   AppendNode(*m, 10, 0, 4));  // vertical, in x = 10
    struct Case {
        Vector3f P;
        int triangle;
        Vector3f point;
    } cases[] = {
        {{1, 1, 5}, 1, {1, 1, 0}},        // straight above the inside
        {{5, 5, 1}, 1, {2, 2, 0}},        // beyond the hypotenuse x + y = 4
        {{-3, -2, 0}, 1, {0, 0, 0}},      // nearest to a corner
        {{12, 1, 1}, 2, {10, 1, 1}},      // beside the vertical triangle
    };
    for (const Case& c : cases) {
        const NearestSurfacePoint r = FindNearestSurfacePoint(*m, c.P);
        EXPECT_EQ(r.triangle, c.triangle);
        EXPECT_NEAR(r.point.x, c.point.x, 1e-5);
        EXPECT_NEAR(r.point.y, c.point.y, 1e-5);
        EXPECT_NEAR(r.point.z, c.point.z, 1e-5);
    }
    // Plan barycentrics of (1, 1) in triangle 1: weights 0.5, 0.25, 0.25 of its corners.
    const NearestSurfacePoint inside = FindNearestSurfacePoint(*m, Vector3f(1, 1, 5));
    ASSERT_TRUE(inside.weightsValid);
    EXPECT_NEAR(inside.weights.u, 0.5, 1e-6);
    EXPECT_NEAR(inside.weights.v, 0.25, 1e-6);
    EXPECT_NEAR(inside.weights.w, 0.25, 1e-6);
    // The vertical triangle has no plan barycentrics, but its point is still found.
    EXPECT_FALSE(FindNearestSurfacePoint(*m, Vector3f(12, 1, 1)).weightsValid);
}

TEST(FindNearestSurfacePoint, NoTrianglesFarPointsAndTies) {
    const NearestSurfacePoint none = FindNearestSurfacePoint(*NewModel(), Vector3f(1, 2, 3));
    EXPECT_EQ(none.triangle, 0);
    EXPECT_EQ(none.point, Vector3f(0, 0, 0));
    EXPECT_FALSE(none.weightsValid);

    auto m = NewModel();
    const int a = AppendNode(*m, 0, 0, 0), b = AppendNode(*m, 1, 0, 0), c = AppendNode(*m, 0, 1, 0);
    AppendTriangle(*m, a, b, c);
    AppendTriangle(*m, a, c, b);  // the same triangle again: the first wins
    EXPECT_EQ(FindNearestSurfacePoint(*m, Vector3f(0.2f, 0.2f, 1)).triangle, 1);
    // A squared distance of 100000 or more finds nothing: 316 away is 99856, 317 is 100489.
    EXPECT_EQ(FindNearestSurfacePoint(*m, Vector3f(0, 0, 316)).triangle, 1);
    EXPECT_EQ(FindNearestSurfacePoint(*m, Vector3f(0, 0, 317)).triangle, 0);
}

TEST(FormatDouble3, ThreeDecimalsWithAPoint) {
    EXPECT_EQ(FormatDouble3(2.0), "2.000");
    EXPECT_EQ(FormatDouble3(-1.23456), "-1.235");
    EXPECT_EQ(FormatDouble3(1234567.0), "1234567.000");
}

}  // namespace
}  // namespace orvane
