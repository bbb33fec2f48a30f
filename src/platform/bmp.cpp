// Windows bitmap reader and writer (see bmp.h for the formats accepted).

#include "platform/bmp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/replace_file.h"

namespace orvane {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One channel of a BI_BITFIELDS pixel: where its bits sit and how many there are.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit ChannelMask(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1u)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
    }
    // The channel's value scaled to 0..255.
    uint8_t Extract(uint32_t pixel) const {
        if (!bits) return 0;
        uint32_t v = (pixel & mask) >> shift;
        uint32_t maxValue = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
        return static_cast<uint8_t>((static_cast<uint64_t>(v) * 255u + maxValue / 2) / maxValue);
    }
};

}  // namespace

BmpImage BmpImage::Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    BmpImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = a;
    }
    return image;
}

uint32_t BmpImage::ColorAt(int x, int y) const {
    if (!Contains(x, y)) return InvalidColor;
    const uint8_t* p = PixelBytes(x, y);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void BmpImage::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!Contains(x, y)) return;
    uint8_t* p = PixelBytes(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

bool DecodeBmp(const uint8_t* data, size_t size, BmpImage& image, std::string& error) {
    if (!data || size < kFileHeaderSize + 12) {
        error = "the file is too short for a bitmap";
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        error = "the file is not a bitmap (no BM signature)";
        return false;
    }
    const uint32_t pixelOffset = ReadU32(data + 10);
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t infoSize = ReadU32(info);
    if (infoSize < 12 || kFileHeaderSize + static_cast<uint64_t>(infoSize) > size) {
        error = "the bitmap header is truncated";
        return false;
    }

    int64_t width = 0, height = 0;
    uint32_t planes = 0, bitsPerPixel = 0, compression = kBiRgb, colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool hasAlphaMask = false;
    size_t paletteEntrySize = 4;
    if (infoSize == 12) {  // BITMAPCOREHEADER
        width = ReadU16(info + 4);
        height = ReadU16(info + 6);
        planes = ReadU16(info + 8);
        bitsPerPixel = ReadU16(info + 10);
        paletteEntrySize = 3;
    } else if (infoSize >= 40) {
        width = static_cast<int32_t>(ReadU32(info + 4));
        height = static_cast<int32_t>(ReadU32(info + 8));
        planes = ReadU16(info + 12);
        bitsPerPixel = ReadU16(info + 14);
        compression = ReadU32(info + 16);
        colorsUsed = ReadU32(info + 32);
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            // Masks follow a 40-byte header, or are part of the larger headers.
            const size_t maskCount = (compression == kBiAlphaBitfields || infoSize >= 56) ? 4 : 3;
            const size_t maskStart = kFileHeaderSize + 40;
            if (maskStart + maskCount * 4 > size) {
                error = "the bitmap's colour masks are truncated";
                return false;
            }
            for (size_t i = 0; i < maskCount; ++i) masks[i] = ReadU32(data + maskStart + 4 * i);
            hasAlphaMask = maskCount == 4 && masks[3] != 0;
        }
    } else {
        error = "unsupported bitmap header size " + std::to_string(infoSize);
        return false;
    }

    if (planes != 1) {
        error = "unsupported bitmap: " + std::to_string(planes) + " planes";
        return false;
    }
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        error = "unsupported bitmap: " + std::to_string(bitsPerPixel) + " bits per pixel";
        return false;
    }
    const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (!(compression == kBiRgb || (bitfields && bitsPerPixel == 32))) {
        error = "unsupported bitmap compression " + std::to_string(compression);
        return false;
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > MaxBmpDimension || height > MaxBmpDimension) {
        error = "unsupported bitmap size " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }

    // The palette of an 8-bit image sits between the headers and the pixels.
    std::vector<uint32_t> palette;
    if (bitsPerPixel == 8) {
        size_t count = colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed;
        const size_t start = kFileHeaderSize + infoSize + (bitfields ? 12 : 0);
        // Trust the pixel offset over the count when they disagree: never read pixels as palette.
        if (pixelOffset > start) count = std::min<size_t>(count, (pixelOffset - start) / paletteEntrySize);
        if (start + count * paletteEntrySize > size || count == 0) {
            error = "the bitmap's palette is truncated";
            return false;
        }
        palette.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = data + start + i * paletteEntrySize;
            palette[i] = static_cast<uint32_t>(e[2]) | (static_cast<uint32_t>(e[1]) << 8) |
                         (static_cast<uint32_t>(e[0]) << 16);
        }
    }

    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t rowBytes = w * bitsPerPixel / 8;
    const size_t stride = (w * bitsPerPixel + 31) / 32 * 4;
    // The last row's padding may be missing in files from careless writers.
    if (pixelOffset < kFileHeaderSize + 12 || pixelOffset > size ||
        (size - pixelOffset) < stride * (h - 1) + rowBytes) {
        error = "the bitmap's pixel data is truncated";
        return false;
    }

    BmpImage result;
    result.width = static_cast<int>(w);
    result.height = static_cast<int>(h);
    result.rgba.resize(w * h * 4);
    const ChannelMask red(bitfields ? masks[0] : 0x00FF0000u), green(bitfields ? masks[1] : 0x0000FF00u),
        blue(bitfields ? masks[2] : 0x000000FFu), alpha(bitfields ? masks[3] : 0xFF000000u);
    bool anyAlpha = false;
    for (size_t row = 0; row < h; ++row) {
        const uint8_t* src = data + pixelOffset + stride * (topDown ? row : h - 1 - row);
        uint8_t* dst = result.rgba.data() + row * w * 4;
        if (bitsPerPixel == 8) {
            for (size_t x = 0; x < w; ++x, dst += 4) {
                const uint8_t index = src[x];
                const uint32_t c = index < palette.size() ? palette[index] : 0u;
                dst[0] = static_cast<uint8_t>(c);
                dst[1] = static_cast<uint8_t>(c >> 8);
                dst[2] = static_cast<uint8_t>(c >> 16);
                dst[3] = 255;
            }
        } else if (bitsPerPixel == 24) {
            for (size_t x = 0; x < w; ++x, dst += 4) {
                const uint8_t* p = src + 3 * x;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                dst[3] = 255;
            }
        } else {
            for (size_t x = 0; x < w; ++x, dst += 4) {
                const uint32_t p = ReadU32(src + 4 * x);
                dst[0] = red.Extract(p);
                dst[1] = green.Extract(p);
                dst[2] = blue.Extract(p);
                dst[3] = (!bitfields || hasAlphaMask) ? alpha.Extract(p) : 255;
                anyAlpha = anyAlpha || dst[3] != 0;
            }
        }
    }
    // A 32-bit BI_RGB file whose fourth bytes are all 0 leaves them unused: the image is opaque.
    if (bitsPerPixel == 32 && !bitfields && !anyAlpha)
        for (size_t i = 3; i < result.rgba.size(); i += 4) result.rgba[i] = 255;

    image = std::move(result);
    return true;
}

bool ReadBmpFile(const std::string& path, BmpImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // A regular file in one read of its size; anything else (a pipe) to its end.
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const std::streamoff size = std::filesystem::is_regular_file(path, ec) && in.seekg(0, std::ios::end)
                                    ? std::streamoff(in.tellg())
                                    : -1;
    if (size > 0 && in.seekg(0)) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
        in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    } else {
        in.clear();
        try {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {  // a folder
            in.setstate(std::ios::badbit);
        }
    }
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    std::string reason;
    if (!DecodeBmp(bytes.data(), bytes.size(), image, reason)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeBmp(const BmpImage& image, int bitsPerPixel) {
    std::vector<uint8_t> out;
    if (image.Empty() || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return out;
    const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
    const size_t stride = (w * bitsPerPixel + 31) / 32 * 4;
    const size_t pixelOffset = kFileHeaderSize + 40;
    const size_t fileSize = pixelOffset + stride * h;
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, static_cast<uint32_t>(fileSize));
    PutU32(out, 0);  // reserved
    PutU32(out, static_cast<uint32_t>(pixelOffset));
    PutU32(out, 40);  // BITMAPINFOHEADER
    PutU32(out, static_cast<uint32_t>(w));
    PutU32(out, static_cast<uint32_t>(h));  // positive: bottom-up rows
    PutU16(out, 1);                          // planes
    PutU16(out, static_cast<uint16_t>(bitsPerPixel));
    PutU32(out, kBiRgb);
    PutU32(out, static_cast<uint32_t>(stride * h));  // image size
    PutU32(out, 2835);                               // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // important colours
    for (size_t row = h; row-- > 0;) {
        const uint8_t* src = image.rgba.data() + row * w * 4;
        const size_t rowStart = out.size();
        for (size_t x = 0; x < w; ++x, src += 4) {
            out.push_back(src[2]);
            out.push_back(src[1]);
            out.push_back(src[0]);
            if (bitsPerPixel == 32) out.push_back(src[3]);
        }
        out.resize(rowStart + stride, 0);
    }
    return out;
}

bool WriteBmpFile(const std::string& path, const BmpImage& image, std::string& error, int bitsPerPixel) {
    const std::vector<uint8_t> bytes = EncodeBmp(image, bitsPerPixel);
    if (bytes.empty()) {
        error = image.Empty() ? "the image is empty" : "unsupported bit count " + std::to_string(bitsPerPixel);
        return false;
    }
    int systemError = 0;
    const ReplaceFileResult result =
        ReplaceFileContents(path, std::string(bytes.begin(), bytes.end()), &systemError);
    if (result != ReplaceFileResult::Ok) {
        error = SaveFailureText("file", path, result, systemError);
        return false;
    }
    return true;
}

}  // namespace orvane
