#include "converter/swf_movie.h"

#include <algorithm>
#include <cmath>

namespace vodrel {

void SwfFrame::AddItem(DisplayItem* item) { item->PlaceInto(this, movie); }

void SwfFrame::AddBackgroundColor(uint32_t colour) {
    AddTag(std::make_unique<SetBackgroundColorTag>(
        SwfColor::Rgb(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16))));
}

SwfFrame* SwfMovie::GetFrame(int i) {
    frameCount = std::max(frameCount, i + 1);
    if (size_t(i) >= frames.size()) {
        const size_t oldSize = frames.size();
        frames.resize(size_t(i) + 8);
        for (size_t k = oldSize; k < frames.size(); ++k) frames[k] = std::make_unique<SwfFrame>(this);
    }
    return frames[size_t(i)].get();
}

bool SwfMovie::Write(const std::string& fileName, std::string* why) {
    // Depths: all placements ordered by zOrder; equal zOrders keep the order of character ids and, within
    // one id, the order of placing.
    std::vector<Placement> ordered;
    for (const auto& [id, list] : placements) ordered.insert(ordered.end(), list.begin(), list.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Placement& a, const Placement& b) { return a.zOrder < b.zOrder; });
    const bool fits = ordered.size() <= 0x10000 && frameCount <= 0xFFFF;
    if (fits) {
        for (size_t depth = 0; depth < ordered.size(); ++depth) {
            ordered[depth].place->depth = uint16_t(depth);
            if (ordered[depth].remove != nullptr) ordered[depth].remove->depth = uint16_t(depth);
        }
    }

    SwfTagList list;
    for (int i = 0; i < frameCount; ++i) {
        for (auto& tag : frames[size_t(i)]->tags) list.Add(std::move(tag));
        list.Add(std::make_unique<ShowFrameTag>());
    }
    if (!fits && why != nullptr) *why = "the movie holds more frames or pictures than the format can count";
    const bool ok = fits && list.WriteSwfFile(fileName, width, height, rate, why);
    if (!fits) ResetCharacterIds();
    frames.clear();
    frameCount = 0;
    placements.clear();
    return ok;
}

void DisplayItem::PlaceInstance(SwfFrame* frame, SwfMovie* movie) {
    std::unique_ptr<SwfMatrix> matrix = HasTransform() ? BuildMatrix() : nullptr;
    auto tag = std::make_unique<PlaceObject2Tag>(uint16_t(zOrder), uint16_t(characterId), std::move(matrix));
    movie->placements[characterId].push_back({tag.get(), nullptr, zOrder});
    frame->AddTag(std::move(tag));
}

void DisplayItem::RemoveFrom(SwfFrame* frame, SwfMovie* movie) {
    auto tag = std::make_unique<RemoveObjectTag>(uint16_t(characterId), uint16_t(zOrder));
    auto found = movie->placements.find(characterId);
    if (found != movie->placements.end() && !found->second.empty()) found->second.back().remove = tag.get();
    frame->AddTag(std::move(tag));
}

bool TransformedItem::HasTransform() const {
    return offsetX != 0 || offsetY != 0 || rotation != 0 || scaleX != 0x10000 || scaleY != 0x10000;
}

std::unique_ptr<SwfMatrix> TransformedItem::BuildMatrix() const {
    // Single precision throughout, each product rounded before the final truncation.
    const float theta = float(rotation / 65536.0 * M_PI / 180.0);
    const float sx = float(scaleX / 65536.0);
    const float sy = float(scaleY / 65536.0);
    const int cx = int((x1 + x2) * 0.5);
    const int cy = int((y1 + y2) * 0.5);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const int matrixScaleX = int(float(sx * c) * 65536.0f);
    const int matrixScaleY = int(float(sy * c) * 65536.0f);
    const int skew0 = int(float(sx * s) * 65536.0f);
    const int skew1 = int(float(-(sy * s)) * 65536.0f);
    const int translateX = offsetX - int(float(sx * float(float(cx * c) - float(cy * s) - float(cx))));
    const int translateY = offsetY - int(float(sy * float(float(cy * c) + float(cx * s) - float(cy))));
    return std::make_unique<SwfMatrix>(true, matrixScaleX, matrixScaleY, true, skew0, skew1, translateX,
                                       translateY);
}

void RectItem::PlaceInto(SwfFrame* frame, SwfMovie* movie) {
    if (!defined) {
        auto shape = std::make_unique<DefineShape3Tag>(SwfRect(x1, y1, x2, y2));
        characterId = shape->CharacterId();
        switch (fillType) {
            case 4: {
                if (jpegTag) frame->AddTag(std::move(jpegTag));
                shape->AddFillStyle(std::make_unique<BitmapFillStyle>(
                    false, 0xFFFF, SwfMatrix(true, 0xA0000, 0xA0000, false, 0, 0, 0, 0)));
                // The picture is stretched over the outline (one twip wider than x2 - x1); 64-bit
                // intermediates keep large rectangles from wrapping.
                const int64_t w = std::max(pixelWidth, 1);
                const int64_t h = std::max(pixelHeight, 1);
                const int bitmapScaleX = int((int64_t(x2) - x1 + 1) * 65536 / w);
                const int bitmapScaleY = int((int64_t(y2) - y1 + 1) * 65536 / h);
                fillStyleIndex = shape->AddFillStyle(std::make_unique<BitmapFillStyle>(
                    false, jpegCharacterId,
                    SwfMatrix(true, bitmapScaleX, bitmapScaleY, false, 0, 0, x1, y1)));
                break;
            }
            case 1:
                fillStyleIndex = shape->AddFillStyle(std::make_unique<SolidFillStyle>(
                    SwfColor::Rgba(fillColour[0], fillColour[1], fillColour[2], fillColour[3])));
                break;
            case 2:
            case 3:
                fillStyleIndex = shape->AddFillStyle(std::make_unique<GradientFillStyle>(
                    fillType == 2, gradientMatrix, std::move(gradientRecords)));
                break;
            default:
                break;
        }
        if (lineWidth > 0) {
            lineStyleIndex = shape->AddLineStyle(
                lineWidth, SwfColor::Rgba(lineColour[0], lineColour[1], lineColour[2], lineColour[3]));
        }
        shape->FinishStyles();
        shape->AddShapeRecord(std::make_unique<StyleChangeRecord>(false, true, true, false, true, x1, y1, 0,
                                                                  fillStyleIndex, lineStyleIndex));
        // Frames of 3277 pixels and more have sides longer than one edge record holds.
        shape->AddStraightEdges(int64_t(x2) - x1 + 1, 0);
        shape->AddStraightEdges(0, int64_t(y2) - y1 + 1);
        shape->AddStraightEdges(int64_t(x1) - x2 - 1, 0);
        shape->AddStraightEdges(0, int64_t(y1) - y2 - 1);
        shape->AddShapeRecord(std::make_unique<EndShapeRecord>());
        frame->AddTag(std::move(shape));
        defined = true;
    }
    if (!noPlace) PlaceInstance(frame, movie);
}

JpegImageItem::JpegImageItem(int x1_, int y1_, int x2_, int y2_, int pixelWidth_, int pixelHeight_,
                             const uint8_t* jpegData, size_t jpegLength_)
    : RectItem(x1_, y1_, x2_, y2_) {
    fillType = 4;
    lineWidth = 0;
    pixelWidth = pixelWidth_;
    pixelHeight = pixelHeight_;
    jpegLength = jpegLength_;
    jpegTag = std::make_unique<DefineBitsJpeg2Tag>(jpegData, jpegLength_);
    jpegCharacterId = jpegTag->CharacterId();
}

}  // namespace vodrel
