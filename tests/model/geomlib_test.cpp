#include "model/geomlib.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

TEST(GeomLib, NewObjectsAreZeroWithDimensionThree) {
    GeomLibVector v;
    GeomLibPoint p;
    EXPECT_EQ(v.GetDimension(), 3);
    EXPECT_EQ(p.GetDimension(), 3);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(p.z, 0.0);
}

TEST(GeomLib, DifferenceCrossAndAddVector) {
    GeomLibPoint a(4, 5, 6), b(1, 1, 1);
    a.dimension = 2;
    b.dimension = 3;
    const GeomLibVector d = GeomLibVector::Difference(a, b);
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, 4.0);
    EXPECT_EQ(d.z, 5.0);
    EXPECT_EQ(d.GetDimension(), 3);

    const GeomLibVector k = GeomLibVector::Cross(GeomLibVector(1, 0, 0), GeomLibVector(0, 1, 0));
    EXPECT_EQ(k.x, 0.0);
    EXPECT_EQ(k.y, 0.0);
    EXPECT_EQ(k.z, 1.0);
    // Anti-commutative, and orthogonal to both factors.
    const GeomLibVector u(1, 2, 3), v(-2, 0.5, 4);
    const GeomLibVector w = GeomLibVector::Cross(u, v), w2 = GeomLibVector::Cross(v, u);
    EXPECT_DOUBLE_EQ(w.x, -w2.x);
    EXPECT_DOUBLE_EQ(w.x * u.x + w.y * u.y + w.z * u.z, 0.0);
    EXPECT_DOUBLE_EQ(w.x * v.x + w.y * v.y + w.z * v.z, 0.0);

    GeomLibPoint p(1, 2, 3);
    p.dimension = 2;
    GeomLibVector step(0.5, -2, 1);
    p.AddVector(step);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 4.0);
    EXPECT_EQ(p.GetDimension(), 3);
}

TEST(GeomLib, NormalizeScalesToUnitLengthAndLeavesZeroAlone) {
    GeomLibVector v(3, 0, 4);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    GeomLibVector zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);
    EXPECT_EQ(zero.z, 0.0);
    EXPECT_FALSE(std::isnan(zero.x));
}

TEST(GeomLib, PlanAngleDegreesTable) {
    struct Case {
        double x, y, degrees;
    } cases[] = {
        {1, 0, 180},   {0, 1, 270},  {0, -1, 90},  {-1, 0, 360},   {0, 0, 270},
        {1, 1, 225},   {-1, -1, 45}, {1, -1, 135}, {0, -0.0, 270},  // a negative zero y with x = 0 counts as
                                                                    // y >= 0
        {-1, -0.0, 0},                                              // atan2 of a negative zero gives -pi
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GeomLibVector(c.x, c.y, 7).PlanAngleDegrees(), c.degrees, 1e-12) << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace orvane
