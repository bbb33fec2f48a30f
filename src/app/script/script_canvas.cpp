#include "app/script/script_canvas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace orvane {

uint32_t WindowColorToPixel(WindowColor color) {
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

ScriptCanvas::ScriptCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, WindowColorToPixel(clWhite)) {}

void ScriptCanvas::SetPixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
}

uint32_t ScriptCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void ScriptCanvas::FillRect(int left, int top, int right, int bottom) {
    const int x0 = std::max(0, left), x1 = std::min(width_, right);
    const int y0 = std::max(0, top), y1 = std::min(height_, bottom);
    const uint32_t argb = WindowColorToPixel(brush.color);
    for (int y = y0; y < y1; ++y)
        std::fill(pixels_.begin() + static_cast<std::size_t>(y) * width_ + x0,
                  pixels_.begin() + static_cast<std::size_t>(y) * width_ + x1, argb);
    ++generation_;
}

void ScriptCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

namespace {
// floor(a / b) for b > 0.
__int128 FloorDiv(__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Steps k in [0, n) for which start + sign * k lies in [0, size).
void StepRange(int64_t start, int sign, int64_t n, int size, int64_t& kFirst, int64_t& kLast) {
    if (sign > 0) {
        kFirst = -start;
        kLast = size - 1 - start;
    } else {
        kFirst = start - (size - 1);
        kLast = start;
    }
    kFirst = std::max<int64_t>(kFirst, 0);
    kLast = std::min<int64_t>(kLast, n - 1);
}
}  // namespace

void ScriptCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    // A pixel belongs to the ellipse when its centre lies inside; it is outline when one of its four
    // neighbours does not.  Only the part of the rectangle on the canvas is visited.
    const double cx = (double(left) + double(right)) / 2, cy = (double(top) + double(bottom)) / 2;
    const double rx = (double(right) - double(left)) / 2, ry = (double(bottom) - double(top)) / 2;
    auto inside = [&](int64_t x, int64_t y) {
        const double u = (double(x) + 0.5 - cx) / rx, v = (double(y) + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    const int x0 = std::max(left, 0), x1 = std::min(right, width_);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
    const uint32_t fill = WindowColorToPixel(brush.color), outline = WindowColorToPixel(pen.color);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            SetPixel(x, y, edge ? outline : fill);
        }
    }
    ++generation_;
}

void ScriptCanvas::LineTo(int x, int y) {
    // One pixel per step along the major axis; the minor coordinate is the exact line rounded half up.
    // Only the steps whose major coordinate lies on the canvas are visited, so a line of any length
    // costs at most one canvas side.
    const int64_t x0 = penX_, y0 = penY_;
    const int64_t dx = int64_t(x) - x0, dy = int64_t(y) - y0;
    const uint32_t argb = WindowColorToPixel(pen.color);
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    if (n > 0) {
        const int sign = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
        const int64_t minorDelta = xMajor ? dy : dx;
        int64_t kFirst, kLast;
        StepRange(majorStart, sign, n, xMajor ? width_ : height_, kFirst, kLast);
        for (int64_t k = kFirst; k <= kLast; ++k) {
            const int64_t major = majorStart + sign * k;
            const int64_t minor =
                minorStart + int64_t(FloorDiv(__int128(2) * k * minorDelta + n, __int128(2) * n));
            if (xMajor)
                SetPixel(int(major), minor < 0 || minor >= height_ ? -1 : int(minor), argb);
            else
                SetPixel(minor < 0 || minor >= width_ ? -1 : int(minor), int(major), argb);
        }
        ++generation_;
    }
    penX_ = x;
    penY_ = y;
}

namespace {
// The font faces of the process, loaded once on first use and kept until the process ends.
class FontFaces {
  public:
    static FontFaces& Instance() {
        static FontFaces faces;
        return faces;
    }
    // The face for `family` at `pixelSize`, or null when no font file can be found.
    FT_Face Face(const std::string& family, int pixelSize) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!library_) return nullptr;
        auto it = faces_.find(family);
        if (it == faces_.end()) it = faces_.emplace(family, Load(family)).first;
        FT_Face face = it->second;
        if (face && FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) return nullptr;
        return face;
    }

  private:
    FontFaces() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    FT_Face Load(const std::string& family) {
        std::string path = MatchFontFile(family);
        FT_Face face = nullptr;
        if (path.empty() || FT_New_Face(library_, path.c_str(), 0, &face) != 0) return nullptr;
        return face;
    }
    static std::string MatchFontFile(const std::string& family) {
        std::string path;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!pattern) return path;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return path;
    }

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

// Next code point of UTF-8 `text` at `i`; a malformed or cut sequence is taken byte by byte (Latin-1).
uint32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = (c >= 0xC0 && c < 0xE0) ? 1 : (c >= 0xE0 && c < 0xF0) ? 2 : (c >= 0xF0 && c < 0xF8) ? 3 : 0;
    if (i + extra >= text.size()) extra = 0;
    uint32_t cp = extra ? (c & (0x3Fu >> extra)) : c;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += 1 + extra;
    return cp;
}
}  // namespace

int ScriptCanvas::TextOut(int x, int y, const std::string& text) {
    FT_Face face = FontFaces::Instance().Face(font.family, font.pixelSize);
    if (!face) return 0;
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);

    // Pass 1: the advance of the whole text gives the cell.
    std::vector<uint32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) codePoints.push_back(NextCodePoint(text, i));
    int64_t width = 0;
    for (uint32_t cp : codePoints)
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0)
            width += face->glyph->advance.x >> 6;
    const int cellWidth = int(std::min<int64_t>(width, 1 << 20));
    FillRect(x, y, int(std::min<int64_t>(int64_t(x) + cellWidth, INT32_MAX)),
             int(std::min<int64_t>(int64_t(y) + lineHeight, INT32_MAX)));

    // Pass 2: set the glyphs' pixels, one bit a pixel.
    const uint32_t argb = WindowColorToPixel(font.color);
    int64_t penX = x;
    const int64_t baseline = int64_t(y) + ascent;
    for (uint32_t cp : codePoints) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const unsigned char* line = bm.buffer + int64_t(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col >> 3] >> (7 - (col & 7))) & 1
                                                                    : line[col] >= 128;
                if (!on) continue;
                const int64_t px = penX + g->bitmap_left + col, py = baseline - g->bitmap_top + row;
                if (px >= 0 && py >= 0 && px < width_ && py < height_) SetPixel(int(px), int(py), argb);
            }
        }
        penX += g->advance.x >> 6;
        if (penX > int64_t(width_) + INT32_MAX / 2) break;
    }
    ++generation_;
    return cellWidth;
}

BmpImage ScriptCanvas::ToImage() const {
    BmpImage image = BmpImage::Filled(width_, height_, 255, 255, 255);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            uint8_t* rgba = image.PixelBytes(x, y);
            rgba[0] = (p >> 16) & 0xFF;
            rgba[1] = (p >> 8) & 0xFF;
            rgba[2] = p & 0xFF;
        }
    return image;
}

bool ScriptCanvas::SaveToBmpFile(const std::string& path) const {
    std::string error;
    return WriteBmpFile(path, ToImage(), error, 24);
}

}  // namespace orvane
