// SWF shapes: fill and line styles and their arrays, shape records, the shape with its styles and the
// DefineShape3 tag that defines it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "converter/swf_bit_writer.h"
#include "converter/swf_records.h"
#include "converter/swf_tags.h"

namespace vodrel {

// Anything that a style list holds: fill styles, line styles, gradient records.
class SwfStyle {
  public:
    virtual ~SwfStyle() = default;
    virtual void Write(SwfBitWriter* out) const = 0;
};

class FillStyle : public SwfStyle {};

// Fill type 0x00: one colour (RGB or RGBA as built).
class SolidFillStyle final : public FillStyle {
  public:
    explicit SolidFillStyle(const SwfColor& colour_) : colour(colour_) {}
    void Write(SwfBitWriter* out) const override;
    SwfColor colour;
};

class StyleList;

// Fill types 0x10 (linear) and 0x12 (radial).
class GradientFillStyle final : public FillStyle {
  public:
    GradientFillStyle(bool linear, SwfMatrix matrix, std::unique_ptr<StyleList> records);
    ~GradientFillStyle() override;
    void Write(SwfBitWriter* out) const override;
    bool linear;
    SwfMatrix matrix;
    std::unique_ptr<StyleList> records;
};

// Fill types 0x40 (repeating bitmap) and 0x41 (clipped bitmap).
class BitmapFillStyle final : public FillStyle {
  public:
    BitmapFillStyle(bool repeating_, uint16_t bitmapId_, SwfMatrix matrix_)
        : repeating(repeating_), bitmapId(bitmapId_), matrix(matrix_) {}
    void Write(SwfBitWriter* out) const override;
    bool repeating;
    uint16_t bitmapId;
    SwfMatrix matrix;
};

class LineStyle final : public SwfStyle {
  public:
    LineStyle(uint16_t width_, const SwfColor& colour_) : width(width_), colour(colour_) {}
    void Write(SwfBitWriter* out) const override;
    uint16_t width;  // twips
    SwfColor colour;
};

// An ordered list of owned styles: the fill and line style arrays of a shape, and the records of a gradient.
class StyleList {
  public:
    // Appends a style; returns the new count, which is the style's 1-based index.
    int Add(std::unique_ptr<SwfStyle> style);
    int Count() const { return int(styles_.size()); }
    // A style array: the count (one byte below 255, else 0xFF and a u16), then every style.
    void WriteArray(SwfBitWriter* out) const;
    // Gradient records: the count as one byte, then every record.
    void WriteGradientRecords(SwfBitWriter* out) const;

  private:
    std::vector<std::unique_ptr<SwfStyle>> styles_;
};
using FillStyleArray = StyleList;
using LineStyleArray = StyleList;

class ShapeRecord {
  public:
    virtual ~ShapeRecord() = default;
    virtual void Write(SwfBitWriter* out) const = 0;
    virtual void SetFillBits(int) {}
    virtual void SetLineBits(int) {}
};

// Selects styles and moves the pen.  New style arrays are never attached, so newStyles stays unset.
class StyleChangeRecord final : public ShapeRecord {
  public:
    StyleChangeRecord(bool newStyles, bool lineStyleChange, bool fillStyle1Change, bool fillStyle0Change,
                      bool moveTo, int moveDeltaX, int moveDeltaY, int fillStyle0, int fillStyle1,
                      int lineStyle);
    void Write(SwfBitWriter* out) const override;
    void SetFillBits(int n) override { fillBits = n; }
    void SetLineBits(int n) override { lineBits = n; }

    bool newStyles, lineStyleChange, fillStyle1Change, fillStyle0Change, moveTo;
    int moveBits;
    int moveDeltaX, moveDeltaY;
    int fillStyle0, fillStyle1, lineStyle;
    int fillBits = 0;
    int lineBits = 0;
};

// The longest delta one edge record holds: its bit count is stored less 2 in a 4-bit field, so a signed
// delta takes at most 17 bits.
constexpr int kMaxEdgeDelta = 65535;

// A straight edge by (deltaX, deltaY) twips: vertical, horizontal or general.  Both deltas lie within
// -kMaxEdgeDelta..kMaxEdgeDelta (longer edges go through AddStraightEdges).
class StraightEdgeRecord final : public ShapeRecord {
  public:
    StraightEdgeRecord(int deltaX, int deltaY);
    void Write(SwfBitWriter* out) const override;
    bool generalLine = false;
    bool verticalLine = false;
    int deltaX = 0;
    int deltaY = 0;
    int numBits = 0;
};

class EndShapeRecord final : public ShapeRecord {
  public:
    void Write(SwfBitWriter* out) const override;
};

struct ShapeWithStyle {
    std::unique_ptr<FillStyleArray> fills;
    std::unique_ptr<LineStyleArray> lines;
    int fillBits = 0;
    int lineBits = 0;
    std::vector<std::unique_ptr<ShapeRecord>> records;
    void Write(SwfBitWriter* out) const;
};

// Defines a shape character.  Used in order: add the styles, FinishStyles, add the records, write.
class DefineShape3Tag final : public SwfTag {
  public:
    // Takes the next character id; `bounds` in twips.
    explicit DefineShape3Tag(const SwfRect& bounds);
    // Adds a fill style; returns its 1-based index.
    int AddFillStyle(std::unique_ptr<FillStyle> style);
    // Adds a line style of `width` twips (the colour is switched to RGBA); returns its 1-based index.
    int AddLineStyle(int width, SwfColor colour);
    // Hands the style arrays to the shape and fixes the widths of the style index fields.
    void FinishStyles();
    // Appends a record (after FinishStyles), giving it the index field widths.
    void AddShapeRecord(std::unique_ptr<ShapeRecord> record);
    // Appends a straight edge by (deltaX, deltaY) twips as one record, or as several consecutive records
    // along the same line when a delta is longer than one record holds.
    void AddStraightEdges(int64_t deltaX, int64_t deltaY);
    uint16_t CharacterId() const override { return characterId; }
    void Write(SwfBitWriter* out) override;

    uint16_t characterId;
    SwfRect bounds;
    bool finished = false;
    ShapeWithStyle shape;

  private:
    std::unique_ptr<FillStyleArray> fills_ = std::make_unique<FillStyleArray>();
    std::unique_ptr<LineStyleArray> lines_ = std::make_unique<LineStyleArray>();
};

}  // namespace vodrel
