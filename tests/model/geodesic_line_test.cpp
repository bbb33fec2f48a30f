// The pseudo-geodesic line on developable surfaces, where the geodesic is known in closed form: on a plane
// the straight chord between the snapped control points, evenly divided; on a cylinder the arc across the
// generators (the straight line of the unrolled surface), which keeps y constant. Also the points a line
// keeps where no surface is found, and the clamped point count.

#include "model/geodesic_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model_file_test_support.h"
#include "support/model_building.h"

namespace orvane {
namespace {

using testing::AppendNode;
using testing::AppendTriangle;
using testing::NewModel;

// A rows x columns grid of nodes from `at(u, v)` (u across, v along) split into two triangles a cell.
template <typename At>
std::unique_ptr<OrvaneDynamicModel> GridMesh(int columns, int rows, At at) {
    auto m = NewModel();
    for (int v = 0; v < rows; ++v)
        for (int u = 0; u < columns; ++u) {
            const Vector3f p = at(u, v);
            AppendNode(*m, p.x, p.y, p.z);  // keyed by its index
        }
    auto node = [columns](int u, int v) { return v * columns + u + 1; };
    for (int v = 0; v + 1 < rows; ++v)
        for (int u = 0; u + 1 < columns; ++u) {
            AppendTriangle(*m, node(u, v), node(u + 1, v), node(u + 1, v + 1));
            AppendTriangle(*m, node(u, v), node(u + 1, v + 1), node(u, v + 1));
        }
    return m;
}

// The tilted plane z = 0.2 x + 0.1 y + 1 over -5..25 both ways.
float TiltedPlaneZ(float x, float y) { return 0.2f * x + 0.1f * y + 1.0f; }
std::unique_ptr<OrvaneDynamicModel> TiltedPlane() {
    return GridMesh(7, 7, [](int u, int v) {
        const float x = -5.0f + 5.0f * u, y = -5.0f + 5.0f * v;
        return Vector3f(x, y, TiltedPlaneZ(x, y));
    });
}

// The perpendicular foot of P on that plane: P - f(P) n / |n|^2 with n = (0.2, 0.1, -1).
Vector3f FootOnTiltedPlane(const Vector3f& P) {
    const double nx = 0.2, ny = 0.1, nz = -1.0;
    const double f = nx * P.x + ny * P.y + nz * P.z + 1.0, n2 = nx * nx + ny * ny + nz * nz;
    return Vector3f(static_cast<float>(P.x - f * nx / n2), static_cast<float>(P.y - f * ny / n2),
                    static_cast<float>(P.z - f * nz / n2));
}

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(GeodesicLine, OnAPlaneTheLineIsTheEvenlyDividedChordBetweenThePerpendicularFeet) {
    auto plane = TiltedPlane();
    Vector3f S = kGeodesicLineStartGuess, E = kGeodesicLineEndGuess;
    ASSERT_TRUE(SnapPointToSurface(*plane, S));
    ASSERT_TRUE(SnapPointToSurface(*plane, E));
    ExpectNear(S, FootOnTiltedPlane(kGeodesicLineStartGuess), 1e-4f, "start");
    ExpectNear(E, FootOnTiltedPlane(kGeodesicLineEndGuess), 1e-4f, "end");
    for (int n : {2, 5, 20}) {
        std::array<Vector3f, GeodesicLinePointCapacity> points{};
        points[n] = Vector3f(7, 7, 7);  // past the line: left alone
        ASSERT_EQ(BuildPseudoGeodesicPoints(*plane, S, E, n, false, points), n);
        for (int i = 0; i < n; ++i) {
            const double f = static_cast<double>(i) / (n - 1);
            const Vector3f expected(static_cast<float>(S.x + f * (E.x - S.x)),
                                    static_cast<float>(S.y + f * (E.y - S.y)),
                                    static_cast<float>(S.z + f * (E.z - S.z)));
            ExpectNear(points[i], expected, 1e-4f,
                       ("n " + std::to_string(n) + " point " + std::to_string(i)).c_str());
        }
        EXPECT_EQ(points[n], Vector3f(7, 7, 7));
    }
}

TEST(GeodesicLine, OnACylinderTheLineRunsAcrossTheGeneratorsAlongTheArc) {
    // A vault over the working area: radius 12 about the axis x = 10, z = -8 along y, 2 degrees a facet.
    constexpr float R = 12.0f, axisX = 10.0f, axisZ = -8.0f;
    constexpr double kDegree = 3.141592653589793 / 180.0;
    auto vault = GridMesh(61, 5, [&](int u, int v) {
        const double theta = (-60.0 + 2.0 * u) * kDegree;
        return Vector3f(static_cast<float>(axisX + R * std::sin(theta)), 5.0f * v,
                        static_cast<float>(axisZ + R * std::cos(theta)));
    });
    Vector3f S = kGeodesicLineStartGuess, E = kGeodesicLineEndGuess;
    ASSERT_TRUE(SnapPointToSurface(*vault, S));
    ASSERT_TRUE(SnapPointToSurface(*vault, E));
    std::array<Vector3f, GeodesicLinePointCapacity> points{};
    const int n = BuildPseudoGeodesicPoints(*vault, S, E, 20, false, points);
    const float sagitta = R * (1.0f - std::cos(static_cast<float>(kDegree)));
    double previousAngle = -1e9;
    for (int i = 0; i < n; ++i) {
        const Vector3f& p = points[i];
        // Unrolled, the cylinder is a plane whose generators run along y: the geodesic between two points at
        // y = 10 is the line y = 10, which rolls up into the arc.
        EXPECT_NEAR(p.y, 10.0f, 1e-4f) << i;
        EXPECT_NEAR(std::hypot(p.x - axisX, p.z - axisZ), R, sagitta + 1e-4f) << i;
        // In order along the arc, each where the ray from the axis through its chord point meets the surface.
        const double angle = std::atan2(p.x - axisX, p.z - axisZ);
        const double f = static_cast<double>(i) / (n - 1);
        const double chordAngle = std::atan2(S.x + f * (E.x - S.x) - axisX, S.z + f * (E.z - S.z) - axisZ);
        EXPECT_NEAR(angle, chordAngle, 1.0 * kDegree) << i;
        EXPECT_GT(angle, previousAngle) << i;
        previousAngle = angle;
    }
}

TEST(GeodesicLine, StraightRowNoSurfaceAndPointCountLimits) {
    auto plane = TiltedPlane();
    const Vector3f S(0, 10, 5), E(20, 10, 5);
    std::array<Vector3f, GeodesicLinePointCapacity> points{};
    // "Show starting": the straight row itself wherever a surface lies below.
    ASSERT_EQ(BuildPseudoGeodesicPoints(*plane, S, E, 3, true, points), 3);
    ExpectNear(points[0], S, 0, "start");
    ExpectNear(points[1], Vector3f(10, 10, 5), 0, "middle");
    ExpectNear(points[2], E, 0, "end");

    // No surface: control points and line points keep what they had.
    auto empty = NewModel();
    Vector3f control(1, 2, 3);
    EXPECT_FALSE(SnapPointToSurface(*empty, control));
    EXPECT_EQ(control, Vector3f(1, 2, 3));
    points.fill(Vector3f(4, 5, 6));
    EXPECT_EQ(BuildPseudoGeodesicPoints(*empty, S, E, 10, false, points), 10);
    for (const Vector3f& p : points) EXPECT_EQ(p, Vector3f(4, 5, 6));

    // A count outside the line's room is clamped, never read or written past it (nor divided by zero).
    const struct {
        int asked, used;
    } counts[] = {
        {0, 2}, {1, 2}, {-5, 2}, {kMaxGeodesicLinePoints + 1, kMaxGeodesicLinePoints}, {1000000, 100}};
    for (const auto& c : counts) {
        EXPECT_EQ(BuildPseudoGeodesicPoints(*plane, S, E, c.asked, true, points), c.used) << c.asked;
        ExpectNear(points[c.used - 1], E, 1e-4f, "last point");
    }
}

}  // namespace
}  // namespace orvane
