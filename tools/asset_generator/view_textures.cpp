// The textures the 3D view loads at start-up, 256 x 256, each with content that shows which way it lies:
// - Library/Images/Soap.bmp: the surface's start texture, soap-film colour bands with a label;
// - Library/Images/DefaultTracingX.bmp, DefaultTracingY.bmp: elevation drafting sheets for the walls x = 0
//   and y = 0 (only the lower 11/20 of the image shows on the 11-high wall), with a ground line and a ruler;
// - Library/Images/DefaultTracingZ.bmp: a plan sheet with a north arrow toward +y and a red origin corner;
// - Library/Images/SkyBoxTerrainTracing.bmp: the props' start texture, a terrain plan with paths;
// - Library/Images/WarpWrinkled.bmp: wrinkles running across the warp (x) direction;
// - Library/Images/Trees/Palm002.bmp and Palm002Mask.bmp: a palm whose trunk stands on the image's bottom
//   edge, and its mask (white where the tree is).
// The skyboxes are written with the rest of the display library (display_library.cpp).
#include <algorithm>
#include <cmath>

#include "asset_writer.h"

namespace orvane::assets {

namespace {

constexpr int kSize = 256;

std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct Rgb {
    std::uint8_t r, g, b;
};

// --- a 5 x 7 pixel font for labels ------------------------------------------------------------------------

struct Glyph {
    char c;
    std::uint8_t rows[7];  // top row first; bit 4 is the leftmost pixel
};

constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}}, {'G', {14, 17, 16, 23, 17, 17, 15}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}},
    {'N', {17, 25, 21, 19, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'+', {0, 4, 4, 31, 4, 4, 0}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},
};

// Draws `text` with its top-left corner at (x, y), each font pixel `scale` image pixels wide.
void DrawText(BmpImage& image, int x, int y, const char* text, int scale, Rgb color) {
    for (; *text; ++text, x += 6 * scale) {
        const Glyph* glyph = nullptr;
        for (const Glyph& g : kGlyphs)
            if (g.c == *text) glyph = &g;
        if (!glyph) continue;  // a space, or a character without a glyph
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph->rows[row] & (16 >> column))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            image.SetPixel(x + column * scale + dx, y + row * scale + dy, color.r, color.g,
                                           color.b);
    }
}

void FillRect(BmpImage& image, int x0, int y0, int x1, int y1, Rgb color) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            image.SetPixel(x, y, color.r, color.g, color.b);
}

// An upward arrow (shaft and head) whose tip is at (x, y).
void DrawUpArrow(BmpImage& image, int x, int y, int length, Rgb color) {
    FillRect(image, x - 2, y + 8, x + 3, y + length, color);
    for (int row = 0; row < 12; ++row) FillRect(image, x - row, y + row, x + row + 1, y + row + 1, color);
}

// A rightward arrow whose tip is at (x, y).
void DrawRightArrow(BmpImage& image, int x, int y, int length, Rgb color) {
    FillRect(image, x - length, y - 2, x - 8, y + 3, color);
    for (int col = 0; col < 12; ++col) FillRect(image, x - col, y - col, x - col + 1, y + col + 1, color);
}

// Thin grid lines every `step` pixels starting at the left and bottom edges (model unit lines), bolder
// every fifth line.
void DrawGrid(BmpImage& image, double step, Rgb minor, Rgb major) {
    for (int k = 0; k * step <= kSize; ++k) {
        const int p = std::min(kSize - 1, static_cast<int>(std::lround(k * step)));
        const Rgb c = k % 5 == 0 ? major : minor;
        FillRect(image, p, 0, p + 1, kSize, c);                        // column x = k units
        FillRect(image, 0, kSize - 1 - p, kSize, kSize - p, c);        // row y = k units, from the bottom
    }
}

// --- the images -------------------------------------------------------------------------------------------

BmpImage Soap() {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Interference bands that thicken downward, as a film drains.
            const double phase = 0.045 * std::hypot(x - 60.0, y + 40.0) + 0.02 * y;
            image.SetPixel(x, y, Channel(200 + 55 * std::sin(phase)), Channel(200 + 55 * std::sin(phase + 2.1)),
                           Channel(210 + 45 * std::sin(phase + 4.2)));
        }
    DrawText(image, 8, 8, "SOAP", 3, {60, 40, 90});
    DrawUpArrow(image, 236, 8, 40, {60, 40, 90});
    return image;
}

// An elevation sheet for a wall 20 units wide; the wall is 11 units high and shows the image's lower 55%.
BmpImage ElevationTracing(const char* label) {
    BmpImage image = BmpImage::Filled(kSize, kSize, 246, 244, 232);
    DrawGrid(image, kSize / 20.0, {214, 220, 228}, {160, 176, 200});
    FillRect(image, 0, kSize - 4, kSize, kSize, {90, 70, 40});  // ground line at z = 0
    // A ruler up the left edge, a mark every unit of height.
    for (int k = 0; k <= 11; ++k) {
        const int y = kSize - 1 - static_cast<int>(std::lround(k * kSize / 20.0));
        FillRect(image, 0, y, k % 5 == 0 ? 16 : 8, y + 2, {200, 40, 40});
    }
    DrawText(image, 24, kSize - 40, label, 3, {30, 60, 140});
    DrawUpArrow(image, 230, kSize - 130, 100, {200, 40, 40});
    return image;
}

BmpImage PlanTracing() {
    BmpImage image = BmpImage::Filled(kSize, kSize, 244, 246, 236);
    DrawGrid(image, kSize / 20.0, {212, 222, 212}, {150, 180, 150});
    FillRect(image, 0, kSize - 20, 20, kSize, {220, 30, 30});  // the origin corner (x = 0, y = 0)
    DrawUpArrow(image, 220, 14, 60, {30, 60, 140});            // north, toward +y
    DrawText(image, 213, 80, "N", 2, {30, 60, 140});
    DrawText(image, 28, kSize - 28, "Z", 3, {30, 60, 140});
    DrawText(image, 10, 10, "PLAN", 3, {30, 60, 140});
    return image;
}

BmpImage TerrainTracing() {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double hill = std::sin(x * 0.031) * std::cos(y * 0.023);
            image.SetPixel(x, y, Channel(90 + 30 * hill), Channel(140 + 35 * hill), Channel(70 + 20 * hill));
        }
    // Two paths crossing near the middle, one curving.
    for (int y = 0; y < kSize; ++y) {
        const int x = 128 + static_cast<int>(std::lround(30 * std::sin(y * 0.025)));
        FillRect(image, x - 4, y, x + 5, y + 1, {214, 196, 150});
    }
    FillRect(image, 0, 150, kSize, 158, {214, 196, 150});
    FillRect(image, 0, kSize - 16, 16, kSize, {220, 30, 30});
    DrawText(image, 8, 8, "TERRAIN", 2, {250, 250, 240});
    DrawUpArrow(image, 236, 8, 40, {250, 250, 240});
    return image;
}

BmpImage WarpWrinkled() {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Folds across x, slightly wavy along y: the shading of wrinkles under warp compression.
            const double fold = std::sin(x * 0.35 + 1.5 * std::sin(y * 0.05));
            const double v = 205 + 40 * fold;
            image.SetPixel(x, y, Channel(v), Channel(v), Channel(v + 8));
        }
    FillRect(image, 4, 4, 96, 30, {250, 250, 250});
    DrawText(image, 8, 8, "WARP", 3, {40, 40, 120});
    DrawRightArrow(image, 250, 16, 120, {40, 40, 120});
    return image;
}

// A palm: a leaning trunk from the bottom edge and a crown of drooping fronds. `mask` paints the tree white
// on black instead of in colour.
bool InPalm(int x, int y) {
    const double h = (kSize - 1 - y) / static_cast<double>(kSize);  // 0 at the bottom edge, up to 1
    const double trunkX = 128 + 18 * h * h;
    if (h < 0.62 && std::abs(x - trunkX) < 7 - 3 * h) return true;
    const double cx = 128 + 18 * 0.62 * 0.62, cy = kSize * (1 - 0.64);
    for (int f = 0; f < 7; ++f) {
        const double angle = M_PI * (f / 6.0), length = 95;
        for (double s = 0; s <= 1.0; s += 0.01) {
            const double fx = cx + std::cos(angle) * length * s;
            const double fy = cy - std::sin(angle) * length * s * (1.0 - s) * 1.6 + 30 * s * s;
            if (std::hypot(x - fx, y - fy) < 7 * (1.0 - 0.7 * s)) return true;
        }
    }
    return false;
}

BmpImage Palm(bool mask) {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!InPalm(x, y)) {
                if (!mask) image.SetPixel(x, y, 120, 160, 200);  // sky, hidden by the mask
                continue;
            }
            const bool trunk = y > kSize * 0.40;
            if (mask)
                image.SetPixel(x, y, 255, 255, 255);
            else if (trunk)
                image.SetPixel(x, y, Channel(120 + (x % 6) * 6), 86, 50);
            else
                image.SetPixel(x, y, 40, Channel(120 + (y % 9) * 6), 40);
        }
    return image;
}

void WriteViewTextures(AssetWriter& out) {
    const std::string images = "Library/Images/";
    out.WriteBmp(images + "Soap.bmp", Soap());
    out.WriteBmp(images + "DefaultTracingX.bmp", ElevationTracing("TRACING X"));
    out.WriteBmp(images + "DefaultTracingY.bmp", ElevationTracing("TRACING Y"));
    out.WriteBmp(images + "DefaultTracingZ.bmp", PlanTracing());
    out.WriteBmp(images + "SkyBoxTerrainTracing.bmp", TerrainTracing());
    out.WriteBmp(images + "WarpWrinkled.bmp", WarpWrinkled());
    out.WriteBmp(images + "Trees/Palm002.bmp", Palm(false));
    out.WriteBmp(images + "Trees/Palm002Mask.bmp", Palm(true));
}

}  // namespace

ORVANE_ASSET_FAMILY(view_textures, WriteViewTextures);

}  // namespace orvane::assets
