// The inverse DCT against the accuracy limits of IEEE Std 1180-1990, with its own test procedure: random
// blocks through a double-precision forward DCT, then our transform against the exact inverse.
#include "converter/mpeg_idct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vodrel {
namespace {

// The pseudo-random generator of the IEEE 1180 procedure: integers in -low..high.
class Ieee1180Random {
public:
    // A linear congruential step whose uint32_t state wraps modulo 2^32. The mask drops the top
    // and the lowest bit, so i / 2147483647 lies in 0 up to but not including 1, and truncating x
    // gives 0..low + high. With low 256 and high 255, x stays below 512 and the result runs over
    // -256..255.
    long Next(long low, long high) {
        state_ = state_ * 1103515245 + 12345;
        const long i = state_ & 0x7ffffffe;
        const double x = static_cast<double>(i) / 2147483647.0 * (low + high + 1);
        return static_cast<long>(x) - low;
    }

private:
    // The fixed seed makes each new generator replay the same sequence, so a failing case fails
    // again with the same blocks.
    uint32_t state_ = 1;
};

// These scale factors make the basis orthonormal, which is why one table serves both directions
// without a further factor.
double C(int k) { return k == 0 ? std::sqrt(0.125) : 0.5; }

// Basis[x][u] = C(u) cos((2x + 1) u pi / 16).
struct Basis {
    double b[8][8];
    Basis() {
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) b[x][u] = C(u) * std::cos((2 * x + 1) * u * M_PI / 16);
    }
};
const Basis kBasis;

// Samples are row-major by y and x, coefficients by v (vertical) and u (horizontal). A block of
// ones gives 64 * 1/8 = 8 at index 0 and zero elsewhere, up to rounding. The input is read again
// for each output, so the two arrays must not overlap.
void ForwardDct(const double in[64], double out[64]) {
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double sum = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    sum += in[8 * y + x] * kBasis.b[x][u] * kBasis.b[y][v];
            out[8 * v + u] = sum;
        }
}

// Sums over the frequencies instead of the samples with the same table, which undoes ForwardDct.
// Here too the arrays must be distinct.
void ExactInverseDct(const double in[64], double out[64]) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double sum = 0;
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u)
                    sum += in[8 * v + u] * kBasis.b[x][u] * kBasis.b[y][v];
            out[8 * y + x] = sum;
        }
}

struct AccuracyCase {
    // low is a magnitude: the samples span -low..high before sign is applied.
    long low, high;
    int sign;
};

void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << -c.low << ".." << c.high << " x " << c.sign; }

class MpegIdctAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(MpegIdctAccuracy, MeetsIeee1180) {
    const AccuracyCase c = GetParam();
    constexpr int kBlocks = 10000;
    Ieee1180Random random;
    double errorSum[64] = {}, squareSum[64] = {};
    int peak = 0;
    for (int b = 0; b < kBlocks; ++b) {
        double samples[64], coefficients[64], exact[64];
        for (double& s : samples) s = static_cast<double>(random.Next(c.low, c.high) * c.sign);
        ForwardDct(samples, coefficients);
        int32_t block[64];
        for (int i = 0; i < 64; ++i) {
            // Rounded to the nearest integer and held to 12 signed bits. Both inverses start from
            // these rounded values, so the forward rounding does not count as an error of
            // InverseDct8x8.
            coefficients[i] = std::clamp(std::floor(coefficients[i] + 0.5), -2048.0, 2047.0);
            block[i] = static_cast<int32_t>(coefficients[i]);
        }
        ExactInverseDct(coefficients, exact);
        InverseDct8x8(block);
        for (int i = 0; i < 64; ++i) {
            // The exact result is rounded and clipped to the 9-bit output range, so the comparison
            // is between integers and any error is a whole step.
            const int reference = static_cast<int>(std::clamp(std::floor(exact[i] + 0.5), -256.0, 255.0));
            const int error = block[i] - reference;
            peak = std::max(peak, std::abs(error));
            // Signed errors may cancel and so reveal a bias at one position; the squares below
            // cannot cancel and show how often errors occur.
            errorSum[i] += error;
            squareSum[i] += double(error) * error;
        }
    }
    double overallError = 0, overallSquare = 0;
    for (int i = 0; i < 64; ++i) {
        // Over 10000 blocks this allows a net error of 150 at each position, and the next limit a
        // squared sum of 600.
        EXPECT_LE(std::fabs(errorSum[i]) / kBlocks, 0.015) << "mean error at " << i;
        EXPECT_LE(squareSum[i] / kBlocks, 0.06) << "mean square error at " << i;
        overallError += errorSum[i];
        overallSquare += squareSum[i];
    }
    EXPECT_LE(peak, 1);
    // The means over all 640000 samples are held tighter than those of single positions: a net
    // error of 960 and a squared sum of 12800 at most.
    EXPECT_LE(std::fabs(overallError) / (64.0 * kBlocks), 0.0015);
    EXPECT_LE(overallSquare / (64.0 * kBlocks), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Ranges, MpegIdctAccuracy,
                         ::testing::Values(AccuracyCase{256, 255, 1}, AccuracyCase{256, 255, -1},
                                           AccuracyCase{5, 5, 1}, AccuracyCase{5, 5, -1},
                                           AccuracyCase{300, 300, 1}, AccuracyCase{300, 300, -1}),
                         [](const ::testing::TestParamInfo<AccuracyCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the sign becomes a word, as in L256H255Negated.
                             return "L" + std::to_string(p.param.low) + "H" + std::to_string(p.param.high) +
                                    (p.param.sign > 0 ? "" : "Negated");
                         });

TEST(MpegIdctAccuracy, ZeroInZeroOutAndExtremeCoefficientsStayInRange) {
    int32_t zero[64] = {};
    InverseDct8x8(zero);
    for (int32_t v : zero) EXPECT_EQ(v, 0);
    // Saturated coefficients of every sign pattern: no overflow (UBSan watches), outputs clipped.
    for (int pattern = 0; pattern < 16; ++pattern) {
        int32_t block[64];
        // The low two bits of pattern choose which bit of i * 7 + pattern decides the sign, so the
        // signs alternate at different rates. For pattern 0, i = 0 gives -2048 and i = 1 (7, odd)
        // gives 2047.
        for (int i = 0; i < 64; ++i) block[i] = ((i * 7 + pattern) >> (pattern & 3)) & 1 ? 2047 : -2048;
        InverseDct8x8(block);
        for (int32_t v : block) {
            EXPECT_GE(v, -256);
            EXPECT_LE(v, 255);
        }
    }
}

}  // namespace
}  // namespace vodrel
