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

// The video's picture size, frame count and rate as its reader gives them.
struct VideoFormat {
    int width = 0, height = 0;
    int frames = 0;
    float rate = 0.0f;
};

// Reads the video's format; false, told, when the size or the rate is of no use.
bool ReadVideoFormat(FrameReader* reader, const std::string& path, const MessageSink& report,
                     VideoFormat* format) {
    int size[2] = {0, 0};
    int r = reader->GetSize(size);
    format->width = size[0];
    format->height = size[1];
    if (r != kReaderOk || size[0] < 1 || size[1] < 1 || size[0] > kMaxFrameDimension ||
        size[1] > kMaxFrameDimension) {
        report("Vodrel: Cannot take the frame size of " + path + (r != kReaderOk ? Why(r) : std::string()));
        return false;
    }
    format->frames = reader->GetFrameCount();
    r = reader->GetFrameRate(&format->rate);
    if (r != kReaderOk || !std::isfinite(format->rate) || !(format->rate > 0.0f)) {
        report("Vodrel: Invalid frame rate in " + path + (r != kReaderOk ? Why(r) : std::string()));
        return false;
    }
    return true;
}

// Frames of the movie: as many as the video lasts eighths of a second, at most kMaxMovieFrames (a longer
// video is told as cut).
int CountMovieFrames(const VideoFormat& format, const std::string& path, const MessageSink& report) {
    const double outputFrames = double(format.frames) / double(format.rate) * kMovieRate;
    if (!(outputFrames > 0.0)) return 0;
    if (outputFrames < double(kMaxMovieFrames) + 1.0) return int(outputFrames);
    report("Vodrel: Warning! Only the first " + std::to_string(kMaxMovieFrames) + " frames of " + path +
           " are converted.");
    return kMaxMovieFrames;
}

// The movie's frames and their pictures, one movie frame after another: each frame's picture compressed as
// JPEG goes into the movie as it was compressed, and is also written as the scratch JPEG, which is never read
// back (by then the name may be another process's link).  A frame without a new picture (unreadable, or its
// picture not compressed) shows the last picture this run took, or none.
class MovieFrames {
  public:
    MovieFrames(FrameReader* reader, const VideoFormat& format, const std::string& path,
                const MessageSink& report, const JpegCompressor& compress, SwfMovie* movie)
        : reader_(reader),
          format_(format),
          path_(path),
          report_(report),
          compress_(compress),
          movie_(movie),
          unreadable_(path, report) {}

    // Movie frame i shows source frame `index`.
    void Add(int i, int index) {
        const int r = reader_->ReadFrame(&frame_, index, 0);
        const FrameReader::FrameLoss& loss = reader_->GetLastFrameLoss();
        const bool read = r == kReaderOk;
        if (read && !loss.lost) unreadable_.End();  // a run of unreadable frames before this one is over
        const int picture = loss.lost ? loss.shown : index;  // the frame whose picture the record holds
        const bool taken = read && TakePicture(picture);
        if (loss.lost)
            unreadable_.Add(loss.first, loss.last, taken ? picture : lastPicture_, std::string());
        else if (!read)
            unreadable_.Add(index, index, lastPicture_, Why(r));
        if (taken) lastPicture_ = picture;
        ShowLastPicture(i);
    }
    // Tells the last run of unreadable frames, if one is open.
    void End() { unreadable_.End(); }

    bool HasPictures() const { return !items_.empty(); }
    bool CompressionFailed() const { return compressionFailed_; }

  private:
    // Compresses the frame record's picture (source frame `picture`) and takes it as the last picture; false,
    // told once, when it cannot be compressed.
    bool TakePicture(int picture) {
        if (!dib_.BuildFromFrame(&frame_)) return false;
        auto fresh = std::make_shared<std::vector<uint8_t>>();
        std::string error;
        if (!compress_(dib_.Dib(), dib_.DibSize(), kJpegQuality, fresh.get(), &error)) {
            if (!compressionFailed_)
                report_("Vodrel: Warning! frame " + std::to_string(picture) + " of " + path_ +
                        " cannot be compressed as JPEG: " + error + "; frames without a new picture repeat " +
                        "the last one.");
            compressionFailed_ = true;
            return false;
        }
        lastJpeg_ = std::move(fresh);
        WriteScratchJpeg();
        return true;
    }

    // Writes the last picture as the scratch JPEG; a failure is told once and costs the movie nothing.
    void WriteScratchJpeg() {
        std::string error;
        if (WriteJpegFile(kScratchJpegName, *lastJpeg_, &error) || scratchFailed_) return;
        scratchFailed_ = true;
        report_("Vodrel: Warning! " + error + "; " + kScratchJpegName +
                " is not written, the movie takes every picture all the same.");
    }

    // Movie frame i: the last picture taken, if any, then the red background.
    void ShowLastPicture(int i) {
        SwfFrame* target = movie_->GetFrame(i);
        if (lastJpeg_) {
            jpegs_.push_back(lastJpeg_);
            items_.push_back(std::make_unique<JpegImageItem>(0, 0, movie_->width, movie_->height,
                                                             format_.width, format_.height, lastJpeg_->data(),
                                                             lastJpeg_->size()));
            target->AddItem(items_.back().get());
        }
        target->AddBackgroundColor(kBackgroundRed);
    }

    FrameReader* reader_;
    const VideoFormat& format_;
    const std::string& path_;
    const MessageSink& report_;
    const JpegCompressor& compress_;
    SwfMovie* movie_;
    // One frame record and one DIB serve every frame, so their buffers are allocated once.
    FrameBuffer frame_;
    DibFrame dib_;
    UnreadableFrames unreadable_;
    // Image items and their JPEG bytes live until the movie is written: the movie refers to both.
    std::vector<std::unique_ptr<JpegImageItem>> items_;
    std::vector<JpegBytes> jpegs_;
    JpegBytes lastJpeg_;              // the last picture taken
    int lastPicture_ = -1;            // the source frame whose picture that is; -1 before the first
    bool compressionFailed_ = false;  // each failure is told once, not for every frame
    bool scratchFailed_ = false;
};

// Why a movie of `movieFrames` frames holds no picture at all.
std::string NoPictureReason(FrameReader* reader, const VideoFormat& format, int movieFrames,
                            const MovieFrames& frames) {
    if (movieFrames == 0 && format.frames <= 0) {
        std::string reason = "the video holds no frames";
        double seconds = 0.0;
        char length[64];
        if (reader->GetDuration(&seconds) == kReaderOk && seconds > 0.0) {
            std::snprintf(length, sizeof length, " (it lasts %.3g s)", seconds);
            reason += length;
        }
        return reason;
    }
    if (movieFrames == 0)
        return Frames(format.frames) + " at " + Rate(format.rate) + " frames per second " +
               (format.frames == 1 ? "lasts" : "last") + " less than one movie frame (1/" +
               std::to_string(kMovieRate) + " s)";
    if (frames.CompressionFailed()) return "no picture could be compressed as JPEG";
    return "none of the " + Frames(movieFrames) + " tried could be read";
}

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

int ConvertFramesToSwf(FrameReader* reader, const std::string& path, const MessageSink& report,
                       const JpegCompressor& compress) {
    // A movie name that the rename at the end would not be allowed to replace is told before any work.
    std::string why;
    if (!MayTakeTheName(kMovieFileName, &why)) {
        report(std::string("Vodrel: Cannot write ") + kMovieFileName + ": " + why);
        return 1;
    }
    VideoFormat format;
    if (!ReadVideoFormat(reader, path, report, &format)) return 1;
    SwfMovie movie;
    movie.rate = kMovieRate;
    movie.width = format.width * kTwipsPerPixel;
    movie.height = format.height * kTwipsPerPixel;

    // Movie frame i shows the source frame at i / 8 seconds.
    const int movieFrames = CountMovieFrames(format, path, report);
    const float step = float(double(format.rate) * 0.125);
    MovieFrames frames(reader, format, path, report, compress, &movie);
    for (int i = 0; i < movieFrames; ++i) frames.Add(i, int(double(i) * double(step)));
    frames.End();
    // A movie without a single picture is no conversion: nothing is written, an earlier movie stays.
    if (!frames.HasPictures()) {
        report("Vodrel: No picture from " + path + ": " +
               NoPictureReason(reader, format, movieFrames, frames) + "; " + kMovieFileName +
               " is not written.");
        return 1;
    }
    // Written to a scratch name and renamed, so a movie that cannot be written whole leaves an earlier one.
    if (!movie.Write(kMovieFileName, &why)) {
        report(std::string("Vodrel: Cannot write ") + kMovieFileName + (why.empty() ? "" : ": " + why));
        return 1;
    }
    return 0;
}

}  // namespace vodrel
