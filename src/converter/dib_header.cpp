#include "converter/dib_header.h"

namespace vodrel {

bool ReadDibInfoHeader(const uint8_t* dib, size_t size, DibInfoHeader* header) {
    if (dib == nullptr || size < size_t(kDibInfoHeaderSize)) return false;
    DibInfoHeader h;
    h.biSize = ReadLe32(dib);
    h.biWidth = int32_t(ReadLe32(dib + 4));
    h.biHeight = int32_t(ReadLe32(dib + 8));
    h.biPlanes = ReadLe16(dib + 12);
    h.biBitCount = ReadLe16(dib + 14);
    h.biCompression = ReadLe32(dib + 16);
    h.biSizeImage = ReadLe32(dib + 20);
    h.biXPelsPerMeter = int32_t(ReadLe32(dib + 24));
    h.biYPelsPerMeter = int32_t(ReadLe32(dib + 28));
    h.biClrUsed = ReadLe32(dib + 32);
    h.biClrImportant = ReadLe32(dib + 36);
    if (h.biSize < uint32_t(kDibInfoHeaderSize) || h.biSize > size) return false;
    *header = h;
    return true;
}

void WriteDibInfoHeader(const DibInfoHeader& h, uint8_t* out) {
    WriteLe32(out, h.biSize);
    WriteLe32(out + 4, uint32_t(h.biWidth));
    WriteLe32(out + 8, uint32_t(h.biHeight));
    WriteLe16(out + 12, h.biPlanes);
    WriteLe16(out + 14, h.biBitCount);
    WriteLe32(out + 16, h.biCompression);
    WriteLe32(out + 20, h.biSizeImage);
    WriteLe32(out + 24, uint32_t(h.biXPelsPerMeter));
    WriteLe32(out + 28, uint32_t(h.biYPelsPerMeter));
    WriteLe32(out + 32, h.biClrUsed);
    WriteLe32(out + 36, h.biClrImportant);
}

}  // namespace vodrel
