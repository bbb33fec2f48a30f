#include "converter/write_dib_to_jpeg.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converter/dib_header.h"
#include "converter/frame_reader.h"
#include "converter/regular_file.h"

extern "C" {
#include <jpeglib.h>
}

namespace vodrel {
namespace {

// libjpeg reports fatal errors through error_exit; ours jumps back into Compress instead of ending the
// process, keeping the library's message.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void JpegSilentMessage(j_common_ptr) {}  // warnings are not printed by a converter without a console

// Where the palette and the rows of a checked DIB lie.
struct DibLayout {
    DibInfoHeader header;
    int width = 0;
    int height = 0;
    bool topDown = false;
    const uint8_t* palette = nullptr;
    const uint8_t* pixels = nullptr;
    int64_t rowBytes = 0;
};

// Converts output row y (0 is the top of the picture) into red, green, blue bytes.
void ConvertRow(const DibLayout& d, int y, JSAMPROW out) {
    const int stored = d.topDown ? y : d.height - 1 - y;
    const uint8_t* s = d.pixels + d.rowBytes * stored;
    auto putEntry = [&d](JSAMPROW o, unsigned index) {
        const uint8_t* entry = d.palette + 4 * index;  // blue, green, red, reserved
        o[0] = entry[2];
        o[1] = entry[1];
        o[2] = entry[0];
    };
    const int w = d.width;
    switch (d.header.biBitCount) {
        case 1:
            for (int x = 0; x < w; ++x, out += 3) putEntry(out, (s[x / 8] >> (7 - x % 8)) & 1);
            break;
        case 4:
            for (int x = 0; x < w; ++x, out += 3)
                putEntry(out, (x % 2 == 0) ? (s[x / 2] >> 4) : (s[x / 2] & 0x0F));
            break;
        case 8:
            for (int x = 0; x < w; ++x, out += 3) putEntry(out, s[x]);
            break;
        case 16:
            for (int x = 0; x < w; ++x, out += 3) {
                const unsigned pixel = ReadLe16(s + 2 * x);
                out[0] = ExpandFiveBitChannel((pixel >> 10) & 0x1F);
                out[1] = ExpandFiveBitChannel((pixel >> 5) & 0x1F);
                out[2] = ExpandFiveBitChannel(pixel & 0x1F);
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x, out += 3, s += 3) {
                out[0] = s[2];
                out[1] = s[1];
                out[2] = s[0];
            }
            break;
        case 32:
            for (int x = 0; x < w; ++x, out += 3, s += 4) {
                out[0] = s[2];
                out[1] = s[1];
                out[2] = s[0];
            }
            break;
    }
}

// Runs the compressor into memory (the file is written by the caller, so that a failed write keeps the
// system's reason, which libjpeg's own file destination would turn into a guess of its own).  Only plain
// data lives in this frame, so the error jump skips no destructor.  Returns true with the JPEG in *bytes
// (*length bytes, allocated with malloc); on failure `message` holds libjpeg's text.  *bytes is to be freed
// by the caller either way.
bool Compress(const DibLayout& d, int quality, unsigned char** bytes, unsigned long* length, char* message) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    errors.pub.output_message = JpegSilentMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::strcpy(message, errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, bytes, length);
    info.image_width = JDIMENSION(d.width);
    info.image_height = JDIMENSION(d.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row from the image pool, converted and handed over in turn: the compressor takes its rows one at a
    // time in any case, and a whole-picture buffer for every frame would only churn memory.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               JDIMENSION(3 * d.width), 1);
    for (int y = 0; y < d.height; ++y) {
        ConvertRow(d, y, row[0]);
        jpeg_write_scanlines(&info, row, 1);  // a memory destination takes every row at once
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Sets the error text and answers false.
bool Refuse(const char* why, std::string* errorText) {
    *errorText = why;
    return false;
}

// Reads the DIB's header and finds its palette and rows, each checked against the DIB's size.
bool ReadDibLayout(const uint8_t* dib, size_t dibSize, DibLayout* d, std::string* errorText) {
    if (dib == nullptr || !ReadDibInfoHeader(dib, dibSize, &d->header))
        return Refuse("Invalid input data", errorText);
    const int bits = d->header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refuse("Invalid bitmap bit count", errorText);
    const int64_t height = d->header.biHeight;
    d->topDown = height < 0;
    const int64_t rows = d->topDown ? -height : height;
    if (d->header.biWidth < 1 || d->header.biWidth > kMaxFrameDimension || rows < 1 ||
        rows > kMaxFrameDimension)
        return Refuse("Invalid input data", errorText);
    d->width = d->header.biWidth;
    d->height = int(rows);
    d->rowBytes = DibRowBytes(d->width, bits);
    const int64_t paletteBytes = int64_t(DefaultPaletteEntries(bits)) * 4;
    if (int64_t(d->header.biSize) + paletteBytes + d->rowBytes * rows > int64_t(dibSize))
        return Refuse("Invalid input data", errorText);
    d->palette = dib + d->header.biSize;
    d->pixels = d->palette + paletteBytes;
    return true;
}

// Writes all of `bytes` to the open file, through to the system; false with the first failure's reason, the
// one the system gave ("File too large", "No space left on device").
bool WriteAll(OutputFile* file, const std::vector<uint8_t>& bytes, std::string* why) {
    std::FILE* stream = file->Stream();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0)
        return true;
    *why = std::strerror(errno != 0 ? errno : EIO);
    return false;
}

}  // namespace

uint8_t ExpandFiveBitChannel(unsigned value) {
    value &= 0x1F;
    if (value == 0) return 0;
    if (value == 31) return 255;
    return uint8_t(8 * value + 8);
}

bool CompressDibToJpeg(const uint8_t* dib, size_t dibSize, int quality, std::vector<uint8_t>* jpeg,
                       std::string* errorText) {
    errorText->clear();
    jpeg->clear();
    if (quality < 0 || quality > 100) return Refuse("Invalid input data", errorText);
    DibLayout d;
    if (!ReadDibLayout(dib, dibSize, &d, errorText)) return false;
    char message[JMSG_LENGTH_MAX] = "";
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    const bool compressed = Compress(d, quality, &bytes, &length, message);
    if (compressed) jpeg->assign(bytes, bytes + length);
    std::free(bytes);
    if (!compressed) *errorText = message;
    return compressed;
}

bool WriteJpegFile(const std::string& fileName, const std::vector<uint8_t>& jpeg, std::string* errorText) {
    errorText->clear();
    if (fileName.empty()) return Refuse("Invalid input data", errorText);
    OutputFile file;
    std::string why;
    if (!file.Open(fileName, &why)) {
        *errorText = "Cannot open " + fileName + ": " + why;
        return false;
    }
    // A partial picture is not left to be taken for a good one; a name another process took stays as it is.
    const auto fail = [&file, &fileName, errorText](const std::string& reason) {
        *errorText = "Cannot write " + fileName + ": " + reason;
        file.Discard();
        return false;
    };
    if (!WriteAll(&file, jpeg, &why)) return fail(why);
    // Looked at while the file is still open, when no other file can have its inode number.
    if (!file.StillNamed()) return fail(fileName + " was removed or replaced while it was written");
    if (!file.Close()) return fail(std::strerror(errno != 0 ? errno : EIO));
    return true;
}

bool WriteDibToJpeg(const uint8_t* dib, size_t dibSize, int quality, const std::string& fileName,
                    std::string* errorText) {
    if (fileName.empty()) return Refuse("Invalid input data", errorText);
    std::vector<uint8_t> jpeg;
    return CompressDibToJpeg(dib, dibSize, quality, &jpeg, errorText) &&
           WriteJpegFile(fileName, jpeg, errorText);
}

}  // namespace vodrel
