// Where each picture a video decoder hands out belongs in time, in units of its stream, for one run of
// decoding (from the start of the file or from a seek).
//
// Containers with display times (QuickTime) give each picture its own: libavcodec's best-effort timestamp.
// AVI files keep only the order pictures are decoded in: chunk k is frame slot k, dropped frames are empty
// chunks.  A decoder that reorders holds back `delay` pictures and hands out the earliest one it holds each
// time it takes a packet.  A writer numbers its packets by decode times, which are the display times of the
// pictures in display order `delay` packets behind, and it numbers the first `delay` packets back from the
// first picture by as far as its first pictures are apart: the file's first picture shows at its first slot,
// and the picture handed out on the packet at slot d shows at d less the slots the first `delay` packets
// span (`delay` slots where no early frame was dropped).  libavcodec gives each picture the decode time of
// the packet it came out on (its pkt_dts, which is the best-effort timestamp of such files), and the
// pictures still held at the end of the stream follow the last one.
//
// A packet the decoder refuses (damaged) leaves one picture fewer in its hold: until the time of the
// picture it lost has passed, each picture comes out a packet or more later than in the intact stream and
// would show late (an earlier picture in its place, told as lost).  Each picture's own count puts it right:
// H.264 pictures carry an order count (libavcodec's parser reads it), MPEG-4 pictures their time
// (`Mpeg4PictureTimes`).  A picture is placed as many listed slots after the previous picture, or after the
// key picture that starts its period of counts, as the counts say, where that is earlier than its packet
// places it.  The file's first picture starts a period at the first slot; an H.264 key picture whose counts
// start again (every picture decoded before it shows before it, every one after it after) starts one at the
// display slot of its packet's place in the list.  A count is believed only where it keeps the picture at
// or after the slot its packet allows (at most `delay` pictures decoded before it show after it), so a
// count read wrong never moves a later picture into an earlier slot; a picture that a count places before
// one already placed came out too late and is not shown.
//
// Pictures decoded from a reference the decoder never had are placed like any other: the decoder cannot
// tell them from intact ones (the damage of a lost reference often heals before the next key picture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace vodrel {

class PicturePlacement {
  public:
    static constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();
    static constexpr int64_t kNoCount = std::numeric_limits<int64_t>::min();

    // What a picture's count measures: nothing (no counts), its place among the pictures shown (H.264
    // order counts: `step` per picture), or its time (MPEG-4: `step` per frame slot of the stream).
    enum class Counts { kNone, kOrder, kTime };

    // `decodeTimesOnly`: the container keeps decode times only (AVI).  `listedDecodeTimes`: the slots of the
    // packets the file lists with a picture (non-empty chunks), rising; may be empty when it lists none.
    // `step`: the count step of one picture or frame slot as the stream's headers give it (0: not known; it
    // is then learned from the pictures in a row before any packet is refused).
    PicturePlacement(bool decodeTimesOnly, std::vector<int64_t> listedDecodeTimes,
                     Counts counts = Counts::kNone, int64_t step = 0);

    // A new run of decoding: nothing placed yet.
    void Restart();

    // A packet sent to the decoder: its slot and count (kNoCount when it gives none), whether the file
    // marks it a key frame and whether the decoder took it.
    void PacketSent(int64_t slot, int64_t count, bool key, bool taken);

    // The slot of the next packet the file lists with a picture after `slot` (`slot` + 1 after the last).
    int64_t ListedAfter(int64_t slot) const;

    // A picture the decoder handed out.
    struct Picture {
        int64_t bestEffort = kNoTime;  // libavcodec's timestamp for it (kNoTime after the end)
        int delay = 0;                 // the decoder's delay (pictures held back) when it came out
        int64_t count = kNoCount;      // its count, where the packet that carried it gives one
        int64_t slot = kNoTime;        // the slot of the packet that carried it (decode-times-only files)
    };
    // The display time of `picture`; the first of a run that has no time of its own shows at `fallback`.
    // kNoTime for a picture whose count places it before one already placed: it came out too late to show.
    int64_t Place(const Picture& picture, int64_t fallback);

    // The display times of the pictures the file lists, rising, for a decoder of `delay` (decode-times-only
    // containers; otherwise the listed times themselves).  The pictures handed out after the last packet have
    // no slot: they follow the one before them, or take the times their counts gave them in this run.
    const std::vector<int64_t>& ListedDisplayTimes(int delay);

  private:
    struct Period;
    // `time`, or right after the picture placed before it where it has none or would not follow it
    // (`fallback` for the first of a run without a time).
    int64_t Follow(int64_t time, int64_t fallback) const;
    // Learns the count of one picture (or frame slot) from a picture `step` counts after the previous one
    // placed at `time`.
    void LearnStep(int64_t step, int64_t time);
    // The earliest display time the counts give `picture`, `step` counts after the previous one; kNoTime
    // where they give none.
    int64_t ByCount(const Picture& picture, int64_t step);
    // The earliest display time `picture`'s packet allows (kNoTime: any).
    int64_t EarliestDisplay(const Picture& picture);
    // The period of counts `picture` belongs to by its packet's slot; nullptr where there is none.
    const Period* PeriodOf(const Picture& picture) const;
    // The display time `picture`'s count gives it after the key picture that starts `period`.
    int64_t AfterPeriodKey(const Picture& picture, const Period& period);
    // The display time `steps` counted steps after `from`; kNoTime when the file lists no such slot.
    int64_t CountedAfter(int64_t from, int64_t steps, int delay);
    // How far the slot of the packet a picture comes out on lies after the picture's display time, for a
    // decoder of `delay`: the slots the first `delay` listed packets span.  A writer numbers the packets by
    // decode times, which run ahead of the display times by the time its first pictures are apart: one slot
    // each in a clip that keeps every frame, more where an early frame was dropped.
    int64_t Shift(int delay) const;
    // ListedDisplayTimes(delay), made anew.
    std::vector<int64_t> BuildDisplayTimes(int delay) const;

    bool decodeTimesOnly_;
    std::vector<int64_t> listed_;  // decode times
    Counts counts_;
    int64_t step_;
    bool stepLearned_ = false;
    // The run.
    bool refused_ = false;  // a packet of this run was refused
    // The key pictures of this run that start a period of counts, by slot: their counts and places in the
    // list (the file's first picture, and H.264 key pictures whose order counts start again; a key picture
    // the decoder refused has no count).
    struct Period {
        int64_t count;
        size_t index;
    };
    std::map<int64_t, Period> periods_;
    int64_t periodLargest_ = kNoCount;  // the largest count taken in the latest period
    int64_t previousPeriod_ = kNoTime;  // the key slot of the period of the last picture counted
    int64_t previous_ = kNoTime;        // display time of the last picture placed in this run
    int64_t previousCount_ = kNoCount;
    std::vector<int64_t> drained_;  // the times placed for the pictures handed out after the last packet
    int displayDelay_ = -1;         // the delay `display_` is for (-1: to be made anew)
    std::vector<int64_t> display_;
};

// The times of MPEG-4 visual pictures, in ticks of the stream's own clock, read from their headers in
// decoding order (a B picture's whole seconds count from the reference picture before it).
class Mpeg4PictureTimes {
  public:
    // Reads the clock's resolution from the stream's headers (`data`: its extradata, or a packet that
    // carries them); false when they give none.
    bool ReadHeaders(const uint8_t* data, size_t size);
    int Resolution() const { return resolution_; }
    // A new run of decoding from the start of the stream.
    void Restart() { seconds_ = lastSeconds_ = 0; }
    // The time of the picture in `packet`; kNoCount when it holds none or it cannot be read.
    int64_t Read(const uint8_t* packet, size_t size);

  private:
    int resolution_ = 0;
    int64_t seconds_ = 0;      // whole seconds at the last reference picture
    int64_t lastSeconds_ = 0;  // and at the one before it, where a B picture's seconds count from
};

}  // namespace vodrel
