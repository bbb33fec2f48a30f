/*
 * Gives the first video stream's frames and the first audio stream's samples of an AVI file, with
 * MediaFile doing the demuxing and decoding. Open chooses the streams and sets IsOpen last, and
 * the queries refuse to work until then. Compressed audio has a second state: the first
 * GetAudioInfo call with `converted` set prepares a PCM target, and from then on GetAudioFormat
 * and AudioSampleToMs speak of PCM samples. ReadAudio never prepares that target itself, so
 * GetAudioInfo has to come first when converted samples are wanted.
 */
#include "converter/avi_reader.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>

#include "converter/avi_header.h"

namespace vodrel {
namespace {

constexpr int kWaveFormatPcm = 1;
constexpr int kWaveFormatAdpcm = 2;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

// Returns the stream choice and audio state to their initial values, so nothing prepared for one
// file is applied to the next. targetFormat_ may keep old contents, as it is read only while
// conversionStages_ is above 0.
void AviReader::CloseAviFile() {
    media_.Close();
    streamCount_ = 0;
    videoStream_ = audioStream_ = -1;
    videoDecoderOpen_ = false;
    audioPrepared_ = audioPrepareFailed_ = false;
    conversionStages_ = 0;
    audioSampleRatio_ = 1.0;
    audioReadMode_ = -1;
    IsOpen = false;
}

// An empty path is turned down before anything is closed, so a file already open stays open. Any
// other path replaces the current file, even if opening it then fails.
int AviReader::Open(int, const std::string& path) {
    if (path.empty()) return kReaderNoPath;
    CloseAviFile();
    Path = path;
    FrameCount = 0;
    CurrentIndex = -1;
    FrameRect = FrameRectangle();
    OpenWarning.clear();
    // Only an AVI file: other containers would give their own time units as frames (an MPEG-1 stream
    // named ".avi" has no frame count at all).
    if (!media_.Open(path) || media_.ContainerName() != "avi") {
        CloseAviFile();
        return kReaderAviOpenFailed;
    }
    // Streams beyond the limit are never examined, so a video stream that comes after them counts
    // as absent.
    streamCount_ = std::min(media_.StreamCount(), kMaxStreams);
    if (streamCount_ == 0) {
        CloseAviFile();
        return kReaderAviOpenFailed;
    }
    for (int i = 0; i < streamCount_; ++i) {
        const MediaStreamInfo& info = media_.Stream(i);
        if (info.type == MediaStreamType::kVideo && videoStream_ < 0) {
            // A size no frame buffer can hold is as good as no decodable video.
            if (info.width < 1 || info.width > kMaxFrameDimension || info.height < 1 ||
                info.height > kMaxFrameDimension || info.length > INT_MAX || !media_.OpenVideo(i)) {
                // Only the first video stream is considered: if it is unusable the search ends,
                // and the missing videoStream_ makes Open report no video. The length check above
                // also keeps the int conversion of the frame count exact.
                break;
            }
            videoStream_ = i;
            videoDecoderOpen_ = true;
            FrameCount = int(info.length);
            FrameRect = {0, 0, info.width, info.height};
            // The headers' counts are claims; the frames are those the file holds.
            OpenWarning = DescribeFrameCountClaims(path, ReadAviHeaderFrameCounts(path, i), info.length);
        } else if (info.type == MediaStreamType::kAudio && audioStream_ < 0) {
            audioStream_ = i;
        }
    }
    if (videoStream_ < 0) return kReaderNoVideoStream;
    IsOpen = true;
    return kReaderOk;
}

int AviReader::ReadFrame(FrameBuffer* out, int index, int) {
    // Cleared before any early return, so a caller never sees the loss of an earlier read.
    LastLoss = FrameLoss();
    if (!IsOpen) return kReaderNotOpen;
    if (index > GetLastFrameIndex()) return kReaderIndexOutOfRange;
    // The position moves even if the picture then turns out to be unavailable.
    CurrentIndex = index;
    if (out != nullptr) out->index = index;
    if (!videoDecoderOpen_ || index < VideoInfo().start) return kReaderFrameUnavailable;
    const uint8_t* dib = nullptr;
    size_t dibSize = 0;
    const MediaFile::FrameResult found = media_.VideoFrameAt(index, false, &dib, &dibSize);
    // The stream's units are its frames.
    const MediaFile::VideoFrameNote& note = media_.LastVideoFrameNote();
    // Recorded before the result is checked, so a failed read still tells which frames are lost.
    // `shown` is -1 unless a picture was delivered and its frame is known.
    if (note.lost) {
        LastLoss.lost = true;
        LastLoss.first = ClampToInt(note.lostFirst);
        LastLoss.last = ClampToInt(std::min<int64_t>(note.lostLast, GetLastFrameIndex()));
        LastLoss.shown = found == MediaFile::FrameResult::kOk && note.hasShown ? ClampToInt(note.shown) : -1;
    }
    if (found != MediaFile::FrameResult::kOk) return kReaderFrameUnavailable;
    return TakeSourceDib(dib, dibSize, out);
}

int AviReader::GetSize(int size[2]) {
    if (!HasVideo()) return kReaderNotOpen;
    size[0] = VideoInfo().width;
    size[1] = VideoInfo().height;
    return kReaderOk;
}

int AviReader::GetVideoDescription(std::string* text) {
    if (!HasVideo()) return kReaderNotOpen;
    const MediaStreamInfo& v = VideoInfo();
    // 64-bit values leave room for rate * 1000. Rate 30000 and scale 1001 give 29 and 29970 % 1000
    // = 970, printed as " 29.970".
    const uint64_t rate = v.rate, scale = std::max<uint32_t>(v.scale, 1);
    char line[160];
    std::snprintf(line, sizeof line, "%d x %d, %d Bits, %ld Frames, %3d.%03d Frames/Sec", v.width, v.height,
                  v.bitCount, long(v.length), unsigned(rate / scale), unsigned(rate * 1000 / scale % 1000));
    *text = line;
    return kReaderOk;
}

int AviReader::GetAudioDescription(std::string* text) {
    if (!IsOpen) return kReaderNotOpen;
    if (!HasAudio()) return kReaderNoAudio;
    const WaveFormat& w = AudioInfo().audioFormat;
    const char* kind = w.formatTag == kWaveFormatPcm     ? "PCM, "
                       : w.formatTag == kWaveFormatAdpcm ? "ADPCM, "
                                                         : "Compressed ";
    // Bits per channel sample from the average data rate, as the format record gives it.
    const uint64_t perSecond =
        std::max<uint32_t>(w.samplesPerSec, 1) * uint64_t(std::max<uint16_t>(w.channels, 1));
    // For example 11025 bytes a second at 22050 Hz mono give 88200 / 22050 = 4 bits. The lower
    // bounds of 1 above prevent a division by zero.
    const unsigned bits = unsigned(uint64_t(w.avgBytesPerSec) * 8 / perSecond);
    char line[160];
    std::snprintf(line, sizeof line, "%s%uHz, %uBit, %s", kind, unsigned(w.samplesPerSec), bits,
                  w.channels == 1 ? "Mono" : "Stereo");
    *text = line;
    return kReaderOk;
}

// The 128-bit product cannot overflow before the division. Unit 100 at rate 30000, scale 1001 is
// 100100000 / 30000 = 3336 ms. A stream without a rate gives 0.
int64_t AviReader::UnitToMs(const MediaStreamInfo& info, int64_t unit) {
    if (info.rate == 0) return 0;
    return int64_t((__int128(unit) * info.scale * 1000) / info.rate);
}

// Goes through whole milliseconds, so the result is cut to a thousandth of a second.
int AviReader::GetDuration(double* seconds) {
    if (!HasVideo()) return kReaderNotOpen;
    *seconds = double(UnitToMs(VideoInfo(), VideoInfo().length)) * 0.001;
    return kReaderOk;
}

// A rate of 0 is returned as 0 with kReaderOk, so callers that divide by it must check it
// themselves.
int AviReader::GetFrameRate(float* framesPerSecond) {
    if (!HasVideo()) return kReaderNotOpen;
    *framesPerSecond = float(double(VideoInfo().rate) / std::max<uint32_t>(VideoInfo().scale, 1));
    return kReaderOk;
}

int AviReader::FrameIndexToMs(int index, int* ms) {
    if (!HasVideo()) return kReaderNotOpen;
    *ms = ClampToInt(UnitToMs(VideoInfo(), index));
    return kReaderOk;
}

int AviReader::AudioSampleToMs(int sample, int* ms) {
    if (!HasAudio()) return kReaderNotOpen;
    // After a conversion is prepared `sample` counts PCM samples: 11025 at 22050 Hz is 500 ms.
    // Before that it counts the source stream's own units.
    if (conversionStages_ > 0) {
        int length = 0, channels = 0, bits = 0, rate = 0;
        const int r = GetAudioInfo(&length, &channels, &bits, &rate, 1);
        if (r != kReaderOk) return r;
        if (rate <= 0) return kReaderNotSupported;
        *ms = ClampToInt(int64_t(double(sample) / rate * 1000.0));
        return kReaderOk;
    }
    *ms = ClampToInt(UnitToMs(AudioInfo(), sample));
    return kReaderOk;
}

bool AviReader::PrepareAudioConversion() {
    if (audioPrepared_) return !audioPrepareFailed_;
    // Set before the attempt, so a failure is remembered and not tried again until the file is
    // closed.
    audioPrepared_ = true;
    audioSampleRatio_ = 1.0;
    const WaveFormat& source = AudioInfo().audioFormat;
    if (source.formatTag == kWaveFormatPcm) {
        conversionStages_ = 0;
        return true;
    }
    // The PCM target keeps the source's rate and channels, at 16 bits a sample.
    if (source.channels < 1 || source.samplesPerSec < 1 || !media_.OpenAudio(audioStream_, true)) {
        audioPrepareFailed_ = true;
        return false;
    }
    // The successful OpenAudio call has already switched the media layer to PCM, so ReadAudio need
    // not reopen it.
    audioReadMode_ = 1;
    WaveFormat target;
    target.formatTag = kWaveFormatPcm;
    target.channels = source.channels;
    target.samplesPerSec = source.samplesPerSec;
    target.bitsPerSample = 16;
    target.blockAlign = uint16_t(target.channels * 2);
    target.avgBytesPerSec = target.samplesPerSec * target.blockAlign;
    targetFormat_ = target;
    conversionStages_ = 1;
    // Source units (samples or blocks) per PCM sample.  The stream's own clock says it exactly; the format
    // record's byte rates (which writers often leave approximate) serve only when the clock is missing.
    if (AudioInfo().rate > 0) {
        // With rate 22050, scale 1012 and 22050 PCM samples a second the ratio is 1/1012: one
        // source block stands for 1012 PCM samples.
        audioSampleRatio_ =
            double(AudioInfo().rate) / std::max<uint32_t>(AudioInfo().scale, 1) / target.samplesPerSec;
    } else if (source.avgBytesPerSec > 0 && source.blockAlign > 0) {
        // Compares blocks per second on both sides. A mono source at 22050 Hz with 11025 bytes a
        // second and 512-byte blocks gives 0.25 * 2 / 512 = 1/1024.
        audioSampleRatio_ = (double(source.avgBytesPerSec) / target.avgBytesPerSec) *
                            (double(target.blockAlign) / source.blockAlign);
    }
    // GetAudioInfo divides by this ratio, so it must be positive; the negated test catches NaN
    // too.
    if (!(audioSampleRatio_ > 0.0)) audioSampleRatio_ = 1.0;
    return true;
}

int AviReader::GetAudioInfo(int* length, int* channels, int* bitsPerSample, int* samplesPerSec,
                            int converted) {
    if (!IsOpen) return kReaderNotOpen;
    if (!HasAudio()) return kReaderNoAudio;
    const MediaStreamInfo& info = AudioInfo();
    const WaveFormat* format = &info.audioFormat;
    int64_t samples = info.length;
    if (converted != 0) {
        if (!PrepareAudioConversion()) return kReaderNotSupported;
        // A PCM source needs no stage, so its own format and length are returned even when
        // conversion is asked for.
        if (conversionStages_ > 0) {
            format = &targetFormat_;
            samples = int64_t(double(info.length) / audioSampleRatio_);
        }
    }
    *length = ClampToInt(samples);
    *channels = format->channels;
    *bitsPerSample = format->bitsPerSample;
    *samplesPerSec = ClampToInt(format->samplesPerSec);
    return kReaderOk;
}

// `size` is the base record plus the format's extra bytes, so it can change once a conversion is
// prepared.
int AviReader::GetAudioFormat(WaveFormat* out, int* size) {
    if (!IsOpen) return kReaderNotOpen;
    if (!HasAudio()) return kReaderNoAudio;
    *out = conversionStages_ > 0 ? targetFormat_ : AudioInfo().audioFormat;
    *size = kWaveFormatBaseSize + int(out->extra.size());
    return kReaderOk;
}

int AviReader::ReadAudio(int first, int count, uint8_t* buffer, int bufferBytes, int* bytesRead,
                         int* samplesRead, int converted) {
    if (!IsOpen) return kReaderNotOpen;
    if (!HasAudio()) return kReaderNoAudio;
    *bytesRead = *samplesRead = 0;
    if (buffer == nullptr || bufferBytes < 0 || first < 0) return kReaderNotSupported;
    // False for a PCM source, or while no conversion is prepared; the samples then come as stored.
    const bool pcm = converted != 0 && conversionStages_ > 0;
    const int mode = pcm ? 1 : 0;
    // Reopens only when the kind of samples changes. The mode is stored after success, so a failed
    // switch is tried again on the next call.
    if (audioReadMode_ != mode) {
        if (!media_.OpenAudio(audioStream_, pcm)) return kReaderNotSupported;
        audioReadMode_ = mode;
    }
    int sampleBytes = 0;
    int64_t wanted = count;
    if (pcm) {
        // The converted stream: the buffer alone limits the read, which ends at the converted length.
        int length = 0, channels = 0, bits = 0, rate = 0;
        GetAudioInfo(&length, &channels, &bits, &rate, 1);
        sampleBytes = targetFormat_.blockAlign;
        // `count` plays no part here. With a length of 1000, first 900 leaves 100 samples, and
        // first 1000 or more reads nothing yet succeeds.
        wanted = std::max<int64_t>(int64_t(length) - first, 0);
        if (wanted == 0) return kReaderOk;
    } else {
        sampleBytes = std::max<int>(AudioInfo().audioFormat.blockAlign, 1);
        // A count of zero or less asks for as much as the buffer takes.
        if (wanted <= 0) wanted = INT_MAX;
    }
    const int64_t samples = media_.ReadAudio(first, wanted, sampleBytes, buffer, bufferBytes);
    if (samples < 0) return kReaderNotSupported;
    *samplesRead = int(samples);
    *bytesRead = int(samples * sampleBytes);
    return kReaderOk;
}

}  // namespace vodrel
