// The Loading panel's start picture:
// - Library/Images/IntensityMask.bmp: the intensity mask, 256 x 256, white (red byte 255: full intensity)
//   everywhere, so that with the mask laid over the 0..20 working area the default loads reach every node;
//   moving the mask with the mask position bar then unloads the strip it leaves.
#include "asset_writer.h"

namespace orvane::assets {

namespace {

void WriteLoadingImages(AssetWriter& out) {
    out.WriteBmp("Library/Images/IntensityMask.bmp", BmpImage::Filled(256, 256, 255, 255, 255));
}

}  // namespace

ORVANE_ASSET_FAMILY(loading_images, WriteLoadingImages);

}  // namespace orvane::assets
