#include "converter/swf_tags.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "converter/regular_file.h"

namespace vodrel {
namespace {
uint16_t characterIdCounter = 0;
const char* const kTooManyFrames = "the movie holds more frames than the format can count";
}  // namespace

uint16_t NextCharacterId() { return ++characterIdCounter; }
void ResetCharacterIds() { characterIdCounter = 0; }

void RemoveObjectTag::Write(SwfBitWriter* out) {
    SwfBitWriter body;
    body.WriteU16(characterId);
    body.WriteU16(depth);
    WriteTag(kSwfTagRemoveObject, &body, out);
}

void SetBackgroundColorTag::Write(SwfBitWriter* out) {
    SwfBitWriter body;
    colour.Write(&body);
    WriteTag(kSwfTagSetBackgroundColor, &body, out);
}

DefineBitsJpeg2Tag::DefineBitsJpeg2Tag(const uint8_t* jpegData_, size_t jpegLength_)
    : characterId(NextCharacterId()), jpegData(jpegData_), jpegLength(jpegLength_) {}

void DefineBitsJpeg2Tag::Write(SwfBitWriter* out) {
    SwfBitWriter body;
    body.WriteU16(characterId);
    // An empty encoding-table stream (end of image, start of image) ahead of the image's own stream.
    for (uint8_t b : {0xFF, 0xD9, 0xFF, 0xD8}) body.WriteU8(b);
    body.AddExternalBlock(jpegData, jpegLength);
    body.WriteU8(0xFF);
    body.WriteU8(0xD9);
    WriteTag(kSwfTagDefineBitsJpeg2, &body, out);
}

void PlaceObject2Tag::Write(SwfBitWriter* out) {
    SwfBitWriter body;
    body.WriteBits(0, 1);  // reserved
    body.WriteBits(hasClipDepth ? 1 : 0, 1);
    body.WriteBits(0, 1);  // name present: never
    body.WriteBits(hasRatio ? 1 : 0, 1);
    body.WriteBits(0, 1);  // colour transform present: never
    body.WriteBits(matrix ? 1 : 0, 1);
    body.WriteBits(hasCharacter ? 1 : 0, 1);
    body.WriteBits(move ? 1 : 0, 1);
    body.WriteU16(depth);
    if (hasCharacter) body.WriteU16(characterId);
    if (matrix) matrix->Write(&body);
    if (hasRatio) body.WriteU16(ratio);
    if (hasClipDepth) body.WriteU16(clipDepth);
    WriteTag(kSwfTagPlaceObject2, &body, out);
}

void SwfTagList::Add(std::unique_ptr<SwfTag> tag) {
    if (tag->IsShowFrame() == 1) ++frameCount_;
    tags_.push_back(std::move(tag));
}

void WriteSwfHeader(SwfBitWriter* out, int64_t fileLength, int width, int height, int rate, int frameCount) {
    out->WriteU8('F');
    out->WriteU8('W');
    out->WriteU8('S');
    out->WriteU8(4);  // version
    out->WriteU32(uint32_t(fileLength));
    constexpr int kFixedRectBits = 15;
    if (BitsNeeded(MaxAbs(width, height, 0, 0), 1) <= kFixedRectBits) {
        out->WriteBits(kFixedRectBits, 5);
        out->WriteBits(0, kFixedRectBits);
        out->WriteBits(uint32_t(width), kFixedRectBits);
        out->WriteBits(0, kFixedRectBits);
        out->WriteBits(uint32_t(height), kFixedRectBits);
        out->ByteAlign();
    } else {
        SwfRect(0, 0, width, height).Write(out);
    }
    out->WriteU8(0);  // frame rate, 8.8 fixed point: fraction, then the whole frames per second
    out->WriteU8(uint32_t(rate));
    out->WriteU16(uint32_t(frameCount));
}

bool SwfTagList::WriteSwfFile(const std::string& fileName, int width, int height, int rate,
                              std::string* why) {
    const auto fail = [why](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (frameCount_ > 0xFFFF) return fail(kTooManyFrames);
    SwfBitWriter tags;
    for (const auto& tag : tags_) tag->Write(&tags);
    tags.WriteTagHeader(kSwfTagEnd, 0, nullptr);

    // The header holds the file's whole length, itself included; its size does not depend on that length.
    SwfBitWriter sizing;
    WriteSwfHeader(&sizing, 0, width, height, rate, frameCount_);
    const int64_t fileLength = sizing.TotalLength() + tags.TotalLength();
    if (fileLength > int64_t(0xFFFFFFFFu)) return fail("the movie would be larger than 4 GB");
    SwfBitWriter file;
    WriteSwfHeader(&file, fileLength, width, height, rate, frameCount_);
    file.Append(tags);

    // The movie takes its name by a rename, which would replace whatever is there: a name that is not a
    // regular file (a named pipe, a device, a symbolic link) is refused and left as it is, before and again
    // after the writing.  The temporary file is created new; a symbolic link there is refused, not followed,
    // and only the file written here is renamed, whatever takes the temporary name meanwhile (Publish).
    std::string refused;
    if (!MayTakeTheName(fileName, &refused)) return fail(refused);
    const std::string partName = fileName + ".part";
    OutputFile out;
    if (!out.Open(partName, &refused)) return fail(partName + ": " + refused);
    ResetCharacterIds();
    if (!file.WriteToFile(out.Stream())) {
        const int error = errno;  // why the movie could not be written, for the caller's report
        out.Discard();
        return fail(error != 0 ? std::strerror(error) : "the file could not be written whole");
    }
    if (!out.Publish(fileName, &refused)) return fail(refused);
    return true;
}

}  // namespace vodrel
