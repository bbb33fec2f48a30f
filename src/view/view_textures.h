#pragma once
// BMP textures of the 3D view: every texture is one 256 x 256 RGBA OpenGL texture, nearest filtering,
// repeat wrapping, no mipmaps.

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bmp.h"

namespace orvane {

constexpr int ViewTextureSize = 256;

// The 256 x 256 RGBA texels for `image`: texel row i (row 0 at the bottom of the texture) and column j take
// the image pixel at x = j, y = 255 - i, so the image stands upright; only the top-left 256 x 256 pixels are
// used and pixels outside a smaller image read as white. Alpha is 255, or with a `mask` the red byte of the
// mask pixel at the same place (white, so opaque, outside the mask).
std::vector<uint8_t> BuildTextureTexels(const BmpImage& image, const BmpImage* mask = nullptr);

// Uploads 256 x 256 RGBA `texels` into texture `name`: an existing texture name is refilled in place, so
// display lists that bind it show the new image; 0 (or a name that is no texture) gets a freshly generated
// name. Leaves the texture bound. A picker that changes an image must therefore not delete the old name first:
// Mesa never hands a deleted name out again, and the lists compiled at start-up would bind a dead texture.
void UploadViewTexture(GLuint& name, const std::vector<uint8_t>& texels);

// Loads the BMP at `path` into texture `name` (see UploadViewTexture). Returns false with a reason in `error`
// when the file cannot be read; `name` and its texture are then left as they were.
bool LoadBmpTexture(GLuint& name, const std::string& path, std::string& error);

// As LoadBmpTexture, with the alpha of every texel taken from the red byte of the mask BMP at `maskPath`.
bool LoadBmpTextureWithMask(GLuint& name, const std::string& imagePath, const std::string& maskPath,
                            std::string& error);

}  // namespace orvane
