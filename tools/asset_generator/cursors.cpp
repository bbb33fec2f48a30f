// The view's four cursors, 32 x 32 BMP files with alpha (32 bits per pixel): pick, point, drag and zoom.  The
// program gives each its hot spot: the arrow tips of pick and point at (1, 1), the centre of drag at (16, 16),
// the lens centre of zoom at (12, 12).
#include <cmath>

#include "asset_writer.h"

namespace orvane::assets {

namespace {

constexpr int kSize = 32;

// A transparent canvas with a helper that draws a dark-outlined white shape.
struct Cursor {
    BmpImage image = BmpImage::Filled(kSize, kSize, 0, 0, 0, 0);
    void Dot(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) { image.SetPixel(x, y, r, g, b, 255); }
    // Fills every pixel for which `inside` holds; pixels next to the shape become its black outline.
    template <class Inside>
    void Shape(Inside inside, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (inside(x, y)) {
                    Dot(x, y, r, g, b);
                } else if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)) {
                    if (image.PixelBytes(x, y)[3] == 0) Dot(x, y, 0, 0, 0);
                }
            }
        }
    }
};

// An arrow with its tip at (1, 1).
bool Arrow(int x, int y) {
    if (x < 1 || y < 1) return false;
    const bool head = y <= 17 && x <= y && x >= 1;
    const bool tail = x >= 6 && x <= 9 && y >= 12 && y <= 24 && (y - 12) >= (x - 6) * 2 - 2;
    return head || tail;
}

BmpImage Pick() {
    Cursor c;
    c.Shape(Arrow, 255, 255, 255);
    c.Shape([](int x, int y) { return std::hypot(x - 22, y - 22) <= 5 && std::hypot(x - 22, y - 22) >= 3; }, 255,
            200, 0);
    return c.image;
}

BmpImage Point() {
    Cursor c;
    c.Shape(Arrow, 255, 255, 255);
    c.Shape([](int x, int y) { return std::hypot(x - 22, y - 22) <= 3; }, 0, 160, 255);
    return c.image;
}

BmpImage Drag() {
    Cursor c;
    c.Shape(
        [](int x, int y) {
            const int dx = std::abs(x - 16), dy = std::abs(y - 16);
            const bool bars = (dx <= 1 && dy <= 12) || (dy <= 1 && dx <= 12);
            const bool heads = (dy <= 12 && dy >= 9 && dx <= 12 - dy + 1) || (dx <= 12 && dx >= 9 && dy <= 12 - dx + 1);
            return bars || heads;
        },
        255, 255, 255);
    return c.image;
}

BmpImage Zoom() {
    Cursor c;
    c.Shape(
        [](int x, int y) {
            const double d = std::hypot(x - 12, y - 12);
            const bool ring = d <= 9 && d >= 7;
            const bool handle = x >= 18 && y >= 18 && x <= 28 && y <= 28 && std::abs(x - y) <= 2;
            return ring || handle;
        },
        255, 255, 255);
    c.Shape([](int x, int y) { return (std::abs(x - 12) <= 3 && y == 12) || (std::abs(y - 12) <= 3 && x == 12); },
            0, 0, 0);
    return c.image;
}

void WriteCursors(AssetWriter& out) {
    out.WriteBmp("Resources/leftpick2ab1.bmp", Pick(), 32);
    out.WriteBmp("Resources/leftpoint1.bmp", Point(), 32);
    out.WriteBmp("Resources/rightdrag1ab.bmp", Drag(), 32);
    out.WriteBmp("Resources/rightzoom.bmp", Zoom(), 32);
}

}  // namespace

ORVANE_ASSET_FAMILY(cursors, WriteCursors);

}  // namespace orvane::assets
