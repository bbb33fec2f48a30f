#include "converter/picture_placement.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vodrel {

PicturePlacement::PicturePlacement(bool decodeTimesOnly, std::vector<int64_t> listedDecodeTimes,
                                   Counts counts, int64_t step)
    : decodeTimesOnly_(decodeTimesOnly),
      listed_(std::move(listedDecodeTimes)),
      counts_(counts),
      step_(step) {}

void PicturePlacement::Restart() {
    previous_ = kNoTime;
    previousCount_ = kNoCount;
    refused_ = false;
    periods_.clear();
    periodLargest_ = kNoCount;
    previousPeriod_ = kNoTime;
    drained_.clear();
    displayDelay_ = -1;
}

void PicturePlacement::PacketSent(int64_t slot, int64_t count, bool key, bool taken) {
    if (!taken) refused_ = true;
    const auto at = std::lower_bound(listed_.begin(), listed_.end(), slot);
    const bool listed = at != listed_.end() && *at == slot;
    if (!taken && key && listed && counts_ == Counts::kOrder) {
        // The order counts after it may start again where nothing shows it: they measure from a key
        // picture this run never had.
        periods_[slot] = Period{kNoCount, size_t(at - listed_.begin())};
        return;
    }
    if (!taken || count == kNoCount) return;
    // The file's first picture shows first; a key picture whose order count starts again shows after
    // every picture decoded before it and before every one after it.
    const bool first = periods_.empty() && listed && at == listed_.begin();
    const bool restart = counts_ == Counts::kOrder && key && listed &&
                         (periodLargest_ != kNoCount ? count <= periodLargest_ : count == 0);
    if (first || restart) {
        periods_[slot] = Period{count, size_t(at - listed_.begin())};
        periodLargest_ = count;
    }
    periodLargest_ = periodLargest_ == kNoCount ? count : std::max(periodLargest_, count);
}

int64_t PicturePlacement::Place(const Picture& picture, int64_t fallback) {
    if (!decodeTimesOnly_) return previous_ = Follow(picture.bestEffort, fallback);
    const int64_t byPacket =
        picture.bestEffort != kNoTime ? picture.bestEffort - Shift(picture.delay) : kNoTime;
    const bool counted = counts_ != Counts::kNone && picture.count != kNoCount;
    const int64_t step = counted && previousCount_ != kNoCount ? picture.count - previousCount_ : 0;
    const int64_t byCount = counted && step_ > 0 ? ByCount(picture, step) : kNoTime;
    // The earlier of the two, where both are known.
    const int64_t time =
        byCount != kNoTime && (byPacket == kNoTime || byCount < byPacket) ? byCount : byPacket;
    // Its count places it before a picture already shown: it came out late, after a lost packet held it
    // back, and its time has passed.
    if (byCount != kNoTime && previous_ != kNoTime && time <= previous_) return kNoTime;
    const int64_t placed = Follow(time, fallback);
    if (counted && byPacket != kNoTime) LearnStep(step, placed);
    previous_ = placed;
    previousCount_ = counted ? picture.count : kNoCount;
    if (picture.bestEffort == kNoTime) {
        drained_.push_back(placed);
        displayDelay_ = -1;
    }
    return placed;
}

int64_t PicturePlacement::Follow(int64_t time, int64_t fallback) const {
    if (time == kNoTime) return previous_ != kNoTime ? previous_ + 1 : fallback;
    return decodeTimesOnly_ && previous_ != kNoTime && time <= previous_ ? previous_ + 1 : time;
}

void PicturePlacement::LearnStep(int64_t step, int64_t time) {
    // Before any packet is refused, pictures come out in a row at their packets' places: their steps
    // give the count of one picture (or of one frame slot).  After one, a picture placed late makes the
    // step to the next one on time look larger per slot than it is.
    if (refused_ || previous_ == kNoTime || step <= 0) return;
    const int64_t apart = counts_ == Counts::kTime ? time - previous_ : 1;
    if (apart <= 0 || step % apart != 0) return;
    step_ = stepLearned_ ? std::gcd(step_, step / apart) : step / apart;
    stepLearned_ = true;
}

int64_t PicturePlacement::ByCount(const Picture& picture, int64_t step) {
    const int64_t earliest = EarliestDisplay(picture);
    int64_t best = kNoTime;
    const auto consider = [&best, earliest](int64_t t) {
        if (t != kNoTime && (earliest == kNoTime || t >= earliest) && (best == kNoTime || t < best)) best = t;
    };
    const Period* period = PeriodOf(picture);
    const int64_t periodKey =
        period != nullptr ? std::prev(periods_.upper_bound(picture.slot))->first : kNoTime;
    const bool samePeriod = counts_ == Counts::kTime || periodKey == previousPeriod_;
    previousPeriod_ = periodKey;
    // As far after the previous picture as the counts say, where they count in the same period.
    if (samePeriod && previous_ != kNoTime && step > 0 && step % step_ == 0)
        consider(CountedAfter(previous_, step / step_, picture.delay));
    // As far after the key picture that starts its period (not one this run never had).
    if (period != nullptr && period->count != kNoCount) consider(AfterPeriodKey(picture, *period));
    return best;
}

int64_t PicturePlacement::EarliestDisplay(const Picture& picture) {
    // No picture shows before the listed slot `delay` places before its packet's: at most that many
    // pictures decoded before it show after it.  A count that says otherwise was read wrong.
    if (picture.slot == kNoTime) return kNoTime;
    const std::vector<int64_t>& display = ListedDisplayTimes(picture.delay);
    const size_t index =
        size_t(std::lower_bound(listed_.begin(), listed_.end(), picture.slot) - listed_.begin());
    const size_t delay = size_t(picture.delay);
    return index >= delay && index - delay < display.size() ? display[index - delay] : kNoTime;
}

const PicturePlacement::Period* PicturePlacement::PeriodOf(const Picture& picture) const {
    if (picture.slot == kNoTime) return nullptr;
    const auto after = periods_.upper_bound(picture.slot);
    return after != periods_.begin() ? &std::prev(after)->second : nullptr;
}

int64_t PicturePlacement::AfterPeriodKey(const Picture& picture, const Period& period) {
    const std::vector<int64_t>& display = ListedDisplayTimes(picture.delay);
    const int64_t apart = picture.count - period.count;
    if (apart < 0 || apart % step_ != 0 || period.index >= display.size()) return kNoTime;
    const int64_t key = display[period.index];
    return apart == 0 ? key : CountedAfter(key, apart / step_, picture.delay);
}

std::vector<int64_t> PicturePlacement::BuildDisplayTimes(int delay) const {
    if (!decodeTimesOnly_ || delay <= 0 || listed_.empty()) return listed_;
    // The first `delay` packets hand out nothing; the last `delay` pictures come out at the end, after the
    // one before them.
    std::vector<int64_t> shown;
    const int64_t shift = Shift(delay);
    for (size_t k = size_t(delay); k < listed_.size(); ++k) shown.push_back(listed_[k] - shift);
    for (size_t k = 0; k < size_t(delay) && shown.size() < listed_.size(); ++k) {
        const int64_t next = shown.empty() ? listed_.front() : shown.back() + 1;
        shown.push_back(k < drained_.size() ? std::max(next, drained_[k]) : next);
    }
    return shown;
}

int64_t PicturePlacement::ListedAfter(int64_t slot) const {
    const auto after = std::upper_bound(listed_.begin(), listed_.end(), slot);
    return after != listed_.end() ? *after : slot + 1;
}

int64_t PicturePlacement::Shift(int delay) const {
    if (delay <= 0 || listed_.size() <= size_t(delay)) return delay;
    return listed_[size_t(delay)] - listed_.front();
}

const std::vector<int64_t>& PicturePlacement::ListedDisplayTimes(int delay) {
    if (displayDelay_ != delay) {
        display_ = BuildDisplayTimes(delay);
        displayDelay_ = delay;
    }
    return display_;
}

int64_t PicturePlacement::CountedAfter(int64_t from, int64_t steps, int delay) {
    if (counts_ == Counts::kTime) return from + steps;
    ListedDisplayTimes(delay);
    if (display_.empty() || steps < 1) return kNoTime;
    // Index of the last listed slot at or before `from` (-1 when none).
    const int64_t at = std::upper_bound(display_.begin(), display_.end(), from) - display_.begin() - 1;
    if (steps > int64_t(display_.size()) - 1 - at) return kNoTime;
    return display_[size_t(at + steps)];
}

namespace {

// MSB-first bits of a byte string; reading past its end sets `overrun`.
struct Bits {
    const uint8_t* data;
    size_t size;
    size_t bit = 0;
    bool overrun = false;
    uint32_t Read(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++bit) {
            if (bit / 8 >= size) {
                overrun = true;
                return 0;
            }
            v = v << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1u);
        }
        return v;
    }
};

// The position after the next start code 00 00 01 xx with `low` <= xx <= `high` at or after `from`; 0 when
// there is none.
size_t StartCode(const uint8_t* data, size_t size, size_t from, uint8_t low, uint8_t high) {
    for (size_t at = from; at + 4 <= size; ++at) {
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && data[at + 3] >= low &&
            data[at + 3] <= high)
            return at + 4;
    }
    return 0;
}

}  // namespace

bool Mpeg4PictureTimes::ReadHeaders(const uint8_t* data, size_t size) {
    const size_t layer = StartCode(data, size, 0, 0x20, 0x2F);  // video object layer
    if (layer == 0) return false;
    Bits b{data + layer, size - layer};
    b.Read(1);  // random accessible
    b.Read(8);  // object type
    int version = 1;
    if (b.Read(1) != 0) {
        version = int(b.Read(4));
        b.Read(3);  // priority
    }
    if (b.Read(4) == 15) b.Read(16);  // extended pixel aspect ratio
    if (b.Read(1) != 0) {             // control parameters
        b.Read(3);                    // chroma format, low delay
        if (b.Read(1) != 0) {         // buffer parameters: 79 bits
            b.Read(31);
            b.Read(31);
            b.Read(17);
        }
    }
    const uint32_t shape = b.Read(2);
    if (shape == 3 && version != 1) b.Read(4);
    if (b.Read(1) != 1) return false;  // marker
    const uint32_t resolution = b.Read(16);
    if (b.overrun || b.Read(1) != 1 || resolution == 0) return false;
    resolution_ = int(resolution);
    return true;
}

int64_t Mpeg4PictureTimes::Read(const uint8_t* packet, size_t size) {
    if (resolution_ == 0 && !ReadHeaders(packet, size)) return PicturePlacement::kNoCount;
    size_t at = 0;
    for (;;) {
        at = StartCode(packet, size, at, 0xB3, 0xB6);
        if (at == 0) return PicturePlacement::kNoCount;
        const uint8_t code = packet[at - 1];
        Bits b{packet + at, size - at};
        if (code == 0xB3) {  // group of pictures: its time code sets the whole seconds
            const uint32_t hours = b.Read(5), minutes = b.Read(6);
            b.Read(1);
            const uint32_t seconds = b.Read(6);
            if (!b.overrun) seconds_ = int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds;
            continue;
        }
        if (code != 0xB6) continue;
        const uint32_t type = b.Read(2);
        int64_t modulo = 0;
        while (b.Read(1) == 1 && !b.overrun) ++modulo;
        if (b.Read(1) != 1) return PicturePlacement::kNoCount;  // marker
        int bits = 1;
        while ((1 << bits) < resolution_) ++bits;
        const uint32_t increment = b.Read(bits);
        if (b.overrun || increment >= uint32_t(resolution_)) return PicturePlacement::kNoCount;
        if (type == 2) return (lastSeconds_ + modulo) * resolution_ + increment;  // B picture
        lastSeconds_ = seconds_;
        seconds_ += modulo;
        return seconds_ * resolution_ + increment;
    }
}

}  // namespace vodrel
