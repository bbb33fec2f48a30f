// The scene model of the SWF writer: a movie of numbered frames into which display items place themselves,
// and the items themselves (rectangles and JPEG images).  The movie gives every placement its depth when it
// is written.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "converter/swf_records.h"
#include "converter/swf_shape.h"
#include "converter/swf_tags.h"

namespace vodrel {

class SwfMovie;
class DisplayItem;

class SwfFrame {
  public:
    explicit SwfFrame(SwfMovie* movie_) : movie(movie_) {}
    // Places the item into this frame (defining its shape the first time).
    void AddItem(DisplayItem* item);
    // Appends a background colour tag; `colour` holds red in the low byte, then green, then blue.
    void AddBackgroundColor(uint32_t colour);
    void AddTag(std::unique_ptr<SwfTag> tag) { tags.push_back(std::move(tag)); }

    SwfMovie* movie;
    std::vector<std::unique_ptr<SwfTag>> tags;  // owned until the movie is written
};

class SwfMovie {
  public:
    // One placement of a character; the tags belong to the frames.
    struct Placement {
        PlaceObject2Tag* place;
        RemoveObjectTag* remove;
        int zOrder;
    };

    // The frame of index i (0-based), created on demand; the movie's frame count becomes at least i + 1.
    SwfFrame* GetFrame(int i);
    // Gives every placement its depth (by zOrder, then character id, then order of placing), writes frames
    // 0 to frameCount - 1 with a ShowFrame after each, and empties the movie.  False when the file cannot be
    // written or the movie holds more frames or placements than the format's 16-bit fields can count;
    // `why` (when given) then says why in words (SwfTagList::WriteSwfFile).
    bool Write(const std::string& fileName, std::string* why = nullptr);

    std::vector<std::unique_ptr<SwfFrame>> frames;
    int frameCount = 0;
    int rate = 12;                                     // whole frames per second
    int width = 11000;                                 // twips
    int height = 8000;                                 // twips
    std::map<int, std::vector<Placement>> placements;  // by character id
};

class DisplayItem {
  public:
    virtual ~DisplayItem() = default;
    // Defines what the item needs (once) and places an instance into the frame.
    virtual void PlaceInto(SwfFrame* frame, SwfMovie* movie) = 0;
    // Removes the item's latest instance in the frame.
    virtual void RemoveFrom(SwfFrame* frame, SwfMovie* movie);
    virtual bool HasTransform() const { return false; }
    virtual std::unique_ptr<SwfMatrix> BuildMatrix() const { return nullptr; }

    int zOrder = 1;
    bool defined = false;
    bool noPlace = false;
    int characterId = -1;

  protected:
    // Appends a PlaceObject2 of the defined character to the frame and records the placement.
    void PlaceInstance(SwfFrame* frame, SwfMovie* movie);
};

// An item over a rectangle (twips) with its outline, fill and transform.
class TransformedItem : public DisplayItem {
  public:
    TransformedItem(int x1_, int y1_, int x2_, int y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_) {}
    bool HasTransform() const override;
    // Rotation about the rectangle's centre, scale and offset.
    std::unique_ptr<SwfMatrix> BuildMatrix() const override;

    int x1, y1, x2, y2;
    int lineWidth = 20;
    uint8_t lineColour[4] = {0, 0, 0, 255};
    int lineStyleIndex = 1;
    int fillStyleIndex = 1;
    int offsetX = 0;
    int offsetY = 0;
    int rotation = 0;  // 1/65536 degree
    int scaleX = 0x10000;
    int scaleY = 0x10000;
    int fillType = 1;  // 1 solid, 2 linear gradient, 3 radial gradient, 4 bitmap
    uint8_t fillColour[4] = {255, 255, 255, 255};
    int pixelWidth = 0;
    int pixelHeight = 0;
    size_t jpegLength = 0;
    std::unique_ptr<DefineBitsJpeg2Tag> jpegTag;  // owned until the first placement hands it to a frame
    uint16_t jpegCharacterId = 0;
    SwfMatrix gradientMatrix{false, 0, 0, false, 0, 0, 0, 0};
    std::unique_ptr<StyleList> gradientRecords = std::make_unique<StyleList>();
};

class RectItem : public TransformedItem {
  public:
    RectItem(int x1_, int y1_, int x2_, int y2_) : TransformedItem(x1_, y1_, x2_, y2_) {}
    void PlaceInto(SwfFrame* frame, SwfMovie* movie) override;
};

// A rectangle filled with a JPEG picture of pixelWidth x pixelHeight pixels, stretched over it.
class JpegImageItem final : public RectItem {
  public:
    // Takes the next character id for the bitmap at once.  `jpegData` is not copied and must live until the
    // movie is written.
    JpegImageItem(int x1_, int y1_, int x2_, int y2_, int pixelWidth_, int pixelHeight_,
                  const uint8_t* jpegData, size_t jpegLength_);
};

}  // namespace vodrel
