// Texture upload byte for byte against the BMP, and pixel probes of textured tracing planes.

#include "view/view_textures.h"

#include <GL/gl.h>

#include "gl_test_context.h"
#include "view/view_camera.h"
#include "view/view_primitives.h"
#include "view/view_setup.h"

namespace orvane {
namespace {

using ViewTexturesTest = GlTest;

// A colour that differs for every pixel of a 300 x 260 image (so that cropping and flipping show).
void PatternColor(int x, int y, uint8_t rgb[3]) {
    rgb[0] = static_cast<uint8_t>(x);
    rgb[1] = static_cast<uint8_t>(y);
    rgb[2] = static_cast<uint8_t>((x >> 8) * 64 + (y >> 8) * 128 + 7);
}

std::string WriteImage(const std::string& name, int w, int h, void (*color)(int, int, uint8_t[3])) {
    BmpImage image = BmpImage::Filled(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t rgb[3];
            color(x, y, rgb);
            image.SetPixel(x, y, rgb[0], rgb[1], rgb[2]);
        }
    std::string error;
    EXPECT_TRUE(WriteBmpFile(name, image, error)) << error;
    return name;
}

std::vector<uint8_t> ReadTexture(GLuint name) {
    std::vector<uint8_t> texels(ViewTextureSize * ViewTextureSize * 4);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

TEST_F(ViewTexturesTest, UploadFlipsRowsCropsAndTakesAlphaFromTheMaskRed) {
    const std::string image = WriteImage("pattern.bmp", 300, 260, PatternColor);
    // The mask's red byte is the alpha; it is smaller than the image, so its outside reads white (opaque).
    const std::string mask = WriteImage("mask.bmp", 100, 200, [](int x, int y, uint8_t rgb[3]) {
        rgb[0] = static_cast<uint8_t>(x + y);
        rgb[1] = 1;
        rgb[2] = 2;
    });
    GLuint plain = 0, masked = 0;
    std::string error;
    ASSERT_TRUE(LoadBmpTexture(plain, image, error)) << error;
    ASSERT_TRUE(LoadBmpTextureWithMask(masked, image, mask, error)) << error;
    ASSERT_NE(plain, 0u);
    ASSERT_NE(masked, plain);
    const std::vector<uint8_t> a = ReadTexture(plain), b = ReadTexture(masked);
    for (int i = 0; i < ViewTextureSize; ++i) {      // texel row, 0 at the bottom
        for (int j = 0; j < ViewTextureSize; ++j) {  // texel column
            const int x = j, y = 255 - i;            // image pixel, row 0 at the top
            uint8_t rgb[3];
            PatternColor(x, y, rgb);
            const size_t at = (static_cast<size_t>(i) * ViewTextureSize + j) * 4;
            const uint8_t alpha = (x < 100 && y < 200) ? static_cast<uint8_t>(x + y) : 255;
            ASSERT_EQ(a[at], rgb[0]) << i << "," << j;
            ASSERT_EQ(a[at + 1], rgb[1]) << i << "," << j;
            ASSERT_EQ(a[at + 2], rgb[2]) << i << "," << j;
            ASSERT_EQ(a[at + 3], 255) << i << "," << j;
            ASSERT_EQ(b[at + 3], alpha) << i << "," << j;
        }
    }
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
}

TEST_F(ViewTexturesTest, UnreadableFileLeavesTheTextureAsItWas) {
    const std::string image = WriteImage("small.bmp", 4, 4, PatternColor);
    GLuint name = 0;
    std::string error;
    ASSERT_TRUE(LoadBmpTexture(name, image, error));
    const std::vector<uint8_t> before = ReadTexture(name);
    const GLuint kept = name;
    EXPECT_FALSE(LoadBmpTexture(name, "missing.bmp", error));
    EXPECT_NE(error.find("missing.bmp"), std::string::npos);
    EXPECT_FALSE(LoadBmpTextureWithMask(name, image, "missing_mask.bmp", error));
    EXPECT_EQ(name, kept);
    EXPECT_EQ(ReadTexture(name), before);
}

// Quadrants of a 256 x 256 image: red top-left, green top-right, blue bottom-left, yellow bottom-right.
void Quadrants(int x, int y, uint8_t rgb[3]) {
    const bool right = x >= 128, bottom = y >= 128;
    rgb[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
    rgb[1] = right ? 255 : 0;
    rgb[2] = (!right && bottom) ? 255 : 0;
}

void Solid(int, int, uint8_t rgb[3]) {
    rgb[0] = 0;
    rgb[1] = 0;
    rgb[2] = 255;
}

class TracingPlaneProbe : public GlTest {
protected:
    // Draws the ground tracing plane from above, filling the middle of the 200 x 100 frame (pixels 50..150
    // across, 0..100 up), over the clear colour.
    void DrawGroundPlane() {
        SetupClearColorAndDepthTest(0x00556677);  // red 0x77, green 0x66, blue 0x55
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ProjectionSettings projection;
        projection.viewportWidth = Width;
        projection.viewportHeight = Height;
        projection.orthographicZoom = 10.0;
        UpdateProjection(projection);
        glPushMatrix();
        ApplyCameraTransform(ViewCamera{}, false);
        glEnable(GL_TEXTURE_2D);
        glColor3f(0.2f, 0.2f, 0.2f);  // DECAL ignores the colour
        glCallList(lists.TracingPlaneListZ);
        glPopMatrix();
        glDisable(GL_DEPTH_TEST);
    }
    ViewDisplayLists lists;
    ViewTextures textures;
};

TEST_F(TracingPlaneProbe, QuadrantsStandUprightAndTheBackgroundShows) {
    std::string error;
    ASSERT_TRUE(LoadBmpTexture(textures.TracingTextureZ, WriteImage("quadrants.bmp", 256, 256, Quadrants), error));
    BuildTracingPlaneDisplayLists(lists, textures);
    DrawGroundPlane();
    EXPECT_EQ(Probe(75, 75), 0xFF0000u);   // top-left of the image at low x, high y
    EXPECT_EQ(Probe(125, 75), 0x00FF00u);  // top-right
    EXPECT_EQ(Probe(75, 25), 0x0000FFu);   // bottom-left
    EXPECT_EQ(Probe(125, 25), 0xFFFF00u);  // bottom-right
    EXPECT_EQ(Probe(20, 50), 0x776655u);   // background beside the plane
    EXPECT_EQ(Probe(180, 50), 0x776655u);
}

TEST_F(TracingPlaneProbe, ReloadedImageShowsThroughTheListCompiledAtStart) {
    std::string error;
    ASSERT_TRUE(LoadBmpTexture(textures.TracingTextureZ, WriteImage("quadrants.bmp", 256, 256, Quadrants), error));
    const GLuint name = textures.TracingTextureZ;
    BuildTracingPlaneDisplayLists(lists, textures);
    // A 128 x 128 image fills the top-left quarter of the texture; the rest reads white.
    ASSERT_TRUE(LoadBmpTexture(textures.TracingTextureZ, WriteImage("solid.bmp", 128, 128, Solid), error));
    EXPECT_EQ(textures.TracingTextureZ, name);
    DrawGroundPlane();
    EXPECT_EQ(Probe(75, 75), 0x0000FFu);
    EXPECT_EQ(Probe(125, 75), 0xFFFFFFu);
    EXPECT_EQ(Probe(75, 25), 0xFFFFFFu);
    EXPECT_EQ(Probe(125, 25), 0xFFFFFFu);
}

}  // namespace
}  // namespace orvane
