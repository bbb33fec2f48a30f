// The main window's start-up pictures and its empty data folders:
// - Resources/BG.bmp: the background behind the 3D panel, a sky gradient over a horizon;
// - Library/Images/CpDistribution.bmp: the wind pressure-coefficient field, grey-scale 256 x 256, where a red
//   byte of 127 is Cp 0 and Cp = (value - 127) / 255: pressure on the windward (left) side turning into suction
//   over the rest, strongest at mid-width;
// - Utd/ and Animation/: scratch folders for report images and animation frames.
#include <algorithm>
#include <cmath>

#include "asset_writer.h"

namespace orvane::assets {

namespace {

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

BmpImage Background() {
    const int w = 640, h = 480;
    BmpImage image = BmpImage::Filled(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        const double t = static_cast<double>(y) / (h - 1);
        for (int x = 0; x < w; ++x) {
            if (t < 0.62) {  // sky: deep blue at the top to pale at the horizon
                const double s = t / 0.62;
                image.SetPixel(x, y, Byte(40 + 150 * s), Byte(70 + 140 * s), Byte(130 + 100 * s));
            } else {  // ground: grey-green darkening toward the bottom
                const double g = (t - 0.62) / 0.38;
                image.SetPixel(x, y, Byte(110 - 50 * g), Byte(120 - 50 * g), Byte(100 - 45 * g));
            }
        }
    }
    return image;
}

// Cp over the working area seen from above, wind from the left (column 0 is x = 0).
double PressureCoefficient(int column, int row) {
    const double u = column / 255.0, v = row / 255.0;
    const double along = 0.45 - 1.6 * u + 1.3 * u * u;     // +0.45 windward, about -0.04 leeward
    const double across = 0.85 + 0.15 * std::cos(2 * M_PI * (v - 0.5));  // strongest at mid-width
    return along * across - 0.25 * std::sin(M_PI * u);     // extra suction over the middle
}

BmpImage CpDistribution() {
    const int n = 256;
    BmpImage image = BmpImage::Filled(n, n, 127, 127, 127);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const std::uint8_t value = Byte(127 + 255 * PressureCoefficient(column, row));
            image.SetPixel(column, row, value, value, value);
        }
    }
    return image;
}

void WriteShellImages(AssetWriter& out) {
    out.WriteBmp("Resources/BG.bmp", Background());
    out.WriteBmp("Library/Images/CpDistribution.bmp", CpDistribution());
    out.MakeFolder("Utd");
    out.MakeFolder("Animation");
}

}  // namespace

ORVANE_ASSET_FAMILY(shell_images, WriteShellImages);

}  // namespace orvane::assets
