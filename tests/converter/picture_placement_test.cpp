// The placement of pictures over hand-made packet sequences: pictures of kinds I, P and B in decoding
// order, empty chunks (dropped frames), packets the decoder refuses, counts read right and wrong.  A model
// decoder stands in for libavcodec: it holds back `delay` pictures and hands out the earliest it holds each
// time it takes a packet, tagged with that packet's slot, and the rest at the end without a tag.
#include "converter/picture_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vodrel {
namespace {

struct Packet {
    char kind;    // 'I', 'P', 'B'; '-' an empty chunk (a dropped frame)
    int display;  // the frame slot the picture shows at
    bool lost = false;
    bool last = false;  // the decoder hands the picture out only after every other one
};

struct Placed {
    int display;  // where the picture belongs
    int64_t at;   // where it was placed (kNoTime: not shown, too late)
};

// Runs `packets` (decoding order, chunk k at slot k) through the model decoder and the
// placement.  `countOf` gives a picture's count from its display slot (nullptr: no counts).
std::vector<Placed> Decode(const std::vector<Packet>& packets, int delay, PicturePlacement::Counts counts,
                           int64_t step, int64_t (*countOf)(int display),
                           std::vector<int64_t>* listing = nullptr) {
    std::vector<int64_t> listed;
    for (size_t k = 0; k < packets.size(); ++k)
        if (packets[k].kind != '-') listed.push_back(int64_t(k));
    PicturePlacement placement(true, listed, counts, step);
    std::vector<Placed> placed;
    std::vector<std::pair<int, int64_t>> held;  // display slot, packet slot
    auto handOut = [&](int64_t tag) {
        const auto first = std::min_element(held.begin(), held.end());
        PicturePlacement::Picture picture;
        picture.bestEffort = tag;
        picture.delay = delay;
        picture.count = countOf != nullptr ? countOf(first->first) : PicturePlacement::kNoCount;
        picture.slot = first->second;
        placed.push_back({first->first, placement.Place(picture, 0)});
        held.erase(first);
    };
    std::vector<std::pair<int, int64_t>> last;
    for (size_t k = 0; k < packets.size(); ++k) {
        const Packet& p = packets[k];
        if (p.kind == '-') continue;
        const int64_t count = countOf != nullptr && !p.lost ? countOf(p.display) : PicturePlacement::kNoCount;
        placement.PacketSent(int64_t(k), count, p.kind == 'I', !p.lost);
        if (p.lost) continue;
        if (p.last) {
            last.emplace_back(p.display, int64_t(k));
            continue;
        }
        held.emplace_back(p.display, int64_t(k));
        if (int(held.size()) > delay) handOut(int64_t(k));
    }
    while (!held.empty()) handOut(PicturePlacement::kNoTime);
    held = last;
    while (!held.empty()) handOut(PicturePlacement::kNoTime);
    if (listing != nullptr) *listing = placement.ListedDisplayTimes(delay);
    return placed;
}

int64_t TimeTicks(int display) { return int64_t(display) * 3 + 1000; }  // three ticks a frame
int64_t OrderCount(int display) { return int64_t(display) * 2; }

// MPEG-4 with two B pictures (delay 1): I0 P3 B1 B2 P6 B4 B5 P9 B7 B8 P11 B10.
std::vector<Packet> TwoBFrames() {
    return {{'I', 0}, {'P', 3}, {'B', 1}, {'B', 2}, {'P', 6},  {'B', 4},
            {'B', 5}, {'P', 9}, {'B', 7}, {'B', 8}, {'P', 11}, {'B', 10}};
}

// H.264 with a pyramid of three B pictures (delay 2): I0 P4 B2 b1 b3 P8 B6 b5 b7 P9.
std::vector<Packet> Pyramid() {
    return {{'I', 0}, {'P', 4}, {'B', 2}, {'B', 1}, {'B', 3},
            {'P', 8}, {'B', 6}, {'B', 5}, {'B', 7}, {'P', 9}};
}

// Periods of order counts that start again at key pictures 5 and 6: I0 P4 B2 b1 b3 I5 I6 P9 B7 B8 P10.
std::vector<Packet> KeysInARow() {
    return {{'I', 0}, {'P', 4}, {'B', 2}, {'B', 1}, {'B', 3}, {'I', 5},
            {'I', 6}, {'P', 9}, {'B', 7}, {'B', 8}, {'P', 10}};
}
int64_t PeriodCount(int display) { return display < 5 ? display * 2 : display == 5 ? 0 : (display - 6) * 2; }

std::string Describe(const std::vector<Placed>& placed) {
    std::string text;
    for (const Placed& p : placed)
        text += std::to_string(p.display) + "@" +
                (p.at == PicturePlacement::kNoTime ? std::string("-") : std::to_string(p.at)) + " ";
    return text;
}

struct SequenceCase {
    const char* name;
    std::vector<Packet> packets;
    int delay;
    PicturePlacement::Counts counts;
    int64_t step;
    int64_t (*countOf)(int);
    bool exact;  // every picture handed out placed at its own slot (otherwise: never before it)
    std::vector<int> tooLate = {};  // pictures that come out after a later one was placed: not shown
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

std::vector<Packet> Lose(std::vector<Packet> packets, std::initializer_list<size_t> lost) {
    for (size_t k : lost) packets[k].lost = true;
    return packets;
}

std::vector<Packet> HandedOutLast(std::vector<Packet> packets, size_t k) {
    packets[k].last = true;
    return packets;
}

// Dropped frames: pictures at 0 1 2 4 5 7 8 9 (3 and 6 dropped).  The writer numbers the packets by
// their decode times, the display times shifted by the decoder's delay, and leaves an empty chunk where
// that skips a number.
std::vector<Packet> DroppedFrames() {
    return {{'I', 0}, {'P', 4}, {'B', 1}, {'B', 2}, {'-', 0},
            {'P', 9}, {'B', 5}, {'-', 0}, {'B', 7}, {'B', 8}};
}

// Frame 1 dropped from a clip with two B pictures (I0 P4 B2 B3 P7 B5 B6 P8): the writer numbers the first
// packet back from the first picture by as much as the first two pictures are apart, two slots, so every
// packet's slot lies two after the display time of the picture it hands out (empty chunks at 1 and 3).
std::vector<Packet> SecondFrameDropped() {
    return {{'I', 0}, {'-', 0}, {'P', 4}, {'-', 0}, {'B', 2},
            {'B', 3}, {'P', 7}, {'B', 5}, {'B', 6}, {'P', 8}};
}

// Frame 1 dropped from a clip with a pyramid of B pictures (I0 P5 B3 b2 b4 P9 B7 b6 b8 P10): the first
// packets are numbered back from the first picture by the time its first three pictures span.
std::vector<Packet> PyramidSecondFrameDropped() {
    return {{'I', 0}, {'-', 0}, {'P', 5}, {'B', 3}, {'-', 0}, {'B', 2},
            {'B', 4}, {'P', 9}, {'B', 7}, {'B', 6}, {'B', 8}, {'P', 10}};
}

// Frame 7 dropped from the end of a clip with two B pictures (I0 P3 B1 B2 P6 B4 B5 P8): the slots do not
// show it (the last picture comes out after the last packet), the picture's time does.
std::vector<Packet> TailFrameDropped() {
    return {{'I', 0}, {'P', 3}, {'B', 1}, {'B', 2}, {'P', 6}, {'B', 4}, {'B', 5}, {'P', 8}};
}

// Every other frame dropped from a clip with two B pictures (I0 P6 B2 B4 P12 B8 B10 P18 B14 B16): the
// packets are two slots apart, and so are the pictures' times.
std::vector<Packet> EveryOtherFrameDropped() {
    return {{'I', 0},  {'-', 0},  {'P', 6},  {'-', 0}, {'B', 2}, {'-', 0},  {'B', 4},
            {'-', 0},  {'P', 12}, {'-', 0},  {'B', 8}, {'-', 0}, {'B', 10}, {'-', 0},
            {'P', 18}, {'-', 0},  {'B', 14}, {'-', 0}, {'B', 16}};
}

using C = PicturePlacement::Counts;
const std::vector<SequenceCase>& SequenceCases() {
    static const std::vector<SequenceCase> cases = {
        {"two_b_frames_intact", TwoBFrames(), 1, C::kNone, 0, nullptr, true},
        {"pyramid_intact", Pyramid(), 2, C::kNone, 0, nullptr, true},
        {"dropped_frames_intact", DroppedFrames(), 1, C::kNone, 0, nullptr, true},
        {"dropped_frames_lost_b", Lose(DroppedFrames(), {3}), 1, C::kTime, 3, TimeTicks, true},
        {"dropped_frames_with_times", DroppedFrames(), 1, C::kTime, 3, TimeTicks, true},
        {"second_frame_dropped", SecondFrameDropped(), 1, C::kNone, 0, nullptr, true},
        {"second_frame_dropped_with_times", SecondFrameDropped(), 1, C::kTime, 3, TimeTicks, true},
        {"pyramid_second_frame_dropped", PyramidSecondFrameDropped(), 2, C::kNone, 0, nullptr, true},
        {"tail_frame_dropped_with_times", TailFrameDropped(), 1, C::kTime, 3, TimeTicks, true},
        // The step of one frame slot is learned from pictures whose packets lie two slots apart.
        {"every_other_frame_dropped_lost_reference_step_learned", Lose(EveryOtherFrameDropped(), {8}), 1,
         C::kTime, 0, TimeTicks, true},
        // Order counts that skip a value once, just before a reference is lost: the step learned is that of
        // one picture, the largest that divides every step seen.
        {"counts_skip_a_value_lost_reference_step_learned", Lose(Pyramid(), {5}), 2, C::kOrder, 0,
         [](int d) { return int64_t(d <= 1 ? 2 * d : 2 * d + 2); }, true},
        // A key picture lost: the order counts after it start again where nothing shows it, and place no
        // picture.
        {"key_pictures_in_a_row_key_lost", Lose(KeysInARow(), {6}), 2, C::kOrder, 2, PeriodCount, false},
        {"key_pictures_in_a_row_key_and_reference_lost", Lose(KeysInARow(), {6, 7}), 2, C::kOrder, 2,
         PeriodCount, false},
        // A picture the decoder hands out only after later ones came out too late: its time has passed and
        // it is not shown, whatever its packet's slot says.
        {"pyramid_picture_handed_out_after_later_ones",
         HandedOutLast(Pyramid(), 4),
         2,
         C::kOrder,
         2,
         OrderCount,
         true,
         {3}},
        {"picture_handed_out_after_later_ones",
         HandedOutLast(TwoBFrames(), 3),
         1,
         C::kTime,
         3,
         TimeTicks,
         true,
         {2}},
        {"pyramid_second_frame_dropped_with_counts", PyramidSecondFrameDropped(), 2, C::kOrder, 2, OrderCount,
         true},
        // A lost B picture costs only itself.
        {"lost_b_picture", Lose(TwoBFrames(), {5}), 1, C::kTime, 3, TimeTicks, true},
        {"lost_b_picture_without_counts", Lose(TwoBFrames(), {5}), 1, C::kNone, 0, nullptr, true},
        // A lost reference holds the one before it back: its time puts it right.
        {"lost_reference", Lose(TwoBFrames(), {4}), 1, C::kTime, 3, TimeTicks, true},
        {"lost_reference_step_learned", Lose(TwoBFrames(), {7}), 1, C::kTime, 0, TimeTicks, true},
        {"lost_first_reference", Lose(TwoBFrames(), {1}), 1, C::kTime, 3, TimeTicks, true},
        {"lost_reference_without_counts", Lose(TwoBFrames(), {4}), 1, C::kNone, 0, nullptr, false},
        {"pyramid_lost_b_reference", Lose(Pyramid(), {2}), 2, C::kOrder, 2, OrderCount, true},
        {"pyramid_lost_b", Lose(Pyramid(), {3}), 2, C::kOrder, 2, OrderCount, true},
        {"pyramid_lost_reference", Lose(Pyramid(), {5}), 2, C::kOrder, 2, OrderCount, true},
        {"pyramid_lost_first_reference", Lose(Pyramid(), {1}), 2, C::kOrder, 2, OrderCount, true},
        // Two pictures lost before any step was seen: the pictures that come out late after them teach no
        // step (the step the headers give holds).
        {"pyramid_lost_reference_and_b_before_any_step", Lose(Pyramid(), {1, 3}), 2, C::kOrder, 2, OrderCount,
         true},
        {"pyramid_lost_without_counts", Lose(Pyramid(), {1, 5}), 2, C::kNone, 0, nullptr, false},
        // Key pictures whose order counts start again, one right after the other.
        {"pyramid_key_pictures_in_a_row", KeysInARow(), 2, C::kOrder, 2, PeriodCount, true},
        {"pyramid_key_pictures_in_a_row_lost_reference", Lose(KeysInARow(), {7}), 2, C::kOrder, 2,
         PeriodCount, true},
        // Counts read wrong: a whole cycle off, backwards, or no whole number of steps.
        {"counts_a_cycle_off", Lose(TwoBFrames(), {4}), 1, C::kTime, 3,
         [](int d) { return d >= 6 ? TimeTicks(d) - 3 * 64 : TimeTicks(d); }, false},
        {"counts_too_small", Lose(TwoBFrames(), {4}), 1, C::kTime, 3,
         [](int d) { return d >= 5 ? TimeTicks(d) - 3 : TimeTicks(d); }, false},
        {"counts_off_step", Lose(Pyramid(), {1}), 2, C::kOrder, 2,
         [](int d) { return int64_t(d) * 2 + (d == 2 ? 1 : 0); }, false},
    };
    return cases;
}

class PictureSequence : public ::testing::TestWithParam<SequenceCase> {};

// No picture is ever placed before its own slot (a later frame would be shown in an earlier one's place),
// and with counts read right every picture handed out is placed at its own slot.
// No picture is ever placed before its own slot (a later frame would be shown in an earlier one's place),
// the pictures placed rise, and with counts read right every picture handed out is placed at its own slot.
TEST_P(PictureSequence, PicturesAreNeverPlacedEarlyAndExactWhereTheirCountsTell) {
    const SequenceCase& c = GetParam();
    const std::vector<Placed> placed = Decode(c.packets, c.delay, c.counts, c.step, c.countOf);
    ASSERT_FALSE(placed.empty());
    int64_t last = PicturePlacement::kNoTime;
    for (const Placed& p : placed) {
        const bool late = std::count(c.tooLate.begin(), c.tooLate.end(), p.display) != 0;
        if (c.exact || late) {
            EXPECT_EQ(p.at, late ? PicturePlacement::kNoTime : p.display) << Describe(placed);
        }
        if (p.at == PicturePlacement::kNoTime) continue;  // came out too late to show
        EXPECT_GE(p.at, p.display) << Describe(placed);
        EXPECT_GT(p.at, last) << Describe(placed);
        last = p.at;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, PictureSequence, ::testing::ValuesIn(SequenceCases()),
                         [](const ::testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

// Without counts, a lost reference makes the pictures held with it come out a packet late: each shows one
// slot late (an earlier picture in its place), none early.
TEST(PicturePlacement, ALostReferenceWithoutCountsMakesThePicturesHeldWithItOneSlotLate) {
    const std::vector<Placed> placed = Decode(Lose(TwoBFrames(), {4}), 1, C::kNone, 0, nullptr);
    std::vector<int64_t> late;
    for (const Placed& p : placed) late.push_back(p.at - p.display);
    EXPECT_EQ(late, (std::vector<int64_t>{0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0})) << Describe(placed);
}

TEST(PicturePlacement, ListedDisplayTimesAreTheSlotsShiftedByTheDelay) {
    const struct {
        std::vector<int64_t> listed;
        int delay;
        std::vector<int64_t> display;
    } cases[] = {
        {{0, 1, 2, 3, 4}, 0, {0, 1, 2, 3, 4}},
        {{0, 1, 2, 3, 4}, 1, {0, 1, 2, 3, 4}},
        {{0, 1, 2, 3, 4}, 2, {0, 1, 2, 3, 4}},
        // Dropped frames (slots 3 and 6 empty): the pictures at 0 1 2 4 5 7 shifted by the delay.
        {{0, 1, 2, 3, 5, 6, 8}, 1, {0, 1, 2, 4, 5, 7, 8}},
        {{0, 1, 2, 3, 5}, 2, {0, 1, 3, 4, 5}},
        // An early frame dropped (frame 1): the first packets span more slots than the delay.
        {{0, 2, 4, 5, 6}, 1, {0, 2, 3, 4, 5}},
        {{0, 2, 3, 5, 6}, 2, {0, 2, 3, 4, 5}},
        {{0}, 2, {0}},
        {{}, 2, {}},
    };
    for (const auto& c : cases) {
        PicturePlacement placement(true, c.listed);
        EXPECT_EQ(placement.ListedDisplayTimes(c.delay), c.display) << "delay " << c.delay;
    }
    // Containers with display times list them as they are.
    EXPECT_EQ(PicturePlacement(false, {0, 5, 9}).ListedDisplayTimes(2), (std::vector<int64_t>{0, 5, 9}));
}

// The pictures handed out after the last packet have no slot: the frames listed for them follow the one
// before them, or the times the pictures' counts gave them (a frame dropped among the last ones is no
// frame lost).
TEST(PicturePlacement, TheFramesListedLastAreWhereThePicturesHandedOutAfterTheLastPacketShow) {
    std::vector<int64_t> listing;
    Decode(TailFrameDropped(), 1, C::kTime, 3, TimeTicks, &listing);
    EXPECT_EQ(listing, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 8}));
    Decode(TailFrameDropped(), 1, C::kNone, 0, nullptr, &listing);
    EXPECT_EQ(listing, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    Decode(Pyramid(), 2, C::kOrder, 2, OrderCount, &listing);
    EXPECT_EQ(listing, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A picture without a time of its own (handed out after the last packet, its count unknown) follows the one
// placed before it; the first of a run shows at the fallback it is given.
TEST(PicturePlacement, PicturesWithoutTimesFollowTheOneBeforeOrTheFallback) {
    PicturePlacement placement(true, {0, 1, 2, 3});
    PicturePlacement::Picture p;
    p.delay = 2;
    EXPECT_EQ(placement.Place(p, 7), 7);
    EXPECT_EQ(placement.Place(p, 7), 8);
    p.bestEffort = 3;  // its packet places it at 1, before the one placed last: it follows that one
    EXPECT_EQ(placement.Place(p, 7), 9);
    placement.Restart();
    p.bestEffort = PicturePlacement::kNoTime;
    EXPECT_EQ(placement.Place(p, 2), 2);
}

TEST(PicturePlacement, DisplayTimeContainersKeepTheLibrarysTimes) {
    PicturePlacement placement(false, {});
    PicturePlacement::Picture p;
    p.bestEffort = 7;
    p.delay = 2;
    EXPECT_EQ(placement.Place(p, 0), 7);
    p.bestEffort = 5;  // as given, even out of order
    EXPECT_EQ(placement.Place(p, 0), 5);
    p.bestEffort = PicturePlacement::kNoTime;
    EXPECT_EQ(placement.Place(p, 0), 6);
    placement.Restart();
    EXPECT_EQ(placement.Place(p, 40), 40);
}

// MPEG-4 picture headers written bit by bit: a video object layer and pictures with their times.
class HeaderBits {
  public:
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1u) != 0);
    }
    void StartCode(uint8_t code) {
        while (bits_.size() % 8 != 0) bits_.push_back(true);
        Put(1, 24);
        Put(code, 8);
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out((bits_.size() + 7) / 8, 0xFF);
        for (size_t k = 0; k < bits_.size(); ++k) {
            if (!bits_[k]) out[k / 8] = uint8_t(out[k / 8] & ~(0x80u >> (k % 8)));
        }
        out.insert(out.end(), 8, 0x55);  // the picture's data
        return out;
    }

  private:
    std::vector<bool> bits_;
};

std::vector<uint8_t> Layer(int resolution, bool controlParameters, bool identifier) {
    HeaderBits b;
    b.StartCode(0x20);
    b.Put(0, 1);  // random accessible
    b.Put(1, 8);  // simple object
    b.Put(identifier ? 1 : 0, 1);
    if (identifier) b.Put(0x2 << 3 | 1, 7);  // version 2, priority 1
    b.Put(1, 4);                             // square pixels
    b.Put(controlParameters ? 1 : 0, 1);
    if (controlParameters) {
        b.Put(1, 2);  // 4:2:0
        b.Put(0, 1);  // low delay
        b.Put(1, 1);  // buffer parameters follow
        b.Put(0, 31);
        b.Put(0, 31);
        b.Put(0, 17);
    }
    b.Put(0, 2);  // rectangular
    b.Put(1, 1);
    b.Put(uint32_t(resolution), 16);
    b.Put(1, 1);
    return b.Bytes();
}

std::vector<uint8_t> Picture(int type, int seconds, int increment, int incrementBits) {
    HeaderBits b;
    b.StartCode(0xB6);
    b.Put(uint32_t(type), 2);
    for (int s = 0; s < seconds; ++s) b.Put(1, 1);
    b.Put(0, 1);
    b.Put(1, 1);  // marker
    b.Put(uint32_t(increment), incrementBits);
    return b.Bytes();
}

std::vector<uint8_t> GroupOfPictures(int hours, int minutes, int seconds) {
    HeaderBits b;
    b.StartCode(0xB3);
    b.Put(uint32_t(hours), 5);
    b.Put(uint32_t(minutes), 6);
    b.Put(1, 1);
    b.Put(uint32_t(seconds), 6);
    return b.Bytes();
}

std::vector<uint8_t> Concatenated(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Mpeg4PictureTimes, ReadsTheLayersClockResolution) {
    for (bool control : {false, true}) {
        for (bool identifier : {false, true}) {
            for (int resolution : {1, 25, 30000}) {
                Mpeg4PictureTimes times;
                const std::vector<uint8_t> layer = Layer(resolution, control, identifier);
                ASSERT_TRUE(times.ReadHeaders(layer.data(), layer.size()));
                EXPECT_EQ(times.Resolution(), resolution);
            }
        }
    }
    Mpeg4PictureTimes times;
    const std::vector<uint8_t> none = Picture(0, 0, 0, 5);
    EXPECT_FALSE(times.ReadHeaders(none.data(), none.size()));
    std::vector<uint8_t> cut = Layer(25, true, true);
    cut.resize(12);
    EXPECT_FALSE(times.ReadHeaders(cut.data(), cut.size()));
}

// Reference pictures add their whole seconds to the clock; a B picture counts its seconds from the
// reference picture before the last one (it shows between them); a group of pictures sets the seconds.
TEST(Mpeg4PictureTimes, PictureTimesFollowTheSecondsOfTheReferencePictures) {
    Mpeg4PictureTimes times;
    const std::vector<uint8_t> layer = Layer(25, false, false);
    ASSERT_TRUE(times.ReadHeaders(layer.data(), layer.size()));
    const struct {
        std::vector<uint8_t> packet;
        int64_t time;
    } sequence[] = {
        {Picture(0, 0, 0, 5), 0},    // I at 0
        {Picture(1, 0, 24, 5), 24},  // P at 24
        {Picture(2, 0, 22, 5), 22},  // B at 22
        {Picture(1, 1, 2, 5), 27},   // P at 1 s + 2
        {Picture(2, 1, 0, 5), 25},   // B: one second after the reference before the last one
        {Picture(2, 1, 1, 5), 26},
        {GroupOfPictures(0, 1, 0), PicturePlacement::kNoCount},  // no picture: its seconds hold
        {Picture(0, 0, 3, 5), 60 * 25 + 3},                      // I in the group at 1 min
        {Concatenated(GroupOfPictures(0, 2, 1), Picture(0, 0, 4, 5)), 121 * 25 + 4},
        {{0, 0, 0, 0, 0, 0}, PicturePlacement::kNoCount},
    };
    for (const auto& s : sequence) EXPECT_EQ(times.Read(s.packet.data(), s.packet.size()), s.time);
}

}  // namespace
}  // namespace vodrel
