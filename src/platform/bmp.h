#pragma once
// Windows bitmap (.bmp) files: our own reader and writer.
//
// Reads uncompressed BITMAPINFOHEADER-family files (header sizes 40, 52, 56, 108, 124) with 8 bits per pixel
// (palette), 24 bits per pixel, or 32 bits per pixel (BI_RGB, or BI_BITFIELDS with byte-aligned masks), stored
// bottom-up or top-down, and the old 12-byte core header with 8 or 24 bits. Writes 24- and 32-bit bottom-up
// BI_RGB files through a temporary file renamed over the target, so a failed save leaves the old file intact.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// An image in memory: `width` x `height` pixels, rows top first, four bytes per pixel in the order red,
// green, blue, alpha. Images read from files without alpha get alpha 255.
struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    // The colour that pixels outside the image read as: all bytes 255 (white).
    static constexpr uint32_t InvalidColor = 0xFFFFFFFFu;

    // A width x height image filled with one colour. Negative sizes give an empty image.
    static BmpImage Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // The pixel at column x, row y (row 0 at the top) as a Windows colour value: red in the low byte, then
    // green, then blue, alpha in the high byte. Outside the image: InvalidColor.
    uint32_t ColorAt(int x, int y) const;

    // Sets the pixel at (x, y); a position outside the image is ignored.
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    // Pointer to the four bytes of the pixel at (x, y); the position must lie inside the image.
    uint8_t* PixelBytes(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* PixelBytes(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

// Largest width or height the reader accepts; keeps a forged header from asking for gigabytes.
constexpr int MaxBmpDimension = 16384;

// Decodes a BMP held in memory. On success fills `image` and returns true; otherwise returns false, leaves
// `image` unchanged and puts a one-line reason into `error`.
bool DecodeBmp(const uint8_t* data, size_t size, BmpImage& image, std::string& error);

// Reads the BMP file at `path` (see DecodeBmp). A missing or unreadable file is refused with a reason.
bool ReadBmpFile(const std::string& path, BmpImage& image, std::string& error);

// Encodes `image` as a bottom-up BI_RGB BMP with `bitsPerPixel` 24 (alpha dropped) or 32 (alpha kept).
// Returns an empty vector for an empty image or another bit count.
std::vector<uint8_t> EncodeBmp(const BmpImage& image, int bitsPerPixel = 24);

// Writes `image` to `path` (see EncodeBmp) through a temporary file in the same folder that is renamed over
// the target (ReplaceFileContents). Returns false with a reason in `error` when the image is empty or the file
// cannot be written ("Could not write file: <path>: <the system's reason> ..."); the previous file at `path`,
// if any, is then left as it was.
bool WriteBmpFile(const std::string& path, const BmpImage& image, std::string& error, int bitsPerPixel = 24);

}  // namespace orvane
