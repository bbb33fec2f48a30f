// SWF tags: the abstract tag, the control and definition tags the movie uses, the process-wide character id
// counter, and the tag list that is written as a file (header, tags, End tag).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "converter/swf_bit_writer.h"
#include "converter/swf_records.h"

namespace vodrel {

// Tag codes of the tags this writer produces.
enum SwfTagCode : int {
    kSwfTagEnd = 0,
    kSwfTagShowFrame = 1,
    kSwfTagRemoveObject = 5,
    kSwfTagSetBackgroundColor = 9,
    kSwfTagDefineBitsJpeg2 = 21,
    kSwfTagPlaceObject2 = 26,
    kSwfTagDefineShape3 = 32,
};

// The next character id of the process: increments the counter and returns it, so the first id is 1.
uint16_t NextCharacterId();
// Starts the ids at 1 again (done after each written movie).
void ResetCharacterIds();

class SwfTag {
  public:
    virtual ~SwfTag() = default;
    // Appends the complete tag, header and body, to out.
    virtual void Write(SwfBitWriter* out) = 0;
    virtual int IsShowFrame() const { return 0; }
    // The id a character-defining tag defines; 0 for other tags.
    virtual uint16_t CharacterId() const { return 0; }

  protected:
    // Writes body behind the header for `code`, as every tag does.
    static void WriteTag(int code, SwfBitWriter* body, SwfBitWriter* out) {
        out->WriteTagHeader(code, body->TotalLength(), body);
    }
};

class ShowFrameTag final : public SwfTag {
  public:
    void Write(SwfBitWriter* out) override { out->WriteTagHeader(kSwfTagShowFrame, 0, nullptr); }
    int IsShowFrame() const override { return 1; }
};

class RemoveObjectTag final : public SwfTag {
  public:
    RemoveObjectTag(uint16_t characterId_, uint16_t depth_) : characterId(characterId_), depth(depth_) {}
    void Write(SwfBitWriter* out) override;
    uint16_t characterId;
    uint16_t depth;
};

class SetBackgroundColorTag final : public SwfTag {
  public:
    // The colour is written as RGB whatever its alpha.
    explicit SetBackgroundColorTag(const SwfColor& c) : colour(SwfColor::Rgb(c.red, c.green, c.blue)) {}
    void Write(SwfBitWriter* out) override;
    SwfColor colour;
};

// A JPEG bitmap character: the JPEG file's bytes, by reference, behind an empty encoding-table block.
class DefineBitsJpeg2Tag final : public SwfTag {
  public:
    // Takes the next character id.  `jpegData` (a whole JPEG file, `jpegLength` bytes) is not copied and
    // must live until the movie holding this tag has been written.
    DefineBitsJpeg2Tag(const uint8_t* jpegData, size_t jpegLength);
    void Write(SwfBitWriter* out) override;
    uint16_t CharacterId() const override { return characterId; }

    uint16_t characterId;
    const uint8_t* jpegData;
    size_t jpegLength;
};

class PlaceObject2Tag final : public SwfTag {
  public:
    // Places character `characterId_` at `depth_`, with `matrix_` when given (no colour transform, ratio,
    // name or clip depth: the program sets none).
    PlaceObject2Tag(uint16_t depth_, uint16_t characterId_, std::unique_ptr<SwfMatrix> matrix_)
        : depth(depth_), characterId(characterId_), matrix(std::move(matrix_)) {}
    void Write(SwfBitWriter* out) override;

    bool hasClipDepth = false;
    bool hasRatio = false;
    bool hasCharacter = true;
    bool move = false;
    uint16_t depth;
    uint16_t characterId;
    std::unique_ptr<SwfMatrix> matrix;
    uint16_t ratio = 0;
    uint16_t clipDepth = 0;
};

// The ordered tags of one movie; owns them.
class SwfTagList {
  public:
    // Appends a tag, counting it when it shows a frame.
    void Add(std::unique_ptr<SwfTag> tag);
    int FrameCount() const { return frameCount_; }

    // Writes the list as an uncompressed SWF file of version 4: header (frame rectangle of width x height
    // twips, `rate` frames per second, the ShowFrame count), every tag in order, the End tag.  The
    // rectangle keeps fixed 15-bit fields while the size fits them and takes the standard wider fields
    // otherwise.  The file is written under a temporary name and renamed over fileName only when complete,
    // so a failure leaves no partial movie.  The temporary file is created new (OutputFile): a symbolic
    // link, named pipe or device under its name is refused at once and left as it is, never written
    // through, and only the file written here ever becomes fileName: whatever takes the temporary name
    // while the movie is written (a link, another file) is never renamed, followed nor written through
    // (OutputFile::Publish), and fileName then stays as it was.  fileName itself must be free or a regular
    // file: anything else there (a named pipe, a device, a symbolic link) is refused and left in place.
    // Resets the character ids.  False when the file cannot be created or written (errno then says why), or
    // the movie does not fit the format (more than 65535 frames, over 4 GB); `why` (when given) then receives
    // the reason in words: the system's text
    // ("File too large"), "not a regular file" for fileName, the temporary name and why it cannot be opened
    // ("Sample.swf.part: not a regular file (a symbolic link)"), "Sample.swf.part was removed or replaced
    // while it was written", or the limit of the format that was passed.
    bool WriteSwfFile(const std::string& fileName, int width, int height, int rate,
                      std::string* why = nullptr);

  private:
    std::vector<std::unique_ptr<SwfTag>> tags_;
    int frameCount_ = 0;
};

// Encodes the 21-byte (or, for sizes beyond 16383 twips, longer) file header.
void WriteSwfHeader(SwfBitWriter* out, int64_t fileLength, int width, int height, int rate, int frameCount);

}  // namespace vodrel
