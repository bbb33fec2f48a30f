#pragma once
// ScriptCanvas: the pixel buffer that scripts draw on (the script server window shows it), with the
// drawing rules of the class library's canvas: a pen (colour, width 1) with a current position, a brush
// that fills, and a font that writes text on an opaque cell in the brush colour.
//
// Pixels are 32-bit 0xFFRRGGBB, row 0 at the top.  Coordinates are pixel coordinates (x right, y down);
// any int is accepted and everything outside the buffer is clipped, so no call writes out of bounds.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bmp.h"

namespace orvane {

// Colours as the class library keeps them: red in the low byte (0x00BBGGRR).
using WindowColor = uint32_t;
constexpr WindowColor clBlack = 0x000000;
constexpr WindowColor clWhite = 0xFFFFFF;

uint32_t WindowColorToPixel(WindowColor color);

class ScriptCanvas {
  public:
    struct Pen {
        WindowColor color = clBlack;
    };
    struct Brush {
        WindowColor color = clWhite;
    };
    struct Font {
        std::string family = "Liberation Sans";  // the default face of the class library's canvases
        int pixelSize = 11;                      // 8 points at 96 dots per inch
        WindowColor color = clBlack;
    };

    // A canvas of width x height pixels filled with the brush colour (white).
    ScriptCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    Pen pen;
    Brush brush;
    Font font;

    // Fills the rectangle [left, right) x [top, bottom) with the brush colour.
    void FillRect(int left, int top, int right, int bottom);
    // Fills the whole canvas with the brush colour ("Clear image").
    void Clear() { FillRect(0, 0, width_, height_); }

    // Sets the pen position without drawing.
    void MoveTo(int x, int y);
    // Draws a line in the pen colour from the pen position to (x, y), without the end pixel (so a line
    // to the pen position itself draws nothing), and leaves the pen at (x, y).
    void LineTo(int x, int y);
    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    // Draws the ellipse inscribed in the rectangle [left, right) x [top, bottom): filled with the brush colour
    // and outlined in the pen colour.  A rectangle less than one pixel wide or high draws nothing.
    void Ellipse(int left, int top, int right, int bottom);

    // Writes `text` (UTF-8) with the font so that its cell's top-left corner is at (x, y): the cell,
    // as wide as the text's advance and as high as the font's line, is filled with the brush colour,
    // then the glyphs are set in the font colour.  Returns the cell width in pixels (0 when no font
    // could be loaded; nothing is drawn then).
    int TextOut(int x, int y, const std::string& text);

    // Sets pixel (x, y) to a window colour, as the canvas's pixel property does; nothing outside the canvas.
    void SetPixelColor(int x, int y, WindowColor color) {
        SetPixel(x, y, WindowColorToPixel(color));
        ++generation_;
    }

    // Colour of pixel (x, y) as 0xFFRRGGBB; 0 outside the canvas.
    uint32_t PixelAt(int x, int y) const;
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

    // The canvas as an image (rows top first, RGBA, alpha 255).
    BmpImage ToImage() const;
    // Writes the canvas as an uncompressed 24-bit BMP file.  False when the file cannot be written.
    bool SaveToBmpFile(const std::string& path) const;

    // Counts changes to the pixels, so a window can tell when to repaint.
    uint64_t Generation() const { return generation_; }

  private:
    void SetPixel(int x, int y, uint32_t argb);

    int width_, height_;
    std::vector<uint32_t> pixels_;
    int penX_ = 0, penY_ = 0;
    uint64_t generation_ = 0;
};

// 0x00BBGGRR window colour to the 0xFFRRGGBB pixel form.
uint32_t WindowColorToPixel(WindowColor color);

}  // namespace orvane
