#include "converter/convert_video_to_swf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "converter/dib_frame.h"
#include "converter/frame_reader.h"
#include "converter/reader_factory.h"
#include "converter/regular_file.h"
#include "converter/swf_movie.h"
#include "converter/write_dib_to_jpeg.h"

namespace vodrel {

const char* const kMovieFileName = "Sample.swf";
const char* const kScratchJpegName = "test.jpg";

void ReportToStandardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

namespace {

constexpr int kMovieRate = 8;
constexpr int kJpegQuality = 50;
constexpr uint32_t kBackgroundRed = 0x0000FF;  // red in the low byte
constexpr int kTwipsPerPixel = 20;

using JpegBytes = std::shared_ptr<const std::vector<uint8_t>>;

// A reader's failure in words, the code after them: ": no video stream (error -509)".
std::string Why(int result) {
    return std::string(": ") + DescribeReaderResult(result) + " (error " + std::to_string(result) + ")";
}

// "1 frame", "25 frames".
std::string Frames(int count) { return std::to_string(count) + (count == 1 ? " frame" : " frames"); }

// The frame rate as people write it: "25", "29.97".
std::string Rate(float framesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", double(framesPerSecond));
    return text;
}

// Frames of the video whose pictures could not be read, told once for each run of them: the movie frames
// in a row that stand in for unreadable frames, showing the same picture for the same reason.
class UnreadableFrames {
  public:
    UnreadableFrames(const std::string& path, const MessageSink& report) : path_(path), report_(report) {}

    // Source frames first..last cannot be read; `shown` is the frame whose picture stands in (-1: none),
    // `why` the reader's reason where it gave one (": ... (error N)").
    void Add(int first, int last, int shown, const std::string& why) {
        if (open_ && (shown != shown_ || why != why_)) End();
        if (!open_) {
            open_ = true;
            first_ = first;
            last_ = last;
            shown_ = shown;
            why_ = why;
            return;
        }
        first_ = std::min(first_, first);
        last_ = std::max(last_, last);
    }
    // The run, if one is open, is over: it is told.
    void End() {
        if (!open_) return;
        open_ = false;
        const bool one = first_ == last_;
        std::string line = "Vodrel: Warning! " +
                           (one ? "frame " + std::to_string(first_)
                                : "frames " + std::to_string(first_) + " to " + std::to_string(last_)) +
                           " of " + path_ + " cannot be read" + why_ + "; ";
        const char* place = one ? " in its place." : " in their place.";
        line += shown_ >= 0 ? "frame " + std::to_string(shown_) + " is shown" + place
                            : std::string("no picture is shown") + place;
        report_(line);
    }

  private:
    const std::string& path_;
    const MessageSink& report_;
    bool open_ = false;
    int first_ = 0, last_ = 0, shown_ = -1;
    std::string why_;
};

}  // namespace

int ConvertVideoToSwf(const std::string& path, const MessageSink& report) {
    std::unique_ptr<FrameReader> reader = CreateFrameReader(path);
    if (!reader) {
        report(path.empty() ? "Vodrel: No video file given."
                            : "Vodrel: Unsupported video file type: " + path);
        return 1;
    }
    // Refused before any reader touches it: a named pipe would keep a reader waiting for ever.
    std::string why;
    if (!IsRegularFile(path, &why)) {
        report("Vodrel: Cannot open " + path + ": " + why);
        return 1;
    }
    const int r = reader->Open(0, path);
    if (r != kReaderOk) {
        report("Vodrel: Cannot open " + path + Why(r));
        return 1;
    }
    if (!reader->GetOpenWarning().empty()) report("Vodrel: Warning! " + reader->GetOpenWarning());
    return ConvertFramesToSwf(reader.get(), path, report);
}

int ConvertFramesToSwf(FrameReader* reader, const std::string& path, const MessageSink& report) {
    // A movie name that the rename at the end would not be allowed to replace is told before any work.
    std::string refused;
    if (!MayTakeTheName(kMovieFileName, &refused)) {
        report(std::string("Vodrel: Cannot write ") + kMovieFileName + ": " + refused);
        return 1;
    }
    int size[2] = {0, 0};
    int r = reader->GetSize(size);
    const int W = size[0], H = size[1];
    if (r != kReaderOk || W < 1 || H < 1 || W > kMaxFrameDimension || H > kMaxFrameDimension) {
        report("Vodrel: Cannot take the frame size of " + path + (r != kReaderOk ? Why(r) : std::string()));
        return 1;
    }
    const int N = reader->GetFrameCount();
    float F = 0.0f;
    r = reader->GetFrameRate(&F);
    if (r != kReaderOk || !std::isfinite(F) || !(F > 0.0f)) {
        report("Vodrel: Invalid frame rate in " + path + (r != kReaderOk ? Why(r) : std::string()));
        return 1;
    }

    SwfMovie movie;
    movie.rate = kMovieRate;
    movie.width = W * kTwipsPerPixel;
    movie.height = H * kTwipsPerPixel;

    // Output frame i shows the source frame at i / 8 seconds.
    const double outputFrames = double(N) / double(F) * kMovieRate;
    int M = outputFrames > 0.0 ? int(std::min(outputFrames, double(kMaxMovieFrames) + 1.0)) : 0;
    if (M > kMaxMovieFrames) {
        M = kMaxMovieFrames;
        report("Vodrel: Warning! Only the first " + std::to_string(kMaxMovieFrames) + " frames of " + path +
               " are converted.");
    }
    const float s = float(double(F) * 0.125);

    // Image items and their JPEG bytes live until the movie is written: the movie refers to both.
    std::vector<std::unique_ptr<JpegImageItem>> items;
    std::vector<JpegBytes> jpegs;
    JpegBytes lastJpeg;  // the last picture this run wrote
    std::string errorText;
    bool jpegFailed = false;  // "test.jpg" is reported once, not for every frame
    // One frame record and one DIB serve every frame, so their buffers are allocated once.
    FrameBuffer frame;
    DibFrame dib;
    UnreadableFrames unreadable(path, report);
    int lastPicture = -1;  // the source frame whose picture the movie shows last; -1 before the first
    for (int i = 0; i < M; ++i) {
        const int index = int(double(i) * double(s));
        r = reader->ReadFrame(&frame, index, 0);
        const FrameReader::FrameLoss& loss = reader->GetLastFrameLoss();
        if (loss.lost) {
            unreadable.Add(loss.first, loss.last, r == kReaderOk ? loss.shown : lastPicture, std::string());
        } else if (r != kReaderOk) {
            unreadable.Add(index, index, lastPicture, Why(r));
        } else {
            unreadable.End();
        }
        if (r == kReaderOk) lastPicture = loss.lost ? loss.shown : index;
        if (r == kReaderOk && dib.BuildFromFrame(&frame)) {
            // The picture is the JPEG as compressed, never read back from the file: by then the name may
            // be another process's link.
            auto fresh = std::make_shared<std::vector<uint8_t>>();
            if (WriteDibToJpeg(dib.Dib(), dib.DibSize(), kJpegQuality, kScratchJpegName, &errorText,
                               fresh.get())) {
                lastJpeg = std::move(fresh);
            } else if (!jpegFailed) {
                jpegFailed = true;
                const bool named = errorText.find(kScratchJpegName) != std::string::npos;
                report("Vodrel: " +
                       (named ? errorText
                              : std::string("Cannot write ") + kScratchJpegName + " (" + errorText + ")") +
                       "; frames without a new picture repeat the last one.");
            }
        }
        SwfFrame* target = movie.GetFrame(i);
        if (lastJpeg) {
            jpegs.push_back(lastJpeg);
            items.push_back(std::make_unique<JpegImageItem>(0, 0, movie.width, movie.height, W, H,
                                                            lastJpeg->data(), lastJpeg->size()));
            target->AddItem(items.back().get());
        }
        target->AddBackgroundColor(kBackgroundRed);
    }
    unreadable.End();
    // A movie without a single picture is no conversion: nothing is written, an earlier movie stays.
    if (items.empty()) {
        std::string reason;
        double seconds = 0.0;
        if (M == 0 && N <= 0) {
            reason = "the video holds no frames";
            char length[64];
            if (reader->GetDuration(&seconds) == kReaderOk && seconds > 0.0) {
                std::snprintf(length, sizeof length, " (it lasts %.3g s)", seconds);
                reason += length;
            }
        } else if (M == 0) {
            reason = Frames(N) + " at " + Rate(F) + " frames per second " + (N == 1 ? "lasts" : "last") +
                     " less than one movie frame (1/" + std::to_string(kMovieRate) + " s)";
        } else if (jpegFailed) {
            reason = std::string("no picture could be written to ") + kScratchJpegName;
        } else {
            reason = "none of the " + Frames(M) + " tried could be read";
        }
        report("Vodrel: No picture from " + path + ": " + reason + "; " + kMovieFileName +
               " is not written.");
        return 1;
    }
    // Written to a scratch name and renamed, so a movie that cannot be written whole leaves an earlier one.
    std::string why;
    if (!movie.Write(kMovieFileName, &why)) {
        report(std::string("Vodrel: Cannot write ") + kMovieFileName + (why.empty() ? "" : ": " + why));
        return 1;
    }
    return 0;
}

}  // namespace vodrel
