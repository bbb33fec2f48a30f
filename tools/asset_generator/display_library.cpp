// The library the display settings' pickers and buttons list, every image 256 x 256 and drawn from code
// (value noise, gradients and simple shapes), so that each looks like what its name says:
// - Library/Images/<name>.bmp: the surface, tracing and prop textures that the start-up textures of
//   view_textures.cpp do not already cover (GreySpot, Sky, Wood, Metal, ..., LandscapingPlan1 to 4);
// - Library/Images/SkyBoxes/<name>/Env{XPos,XNeg,YPos,YNeg,ZPos,ZNeg}.bmp: six skyboxes. The scene turns the
//   box upright, so EnvYPos is the sky overhead, EnvYNeg the ground and the four others stand around: EnvZNeg
//   and EnvZPos with the sky at the top of the image, EnvXNeg and EnvXPos (mapped a quarter turn round) with
//   the sky at its right edge;
// - Library/Images/Trees/<name>.bmp and <name>Mask.bmp: billboards standing on the image's bottom edge, the
//   mask white where the figure is;
// - Props/Base.3ds, Ter1.3ds, Boxes.3ds: small meshes around the working area (0..20 by 0..20), each well
//   inside what the props list holds (below 2000 vertices and 3000 faces), written by mesh_3ds.h;
//   CentreSphereR5.3ds is the contact sphere's (contact_sphere.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "asset_writer.h"
#include "mesh_3ds.h"

namespace orvane::assets {

namespace {

constexpr int kSize = 256;

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// [SECTION] Noise and painting
// -------------------------------------------------------------------------------

// A repeatable hash of a lattice point into [0, 1).
double Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

// Smooth value noise in [0, 1) with lattice spacing 1; `period` > 0 makes it tile with that many cells.
double ValueNoise(double x, double y, int seed, int period = 0) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        if (period > 0) i = ((i % period) + period) % period, j = ((j % period) + period) % period;
        return Hash(i, j, seed);
    };
    const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Fractal noise over the image: `cells` lattice cells across, `octaves` halvings; tiles across the image.
double Fbm(int x, int y, int cells, int octaves, int seed) {
    double sum = 0, amplitude = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const int period = cells << o;
        sum +=
            amplitude * ValueNoise(x * period / double(kSize), y * period / double(kSize), seed + o, period);
        norm += amplitude;
        amplitude *= 0.5;
    }
    return sum / norm;
}

// An image whose every pixel is `paint(x, y)` (row 0 at the top).
BmpImage Paint(const std::function<Rgb(int, int)>& paint) {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = paint(x, y);
            image.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b));
        }
    return image;
}

void Disc(BmpImage& image, double cx, double cy, double radius, Rgb c) {
    for (int y = static_cast<int>(cy - radius); y <= cy + radius; ++y)
        for (int x = static_cast<int>(cx - radius); x <= cx + radius; ++x)
            if (std::hypot(x - cx, y - cy) <= radius) image.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b));
}

void Rect(BmpImage& image, double x0, double y0, double x1, double y1, Rgb c) {
    for (int y = static_cast<int>(std::max(0.0, y0)); y < std::min<double>(kSize, y1); ++y)
        for (int x = static_cast<int>(std::max(0.0, x0)); x < std::min<double>(kSize, x1); ++x)
            image.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b));
}

// A line of `width` pixels from (x0, y0) to (x1, y1).
void Line(BmpImage& image, double x0, double y0, double x1, double y1, double width, Rgb c) {
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
    for (int s = 0; s <= steps; ++s) {
        const double t = s / double(steps);
        Disc(image, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
    }
}

void Ring(BmpImage& image, double cx, double cy, double radius, double width, Rgb c) {
    for (int y = static_cast<int>(cy - radius - width); y <= cy + radius + width; ++y)
        for (int x = static_cast<int>(cx - radius - width); x <= cx + radius + width; ++x)
            if (std::abs(std::hypot(x - cx, y - cy) - radius) <= width / 2)
                image.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b));
}

// [SECTION] Surface textures
// -----------------------------------------------------------------------------------

BmpImage Spots(Rgb ground, Rgb spot, int seed, bool binary) {
    BmpImage image = Paint([&](int x, int y) {
        const double n = Fbm(x, y, 8, 3, seed);
        return binary ? (n > 0.5 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}) : Mix(ground, spot, (n - 0.35) * 3);
    });
    for (int k = 0; k < 40; ++k)
        Disc(image, Hash(k, 1, seed) * kSize, Hash(k, 2, seed) * kSize, 4 + 10 * Hash(k, 3, seed),
             binary ? Rgb{0, 0, 0} : spot);
    return image;
}

BmpImage Sky() {
    return Paint([](int x, int y) {
        const Rgb blue = Mix({40, 90, 190}, {150, 190, 235}, y / 255.0);
        const double cloud = std::clamp((Fbm(x, y, 4, 5, 11) - 0.48) * 4, 0.0, 1.0);
        return Mix(blue, {250, 250, 252}, cloud);
    });
}

BmpImage Wood() {
    return Paint([](int x, int y) {
        // Growth rings around a pith off the image, stretched along the grain (y), wobbled by noise.
        const double r = std::hypot((x - 330.0) * 1.0, (y - 128.0) * 0.12) + 18 * Fbm(x, y, 4, 3, 21);
        const double ring = 0.5 + 0.5 * std::sin(r * 0.55);
        const double fibre = Fbm(x, y * 8 % kSize, 16, 2, 23);
        return Mix(Mix({182, 128, 74}, {120, 74, 36}, ring * ring), {90, 55, 25}, 0.25 * fibre);
    });
}

BmpImage Metal() {
    return Paint([](int x, int y) {
        // Brushed along x: noise stretched in x, with a soft diagonal sheen.
        const double streak =
            ValueNoise(x / 64.0, y / 1.5, 31, 0) * 0.6 + ValueNoise(x / 16.0, y / 0.7, 32) * 0.4;
        const double sheen = 0.5 + 0.5 * std::cos((x + y) * 0.012);
        const double v = 130 + 50 * sheen + 40 * (streak - 0.5);
        return Rgb{v, v + 3, v + 8};
    });
}

BmpImage Sketch() {
    BmpImage image = Paint([](int x, int y) {
        const double grain = 240 + 10 * Fbm(x, y, 32, 2, 41);
        return Rgb{grain, grain, grain - 6};
    });
    // Pencil hatching in three patches, strokes of slightly varying length.
    for (int patch = 0; patch < 3; ++patch) {
        const double ox = 20 + 80 * patch, oy = 30 + 60 * patch;
        for (int k = 0; k < 22; ++k) {
            const double x = ox + 4 * k, jitter = 8 * Hash(k, patch, 43);
            Line(image, x, oy + jitter, x + 40, oy + 70 + jitter, 1.2, {90, 90, 96});
        }
    }
    Ring(image, 180, 70, 40, 1.5, {60, 60, 66});
    Line(image, 10, 230, 246, 200, 1.5, {60, 60, 66});
    return image;
}

BmpImage Details() {
    // A connection detail in blue line: a base plate with bolt circles, a mast ring and a cable eye.
    BmpImage image = Paint([](int, int) { return Rgb{246, 248, 252}; });
    for (int k = 0; k <= 256; k += 16) {
        Line(image, k, 0, k, 255, 1, {214, 222, 236});
        Line(image, 0, k, 255, k, 1, {214, 222, 236});
    }
    const Rgb ink{30, 60, 150};
    for (const auto& [x0, y0, x1, y1] : std::array<std::array<double, 4>, 4>{
             {{40, 60, 216, 60}, {216, 60, 216, 196}, {216, 196, 40, 196}, {40, 196, 40, 60}}})
        Line(image, x0, y0, x1, y1, 2, ink);
    for (const auto& [x, y] :
         std::array<std::array<double, 2>, 4>{{{64, 84}, {192, 84}, {64, 172}, {192, 172}}}) {
        Ring(image, x, y, 10, 2, ink);
        Line(image, x - 14, y, x + 14, y, 1, ink);
        Line(image, x, y - 14, x, y + 14, 1, ink);
    }
    Ring(image, 128, 128, 36, 3, ink);
    Ring(image, 128, 128, 28, 2, ink);
    Line(image, 128, 92, 128, 12, 2, ink);
    Ring(image, 128, 12, 8, 2, ink);
    return image;
}

// A radial field of snow load intensity: white over a local drift, falling off to black.
BmpImage CpRadialLocalSnow() {
    return Paint([](int x, int y) {
        const double r = std::hypot(x - 150.0, y - 110.0) / 120.0;
        const double v = 255 * std::clamp(1 - r * r, 0.0, 1.0);
        return Rgb{v, v, v};
    });
}

// A standing man, front view.
bool InMan(int x, int y) {
    const double cx = 128;
    if (std::hypot(x - cx, y - 38.0) < 17) return true;                              // head
    if (y >= 58 && y < 140 && std::abs(x - cx) < 26 - (y - 58) * 0.05) return true;  // torso
    if (y >= 60 && y < 140) {                                                        // arms
        const double ax = 26 + (y - 60) * 0.18;
        if (std::abs(std::abs(x - cx) - ax - 6) < 7) return true;
    }
    if (y >= 140 && y < 250 && std::abs(std::abs(x - cx) - 11 - (y - 140) * 0.04) < 9) return true;  // legs
    return y >= 246 && y < 256 && std::abs(std::abs(x - cx) - 16) < 12;                              // shoes
}

Rgb ManColour(int, int y) {
    if (y < 56) return {224, 180, 150};  // face
    if (y < 140) return {40, 70, 140};   // jacket
    if (y < 246) return {50, 50, 60};    // trousers
    return {30, 20, 15};                 // shoes
}

BmpImage Man() {
    return Paint([](int x, int y) { return InMan(x, y) ? ManColour(x, y) : Rgb{232, 236, 240}; });
}

BmpImage WarpWrinkled2() {
    return Paint([](int x, int y) {
        // Diagonal wrinkles fanning out from a corner, as under shear.
        const double a = std::atan2(y + 40.0, x + 40.0);
        const double fold = std::sin(a * 60 + 2 * Fbm(x, y, 4, 2, 51));
        const double v = 205 + 38 * fold * (0.4 + 0.6 * std::hypot(x, y) / 362.0);
        return Rgb{v, v, v + 8};
    });
}

BmpImage GreenPerlin() {
    return Paint([](int x, int y) {
        return Mix({20, 70, 20}, {150, 210, 90}, Fbm(x, y, 4, 6, 61) * 1.4 - 0.2);
    });
}

BmpImage Grid() {
    return Paint([](int x, int y) -> Rgb {
        if (x % 64 < 2 || y % 64 < 2) return {0, 0, 0};
        if (x % 16 == 0 || y % 16 == 0) return {150, 150, 150};
        return {255, 255, 255};
    });
}

BmpImage Camouflage() {
    const Rgb colours[4] = {{58, 66, 40}, {96, 104, 58}, {132, 118, 80}, {34, 36, 28}};
    return Paint([&](int x, int y) {
        const double n = Fbm(x, y, 5, 3, 71), m = Fbm(x, y, 7, 2, 72);
        const int k = n < 0.42 ? 0 : n < 0.52 ? 1 : n < 0.62 ? 2 : 3;
        return m > 0.62 ? colours[3] : colours[k == 3 ? 1 : k];
    });
}

// [SECTION] Plans (tracing and prop textures; +y up the image, as the plan tracing)
// --------------------------

Rgb Grass(int x, int y, int seed) { return Mix({70, 120, 50}, {120, 165, 80}, Fbm(x, y, 8, 4, seed)); }

BmpImage LandscapingPlan(int variant) {
    const int seed = 80 + variant;
    BmpImage image = Paint([&](int x, int y) { return Grass(x, y, seed); });
    // A paved square round the working area's centre, paths out to the edges.
    const Rgb paving{206, 196, 170}, hedge{40, 84, 36}, water{70, 130, 200};
    Rect(image, 72, 72, 184, 184, paving);
    Rect(image, 120 - 8 * (variant % 2), 0, 136 + 8 * (variant % 2), 256, paving);
    if (variant >= 2) Rect(image, 0, 120, 256, 136, paving);
    if (variant == 2 || variant == 4) Disc(image, 220, 40, 26, water);  // a pond
    // Trees along the paths, seen from above.
    for (int k = 0; k < 16; ++k) {
        const double t = 12 + 16 * k;
        if (t > 64 && t < 192) continue;
        Disc(image, 104, t, 9, hedge);
        Disc(image, 152, t, 9, hedge);
        if (variant >= 3) Disc(image, t, 104, 9, hedge), Disc(image, t, 152, 9, hedge);
    }
    Rect(image, 0, 240, 16, 256, {220, 30, 30});  // the origin corner, as on the plan tracing
    return image;
}

BmpImage Football() {
    BmpImage image = Paint([](int x, int y) {
        const bool stripe = (x / 24) % 2 == 0;
        return Mix(stripe ? Rgb{60, 140, 55} : Rgb{80, 160, 70}, {50, 110, 45}, 0.3 * Fbm(x, y, 16, 2, 91));
    });
    const Rgb white{245, 245, 245};
    const double l = 28, r = 228, t = 48, b = 208;
    for (const auto& [x0, y0, x1, y1] : std::array<std::array<double, 4>, 5>{
             {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}, {128, t, 128, b}}})
        Line(image, x0, y0, x1, y1, 2, white);
    Ring(image, 128, 128, 26, 2, white);
    for (double x : {l, r - 30}) {  // the two penalty areas, their inner side toward the centre line
        const double inner = x == l ? x + 30 : x;
        Line(image, x, 88, x + 30, 88, 2, white);
        Line(image, inner, 88, inner, 168, 2, white);
        Line(image, x, 168, x + 30, 168, 2, white);
    }
    return image;
}

BmpImage TerrainPaths() {
    BmpImage image = Paint([](int x, int y) {
        const double h = Fbm(x, y, 3, 4, 101);
        Rgb c = Mix({80, 125, 60}, {150, 140, 95}, (h - 0.4) * 3);
        if (std::fmod(h * 20, 1.0) < 0.06) c = Mix(c, {60, 60, 40}, 0.5);  // contour lines
        return c;
    });
    const Rgb path{222, 204, 160};
    for (int k = 0; k < 3; ++k) {
        double px = 0, py = 40 + 80 * k;
        for (int s = 1; s <= 32; ++s) {
            const double x = 8.0 * s, y = 40 + 80 * k + 30 * std::sin(s * 0.35 + k);
            Line(image, px, py, x, y, 5, path);
            px = x, py = y;
        }
    }
    Line(image, 128, 0, 128, 256, 6, path);
    Rect(image, 0, 240, 16, 256, {220, 30, 30});
    return image;
}

// [SECTION] Skyboxes
// ------------------------------------------------------------------------------------------

struct SkyStyle {
    Rgb zenith, horizon;  // sky gradient, top of a side face to the horizon
    Rgb groundNear, groundFar;
    double clouds;  // 0 none .. 1 overcast
    int seed;
    // Optional silhouette between sky and ground on the side faces: height in rows above the horizon at
    // column x of face `face` (0..3), and its colour at (x, y).
    std::function<double(int face, int x)> skyline;
    std::function<Rgb(int face, int x, int y)> skylineColour;
    bool stars = false;
};

constexpr int kHorizon = 150;  // row of the horizon on the side faces

Rgb SkyAt(const SkyStyle& s, int x, int y, double t) {
    Rgb c = Mix(s.zenith, s.horizon, t);
    if (s.clouds > 0) {
        const double cloud = std::clamp((Fbm(x, y, 4, 5, s.seed) - (0.62 - 0.25 * s.clouds)) * 3, 0.0, 1.0);
        c = Mix(c, Mix({250, 250, 252}, {190, 192, 200}, s.clouds), cloud * (0.3 + 0.7 * t));
    }
    if (s.stars && Hash(x, y, s.seed) > 0.996) c = {255, 255, 230};
    return c;
}

BmpImage SkyBoxSide(const SkyStyle& s, int face) {
    return Paint([&](int x, int y) {
        const double top = s.skyline ? s.skyline(face, x) : 0;
        if (y < kHorizon - top) return SkyAt(s, x + 256 * face, y, y / double(kHorizon));
        if (y < kHorizon) return s.skylineColour(face, x, y);
        const double t = (y - kHorizon) / double(kSize - kHorizon);
        return Mix(Mix(s.groundFar, s.groundNear, t), {0, 0, 0}, 0.15 * Fbm(x, y, 16, 3, s.seed + 1));
    });
}

BmpImage SkyBoxTop(const SkyStyle& s) {
    return Paint([&](int x, int y) {
        const double r = std::min(1.0, std::hypot(x - 127.5, y - 127.5) / 181.0);
        return SkyAt(s, x, y, 0.6 * r);
    });
}

BmpImage SkyBoxGround(const SkyStyle& s) {
    return Paint([&](int x, int y) {
        return Mix(s.groundNear, s.groundFar, 0.5 * Fbm(x, y, 8, 4, s.seed + 2) + 0.25);
    });
}

// The X faces are mapped with s running up the wall: their picture is stored turned a quarter turn, the sky
// at the image's right edge and the viewer's left at its bottom.
BmpImage TurnedForXFace(const BmpImage& upright) {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0);
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            const uint8_t* p = upright.PixelBytes(kSize - 1 - row, kSize - 1 - col);
            image.SetPixel(col, row, p[0], p[1], p[2]);
        }
    return image;
}

void WriteSkyBox(AssetWriter& out, const std::string& name, const SkyStyle& s) {
    const std::string folder = "Library/Images/SkyBoxes/" + name + "/";
    const char* sides[4] = {"EnvZNeg.bmp", "EnvXNeg.bmp", "EnvZPos.bmp", "EnvXPos.bmp"};  // round the box
    for (int face = 0; face < 4; ++face) {
        const BmpImage upright = SkyBoxSide(s, face);
        out.WriteBmp(folder + sides[face], face % 2 ? TurnedForXFace(upright) : upright);
    }
    out.WriteBmp(folder + "EnvYPos.bmp", SkyBoxTop(s));
    out.WriteBmp(folder + "EnvYNeg.bmp", SkyBoxGround(s));
}

void WriteSkyBoxes(AssetWriter& out) {
    SkyStyle base{{60, 110, 200}, {190, 220, 240}, {90, 140, 70}, {120, 150, 90}, 0.3, 201, {}, {}, false};
    WriteSkyBox(out, "Default", base);

    SkyStyle grey{{70, 70, 74}, {200, 200, 204}, {150, 150, 150}, {110, 110, 112}, 0, 211, {}, {}, false};
    WriteSkyBox(out, "GreyGradient", grey);

    SkyStyle desert{{90, 140, 210}, {236, 220, 190}, {214, 180, 120}, {196, 160, 104}, 0.05, 221, {}, {},
                    false};
    desert.skyline = [](int face, int x) {
        return 14 + 12 * std::sin(x * 0.03 + face * 1.7) + 6 * std::sin(x * 0.11);
    };
    desert.skylineColour = [](int, int x, int y) {
        return Mix({226, 190, 130}, {190, 150, 96}, ((x + y) % 40) / 60.0);
    };
    WriteSkyBox(out, "Desert", desert);

    SkyStyle landscape{{50, 100, 200}, {180, 210, 240}, {80, 130, 60}, {110, 150, 80}, 0.5, 231, {}, {},
                       false};
    landscape.skyline = [](int face, int x) { return 10 + 8 * Fbm(x, face * 64, 6, 3, 232); };
    landscape.skylineColour = [](int, int x, int y) {
        return Mix({60, 100, 60}, {100, 130, 90}, Fbm(x, y, 16, 2, 233));
    };
    WriteSkyBox(out, "Landscape", landscape);

    SkyStyle hill{{70, 130, 220}, {200, 225, 245}, {70, 150, 50}, {90, 170, 70}, 0.2, 241, {}, {}, false};
    hill.skyline = [](int face, int x) {
        return face == 0 ? 70 * std::exp(-std::pow((x - 128) / 70.0, 2)) : 8 + 6 * std::sin(x * 0.05 + face);
    };
    hill.skylineColour = [](int, int x, int y) {
        return Mix({60, 140, 45}, {100, 180, 70}, Fbm(x, y, 8, 3, 242));
    };
    WriteSkyBox(out, "GreenHill", hill);

    SkyStyle night{{4, 6, 24}, {30, 40, 80}, {24, 24, 30}, {36, 36, 44}, 0, 251, {}, {}, true};
    night.skyline = [](int face, int x) {
        const int block = x / 18;
        return 20 + 80 * Hash(block, face, 252);  // towers of varying height
    };
    night.skylineColour = [](int face, int x, int y) -> Rgb {
        const bool window = x % 6 >= 2 && y % 8 >= 3 && Hash(x / 6, y / 8 + 97 * face, 253) > 0.55;
        return window ? Rgb{250, 210, 120} : Rgb{16, 18, 28};
    };
    WriteSkyBox(out, "NightCity", night);
}

// [SECTION] Trees and figures
// ---------------------------------------------------------------------------------

using PixelTest = std::function<bool(int, int)>;

// A billboard tree: its crown in leaf colours over its trunk in bark, sky colour elsewhere; and its mask.
void WriteBillboard(AssetWriter& out, const std::string& name, const PixelTest& crown, const PixelTest& trunk,
                    const std::function<Rgb(int, int)>& leaves, const std::function<Rgb(int, int)>& bark) {
    out.WriteBmp("Library/Images/Trees/" + name + ".bmp", Paint([&](int x, int y) {
                     return crown(x, y) ? leaves(x, y) : trunk(x, y) ? bark(x, y) : Rgb{150, 180, 210};
                 }));
    out.WriteBmp("Library/Images/Trees/" + name + "Mask.bmp", Paint([&](int x, int y) {
                     return crown(x, y) || trunk(x, y) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                 }));
}

// A trunk standing on the bottom edge from row `top`, narrowing upward.
PixelTest Trunk(double top, double halfWidth, double lean = 0) {
    return [=](int x, int y) {
        const double h = (kSize - 1 - y) / double(kSize);
        return y >= top && std::abs(x - 128 - lean * h) < halfWidth * (1.0 - 0.4 * h);
    };
}

Rgb Bark(int x, int y) { return Mix({96, 66, 40}, {140, 100, 64}, Fbm(x, y * 4 % kSize, 16, 2, 301)); }
std::function<Rgb(int, int)> Leaves(Rgb dark, Rgb light, int seed) {
    return [=](int x, int y) { return Mix(dark, light, Fbm(x, y, 16, 3, seed) * 1.3 - 0.1); };
}

void WriteTrees(AssetWriter& out) {
    // A second palm, taller and straighter, with its fronds hanging lower.
    WriteBillboard(
        out, "Palm001",
        [](int x, int y) {
            const double cx = 128 - 7.5, cy = kSize * 0.25;
            for (int f = 0; f < 8; ++f) {
                const double a = M_PI * (f + 0.5) / 8;
                for (double s = 0; s <= 1; s += 0.02) {
                    const double fx = cx + std::cos(a) * 90 * s, fy = cy - std::sin(a) * 40 * s + 70 * s * s;
                    if (std::hypot(x - fx, y - fy) < 6 * (1 - 0.7 * s)) return true;
                }
            }
            return false;
        },
        Trunk(kSize * 0.25, 6, -10), Leaves({30, 90, 30}, {90, 160, 60}, 302), Bark);
    // A broad-leaved tree: a crown of overlapping round clumps.
    const std::array<std::array<double, 3>, 6> clumps{
        {{128, 90, 62}, {80, 110, 40}, {176, 110, 40}, {100, 60, 38}, {156, 58, 40}, {128, 130, 44}}};
    WriteBillboard(
        out, "Tree001",
        [clumps](int x, int y) {
            for (const auto& c : clumps)
                if (std::hypot(x - c[0], y - c[1]) < c[2]) return true;
            return false;
        },
        Trunk(140, 12), Leaves({30, 80, 25}, {110, 170, 60}, 303), Bark);
    // A conifer: stacked tiers on a short trunk.
    WriteBillboard(
        out, "Tree002",
        [](int x, int y) {
            for (int tier = 0; tier < 4; ++tier) {
                const double top = 10 + 45 * tier, bottom = top + 85;
                if (y >= top && y < bottom && std::abs(x - 128) < (y - top) * (0.5 + 0.08 * tier))
                    return true;
            }
            return false;
        },
        Trunk(200, 9), Leaves({10, 50, 25}, {40, 100, 50}, 304), Bark);
    // A poplar: a tall narrow crown.
    WriteBillboard(
        out, "Tree003",
        [](int x, int y) {
            const double u = (x - 128) / 40.0, v = (y - 110) / 100.0;
            return u * u + v * v < 1 - 0.15 * Fbm(x, y, 16, 2, 305);
        },
        Trunk(200, 8), Leaves({50, 90, 20}, {140, 180, 60}, 306), Bark);
    // A person for scale (all "crown").
    WriteBillboard(
        out, "Man", InMan, [](int, int) { return false; }, ManColour, ManColour);
}

// [SECTION] Props (.3ds)
// ---------------------------------------------------------------------------------------

struct Mesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<uint16_t, 3>> faces;

    uint16_t Add(double x, double y, double z) {
        vertices.push_back({float(x), float(y), float(z)});
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        faces.push_back({a, b, c});
        faces.push_back({a, c, d});
    }
    // An axis-aligned box with four vertices a side, so each side shades flat.
    void Box(double x0, double y0, double z0, double x1, double y1, double z1) {
        const double p[2][3] = {{x0, y0, z0}, {x1, y1, z1}};
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                uint16_t k[4];
                for (int c = 0; c < 4; ++c) {
                    double q[3];
                    q[axis] = p[side][axis];
                    q[u] = p[(c == 1 || c == 2) ? 1 : 0][u];
                    q[v] = p[c >= 2 ? 1 : 0][v];
                    k[c] = Add(q[0], q[1], q[2]);
                }
                if (side == 1)
                    Quad(k[0], k[1], k[2], k[3]);
                else
                    Quad(k[0], k[3], k[2], k[1]);
            }
    }
};

std::vector<uint8_t> Encode3ds(const std::string& name, const Mesh& mesh) {
    std::vector<float> xyz;
    for (const auto& v : mesh.vertices) xyz.insert(xyz.end(), v.begin(), v.end());
    std::vector<uint16_t> faces;
    for (const auto& f : mesh.faces) faces.insert(faces.end(), f.begin(), f.end());
    return Mesh3dsFile(name, xyz, faces);
}

// A plinth under the working area, a little wider than it, its top just below the ground plane.
Mesh Base() {
    Mesh m;
    m.Box(-2, -2, -0.6, 22, 22, -0.1);
    return m;
}

// Rolling ground round the working area, flat where the structure stands: 31 x 31 vertices over -10..30.
Mesh Terrain() {
    Mesh m;
    const int n = 30;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = -10 + 40.0 * i / n, y = -10 + 40.0 * j / n;
            const double away = std::max(0.0, std::hypot(x - 10, y - 10) - 12);
            const double z = -0.1 + 0.25 * away * (0.6 + 0.4 * std::sin(x * 0.4) * std::cos(y * 0.3));
            m.Add(x, y, z);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint16_t a = static_cast<uint16_t>(j * (n + 1) + i);
            m.Quad(a, a + 1, a + n + 2, a + n + 1);
        }
    return m;
}

// Neighbouring buildings: eight blocks of different heights outside the working area.
Mesh Boxes() {
    Mesh m;
    const double blocks[8][4] = {{-12, -6, 6, 5}, {-12, 4, 5, 9}, {-10, 16, 7, 4}, {26, -4, 6, 7},
                                 {27, 8, 5, 12},  {25, 20, 8, 6}, {2, -14, 9, 3},  {12, 28, 10, 8}};
    for (const auto& b : blocks) m.Box(b[0], b[1], 0, b[0] + b[2], b[1] + b[2] * 0.8, b[3]);
    return m;
}

// [SECTION] The family
// ----------------------------------------------------------------------------------------

void WriteDisplayLibrary(AssetWriter& out) {
    const std::string images = "Library/Images/";
    out.WriteBmp(images + "GreySpot.bmp", Spots({150, 150, 150}, {90, 90, 90}, 1, false));
    out.WriteBmp(images + "Sky.bmp", Sky());
    out.WriteBmp(images + "Wood.bmp", Wood());
    out.WriteBmp(images + "Metal.bmp", Metal());
    out.WriteBmp(images + "Sketch.bmp", Sketch());
    out.WriteBmp(images + "Details.bmp", Details());
    out.WriteBmp(images + "BinarySpot.bmp", Spots({255, 255, 255}, {0, 0, 0}, 2, true));
    out.WriteBmp(images + "CpRadialLocalSnow1.bmp", CpRadialLocalSnow());
    out.WriteBmp(images + "Man2.bmp", Man());
    out.WriteBmp(images + "WarpWrinkled2.bmp", WarpWrinkled2());
    out.WriteBmp(images + "GreenPerlin.bmp", GreenPerlin());
    out.WriteBmp(images + "GreenSpots.bmp", Spots({110, 170, 80}, {40, 100, 30}, 3, false));
    out.WriteBmp(images + "Grid.bmp", Grid());
    out.WriteBmp(images + "Camoflage.bmp", Camouflage());
    for (int k = 1; k <= 4; ++k)
        out.WriteBmp(images + "LandscapingPlan" + std::to_string(k) + ".bmp", LandscapingPlan(k));
    out.WriteBmp(images + "SkyBoxTerrainFootball.bmp", Football());
    out.WriteBmp(images + "SkyBoxTerrainTracingPaths.bmp", TerrainPaths());
    WriteSkyBoxes(out);
    WriteTrees(out);
    out.WriteBytes("Props/Base.3ds", Encode3ds("Base", Base()));
    out.WriteBytes("Props/Ter1.3ds", Encode3ds("Ter1", Terrain()));
    out.WriteBytes("Props/Boxes.3ds", Encode3ds("Boxes", Boxes()));
}

}  // namespace

ORVANE_ASSET_FAMILY(display_library, WriteDisplayLibrary);

}  // namespace orvane::assets
