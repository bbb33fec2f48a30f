// Lookups of the Cp picture, the Cp array and the intensity mask.

#include "model/image_fields.h"

#include <cmath>

namespace orvane {
namespace {

// trunc(v) as an index when it lies in 0..limit - 1; false otherwise (a NaN or infinite v included).
bool TruncatedIndex(double v, int limit, int& index) {
    const double t = std::trunc(v);
    if (!(t >= 0.0 && t < static_cast<double>(limit))) return false;
    index = static_cast<int>(t);
    return true;
}

// 255 - trunc(v) as a row when it lies in 0..limit - 1.
bool FlippedRow(double v, int limit, int& row) {
    const double t = 255.0 - std::trunc(v);
    if (!(t >= 0.0 && t < static_cast<double>(limit))) return false;
    row = static_cast<int>(t);
    return true;
}

bool UsableSize(double size) { return std::isfinite(size) && size != 0.0; }

}  // namespace

bool ImageFieldPixelAt(const BmpImage& image, const ImageFieldPlacement& placement, double x, double y,
                       int& value) {
    if (image.Empty() || !UsableSize(placement.width) || !UsableSize(placement.height)) return false;
    int column = 0, row = 0;
    if (!TruncatedIndex((x - placement.originX) * 255.0 / placement.width, image.width, column)) return false;
    if (!FlippedRow((y - placement.originY) * 255.0 / placement.height, image.height, row)) return false;
    value = static_cast<int>(image.ColorAt(column, row) & 0xFFu);
    return true;
}

void ReadCpDistributionImage(const BmpImage& image, CpDistributionGrid& grid) {
    for (int column = 0; column < CpDistributionSize; ++column) {
        for (int row = 0; row < CpDistributionSize; ++row) {
            grid[column][row] = image.Contains(column, row)
                                    ? (static_cast<double>(image.ColorAt(column, row) & 0xFFu) - 127.0) / 255.0
                                    : CpOutsideValue;
        }
    }
}

double PressureCoefficientAt(const CpField& field, double x, double y) {
    if (field.useArray) {
        if (!field.array) return CpOutsideValue;
        int column = 0, row = 0;
        if (!TruncatedIndex(x * 255.0 * 0.05, CpDistributionSize, column)) return CpOutsideValue;
        if (!FlippedRow(y * 255.0 * 0.05, CpDistributionSize, row)) return CpOutsideValue;
        return (*field.array)[column][row];
    }
    int p = 0;
    if (!field.image || !ImageFieldPixelAt(*field.image, field.placement, x, y, p)) p = 0;
    return (static_cast<double>(p) - 127.0) / 255.0;
}

double IntensityMaskAt(const BmpImage& mask, const ImageFieldPlacement& placement, double x, double y) {
    int p = 0;
    if (!ImageFieldPixelAt(mask, placement, x, y, p)) p = 0;
    return static_cast<double>(p) / 255.0;
}

}  // namespace orvane
