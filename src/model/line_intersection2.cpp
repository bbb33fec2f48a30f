// Intersections of 2D lines and segments, by solving origin0 + u0 d0 = origin1 + u1 d1 with 2D cross
// products (computed in double precision).

#include "model/geometry_kit.h"

namespace orvane {

namespace {

// Squared sine of the angle below which two directions count as parallel.
constexpr double ParallelSineSquared = 1e-10;
// Margin on the segment parameter's 0..1 range for rounding in the caller's coordinates.
constexpr double SegmentParameterMargin = 1e-6;

struct LineCrossing {
    int count = 0;          // 0 parallel and distinct, 1 one point, 2 the same line
    double u0 = 0, u1 = 0;  // parameters of the point along each line when count is 1
};

LineCrossing CrossLines(const Vector2f& origin0, const Vector2f& d0f, const Vector2f& origin1,
                        const Vector2f& d1f) {
    const double d0x = d0f.x, d0y = d0f.y, d1x = d1f.x, d1y = d1f.y;
    const double ex = static_cast<double>(origin1.x) - origin0.x,
                 ey = static_cast<double>(origin1.y) - origin0.y;
    const double cross = d0x * d1y - d0y * d1x;
    const double len0 = d0x * d0x + d0y * d0y, len1 = d1x * d1x + d1y * d1y;
    LineCrossing result;
    if (cross * cross > ParallelSineSquared * len0 * len1) {
        result.count = 1;
        result.u0 = (ex * d1y - ey * d1x) / cross;
        result.u1 = (ex * d0y - ey * d0x) / cross;
        return result;
    }
    // Parallel: the same line when the offset between the origins runs along the direction.
    const double offset = ex * d0y - ey * d0x;
    const double lenE = ex * ex + ey * ey;
    result.count = (offset * offset <= ParallelSineSquared * lenE * len0) ? 2 : 0;
    return result;
}

}  // namespace

int IntersectLines(const Line2f& line0, const Line2f& line1, float& u0, float& u1) {
    const LineCrossing c = CrossLines(line0.origin, line0.direction, line1.origin, line1.direction);
    if (c.count == 1) {
        u0 = static_cast<float>(c.u0);
        u1 = static_cast<float>(c.u1);
    }
    return c.count;
}

int IntersectLineSegment(const Line2f& line, const Segment2f& segment, float& u) {
    const LineCrossing c = CrossLines(line.origin, line.direction, segment.origin, segment.direction);
    if (c.count != 1) return c.count;
    if (c.u1 < -SegmentParameterMargin || c.u1 > 1.0 + SegmentParameterMargin) return 0;
    u = static_cast<float>(c.u0);
    return 1;
}

}  // namespace orvane
