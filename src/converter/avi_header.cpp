/*
 * Collects the frame counts an AVI file's headers state and words a warning when they exceed what
 * the file stores. ReadAviHeaderFrameCounts steps over top-level chunks to the "hdrl" list, loads
 * it into memory and lets HeaderWalk pick the counts out. A count that is not found stays -1, so
 * DescribeFrameCountClaims passes over it for any stored count of zero or more.
 */
#include "converter/avi_header.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "converter/dib_header.h"
#include "platform/open_regular_file.h"

namespace vodrel {
namespace {

// Header lists are a few kilobytes; what lies beyond this is not read.
constexpr uint32_t kMaxHeaderListBytes = 1u << 20;

// Reads four bytes at `p` unconditionally, so the caller must first make sure they are there.
bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Walks the chunks of bytes [at, end) of a header list, descending into "strl" and "odml" lists.
class HeaderWalk {
  public:
    HeaderWalk(const std::vector<uint8_t>& bytes, int stream) : bytes_(bytes), stream_(stream) {}

    // Nested lists recurse into the same object, so counts and the stream number carry over
    // between lists. Where a header occurs twice, the later one wins.
    void Walk(size_t at, size_t end) {
        while (at + 8 <= end) {
            const uint8_t* chunk = bytes_.data() + at;
            const size_t size = ReadLe32(chunk + 4);
            const size_t body = at + 8;
            // The loop condition guarantees end >= body, so this subtraction cannot wrap.
            if (size > end - body) return;  // a chunk running past its list: the rest is not believed
            if (IsTag(chunk, "LIST") && size >= 4 && (IsTag(chunk + 8, "strl") || IsTag(chunk + 8, "odml"))) {
                Walk(body + 4, body + size);
            } else if (IsTag(chunk, "avih") && size >= 20) {
                counts.mainHeader = ReadLe32(chunk + 8 + 16);
            } else if (IsTag(chunk, "strh") && !(size >= 4 && IsTag(chunk + 8, "pads"))) {
                // The number advances for every "strh" but padding, whatever its type or size, or
                // later streams would be misnumbered. The count ends at byte 36 of the body, hence
                // the size check.
                if (streamsSeen_++ == stream_ && size >= 36 && IsTag(chunk + 8, "vids"))
                    counts.streamHeader = ReadLe32(chunk + 8 + 32);
            } else if (IsTag(chunk, "dmlh") && size >= 4) {
                counts.openDmlHeader = ReadLe32(chunk + 8);
            }
            // Chunks start on even offsets: a 5-byte body is followed by one pad byte.
            at = body + size + (size & 1);
        }
    }

    AviHeaderFrameCounts counts;

  private:
    const std::vector<uint8_t>& bytes_;
    const int stream_;
    int streamsSeen_ = 0;
};

// Reads `count` bytes at the file's current position; false when the file ends first.
bool ReadExactly(std::FILE* file, std::vector<uint8_t>* bytes, size_t count) {
    bytes->resize(count);
    return std::fread(bytes->data(), 1, count, file) == count;
}

}  // namespace

AviHeaderFrameCounts ReadAviHeaderFrameCounts(const std::string& path, int stream) {
    std::FILE* file = nullptr;
    if (orvane::OpenRegularFileForReading(path, file) != orvane::OpenRegularFileResult::Opened) return {};
    AviHeaderFrameCounts counts;
    std::vector<uint8_t> bytes;
    // "RIFF" size "AVI ", then top-level chunks up to the header list (normally the first).
    if (ReadExactly(file, &bytes, 12) && IsTag(bytes.data(), "RIFF") && IsTag(bytes.data() + 8, "AVI ")) {
        // Each read takes the 8-byte chunk header plus four bytes, which for a "LIST" are its
        // type.
        while (ReadExactly(file, &bytes, 12)) {
            const uint32_t size = ReadLe32(bytes.data() + 4);
            if (IsTag(bytes.data(), "LIST") && IsTag(bytes.data() + 8, "hdrl") && size >= 4) {
                std::vector<uint8_t> list;
                // The list type is already read, so four bytes of `size` are gone.
                const size_t wanted = std::min(size - 4, kMaxHeaderListBytes);
                list.resize(wanted);
                list.resize(std::fread(list.data(), 1, wanted, file));  // a cut file gives what it holds
                HeaderWalk walk(list, stream);
                walk.Walk(0, list.size());
                counts = walk.counts;
                break;
            }
            if (IsTag(bytes.data(), "LIST") && IsTag(bytes.data() + 8, "movi")) break;
            // Four body bytes are already consumed: size 5 skips 5 - 4 + 1 = 2 more. Size 0 gives
            // -4, stepping back to the next chunk's start.
            if (std::fseek(file, long(size) - 4 + long(size & 1), SEEK_CUR) != 0) break;
        }
    }
    std::fclose(file);
    return counts;
}

std::string DescribeFrameCountClaims(const std::string& path, const AviHeaderFrameCounts& counts,
                                     int64_t held) {
    std::vector<std::pair<int64_t, const char*>> claims;
    for (const auto& [count, header] : {std::pair<int64_t, const char*>{counts.mainHeader, "main header"},
                                        {counts.streamHeader, "stream header"},
                                        {counts.openDmlHeader, "OpenDML header"}}) {
        if (count > held) claims.emplace_back(count, header);
    }
    if (claims.empty()) return std::string();
    bool agree = true;
    // Only claims above `held` are compared; a header with a lower count does not make them
    // differ.
    for (const auto& claim : claims) agree = agree && claim.first == claims.front().first;
    std::string said;
    if (agree) {
        said = std::to_string(claims.front().first) + " frames in its header";
    } else {
        for (size_t k = 0; k < claims.size(); ++k) {
            // Three differing claims read "1000 frames in its main header, 900 in its stream
            // header and 800 in its OpenDML header".
            said += k == 0 ? "" : k + 1 == claims.size() ? " and " : ", ";
            said +=
                std::to_string(claims[k].first) + (k == 0 ? " frames" : "") + " in its " + claims[k].second;
        }
    }
    return path + " claims " + said + " but holds " + std::to_string(held) + "; only those are converted.";
}

}  // namespace vodrel
