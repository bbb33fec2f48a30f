#include "model/geometry_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace orvane {
namespace {

TEST(GeometryKit, VectorArithmetic) {
    const Vector3f a(1, 2, 3), b(-2, 0.5f, 4);
    EXPECT_EQ(a + b, Vector3f(-1, 2.5f, 7));
    EXPECT_EQ(a - b, Vector3f(3, 1.5f, -1));
    EXPECT_EQ(2.0f * a, Vector3f(2, 4, 6));
    EXPECT_EQ(a / 2.0f, Vector3f(0.5f, 1, 1.5f));
    EXPECT_EQ(a.Dot(b), 11.0f);
    EXPECT_EQ(Vector3f(1, 0, 0).Cross(Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
    EXPECT_EQ(Vector3f(2, 3, 6).Length(), 7.0f);
    EXPECT_EQ(Vector2f(3, 4).Length(), 5.0f);
    EXPECT_EQ(Vector2f(1, 2).DotPerp(Vector2f(3, 4)), -2.0f);
}

TEST(GeometryKit, NormalizeThreshold) {
    const float threshold = 1.1920929e-7f;
    struct Case {
        Vector3f v;
        float length;  // expected return; 0 means the vector becomes zero
    } cases[] = {
        {{3, 0, 4}, 5.0f},
        {{0, 0, 0}, 0.0f},
        {{threshold, 0, 0}, 0.0f},                        // at the threshold: zero
        {{0, 0.5f * threshold, 0.5f * threshold}, 0.0f},  // below it
        {{0, 0, 2 * threshold}, 2 * threshold},           // above it: normalised
    };
    for (const Case& c : cases) {
        Vector3f v = c.v;
        const float length = v.Normalize();
        EXPECT_FLOAT_EQ(length, c.length);
        if (c.length == 0.0f) {
            EXPECT_EQ(v, Vector3f(0, 0, 0));
        } else {
            EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
        }
    }
    Vector2f w(0, -0.25f);
    EXPECT_EQ(w.Normalize(), 0.25f);
    EXPECT_EQ(w, Vector2f(0, -1));
    Vector2f tiny(1e-8f, 0);
    EXPECT_EQ(tiny.Normalize(), 0.0f);
    EXPECT_EQ(tiny, Vector2f(0, 0));
}

TEST(GeometryKit, PointTriangleDistanceHandCases) {
    const Triangle3f tri = Triangle3f::FromCorners({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    struct Case {
        const char* region;
        Vector3f p;
        float d2, s, t;
    } cases[] = {
        {"face", {0.5f, 0.5f, 3}, 9, 0.25f, 0.25f}, {"on the face", {1, 0.5f, 0}, 0, 0.5f, 0.25f},
        {"vertex A", {-1, -1, 0}, 2, 0, 0},         {"vertex B", {3, -1, 0}, 2, 1, 0},
        {"vertex C", {0, 5, 0}, 9, 0, 1},           {"edge AB", {1, -2, 1}, 5, 0.5f, 0},
        {"edge AC", {-3, 1, 0}, 9, 0, 0.5f},        {"edge BC", {2, 2, 0}, 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        float s = -1, t = -1;
        EXPECT_FLOAT_EQ(PointTriangleSquaredDistance(c.p, tri, s, t), c.d2) << c.region;
        EXPECT_NEAR(s, c.s, 1e-6f) << c.region;
        EXPECT_NEAR(t, c.t, 1e-6f) << c.region;
    }
    // A triangle collapsed to a segment: the nearest point of the segment.
    const Triangle3f flat = Triangle3f::FromCorners({0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    float s = -1, t = -1;
    EXPECT_FLOAT_EQ(PointTriangleSquaredDistance({3, 1, 0}, flat, s, t), 2.0f);
    EXPECT_EQ(flat.PointAt(s, t), Vector3f(2, 0, 0));
}

TEST(GeometryKit, PointTriangleDistanceIsTheMinimumOverTheTriangle) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    auto point = [&] { return Vector3f(coordinate(random), coordinate(random), coordinate(random)); };
    for (int trial = 0; trial < 200; ++trial) {
        const Triangle3f tri = Triangle3f::FromCorners(point(), point(), point());
        const Vector3f p = point();
        float s, t;
        const float d2 = PointTriangleSquaredDistance(p, tri, s, t);
        ASSERT_GE(s, -1e-6f);
        ASSERT_GE(t, -1e-6f);
        ASSERT_LE(s + t, 1.0f + 1e-5f);
        EXPECT_NEAR((tri.PointAt(s, t) - p).SquaredLength(), d2, 1e-4f * (1 + d2));
        // No sampled point of the triangle is closer.
        const int n = 40;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j)
                ASSERT_GE((tri.PointAt(float(i) / n, float(j) / n) - p).SquaredLength(),
                          d2 - 1e-4f * (1 + d2));
    }
}

// Sorts intersection points so that tests can compare them regardless of order.
std::vector<Vector3f> Sorted(const Vector3f* points, int count) {
    std::vector<Vector3f> v(points, points + count);
    std::sort(v.begin(), v.end(), [](const Vector3f& a, const Vector3f& b) {
        return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
    });
    return v;
}

void ExpectPoints(const Vector3f* points, int count, std::vector<Vector3f> expected) {
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    const std::vector<Vector3f> got = Sorted(points, count);
    expected = Sorted(expected.data(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(got[i].z, expected[i].z, 1e-5f);
    }
}

TEST(GeometryKit, TriangleTriangleIntersection) {
    Vector3f points[6];
    // A horizontal cover triangle as the ponding contour builds it, and a vertical triangle it cuts.
    const Triangle3f plane(Vector3f(-2, -2, 0.5f), Vector3f(0, 24, 0), Vector3f(24, 0, 0));
    const Triangle3f wall = Triangle3f::FromCorners({0, 0, 0}, {2, 0, 0}, {0, 0, 2});
    ExpectPoints(points, FindTriangleIntersection(wall, plane, points), {{0, 0, 0.5f}, {1.5f, 0, 0.5f}});
    ExpectPoints(points, FindTriangleIntersection(plane, wall, points), {{0, 0, 0.5f}, {1.5f, 0, 0.5f}});

    // The cut is limited by the other triangle too: a small horizontal triangle inside the wall's span.
    const Triangle3f small(Vector3f(0.5f, -1, 0.5f), Vector3f(0, 2, 0), Vector3f(0.5f, 0, 0));
    ExpectPoints(points, FindTriangleIntersection(wall, small, points), {{0.5f, 0, 0.5f}, {0.75f, 0, 0.5f}});

    // Above the wall: nothing. Touching its top corner: one point.
    const Triangle3f high(Vector3f(-2, -2, 3), Vector3f(0, 24, 0), Vector3f(24, 0, 0));
    EXPECT_EQ(FindTriangleIntersection(wall, high, points), 0);
    const Triangle3f top(Vector3f(-2, -2, 2), Vector3f(0, 24, 0), Vector3f(24, 0, 0));
    ExpectPoints(points, FindTriangleIntersection(wall, top, points), {{0, 0, 2}});

    // Same plane: the overlap polygon.
    const Triangle3f a = Triangle3f::FromCorners({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    const Triangle3f b = Triangle3f::FromCorners({1, 0, 0}, {3, 0, 0}, {1, 2, 0});
    ExpectPoints(points, FindTriangleIntersection(a, b, points), {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}});
    const Triangle3f bReversed = Triangle3f::FromCorners({1, 0, 0}, {1, 2, 0}, {3, 0, 0});
    ExpectPoints(points, FindTriangleIntersection(a, bReversed, points), {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}});
    // A triangle and its point reflection through its centroid overlap in a hexagon.
    const Triangle3f c = Triangle3f::FromCorners({0, 0, 0}, {3, 0, 0}, {0, 3, 0});
    const Triangle3f d = Triangle3f::FromCorners({2, 2, 0}, {-1, 2, 0}, {2, -1, 0});
    EXPECT_EQ(FindTriangleIntersection(c, d, points), 6);

    // No area: no intersection.
    const Triangle3f flat = Triangle3f::FromCorners({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_EQ(FindTriangleIntersection(flat, plane, points), 0);
}

TEST(GeometryKit, LineLineIntersection) {
    float u0 = -9, u1 = -9;
    EXPECT_EQ(IntersectLines(Line2f({0, 0}, {1, 0}), Line2f({1, -1}, {0, 2}), u0, u1), 1);
    EXPECT_FLOAT_EQ(u0, 1.0f);
    EXPECT_FLOAT_EQ(u1, 0.5f);
    // Through two points: the direction is the difference, not normalised.
    EXPECT_EQ(IntersectLines(Line2f::ThroughPoints({0, 0}, {4, 4}), Line2f({0, 2}, {1, 0}), u0, u1), 1);
    EXPECT_FLOAT_EQ(u0, 0.5f);
    EXPECT_FLOAT_EQ(u1, 2.0f);
    u0 = u1 = -9;
    EXPECT_EQ(IntersectLines(Line2f({0, 0}, {1, 1}), Line2f({0, 1}, {-2, -2}), u0, u1), 0);
    EXPECT_EQ(IntersectLines(Line2f({0, 0}, {1, 1}), Line2f({3, 3}, {-2, -2}), u0, u1), 2);
    EXPECT_EQ(u0, -9.0f);
}

TEST(GeometryKit, LineSegmentIntersection) {
    const Line2f vertical({3, 0}, {0, 1});
    struct Case {
        Segment2f segment;
        int count;
        float u;
    } cases[] = {
        {{{0, 0}, {4, 8}}, 1, 6},            // crosses at segment parameter 0.75
        {{{0, 0}, {2, 4}}, 0, 0},            // the crossing lies beyond the end
        {{{3, 5}, {4, 8}}, 1, 5},            // at the start
        {{{1, 7}, {2, 1}}, 1, 8},            // at the end
        {{{0, 0}, {3 - 1.5e-6f, 1}}, 1, 1},  // a hair short of the line: within the rounding margin
        {{{0, 0}, {2.9f, 1}}, 0, 0},         // clearly short
        {{{0, 0}, {0, 1}}, 0, 0},            // parallel
        {{{3, 1}, {0, 5}}, 2, 0},            // on the line
    };
    for (const Case& c : cases) {
        float u = -9;
        EXPECT_EQ(IntersectLineSegment(vertical, c.segment, u), c.count)
            << c.segment.origin.x << "," << c.segment.origin.y << " + " << c.segment.direction.x;
        if (c.count == 1) {
            EXPECT_NEAR(u, c.u, 1e-5f);
        }
    }
}

TEST(GeometryKit, Bisection) {
    std::vector<float> evaluated;
    auto recorded = [&](float (*g)(float)) {
        return [&evaluated, g](float x) {
            evaluated.push_back(x);
            return g(x);
        };
    };
    float root = 0;
    EXPECT_TRUE(Bisect(recorded([](float x) { return x * x - 2; }), 0, 2, 60, 1e-6f, root));
    EXPECT_NEAR(root, 1.41421356f, 1e-6f);
    ASSERT_GE(evaluated.size(), 3u);
    EXPECT_EQ(evaluated[0], 0.0f);  // lower end first
    EXPECT_EQ(evaluated[1], 2.0f);
    EXPECT_EQ(evaluated[2], 1.0f);

    evaluated.clear();
    EXPECT_TRUE(Bisect(recorded([](float x) { return x - 1; }), 1, 5, 60, 0, root));
    EXPECT_EQ(root, 1.0f);
    EXPECT_EQ(evaluated.size(), 1u);  // the lower end met the tolerance

    evaluated.clear();
    EXPECT_TRUE(Bisect(recorded([](float x) { return x - 5; }), 1, 5, 60, 0, root));
    EXPECT_EQ(root, 5.0f);
    EXPECT_EQ(evaluated.size(), 2u);

    evaluated.clear();
    EXPECT_FALSE(Bisect(recorded([](float x) { return x * x + 1; }), -1, 1, 60, 1e-3f, root));
    EXPECT_EQ(evaluated.size(), 2u);  // same sign: gives up after the two ends
    EXPECT_EQ(root, 1.0f);            // the last point evaluated

    evaluated.clear();
    EXPECT_FALSE(Bisect(recorded([](float x) { return x - 0.3f; }), 0, 1, 3, 1e-6f, root));
    EXPECT_EQ(evaluated.size(), 5u);  // two ends and three halvings
    EXPECT_EQ(root, 0.375f);          // midpoints 0.5, 0.25, 0.375
}

}  // namespace
}  // namespace orvane
