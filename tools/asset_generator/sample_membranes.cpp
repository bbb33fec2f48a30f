#include "sample_membranes.h"

#include <cmath>

namespace orvane::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSaddleCells = 16;

// The eight support points of the square saddle, grid (r, c), numbered around the edge from (0, 0).
struct SupportPoint {
    int r, c;
};
constexpr SupportPoint kEightPoints[] = {{0, 0},   {0, 8},  {0, 16}, {8, 16},
                                         {16, 16}, {16, 8}, {16, 0}, {8, 0}};

int EightPointNumber(int r, int c) {
    for (int n = 0; n < 8; ++n)
        if (kEightPoints[n].r == r && kEightPoints[n].c == c) return n + 1;
    return 0;
}

// Height along the edge between the supports, interpolated in the edge parameter.
double EdgeHeight(int r, int c, double high, double low) {
    auto h = [&](int n) { return n % 2 == 1 ? high : low; };  // corner 1 high, 2 low, ...
    // Position around the edge in grid steps from (0, 0): 0..64.
    int t;
    if (r == 0)
        t = c;
    else if (c == kSaddleCells)
        t = 16 + r;
    else if (r == kSaddleCells)
        t = 32 + (16 - c);
    else
        t = 48 + (16 - r);
    const int seg = t / 8 % 8, off = t % 8;
    const double a = h(seg + 1), b = h((seg + 1) % 8 + 1);
    return a + (b - a) * off / 8.0;
}

Point3 GridPoint(int r, int c, int cells, double z) { return {20.0 * c / cells, 20.0 * r / cells, z}; }

// Corners 99000001..99000004 of a square grid of `cells`, anticlockwise from (0, 0); 0 elsewhere.
int32_t SquareCornerKey(int r, int c, int cells) {
    if (r == 0 && c == 0) return 99000001;
    if (r == 0 && c == cells) return 99000002;
    if (r == cells && c == cells) return 99000003;
    if (r == cells && c == 0) return 99000004;
    return 0;
}

}  // namespace

MembraneBuilder EightPointSaddle(const std::string& name, double high, double low) {
    MembraneBuilder b(name);
    GridLayer g;
    g.rows = g.columns = kSaddleCells;
    auto edge = [](int r, int c) { return r == 0 || c == 0 || r == kSaddleCells || c == kSaddleCells; };
    g.position = [=](int r, int c) {
        const double z = edge(r, c) ? EdgeHeight(r, c, high, low) : 0.5 * (high + low);
        return GridPoint(r, c, kSaddleCells, z);
    };
    g.fixedKey = [](int r, int c) {
        const int n = EightPointNumber(r, c);
        return n ? 99000000 + n : 0;
    };
    g.cableEdge = edge;
    b.AddLayer(g);
    return b;
}

MembraneBuilder EightPointSaddleOnMasts(const std::string& name) {
    MembraneBuilder b = EightPointSaddle(name, 7.0, 3.0);
    for (int n = 1; n <= 8; ++n) {
        const SupportPoint s = kEightPoints[n - 1];
        const Point3 top = GridPoint(s.r, s.c, kSaddleCells, n % 2 == 1 ? 7.0 : 3.0);
        // Outward from the centre of the square.
        const double dx = top.x - 10.0, dy = top.y - 10.0, len = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / len, uy = dy / len;
        const int32_t base = 99910001 + n;
        b.AddFixedNode(base, {top.x + 0.5 * ux, top.y + 0.5 * uy, 0.0});
        b.AddElasticLink({base, 99000000 + n, 50000.0, true});
        // Two ties to anchors either side of the outward direction.
        for (int side = 0; side < 2; ++side) {
            const double sgn = side == 0 ? 1.0 : -1.0;
            const int32_t anchor = 99920000 + 10 * n + side;
            b.AddFixedNode(anchor,
                           {top.x + 3.0 * ux - 2.0 * sgn * uy, top.y + 3.0 * uy + 2.0 * sgn * ux, 0.0});
            b.AddElasticLink({99000000 + n, anchor, 20000.0, false});
        }
    }
    return b;
}

MembraneBuilder ElasticBoundarySaddle(const std::string& name) {
    MembraneBuilder b(name);
    const int cells = 12;
    GridLayer g;
    g.rows = g.columns = cells;
    auto edge = [=](int r, int c) { return r == 0 || c == 0 || r == cells || c == cells; };
    g.position = [=](int r, int c) {
        const double x = 20.0 * c / cells, y = 20.0 * r / cells;
        return Point3{x, y, 4.0 + 3.0 * (x - 10.0) * (y - 10.0) / 100.0};
    };
    g.fixedKey = [=](int r, int c) { return SquareCornerKey(r, c, cells); };
    g.cableEdge = edge;
    b.AddLayer(g);
    b.MakeCableEdgesElastic(2000.0, 0.995);
    return b;
}

MembraneBuilder RadialCone(const std::string& name, int spokes, int rings, double outer, double inner,
                           double top) {
    MembraneBuilder b(name);
    GridLayer g;
    g.rows = rings;
    g.columns = spokes;
    g.closed = true;
    g.position = [=](int r, int c) {
        const double t = static_cast<double>(r) / rings;  // 0 outer, 1 inner
        const double radius = outer + (inner - outer) * t;
        const double a = 2.0 * kPi * c / spokes;
        return Point3{10.0 + radius * std::cos(a), 10.0 + radius * std::sin(a), 1.0 + (top - 1.0) * t * t};
    };
    g.fixedKey = [=](int r, int c) {
        if (r == 0 && c % 2 == 0) return 99000001 + c / 2;  // the low points
        if (r == rings) return 99000051 + c;                // the high ring
        return 0;
    };
    g.cableEdge = [](int r, int) { return r == 0; };
    b.AddLayer(g);
    return b;
}

MembraneBuilder DoubleArch(const std::string& name) {
    MembraneBuilder b(name);
    // 17 segments along each arch: the 18 nodes of an arch are the boundaries the arch truss tool builds on,
    // 99000001, 90120001..90120016, 99000006 and 99001001, 91120001..91120016, 99001006.
    const int across = 12, along = 17;
    GridLayer g;
    g.rows = across;    // y from 4 to 16
    g.columns = along;  // x from 0 to 20
    g.position = [=](int r, int c) {
        const double x = 20.0 * c / along, y = 4.0 + 12.0 * r / across;
        const double arch = 8.0 * std::sin(kPi * c / along);
        return Point3{x, y, arch * (0.6 + 0.4 * std::abs(2.0 * r / across - 1.0))};
    };
    g.fixedKey = [=](int r, int c) -> int32_t {
        if (r != 0 && r != across) return 0;
        const bool first = r == 0;
        if (c == 0) return first ? 99000001 : 99001001;
        if (c == along) return first ? 99000006 : 99001006;
        return (first ? 90120000 : 91120000) + c;
    };
    b.AddLayer(g);
    return b;
}

MembraneBuilder SingleArch(const std::string& name) {
    MembraneBuilder b(name);
    const int cells = 16;
    GridLayer g;
    g.rows = g.columns = cells;
    auto edge = [=](int r, int c) { return r == 0 || c == 0 || r == cells || c == cells; };
    g.position = [=](int r, int c) {
        const double x = 20.0 * c / cells, y = 20.0 * r / cells;
        const double arch = 8.0 * std::sin(kPi * r / cells);
        return Point3{x, y, c == cells / 2 ? arch : 0.5 * arch + 1.0};
    };
    g.fixedKey = [=](int r, int c) {
        if (const int32_t corner = SquareCornerKey(r, c, cells)) return corner;
        return c == cells / 2 ? 99000005 + r : 0;  // the arch
    };
    g.cableEdge = edge;
    b.AddLayer(g);
    return b;
}

MembraneBuilder StadiumRing(const std::string& name) {
    MembraneBuilder b(name);
    const int spokes = 48, rings = 6;
    GridLayer g;
    g.rows = rings;
    g.columns = spokes;
    g.closed = true;
    g.position = [=](int r, int c) {
        const double t = static_cast<double>(r) / rings;
        const double a = 2.0 * kPi * c / spokes;
        const double radius = 19.0 - 9.0 * t;
        const double outerZ = 7.0 + 1.5 * std::cos(2.0 * a);
        return Point3{10.0 + radius * std::cos(a), 10.0 + radius * std::sin(a), outerZ - 2.5 * t};
    };
    g.fixedKey = [=](int r, int c) {
        if (r == 0) return 99000001 + c;      // outer compression ring
        if (r == rings) return 99100001 + c;  // inner tension ring
        return 0;
    };
    b.AddLayer(g);
    return b;
}

MembraneBuilder Cushion(const std::string& name) {
    MembraneBuilder b(name);
    const int cells = 12;
    auto edge = [=](int r, int c) { return r == 0 || c == 0 || r == cells || c == cells; };
    auto fixedKey = [=](int r, int c) -> int32_t {
        if (!edge(r, c)) return 0;
        if (const int32_t corner = SquareCornerKey(r, c, cells)) return corner;
        return 90000000 + 100 * r + c;
    };
    for (int layer = 0; layer < 2; ++layer) {
        const double rise = layer == 0 ? 2.4 : -1.4;
        GridLayer g;
        g.rows = g.columns = cells;
        g.position = [=](int r, int c) {
            const double u = static_cast<double>(c) / cells, v = static_cast<double>(r) / cells;
            const double bump = 16.0 * u * (1 - u) * v * (1 - v);
            return Point3{4.0 + 12.0 * u, 4.0 + 12.0 * v, 6.0 + rise * bump};
        };
        g.fixedKey = fixedKey;
        b.AddLayer(g);
    }
    return b;
}

MembraneBuilder MiniNet(const std::string& name) {
    MembraneBuilder b(name);
    GridLayer g;
    g.rows = g.columns = 2;
    g.position = [](int r, int c) {
        const bool high = (r + c) % 4 == 0;
        return Point3{5.0 * c, 5.0 * r, r == 1 && c == 1 ? 1.0 : (high ? 2.0 : 0.0)};
    };
    g.fixedKey = [](int r, int c) { return r == 1 && c == 1 ? 0 : 99000001 + 3 * r + c; };
    b.AddLayer(g);
    return b;
}

}  // namespace orvane::assets
