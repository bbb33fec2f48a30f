// Our media layer: one container file opened with libavformat, its streams described the way the readers
// expect them (lengths and rates in the stream's own units, image size and depth, audio format records),
// video frames delivered as packed bottom-up DIBs and audio delivered as source samples or as PCM.
//
// Video is decoded forward: asking for a frame at or after the one last delivered continues decoding from
// there, and a seek is made only to go backwards or to jump past a later key frame.  Frames are placed by
// their display times (picture_placement.h); an AVI file with B pictures, which keeps only decode times, is
// always decoded from its start (going backwards starts again there).
// An AVI file's chunks are placed by its own index, by their position in the file: a damaged stretch (its
// chunk headers gone) is read through once, never sought into, and the frames after it keep their numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "converter/frame_reader.h"

namespace vodrel {

enum class MediaStreamType { kOther, kVideo, kAudio };

struct MediaStreamInfo {
    MediaStreamType type = MediaStreamType::kOther;
    // Stream units per second are rate / scale: frames for video; for audio samples (PCM) or blocks
    // (compressed formats), as the file's own header counts them.
    uint32_t rate = 0;
    uint32_t scale = 1;
    int64_t start = 0;  // first unit of the stream
    // Number of units (0 when the file does not say).  An AVI file's video length is what the file stores
    // (the frames its index lists, or its movi list holds where it has no index), whatever its headers
    // claim (avi_header.h reads those).
    int64_t length = 0;
    // Video: the picture size and the bits per pixel of the stored format (24 when it has no such notion).
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::string compressorName;  // as the file names its compressor ("" when it does not)
    uint32_t codecTag = 0;       // the stream's four-character code, first character in the low byte
    // Audio: the stored format as a WAVEFORMATEX record.
    WaveFormat audioFormat;
};

class MediaFile {
  public:
    MediaFile();
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    // Opens `path` and reads its stream headers; false when it is no media file we can read or not a
    // regular file (a named pipe is refused, not waited on).  Replaces whatever was open.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    int StreamCount() const { return int(streams_.size()); }
    const MediaStreamInfo& Stream(int i) const { return streams_[size_t(i)]; }
    // The container format's short name as libavformat gives it ("avi", "mov,mp4,m4a,3gp,3g2,mj2", ...);
    // empty when nothing is open.
    std::string ContainerName() const;
    // The container's duration in seconds (0 when unknown).
    double DurationSeconds() const;
    // Converts seconds (num / den) into units of stream i, truncating.
    int64_t SecondsToUnits(int i, int64_t num, int64_t den) const;

    // Prepares stream i's frames for decoding; false when it is not video or has no decoder.
    bool OpenVideo(int i);
    enum class FrameResult { kOk, kBeforeFirst, kFailed };
    // The picture shown at `position` (units of the open video stream): the last frame that starts at or
    // before it.  When no frame starts that early, kBeforeFirst, or the first frame when firstWhenBefore.
    // On kOk *dib and *dibSize describe a packed DIB (BITMAPINFOHEADER, palette for 8 bits, rows bottom-up)
    // of 8 (palette), 16 (5-5-5), 32 or 24 bits; it belongs to this object and lives until the next call.
    FrameResult VideoFrameAt(int64_t position, bool firstWhenBefore, const uint8_t** dib, size_t* dibSize);
    // What the last VideoFrameAt found, in units of the video stream.  `lost`: the file lists a frame for
    // the position (the last one at or before it) but its picture could not be read; then the run of such
    // frames around it starts at lostFirst and ends at lostLast (the last frame listed before lostEnd, the
    // start of the next picture read, or the end of the file).  `shown` is the start of the picture
    // delivered; `hasShown` is false when there is none.
    struct VideoFrameNote {
        bool hasShown = false;
        int64_t shown = 0;
        bool lost = false;
        int64_t lostFirst = 0, lostLast = 0;
        int64_t lostEnd = 0;  // the largest int64 at the end of the file
    };
    const VideoFrameNote& LastVideoFrameNote() const;
    // How many times the video stream has been repositioned.
    int VideoSeekCount() const;

    // Prepares stream i's audio: source samples as stored (`pcm` false) or decoded into interleaved 16-bit
    // PCM of the same rate and channels (`pcm` true).  False when it is not audio or cannot be decoded.
    bool OpenAudio(int i, bool pcm);
    // Fills `buffer` from audio sample `first` (source units, or PCM samples) with whole samples of
    // `sampleBytes` each, up to `bufferBytes` and, when count > 0, to `count` samples.  Reading in rising
    // order continues where the last read ended.  Returns the samples copied (0 at the end), or -1 on a
    // read or decode error.
    int64_t ReadAudio(int64_t first, int64_t count, int sampleBytes, uint8_t* buffer, int64_t bufferBytes);

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<MediaStreamInfo> streams_;
};

}  // namespace vodrel
