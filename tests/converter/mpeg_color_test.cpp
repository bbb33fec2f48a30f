// The MPEG-1 output conversion against a pixel-by-pixel reference of the same arithmetic (the routine as it
// was first written, kept here), byte for byte, on random planes of many sizes.
#include "converter/mpeg_color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "converter/frame_reader.h"

namespace vodrel {
namespace {

// ---- reference: whole-plane passes, one pixel at a time ----
uint8_t RefClip(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
int RefTap(const int t[6], int m3, int m2, int m1, int z, int p1, int p2) {
    return t[0] * m3 + t[1] * m2 + t[2] * m1 + t[3] * z + t[4] * p1 + t[5] * p2;
}
// Both weight tables below add up to 256, so the shift by 8 restores the scale and 128 rounds to
// nearest. A flat area of 100 gives (25600 + 128) >> 8 = 100. Negative weights can take the sum
// below 0 or above 255, hence the clip.
uint8_t RefRound(int v) { return RefClip((v + 128) >> 8); }
const int kRefVertical[6] = {3, -16, 67, 227, -32, 7};
const int kRefHorizontal[6] = {5, -21, 70, 228, -37, 11};

// Doubles the rows: `dst` must hold 2 * h rows of w bytes. Source row i gives rows 2i and 2i + 1.
void RefVertical(const uint8_t* src, int w, int h, uint8_t* dst) {
    // Rows outside the plane repeat the nearest edge row. In a plane of one row all six taps read
    // that row, and it comes out unchanged twice.
    auto s = [&](int k, int x) { return src[static_cast<size_t>(std::clamp(k, 0, h - 1)) * w + x]; };
    for (int i = 0; i < h; ++i)
        for (int x = 0; x < w; ++x) {
            const int* t = kRefVertical;
            dst[static_cast<size_t>(2 * i) * w + x] =
                RefRound(RefTap(t, s(i - 3, x), s(i - 2, x), s(i - 1, x), s(i, x), s(i + 1, x), s(i + 2, x)));
            // The same weights mirrored: the even row leans towards source row i - 1 (weight 67
            // against -32), the odd one towards i + 1.
            dst[static_cast<size_t>(2 * i + 1) * w + x] =
                RefRound(RefTap(t, s(i + 3, x), s(i + 2, x), s(i + 1, x), s(i, x), s(i - 1, x), s(i - 2, x)));
        }
}

void RefHorizontal(const uint8_t* src, int w, int h, uint8_t* dst) {
    for (int y = 0; y < h; ++y) {
        // The clamp is within row y, so the taps at either end never reach into a neighbouring
        // row.
        auto s = [&](int k) { return src[static_cast<size_t>(y) * w + std::clamp(k, 0, w - 1)]; };
        for (int j = 0; j < w; ++j) {
            const int* t = kRefHorizontal;
            dst[static_cast<size_t>(2 * w) * y + 2 * j] =
                RefRound(RefTap(t, s(j - 3), s(j - 2), s(j - 1), s(j), s(j + 1), s(j + 2)));
            dst[static_cast<size_t>(2 * w) * y + 2 * j + 1] =
                RefRound(RefTap(t, s(j + 3), s(j + 2), s(j + 1), s(j), s(j - 1), s(j - 2)));
        }
    }
}

// Fixed point with 16 fraction bits; 32768 is the half that rounds. For y = 235 and neutral chroma
// (128), 76309 * 219 = 16711671, which gives 255 with the half added and would give 254 without
// it.
void RefPixel(int y, int cb, int cr, uint8_t* bgr) {
    const int l = 76309 * (y - 16), u = cb - 128, v = cr - 128;
    bgr[0] = RefClip((l + 132201 * u + 32768) >> 16);
    bgr[1] = RefClip((l - 25675 * u - 53279 * v + 32768) >> 16);
    bgr[2] = RefClip((l + 104597 * v + 32768) >> 16);
}

std::vector<uint8_t> RefConvert(const MpegPlanes& p, int width, int height, int stride) {
    const int cw = p.codedWidth / 2, ch = p.codedHeight / 2;
    std::vector<uint8_t> cb422(size_t(cw) * ch * 2), cr422(cb422.size()), cb444(cb422.size() * 2),
        cr444(cb444.size());
    // Each pass rounds and clips to bytes, so doing the rows before the columns is part of the
    // expected result; swapping the passes could change single bytes.
    RefVertical(p.cb, cw, ch, cb422.data());
    RefVertical(p.cr, cw, ch, cr422.data());
    RefHorizontal(cb422.data(), cw, 2 * ch, cb444.data());
    RefHorizontal(cr422.data(), cw, 2 * ch, cr444.data());
    std::vector<uint8_t> out(size_t(stride) * height, 0xEE);
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom-up: picture row 0 goes into the last stored row.
        uint8_t* dst = out.data() + size_t(height - 1 - row) * stride;
        for (int x = 0; x < width; ++x)
            RefPixel(p.y[size_t(row) * p.codedWidth + x], cb444[size_t(row) * 2 * cw + x],
                     cr444[size_t(row) * 2 * cw + x], dst + 3 * x);
        // The padding is compared too, so the tested conversion must write zeros there over the
        // 0xEE its buffer is filled with.
        std::fill(dst + 3 * width, dst + stride, uint8_t(0));
    }
    return out;
}

// ---- the cases ----

TEST(MpegColourConversion, EveryByteAsThePixelByPixelReferenceOnRandomPlanes) {
    std::mt19937 rng(4);
    struct Size {
        int codedWidth, codedHeight, width, height;
    };
    // Coded sizes of whole chroma samples (even), pictures of odd and even sizes up to them; the vector
    // loops meet every remainder of their widths.
    std::vector<Size> sizes = {{2, 2, 1, 1},     {2, 2, 2, 2},         {4, 6, 3, 5},        {16, 16, 15, 13},
                               {34, 18, 33, 17}, {706, 482, 705, 481}, {640, 480, 640, 480}};
    // Adds 40 sizes with coded widths of 2 to 140 and heights of 2 to 46, each picture side being
    // the coded one or one less. The fixed seed keeps them the same from run to run.
    for (int k = 0; k < 40; ++k) {
        const int cw = 1 + int(rng() % 70), ch = 1 + int(rng() % 23);
        sizes.push_back({2 * cw, 2 * ch, 2 * cw - int(rng() % 2), 2 * ch - int(rng() % 2)});
    }
    MpegChromaScratch scratch;  // kept across sizes, growing and shrinking, as in the decoder
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        std::vector<uint8_t> y(size_t(s.codedWidth) * s.codedHeight), cb(y.size() / 4), cr(y.size() / 4);
        // Full-range noise, and runs of extremes that drive the filters past 0 and 255.
        for (auto* plane : {&y, &cb, &cr})
            for (size_t i = 0; i < plane->size(); ++i)
                (*plane)[i] = (i / 3) % 4 == 0 ? uint8_t(rng() % 2 ? 255 : 0) : uint8_t(rng());
        const MpegPlanes planes{y.data(), cb.data(), cr.data(), s.codedWidth, s.codedHeight};
        const int stride = FrameBuffer::StrideFor(s.width);
        std::vector<uint8_t> out(size_t(stride) * s.height, 0xEE);
        ASSERT_TRUE(ConvertPlanesToBgr(planes, s.width, s.height, out.data(), stride, scratch));
        const std::vector<uint8_t> expected = RefConvert(planes, s.width, s.height, stride);
        // Must come before std::mismatch, which reads `expected` as far as `out` goes.
        ASSERT_EQ(out.size(), expected.size());
        const auto differ = std::mismatch(out.begin(), out.end(), expected.begin());
        EXPECT_TRUE(differ.first == out.end()) << "first difference at byte " << (differ.first - out.begin());
    }
}

// The steps of 3, 5 and 7 give 86 * 52 * 37 = 165464 combinations instead of 16.7 million; y and
// cb reach 255, cr ends at 252. The first difference stops the test.
TEST(MpegColourConversion, SinglePixelsAsTheReferenceOverTheWholeRange) {
    for (int y = 0; y < 256; y += 3)
        for (int cb = 0; cb < 256; cb += 5)
            for (int cr = 0; cr < 256; cr += 7) {
                uint8_t ours[3], ref[3];
                YCbCrToBgr(y, cb, cr, ours);
                RefPixel(y, cb, cr, ref);
                ASSERT_TRUE(std::equal(ours, ours + 3, ref)) << y << " " << cb << " " << cr;
            }
}

}  // namespace
}  // namespace vodrel
