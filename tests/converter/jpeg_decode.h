// Test helper: decodes a JPEG file into top-down RGB rows with libjpeg's decompressor.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace vodrel {

struct DecodedJpeg {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3, top row first
    const uint8_t* Pixel(int x, int y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
};

namespace jpeg_decode_detail {
struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};
inline void Exit(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }
inline bool Decode(std::FILE* file, DecodedJpeg* out) {
    jpeg_decompress_struct info;
    Errors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = Exit;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = int(info.output_width);
    out->height = int(info.output_height);
    out->rgb.resize(size_t(out->width) * out->height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->rgb.data() + size_t(info.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
}  // namespace jpeg_decode_detail

inline DecodedJpeg DecodeJpegFile(const std::string& name) {
    DecodedJpeg out;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return out;
    out.ok = jpeg_decode_detail::Decode(file, &out);
    std::fclose(file);
    return out;
}

}  // namespace vodrel
