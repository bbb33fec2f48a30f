#include "converter/swf_shape.h"

#include <algorithm>
#include <cassert>

namespace vodrel {

void SolidFillStyle::Write(SwfBitWriter* out) const {
    out->WriteU8(0x00);
    colour.Write(out);
}

GradientFillStyle::GradientFillStyle(bool linear_, SwfMatrix matrix_, std::unique_ptr<StyleList> records_)
    : linear(linear_), matrix(matrix_), records(std::move(records_)) {}
GradientFillStyle::~GradientFillStyle() = default;

void GradientFillStyle::Write(SwfBitWriter* out) const {
    out->WriteU8(linear ? 0x10 : 0x12);
    matrix.Write(out);
    if (records) {
        records->WriteGradientRecords(out);
    } else {
        out->WriteU8(0);
    }
}

void BitmapFillStyle::Write(SwfBitWriter* out) const {
    out->WriteU8(repeating ? 0x40 : 0x41);
    out->WriteU16(bitmapId);
    matrix.Write(out);
}

void LineStyle::Write(SwfBitWriter* out) const {
    out->WriteU16(width);
    colour.Write(out);
}

int StyleList::Add(std::unique_ptr<SwfStyle> style) {
    styles_.push_back(std::move(style));
    return Count();
}

void StyleList::WriteArray(SwfBitWriter* out) const {
    if (Count() < 255) {
        out->WriteU8(uint32_t(Count()));
    } else {
        out->WriteU8(0xFF);
        out->WriteU16(uint32_t(Count()));
    }
    for (const auto& style : styles_) style->Write(out);
}

void StyleList::WriteGradientRecords(SwfBitWriter* out) const {
    out->WriteU8(uint32_t(Count()));
    for (const auto& style : styles_) style->Write(out);
}

StyleChangeRecord::StyleChangeRecord(bool newStyles_, bool lineStyleChange_, bool fillStyle1Change_,
                                     bool fillStyle0Change_, bool moveTo_, int moveDeltaX_, int moveDeltaY_,
                                     int fillStyle0_, int fillStyle1_, int lineStyle_)
    : newStyles(newStyles_),
      lineStyleChange(lineStyleChange_),
      fillStyle1Change(fillStyle1Change_),
      fillStyle0Change(fillStyle0Change_),
      moveTo(moveTo_),
      moveBits(BitsNeeded(MaxAbs(moveDeltaX_, moveDeltaY_, 0, 0), 1)),
      moveDeltaX(moveDeltaX_),
      moveDeltaY(moveDeltaY_),
      fillStyle0(fillStyle0_),
      fillStyle1(fillStyle1_),
      lineStyle(lineStyle_) {}

void StyleChangeRecord::Write(SwfBitWriter* out) const {
    out->WriteBits(0, 1);  // not an edge
    out->WriteBits(newStyles ? 1 : 0, 1);
    out->WriteBits(lineStyleChange ? 1 : 0, 1);
    out->WriteBits(fillStyle1Change ? 1 : 0, 1);
    out->WriteBits(fillStyle0Change ? 1 : 0, 1);
    out->WriteBits(moveTo ? 1 : 0, 1);
    if (moveTo) {
        out->WriteBits(uint32_t(moveBits), 5);
        out->WriteBits(uint32_t(moveDeltaX), moveBits);
        out->WriteBits(uint32_t(moveDeltaY), moveBits);
    }
    if (fillStyle0Change) out->WriteBits(uint32_t(fillStyle0), fillBits);
    if (fillStyle1Change) out->WriteBits(uint32_t(fillStyle1), fillBits);
    if (lineStyleChange) out->WriteBits(uint32_t(lineStyle), lineBits);
}

StraightEdgeRecord::StraightEdgeRecord(int dx, int dy) {
    if (dx == 0) {
        verticalLine = true;
        deltaY = dy;
    } else if (dy != 0) {
        generalLine = true;
        deltaX = dx;
        deltaY = dy;
    } else {
        deltaX = dx;
    }
    numBits = BitsNeeded(MaxAbs(deltaX, deltaY, 0, 0), 1);
    assert(numBits <= 17 && "an edge longer than kMaxEdgeDelta goes through AddStraightEdges");
}

void StraightEdgeRecord::Write(SwfBitWriter* out) const {
    out->WriteBits(1, 1);  // edge
    out->WriteBits(1, 1);  // straight
    out->WriteBits(uint32_t(numBits - 2), 4);
    out->WriteBits(generalLine ? 1 : 0, 1);
    if (generalLine) {
        out->WriteBits(uint32_t(deltaX), numBits);
        out->WriteBits(uint32_t(deltaY), numBits);
    } else {
        out->WriteBits(verticalLine ? 1 : 0, 1);
        out->WriteBits(uint32_t(verticalLine ? deltaY : deltaX), numBits);
    }
}

void EndShapeRecord::Write(SwfBitWriter* out) const {
    out->WriteBits(0, 6);
    out->ByteAlign();
}

void ShapeWithStyle::Write(SwfBitWriter* out) const {
    fills->WriteArray(out);
    lines->WriteArray(out);
    out->WriteBits(uint32_t(fillBits), 4);
    out->WriteBits(uint32_t(lineBits), 4);
    for (const auto& record : records) record->Write(out);
    out->ByteAlign();
}

DefineShape3Tag::DefineShape3Tag(const SwfRect& bounds_) : characterId(NextCharacterId()), bounds(bounds_) {}

int DefineShape3Tag::AddFillStyle(std::unique_ptr<FillStyle> style) {
    assert(!finished && "fill styles are added before FinishStyles");
    return fills_->Add(std::move(style));
}

int DefineShape3Tag::AddLineStyle(int width, SwfColor colour) {
    assert(!finished && "line styles are added before FinishStyles");
    colour.hasAlpha = true;
    return lines_->Add(std::make_unique<LineStyle>(uint16_t(width), colour));
}

void DefineShape3Tag::FinishStyles() {
    finished = true;
    shape.fillBits = BitsNeeded(fills_->Count(), 0);
    shape.lineBits = BitsNeeded(lines_->Count(), 0);
    shape.fills = std::move(fills_);
    shape.lines = std::move(lines_);
}

void DefineShape3Tag::AddShapeRecord(std::unique_ptr<ShapeRecord> record) {
    assert(finished && "shape records are added after FinishStyles");
    record->SetFillBits(shape.fillBits);
    record->SetLineBits(shape.lineBits);
    shape.records.push_back(std::move(record));
}

void DefineShape3Tag::AddStraightEdges(int64_t deltaX, int64_t deltaY) {
    const int64_t longest = std::max(deltaX < 0 ? -deltaX : deltaX, deltaY < 0 ? -deltaY : deltaY);
    const int64_t pieces = std::max<int64_t>((longest + kMaxEdgeDelta - 1) / kMaxEdgeDelta, 1);
    // Piece k ends at round-down fractions k / pieces of the whole edge, so the pieces add up exactly.
    int64_t x = 0, y = 0;
    for (int64_t k = 1; k <= pieces; ++k) {
        const int64_t nextX = deltaX * k / pieces, nextY = deltaY * k / pieces;
        AddShapeRecord(std::make_unique<StraightEdgeRecord>(int(nextX - x), int(nextY - y)));
        x = nextX;
        y = nextY;
    }
}

void DefineShape3Tag::Write(SwfBitWriter* out) {
    assert(finished && "a shape is written once its styles are finished");
    SwfBitWriter body;
    body.WriteU16(characterId);
    bounds.Write(&body);
    shape.Write(&body);
    WriteTag(kSwfTagDefineShape3, &body, out);
}

}  // namespace vodrel
