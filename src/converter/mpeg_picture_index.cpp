#include "converter/mpeg_picture_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace vodrel {

bool MpegQuantiserMatrices::operator==(const MpegQuantiserMatrices& o) const {
    return std::memcmp(intra, o.intra, 64) == 0 && std::memcmp(nonIntra, o.nonIntra, 64) == 0;
}

void LinkPictureIndex(PictureIndex& index) {
    int lastISeen = -1;
    int lastRef = -1;
    int firstPendingB = 0;  // B entries from here on wait for their backward reference
    const int n = static_cast<int>(index.size());
    auto linkPending = [&](int to, int backward) {
        for (int b = firstPendingB; b < to; ++b) {
            if (index[b].type != kIndexB) continue;
            index[b].lastI = lastISeen;
            index[b].forwardRef = lastRef;
            index[b].backwardRef = backward;
        }
    };
    for (int k = 0; k < n; ++k) {
        PictureIndexEntry& e = index[k];
        if (e.type == kIndexLost) e.lastI = e.forwardRef = e.backwardRef = -1;
        if (e.type == kIndexB || e.type == kIndexLost) continue;
        linkPending(k, k);
        if (e.type == kIndexI) {
            e.lastI = e.forwardRef = e.backwardRef = k;
            lastISeen = k;
        } else {
            e.lastI = lastISeen;
            e.forwardRef = lastRef;
            e.backwardRef = k;
        }
        lastRef = k;
        firstPendingB = k + 1;
    }
    linkPending(n, -1);
}

int64_t MpegTimeCodeFrames(bool dropFrame, int hours, int minutes, int seconds, int pictures,
                           double framesPerSecond) {
    const int64_t rate = static_cast<int64_t>(framesPerSecond + 0.5);
    if (framesPerSecond <= 0 || rate < 1) return -1;
    const int64_t totalMinutes = 60 * int64_t(hours) + minutes;
    int64_t frames = (60 * totalMinutes + seconds) * rate + pictures;
    // Drop-frame counting skips the first numbers of every minute but each tenth.
    const int64_t dropped = rate == 30 ? 2 : rate == 60 ? 4 : 0;
    if (dropFrame) frames -= dropped * (totalMinutes - totalMinutes / 10);
    return frames;
}

namespace {

// The display order the arrival of pictures gives, for streams whose temporal references cannot be used:
// a B picture shows as it arrives, a reference picture when the next one arrives or its sequence ends.
std::vector<int64_t> PositionsByArrival(const std::vector<ScannedPicture>& pictures) {
    std::vector<int64_t> position(pictures.size(), -1);
    int64_t next = 0;
    int newest = -1;  // the newest reference picture, not yet placed
    auto placeNewest = [&]() {
        if (newest >= 0) position[size_t(newest)] = next++;
        newest = -1;
    };
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].type == kIndexB) {
            position[i] = next++;
        } else {
            placeNewest();
            newest = static_cast<int>(i);
        }
        if (pictures[i].sequenceEndAfter) placeNewest();
    }
    placeNewest();
    return position;
}

// Display positions from the groups' time codes and the pictures' temporal references; empty when the
// temporal references contradict the order the pictures arrive in (a stream that does not fill them in).
//
// A damaged stretch may take a group's header with it, so that the pictures after it count their temporal
// references from a group start the scan never saw. When the next group's time code then lies beyond the
// positions given, the pictures from the first one after the damage on are moved up to meet it.
//
// A B picture follows its backward reference in the file: when the reference picture last met is not of
// its group, or shows before it, that reference was lost (`backwardLost`).
class TemporalReferencePlacement {
  public:
    TemporalReferencePlacement(const std::vector<ScannedPicture>& pictures,
                               const std::vector<ScannedGroup>& groups)
        : pictures_(pictures),
          groups_(groups),
          position_(pictures.size(), -1),
          forwardLost_(pictures.size(), false),
          backwardLost_(pictures.size(), false) {}

    std::vector<int64_t> Place(std::vector<bool>& forwardLost, std::vector<bool>& backwardLost) {
        for (size_t i = 0; i < pictures_.size(); ++i) {
            const bool headerLost = HeaderLost(i);
            if (pictures_[i].group != group_ || headerLost) StartGroup(i, headerLost);
            NoteLostReferences(i);
            const int64_t at = base_ + pictures_[i].temporalReference;
            Take(i, at);
            next_ = std::max(next_, at + 1);
        }
        forwardLost = std::move(forwardLost_);
        backwardLost = std::move(backwardLost_);
        // A stream that does not fill its temporal references in restarts groups all the time; damage does
        // so a few times.
        if (restarts_ > 4 + pictures_.size() / 16) return {};
        return position_;
    }

  private:
    // A reference picture that does not come after the group's last one, or a B picture that does not come
    // after the one before that, or one whose place is taken, starts a group whose header was lost.
    bool HeaderLost(size_t i) const {
        const ScannedPicture& p = pictures_[i];
        if (p.group != group_) return false;
        const int latest = p.type != kIndexB ? referenceTr_ : earlierReferenceTr_;
        return p.temporalReference <= latest || Taken(base_ + p.temporalReference);
    }

    void StartGroup(size_t i, bool headerLost) {
        restarts_ += headerLost ? 1 : 0;
        base_ = next_;
        const ScannedPicture& p = pictures_[i];
        const ScannedGroup* g = !headerLost && p.group >= 0 ? &groups_[size_t(p.group)] : nullptr;
        if (g && g->timeCode >= 0) MeetTimeCode(i, *g);
        group_ = p.group;
        runStart_ = i;
        runHeaded_ = g != nullptr;
        if (g) {
            runOffset_ = g->fileOffset;
            runBase_ = base_;
        }
        referenceTr_ = earlierReferenceTr_ = -1;
    }

    // Frames lost before group g (of picture i) show as a step in its time code; the group before cannot
    // have held more frames than its bytes could (eight a picture at the least).
    void MeetTimeCode(size_t i, const ScannedGroup& g) {
        const int64_t byTimeCode = anchored_ ? g.timeCode + timeCodeOffset_ : g.timeCode;
        const int64_t mostFrames = std::max<int64_t>(g.fileOffset - runOffset_, 0) / 8 + 1;
        const size_t moved = FirstToMove(i);
        // A group shows a reference picture last: when the last of the pictures to move is a B picture, its
        // backward reference was lost after it.
        const int64_t end = next_ + (LastShownIsB(moved, i) ? 1 : 0);
        if (byTimeCode >= end && byTimeCode - runBase_ <= mostFrames) {
            Move(moved, i, byTimeCode - end);
            base_ = byTimeCode;
        }
        timeCodeOffset_ = base_ - g.timeCode;
        anchored_ = true;
    }

    // A group that began without its header lost it with the stretch before it: all of it moves. In one
    // that began at its header, the pictures from the first after damage on move.
    size_t FirstToMove(size_t i) const {
        if (!runHeaded_) return runStart_;
        for (size_t k = runStart_ + 1; k < i; ++k)
            if (pictures_[k].damagedBefore) return k;
        return i;
    }

    bool LastShownIsB(size_t from, size_t to) const {
        if (from >= to) return false;
        size_t last = from;
        for (size_t k = from; k < to; ++k)
            if (position_[k] > position_[last]) last = k;
        return pictures_[last].type == kIndexB;
    }

    void Move(size_t from, size_t to, int64_t by) {
        for (size_t k = from; k < to; ++k) taken_[size_t(position_[k])] = false;
        for (size_t k = from; k < to; ++k) Take(k, position_[k] + by);
    }

    void NoteLostReferences(size_t i) {
        const ScannedPicture& p = pictures_[i];
        if (p.type != kIndexB) {
            forwardLost_[i] = p.type == kIndexP && referenceTr_ < 0;
            earlierReferenceTr_ = referenceTr_;
            referenceTr_ = p.temporalReference;
            referenceSeen_ = true;
        } else {
            // Before the file's first reference picture nothing was lost: it is the file's own start.
            backwardLost_[i] = referenceTr_ < p.temporalReference && (referenceSeen_ || p.damagedBefore);
        }
    }

    bool Taken(int64_t at) const { return size_t(at) < taken_.size() && taken_[size_t(at)]; }
    void Take(size_t k, int64_t at) {
        if (size_t(at) >= taken_.size()) taken_.resize(size_t(at) + 1);
        taken_[size_t(at)] = true;
        position_[k] = at;
    }

    const std::vector<ScannedPicture>& pictures_;
    const std::vector<ScannedGroup>& groups_;
    std::vector<int64_t> position_;
    std::vector<bool> forwardLost_, backwardLost_;
    std::vector<bool> taken_;
    int64_t next_ = 0;       // one past the latest position given
    bool anchored_ = false;  // timeCodeOffset_ maps time codes to positions
    int64_t timeCodeOffset_ = 0;
    int group_ = -2;
    size_t runStart_ = 0;     // the first picture of the current group
    bool runHeaded_ = false;  // the current group began at a header the scan read
    int64_t base_ = 0;
    int64_t runOffset_ = 0, runBase_ = 0;  // where the last group read starts, in the file and in frames
    int referenceTr_ = -1, earlierReferenceTr_ = -1;  // of the group's last two reference pictures
    size_t restarts_ = 0;
    bool referenceSeen_ = false;
};

bool IsReference(const PictureIndexEntry& e) { return e.type == kIndexI || e.type == kIndexP; }

// The distance most common between neighbouring reference pictures with nothing lost between them; 1
// when there are none.
int MostCommonReferenceSpacing(const PictureIndex& index) {
    std::map<int, int> spacings;  // distance: how often it is met
    for (int k = 0, previous = -1, lostSince = 0; k < int(index.size()); ++k) {
        if (index[k].type == kIndexLost) ++lostSince;
        if (!IsReference(index[k])) continue;
        if (previous >= 0 && lostSince == 0) ++spacings[k - previous];
        previous = k;
        lostSince = 0;
    }
    int spacing = 1, best = 0;
    for (const auto& [distance, times] : spacings) {
        if (times > best) {
            best = times;
            spacing = distance;
        }
    }
    return spacing;
}

// Whether a reference picture was lost between entries from and to: a lost entry a whole number of
// `spacing`s after `anchor`, the reference before them, or any lost entry when there is none (-1).
bool ReferenceLostBetween(const PictureIndex& index, int anchor, int from, int to, int spacing) {
    for (int k = from + 1; k < to; ++k)
        if (index[k].type == kIndexLost && (anchor < 0 || (k - anchor) % spacing == 0)) return true;
    return false;
}

// The first reference entry after entry k (the index's size when none).
int NextReference(const PictureIndex& index, int k) {
    int following = k + 1;
    while (following < int(index.size()) && !IsReference(index[following])) ++following;
    return following;
}

}  // namespace

PictureIndex PlacePictures(const std::vector<ScannedPicture>& pictures,
                           const std::vector<ScannedGroup>& groups) {
    std::vector<bool> forwardLost, backwardLost;
    std::vector<int64_t> position =
        TemporalReferencePlacement(pictures, groups).Place(forwardLost, backwardLost);
    if (position.empty() && !pictures.empty()) {
        position = PositionsByArrival(pictures);
        forwardLost.assign(pictures.size(), false);
        backwardLost.assign(pictures.size(), false);
    }
    int64_t count = 0, lastOffset = 0;
    for (int64_t at : position) count = std::max(count, at + 1);
    for (const ScannedPicture& p : pictures) lastOffset = std::max(lastOffset, p.fileOffset);
    // Lost entries take no more frames than the bytes of the file could have held (eight a picture at the
    // least; temporal references reach 1023 ahead).
    if (count > int64_t(pictures.size()) + lastOffset / 8 + 1024) {
        position = PositionsByArrival(pictures);
        forwardLost.assign(pictures.size(), false);
        backwardLost.assign(pictures.size(), false);
        count = int64_t(pictures.size());
    }
    PictureIndex index;
    PictureIndexEntry lost;
    lost.type = kIndexLost;
    index.assign(size_t(count), lost);
    for (size_t i = 0; i < pictures.size(); ++i) {
        PictureIndexEntry& e = index[size_t(position[i])];
        e.fileOffset = pictures[i].fileOffset;
        e.packetBytesLeft = pictures[i].packetBytesLeft;
        e.type = pictures[i].type;
        e.matrices = pictures[i].matrices;
        e.forwardLost = forwardLost[i];
        e.backwardLost = backwardLost[i];
    }
    LinkPictureIndex(index);
    MarkLostReferences(index);
    return index;
}

void MarkLostReferences(PictureIndex& index) {
    const int spacing = MostCommonReferenceSpacing(index);
    for (int k = 0, previous = -1; k < int(index.size()); ++k) {
        PictureIndexEntry& e = index[k];
        if (e.type == kIndexP || e.type == kIndexB)
            e.forwardLost = e.forwardLost || ReferenceLostBetween(index, previous, previous, k, spacing);
        if (e.type == kIndexB)
            e.backwardLost =
                e.backwardLost || ReferenceLostBetween(index, previous, k, NextReference(index, k), spacing);
        if (IsReference(e)) previous = k;
    }
}

namespace {
struct CachedIndex {
    int64_t size = 0;
    int64_t modified = 0;
    std::shared_ptr<const PictureIndex> index;
};

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, CachedIndex>& Cache() {
    static std::map<std::string, CachedIndex> cache;
    return cache;
}

bool FileStamp(const std::string& path, int64_t& size, int64_t& modified) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    size = static_cast<int64_t>(st.st_size);
    modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}
}  // namespace

std::shared_ptr<const PictureIndex> PictureIndexCache::Find(const std::string& path) {
    int64_t size = 0, modified = 0;
    if (!FileStamp(path, size, modified)) return nullptr;
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto it = Cache().find(path);
    if (it == Cache().end() || it->second.size != size || it->second.modified != modified) return nullptr;
    return it->second.index;
}

void PictureIndexCache::Store(const std::string& path, std::shared_ptr<const PictureIndex> index) {
    int64_t size = 0, modified = 0;
    if (!FileStamp(path, size, modified)) return;
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache()[path] = {size, modified, std::move(index)};
}

}  // namespace vodrel
