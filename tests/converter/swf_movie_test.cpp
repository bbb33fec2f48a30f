// The movie, its frames and display items: frame slots, depths, the tags each frame carries and the file
// header, read back from the written file.
#include "converter/swf_movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "swf_reading.h"

namespace vodrel {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SwfMovie, FrameSlotsGrowByEightAndOnlyAskedFramesCount) {
    SwfMovie movie;
    movie.GetFrame(0);
    EXPECT_EQ(movie.frames.size(), 8u);
    EXPECT_EQ(movie.frameCount, 1);
    movie.GetFrame(9);
    EXPECT_EQ(movie.frames.size(), 17u);
    EXPECT_EQ(movie.frameCount, 10);
    movie.GetFrame(3);
    EXPECT_EQ(movie.frameCount, 10);
    ASSERT_TRUE(movie.Write("ten_frames.swf"));
    const Bytes file = ReadFile("ten_frames.swf");
    EXPECT_EQ(file[19] | (file[20] << 8), 10);
    EXPECT_EQ(ReadTags(file, 21).size(), 11u);  // ten ShowFrames and the End tag
}

TEST(SwfMovie, EmptyMovieIsHeaderAndEndTag) {
    SwfMovie movie;
    ASSERT_TRUE(movie.Write("empty.swf"));
    EXPECT_EQ(ReadFile("empty.swf"), (Bytes{'F',  'W',  'S',  4,    23,   0,    0,  0, 0x78, 0x00, 0x05, 0x5F,
                                            0x00, 0x00, 0x0F, 0xA0, 0x00, 0x00, 12, 0, 0,    0,    0}));
}

// Header of a 320 x 240 movie at 8 frames per second with 3 frames, and the tags of the converter's frames.
TEST(SwfMovie, ImageFramesCarryBitmapShapePlacementBackgroundAndShowFrame) {
    ResetCharacterIds();
    const Bytes jpeg = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
    SwfMovie movie;
    movie.rate = 8;
    movie.width = 6400;
    movie.height = 4800;
    std::vector<std::unique_ptr<JpegImageItem>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(
            std::make_unique<JpegImageItem>(0, 0, 6400, 4800, 320, 240, jpeg.data(), jpeg.size()));
        movie.GetFrame(i)->AddItem(items.back().get());
        movie.GetFrame(i)->AddBackgroundColor(0xFF0000FF);
    }
    ASSERT_TRUE(movie.Write("three_frames.swf"));
    const Bytes file = ReadFile("three_frames.swf");
    ASSERT_GE(file.size(), 21u);
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 21),
              (Bytes{0x78, 0x00, 0x03, 0x20, 0x00, 0x00, 0x09, 0x60, 0x00, 0x00, 0x08, 0x03, 0x00}));
    EXPECT_EQ(size_t(file[4] | (file[5] << 8) | (file[6] << 16)), file.size());

    const std::vector<TagView> tags = ReadTags(file, 21);
    ASSERT_EQ(tags.size(), 16u);
    for (int i = 0; i < 3; ++i) {
        const TagView* t = &tags[size_t(5 * i)];
        EXPECT_EQ(t[0].code, kSwfTagDefineBitsJpeg2);
        EXPECT_EQ(t[0].body[0], 2 * i + 1);  // bitmap ids 1, 3, 5
        EXPECT_EQ(Bytes(t[0].body.begin() + 6, t[0].body.end() - 2), jpeg);
        EXPECT_EQ(t[1].code, kSwfTagDefineShape3);
        EXPECT_EQ(t[1].body[0], 2 * i + 2);  // shape ids 2, 4, 6
        EXPECT_EQ(t[2].code, kSwfTagPlaceObject2);
        // No transform: flags 0x02 (character only), depth i, the shape's id.
        EXPECT_EQ(t[2].body, (Bytes{0x02, uint8_t(i), 0, uint8_t(2 * i + 2), 0}));
        EXPECT_EQ(t[3].code, kSwfTagSetBackgroundColor);
        EXPECT_EQ(t[3].body, (Bytes{0xFF, 0x00, 0x00}));
        EXPECT_EQ(t[4].code, kSwfTagShowFrame);
    }
    EXPECT_EQ(tags.back().code, kSwfTagEnd);
    EXPECT_EQ(NextCharacterId(), 1);  // ids start again after a written movie
    ResetCharacterIds();
}

TEST(SwfMovie, DepthsFollowZOrderThenCharacterIdThenPlacing) {
    SwfMovie movie;
    RectItem a(0, 0, 100, 100), b(0, 0, 50, 50), c(0, 0, 10, 10);
    c.zOrder = 0;
    movie.GetFrame(0)->AddItem(&a);
    movie.GetFrame(1)->AddItem(&b);
    movie.GetFrame(2)->AddItem(&c);
    movie.GetFrame(3)->AddItem(&a);  // a second instance of a
    a.RemoveFrom(movie.GetFrame(4), &movie);
    ASSERT_NE(movie.placements.at(a.characterId)[1].remove, nullptr);
    ASSERT_TRUE(movie.Write("depths.swf"));
    // In file order: a (frame 0), b (frame 1), c (frame 2), a again (frame 3), then the removal of the second
    // a.
    std::vector<int> placed, removed;
    for (const TagView& tag : ReadTags(ReadFile("depths.swf"), 21)) {
        if (tag.code == kSwfTagPlaceObject2) placed.push_back(tag.body[1] | (tag.body[2] << 8));
        if (tag.code == kSwfTagRemoveObject) removed.push_back(tag.body[2] | (tag.body[3] << 8));
    }
    EXPECT_EQ(placed, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(removed, (std::vector<int>{2}));
    ResetCharacterIds();
}

TEST(SwfMovie, TransformedItemGetsAMatrixAboutItsCentre) {
    RectItem item(0, 0, 200, 100);
    EXPECT_FALSE(item.HasTransform());
    item.rotation = 90 * 65536;
    ASSERT_TRUE(item.HasTransform());
    const std::unique_ptr<SwfMatrix> m = item.BuildMatrix();
    // A quarter turn about (100, 50): cos 0, sin 1; the centre stays where it is.
    EXPECT_NEAR(m->scaleX, 0, 1);
    EXPECT_EQ(m->rotateSkew0, 65536);
    EXPECT_EQ(m->rotateSkew1, -65536);
    // x' = scaleX x + rotateSkew1 y + translateX, y' = rotateSkew0 x + scaleY y + translateY.
    EXPECT_EQ((m->scaleX * 100LL + m->rotateSkew1 * 50LL) / 65536 + m->translateX, 100);
    EXPECT_EQ((m->rotateSkew0 * 100LL + m->scaleY * 50LL) / 65536 + m->translateY, 50);
}

TEST(SwfMovie, SizesBeyondTheFixedHeaderFieldsUseWiderFields) {
    SwfMovie movie;
    movie.width = 20000;  // 1000 x 900 pixels
    movie.height = 18000;
    movie.rate = 8;
    ASSERT_TRUE(movie.Write("wide.swf"));
    const Bytes file = ReadFile("wide.swf");
    // A standard RECT of 16-bit fields: 0, 20000, 0, 18000; then rate and frame count.
    EXPECT_EQ(Bytes(file.begin() + 8, file.end()), (Bytes{0x80, 0x00, 0x02, 0x71, 0x00, 0x00, 0x02, 0x32,
                                                          0x80, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(size_t(file[4]), file.size());
}

TEST(SwfMovie, ImageSidesLongerThanOneEdgeRecordAreSplitIntoRecordsThatAddUp) {
    // 3300 x 4000 pixels: sides of 66001 and 80001 twips, beyond the 17-bit edge field.
    const struct {
        int width, height, edgeRecords;
    } cases[] = {{3276, 20, 4}, {3277, 20, 6}, {3300, 4000, 8}, {16384, 16384, 4 * 6}};
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
    for (const auto& c : cases) {
        SwfMovie movie;
        movie.width = c.width * 20;
        movie.height = c.height * 20;
        JpegImageItem item(0, 0, movie.width, movie.height, c.width, c.height, jpeg, sizeof jpeg);
        movie.GetFrame(0)->AddItem(&item);
        ASSERT_TRUE(movie.Write("big.swf"));
        const Bytes file = ReadFile("big.swf");
        const std::vector<TagView> tags = ReadTags(file, SwfHeaderSize(file));
        ASSERT_GE(tags.size(), 2u);
        ASSERT_EQ(tags[1].code, 32);
        const ShapeOutline shape = ReadShape3(tags[1].body);
        ASSERT_TRUE(shape.parsed) << c.width;
        EXPECT_EQ(shape.edgeRecords, c.edgeRecords) << c.width;
        const int64_t w = int64_t(c.width) * 20 + 1, h = int64_t(c.height) * 20 + 1;
        ASSERT_FALSE(shape.points.empty());
        EXPECT_EQ(shape.points.front(), std::make_pair(int64_t(0), int64_t(0)));
        EXPECT_EQ(shape.points.back(), std::make_pair(int64_t(0), int64_t(0))) << "the outline closes";
        int64_t right = 0, bottom = 0;
        for (const auto& p : shape.points) {
            right = std::max(right, p.first);
            bottom = std::max(bottom, p.second);
        }
        EXPECT_EQ(right, w) << c.width;
        EXPECT_EQ(bottom, h) << c.height;
    }
}

TEST(SwfMovie, WriteFailuresAreReportedAndLeaveNoFile) {
    SwfMovie unwritable;
    EXPECT_FALSE(unwritable.Write("no_such_folder/Sample.swf"));

    SwfMovie tooLong;
    tooLong.GetFrame(0xFFFF);  // 65536 frames do not fit the 16-bit frame count
    std::remove("too_long.swf");
    EXPECT_FALSE(tooLong.Write("too_long.swf"));
    EXPECT_TRUE(ReadFile("too_long.swf").empty());
    EXPECT_TRUE(ReadFile("too_long.swf.part").empty());
}

}  // namespace
}  // namespace vodrel
