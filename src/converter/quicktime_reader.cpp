#include "converter/quicktime_reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>

namespace vodrel {

int QuickTimeReader::Open(int, const std::string& path) {
    if (movieOpen_) {
        media_.Close();
        movieOpen_ = false;
        IsOpen = false;
    }
    if (path.empty()) return kReaderNoPath;
    Path = path;
    FrameCount = 0;
    CurrentIndex = -1;
    videoStream_ = soundStream_ = -1;
    if (!media_.Open(path)) return kReaderMovieOpenFailed;
    for (int i = 0; i < media_.StreamCount(); ++i) {
        const MediaStreamInfo& info = media_.Stream(i);
        if (info.type == MediaStreamType::kVideo && videoStream_ < 0) videoStream_ = i;
        if (info.type == MediaStreamType::kAudio && soundStream_ < 0) soundStream_ = i;
    }
    const MediaStreamInfo* video = videoStream_ >= 0 ? &media_.Stream(videoStream_) : nullptr;
    if (video == nullptr || video->width < 1 || video->width > kMaxFrameDimension || video->height < 1 ||
        video->height > kMaxFrameDimension || !media_.OpenVideo(videoStream_)) {
        media_.Close();
        return kReaderNoMovie;
    }
    movieOpen_ = true;
    FrameRect = {0, 0, video->width, video->height};
    durationSeconds_ = media_.DurationSeconds();
    duration_ = int64_t(durationSeconds_ * kTimeScale);
    FrameCount = int(std::min<int64_t>(duration_ * kSamplesPerSecond / kTimeScale, INT_MAX));
    IsOpen = true;
    return kReaderOk;
}

int QuickTimeReader::ReadFrame(FrameBuffer* out, int index, int) {
    LastLoss = FrameLoss();
    if (!movieOpen_) return kReaderNotOpen;
    if (index > GetLastFrameIndex() || index < GetFirstFrameIndex()) return kReaderIndexOutOfRange;
    CurrentIndex = index;
    if (out != nullptr) out->index = index;
    // The picture of the movie at index / 10 seconds, in the video track's own units.
    const int64_t position = SampleTime(index);
    const uint8_t* dib = nullptr;
    size_t dibSize = 0;
    const MediaFile::FrameResult found = media_.VideoFrameAt(position, true, &dib, &dibSize);
    const MediaFile::VideoFrameNote& note = media_.LastVideoFrameNote();
    // A picture that starts after the sample's time stands in only where no frame before it is lost (a
    // track whose first frame starts a little late): in place of lost frames it would show a later one.
    const bool later = found == MediaFile::FrameResult::kOk && note.hasShown && note.shown > position;
    if (note.lost) {
        // In samples: those whose time falls among the unreadable frames, and the last sample at or before
        // the picture shown (the first one when it shows later).
        LastLoss.lost = true;
        LastLoss.first = std::min(FirstSampleAtOrAfter(note.lostFirst), index);
        LastLoss.last =
            std::max(std::min(FirstSampleAtOrAfter(note.lostEnd) - 1, GetLastFrameIndex()), index);
        LastLoss.shown = found != MediaFile::FrameResult::kOk || !note.hasShown || later
                             ? -1
                             : std::max(FirstSampleAtOrAfter(note.shown + 1) - 1, 0);
    }
    if (found != MediaFile::FrameResult::kOk || (note.lost && later)) return kReaderNoPicture;
    return TakeSourceDib(dib, dibSize, out);
}

int64_t QuickTimeReader::SampleTime(int index) const {
    return media_.Stream(videoStream_).start + media_.SecondsToUnits(videoStream_, index, kSamplesPerSecond);
}

int QuickTimeReader::FirstSampleAtOrAfter(int64_t time) const {
    if (time == std::numeric_limits<int64_t>::max()) return INT_MAX;
    // Sample times rise with the index: a binary search over 0..FrameCount.
    int low = 0, high = FrameCount;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (SampleTime(middle) >= time)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int QuickTimeReader::GetSize(int size[2]) {
    if (!movieOpen_) return kReaderNotOpen;
    size[0] = FrameRect.right;
    size[1] = FrameRect.bottom;
    return kReaderOk;
}

int QuickTimeReader::GetVideoDescription(std::string* text) {
    if (!movieOpen_) return kReaderNotOpen;
    const MediaStreamInfo& v = media_.Stream(videoStream_);
    char line[256];
    std::snprintf(line, sizeof line, "%d x %d, %d Bits,\n%s", v.width, v.height, v.bitCount,
                  v.compressorName.c_str());
    *text = line;
    return kReaderOk;
}

int QuickTimeReader::GetAudioInfo(int* length, int* channels, int* bitsPerSample, int* samplesPerSec, int) {
    if (!movieOpen_) return kReaderNotOpen;
    if (soundStream_ < 0) return kReaderNoAudio;
    const WaveFormat& w = media_.Stream(soundStream_).audioFormat;
    *channels = w.channels;
    *bitsPerSample = w.bitsPerSample;
    *samplesPerSec = int(std::min<uint32_t>(w.samplesPerSec, INT_MAX));
    *length = int(std::min<double>(durationSeconds_ * w.samplesPerSec, INT_MAX));
    return kReaderOk;
}

int QuickTimeReader::GetAudioDescription(std::string* text) {
    int length = 0, channels = 0, bits = 0, rate = 0;
    const int r = GetAudioInfo(&length, &channels, &bits, &rate, 0);
    if (r != kReaderOk) return r;
    // The sound description's data format, a four-character code such as "twos" or "ima4".
    char format[5] = {};
    const uint32_t tag = media_.Stream(soundStream_).codecTag;
    for (int i = 0; i < 4; ++i) format[i] = char(tag >> (8 * i));
    char line[160];
    std::snprintf(line, sizeof line, "%.4s, %dHz, %dBit, %s", format, rate, bits,
                  channels == 1 ? "Mono" : "Stereo");
    *text = line;
    return kReaderOk;
}

int QuickTimeReader::GetDuration(double* seconds) {
    *seconds = durationSeconds_;
    return kReaderOk;
}

int QuickTimeReader::GetFrameRate(float* framesPerSecond) {
    *framesPerSecond = float(kSamplesPerSecond);
    return kReaderOk;
}

int QuickTimeReader::AudioSampleToMs(int sample, int* ms) {
    int length = 0, channels = 0, bits = 0, rate = 0;
    const int r = GetAudioInfo(&length, &channels, &bits, &rate, 1);
    if (r != kReaderOk) return r;
    if (rate <= 0) return kReaderNoAudio;
    *ms = int(std::clamp(double(sample) / rate * 1000.0, double(INT_MIN), double(INT_MAX)));
    return kReaderOk;
}

int QuickTimeReader::GetAudioFormat(WaveFormat* out, int* size) {
    *size = kWaveFormatBaseSize;
    int length = 0, channels = 0, bits = 0, rate = 0;
    const int r = GetAudioInfo(&length, &channels, &bits, &rate, 1);
    if (r != kReaderOk) return r;
    WaveFormat w;
    w.formatTag = 1;
    w.channels = uint16_t(channels);
    w.samplesPerSec = uint32_t(rate);
    w.bitsPerSample = uint16_t(bits);
    w.blockAlign = uint16_t(bits * channels / 8);
    w.avgBytesPerSec = uint32_t(rate) * w.blockAlign;
    *out = w;
    return kReaderOk;
}

int QuickTimeReader::ReadAudio(int, int, uint8_t*, int, int* bytesRead, int* samplesRead, int) {
    // The sound track is described but not read.
    if (bytesRead != nullptr) *bytesRead = 0;
    if (samplesRead != nullptr) *samplesRead = 0;
    return kReaderOk;
}

}  // namespace vodrel
