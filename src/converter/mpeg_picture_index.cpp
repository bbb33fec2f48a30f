#include "converter/mpeg_picture_index.h"

#include <sys/stat.h>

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
    for (int k = 0; k < n; ++k) {
        PictureIndexEntry& e = index[k];
        if (e.type == kIndexB) continue;
        for (int b = firstPendingB; b < k; ++b) {
            index[b].lastI = lastISeen;
            index[b].forwardRef = lastRef;
            index[b].backwardRef = k;
        }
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
    for (int b = firstPendingB; b < n; ++b) {
        index[b].lastI = lastISeen;
        index[b].forwardRef = lastRef;
        index[b].backwardRef = -1;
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
