// BMP textures of the 3D view (see view_textures.h).

#include "view/view_textures.h"

namespace orvane {

std::vector<uint8_t> BuildTextureTexels(const BmpImage& image, const BmpImage* mask) {
    constexpr int n = ViewTextureSize;
    std::vector<uint8_t> texels(static_cast<size_t>(n) * n * 4);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const uint32_t color = image.ColorAt(j, n - 1 - i);
            uint8_t* t = texels.data() + (static_cast<size_t>(i) * n + j) * 4;
            t[0] = static_cast<uint8_t>(color);
            t[1] = static_cast<uint8_t>(color >> 8);
            t[2] = static_cast<uint8_t>(color >> 16);
            t[3] = mask ? static_cast<uint8_t>(mask->ColorAt(j, n - 1 - i)) : 255;
        }
    }
    return texels;
}

void UploadViewTexture(GLuint& name, const std::vector<uint8_t>& texels) {
    // Mesa never hands a deleted name out again, so lists compiled with this name would keep binding a dead
    // texture after a delete-and-generate reload; refilling the same name keeps them valid.
    if (name == 0 || !glIsTexture(name)) glGenTextures(1, &name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ViewTextureSize, ViewTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
}

bool LoadBmpTexture(GLuint& name, const std::string& path, std::string& error) {
    BmpImage image;
    if (!ReadBmpFile(path, image, error)) return false;
    UploadViewTexture(name, BuildTextureTexels(image));
    return true;
}

bool LoadBmpTextureWithMask(GLuint& name, const std::string& imagePath, const std::string& maskPath,
                            std::string& error) {
    BmpImage image, mask;
    if (!ReadBmpFile(imagePath, image, error) || !ReadBmpFile(maskPath, mask, error)) return false;
    UploadViewTexture(name, BuildTextureTexels(image, &mask));
    return true;
}

}  // namespace orvane
