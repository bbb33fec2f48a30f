#pragma once
// Image fields over the ground plan: the wind pressure-coefficient ("Cp") picture and the intensity mask.
//
// A field is a picture laid over the plan: its placement gives the model-unit origin and size of the area the
// picture covers. A point (x, y) reads the pixel at column trunc((x - originX) * 255 / width) and row
// 255 - trunc((y - originY) * 255 / height) (row 0 at the top), so the placement always spans 256 pixels each
// way whatever the picture's own size. A pixel value is the low byte (red) of the pixel's colour, 0..255.

#include <array>

#include "platform/bmp.h"

namespace orvane {

// Where a picture lies on the ground, in model units.
struct ImageFieldPlacement {
    double originX = 0.0, originY = 0.0;
    double width = 20.0, height = 20.0;
};

// The Cp values sampled from the Cp picture: element [column][row] for column and row 0..255 (row 0 at the
// top), each (pixel value - 127) / 255.
constexpr int CpDistributionSize = 256;
using CpDistributionGrid = std::array<std::array<double, CpDistributionSize>, CpDistributionSize>;

// The Cp value of the places the Cp picture does not cover: a pixel value of 0 read as (0 - 127) / 255.
constexpr double CpOutsideValue = -127.0 / 255.0;

// The pixel value at plan point (x, y) of `image` laid out by `placement`. False when the point falls outside
// the picture, when the placement has a zero or non-finite size, or when the position is not finite.
bool ImageFieldPixelAt(const BmpImage& image, const ImageFieldPlacement& placement, double x, double y, int& value);

// Fills `grid` from the top-left 256 x 256 pixels of `image`: [column][row] := (pixel value - 127) / 255.
// Cells the picture does not cover (a picture smaller than 256 pixels either way, or an empty one) get
// CpOutsideValue, so the array answers like the picture does outside it.
void ReadCpDistributionImage(const BmpImage& image, CpDistributionGrid& grid);

// What the Cp lookup reads: the sampled array ("Use array for Cp", which spans 0..20 model units in x and y
// and ignores the placement) or the picture with its placement.
struct CpField {
    bool useArray = false;
    const CpDistributionGrid* array = nullptr;
    const BmpImage* image = nullptr;
    ImageFieldPlacement placement;
};

// The pressure coefficient at plan point (x, y), in [-127/255, 128/255]. With the array: column
// trunc(x * 255 * 0.05), row 255 - trunc(y * 255 * 0.05). Every place outside the picture or the array (or a
// field without its picture or array) gives CpOutsideValue.
double PressureCoefficientAt(const CpField& field, double x, double y);

// The intensity mask at plan point (x, y): pixel value / 255 in [0, 1]; 0 outside the mask picture.
double IntensityMaskAt(const BmpImage& mask, const ImageFieldPlacement& placement, double x, double y);

}  // namespace orvane
