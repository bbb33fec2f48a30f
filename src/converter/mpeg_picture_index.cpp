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
std::vector<int64_t> PositionsByTemporalReference(const std::vector<ScannedPicture>& pictures,
                                                  const std::vector<ScannedGroup>& groups,
                                                  std::vector<bool>& forwardLost,
                                                  std::vector<bool>& backwardLost) {
    forwardLost.assign(pictures.size(), false);
    backwardLost.assign(pictures.size(), false);
    std::vector<int64_t> position(pictures.size(), -1);
    std::vector<bool> taken;
    int64_t next = 0;       // one past the latest position given
    bool anchored = false;  // timeCodeOffset maps time codes to positions
    int64_t timeCodeOffset = 0;
    int group = -2;
    size_t runStart = 0;     // the first picture of the current group
    bool runHeaded = false;  // the current group began at a header the scan read
    int64_t base = 0;
    int64_t runOffset = 0, runBase = 0;  // where the last group read starts, in the file and in frames
    int referenceTr = -1, earlierReferenceTr = -1;  // of the group's last two reference pictures
    size_t restarts = 0;
    bool referenceSeen = false;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const ScannedPicture& p = pictures[i];
        const bool isReference = p.type != kIndexB;
        // A reference picture that does not come after the group's last one, or a B picture that does not
        // come after the one before that, starts a group whose header was lost.
        bool headerLost = p.group == group && (isReference ? p.temporalReference <= referenceTr
                                                           : p.temporalReference <= earlierReferenceTr);
        const int64_t inGroup = base + p.temporalReference;
        if (p.group == group && !headerLost && size_t(inGroup) < taken.size() && taken[size_t(inGroup)])
            headerLost = true;
        if (p.group != group || headerLost) {
            if (headerLost) ++restarts;
            base = next;
            const ScannedGroup* g = !headerLost && p.group >= 0 ? &groups[size_t(p.group)] : nullptr;
            if (g && g->timeCode >= 0) {
                // Frames lost before this group show as a step in its time code; the group before cannot
                // have held more frames than its bytes could (eight a picture at the least).
                const int64_t byTimeCode = anchored ? g->timeCode + timeCodeOffset : g->timeCode;
                const int64_t mostFrames = std::max<int64_t>(g->fileOffset - runOffset, 0) / 8 + 1;
                // A group that began without its header lost it with the stretch before it.
                size_t moved = runHeaded ? i : runStart;
                for (size_t k = runStart + 1; k < i && moved == i; ++k)
                    if (pictures[k].damagedBefore) moved = k;
                // A group shows a reference picture last: when the last of the pictures to move is a B
                // picture, its backward reference was lost after it.
                size_t lastShown = moved;
                for (size_t k = moved; k < i; ++k)
                    if (position[k] > position[lastShown]) lastShown = k;
                const int64_t end = next + (moved < i && pictures[lastShown].type == kIndexB ? 1 : 0);
                if (byTimeCode >= end && byTimeCode - runBase <= mostFrames) {
                    for (size_t k = moved; k < i; ++k) taken[size_t(position[k])] = false;
                    for (size_t k = moved; k < i; ++k) {
                        position[k] += byTimeCode - end;
                        if (size_t(position[k]) >= taken.size()) taken.resize(size_t(position[k]) + 1);
                        taken[size_t(position[k])] = true;
                    }
                    base = byTimeCode;
                }
                timeCodeOffset = base - g->timeCode;
                anchored = true;
            }
            group = p.group;
            runStart = i;
            runHeaded = g != nullptr;
            if (g) {
                runOffset = g->fileOffset;
                runBase = base;
            }
            referenceTr = earlierReferenceTr = -1;
        }
        if (isReference) {
            forwardLost[i] = p.type == kIndexP && referenceTr < 0;
            earlierReferenceTr = referenceTr;
            referenceTr = p.temporalReference;
        } else {
            // Before the file's first reference picture nothing was lost: it is the file's own start.
            backwardLost[i] = referenceTr < p.temporalReference && (referenceSeen || p.damagedBefore);
        }
        referenceSeen = referenceSeen || isReference;
        const int64_t at = base + p.temporalReference;
        if (size_t(at) >= taken.size()) taken.resize(size_t(at) + 1);
        taken[size_t(at)] = true;
        position[i] = at;
        next = std::max(next, at + 1);
    }
    // A stream that does not fill its temporal references in restarts groups all the time; damage does
    // so a few times.
    if (restarts > 4 + pictures.size() / 16) return {};
    return position;
}

}  // namespace

PictureIndex PlacePictures(const std::vector<ScannedPicture>& pictures,
                           const std::vector<ScannedGroup>& groups) {
    std::vector<bool> forwardLost, backwardLost;
    std::vector<int64_t> position = PositionsByTemporalReference(pictures, groups, forwardLost, backwardLost);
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
    const int n = static_cast<int>(index.size());
    auto isReference = [&](int k) { return index[k].type == kIndexI || index[k].type == kIndexP; };
    std::map<int, int> spacings;  // distance between neighbouring references: how often it is met
    for (int k = 0, previous = -1, lostSince = 0; k < n; ++k) {
        if (index[k].type == kIndexLost) ++lostSince;
        if (!isReference(k)) continue;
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
    // A reference lost between entries from and to, `anchor` being the reference before them (-1: none).
    auto referenceLost = [&](int anchor, int from, int to) {
        for (int k = from + 1; k < to; ++k)
            if (index[k].type == kIndexLost && (anchor < 0 || (k - anchor) % spacing == 0)) return true;
        return false;
    };
    for (int k = 0, previous = -1; k < n; ++k) {
        PictureIndexEntry& e = index[k];
        if (e.type == kIndexP || e.type == kIndexB)
            e.forwardLost = e.forwardLost || referenceLost(previous, previous, k);
        if (e.type == kIndexB) {
            int following = k + 1;
            while (following < n && !isReference(following)) ++following;
            e.backwardLost = e.backwardLost || referenceLost(previous, k, following);
        }
        if (isReference(k)) previous = k;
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
