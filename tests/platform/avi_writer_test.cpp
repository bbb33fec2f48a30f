// The AVI writer, read back by ffprobe and ffmpeg: stream header, frame rate from the period, frame count,
// Cinepak and uncompressed pixels, the Cinepak picture beside ffmpeg's encoder at its defaults, and the
// refusals that leave an earlier file in place.

#include "platform/avi_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "media_tool_support.h"

namespace orvane {
namespace {

using testing::DecodeVideoRgb;
using testing::ProbeVideoStream;
using testing::ReadTextFile;

// A frame whose left half has one colour and right half another.
BmpImage HalvesFrame(int w, int h, uint32_t left_rgb, uint32_t right_rgb) {
    BmpImage image = BmpImage::Filled(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = x < w / 2 ? left_rgb : right_rgb;
            image.SetPixel(x, y, c >> 16, (c >> 8) & 255, c & 255);
        }
    }
    return image;
}

std::string WriteVideo(const std::string& name, int period, const char* handler,
                       const std::vector<BmpImage>& frames) {
    std::string error;
    AviWriterPtr w = OpenAviWriter(name, period, error);
    EXPECT_NE(w, nullptr) << error;
    if (handler) {
        EXPECT_EQ(SetAviCompression(w.get(), &frames.front(), handler), kAviOk);
    }
    for (const BmpImage& f : frames) EXPECT_EQ(AddAviFrame(w.get(), &f), kAviOk);
    EXPECT_EQ(AviFrameCount(w.get()), static_cast<int>(frames.size()));
    EXPECT_EQ(CloseAviWriter(std::move(w)), kAviOk);
    return name;
}

TEST(AviWriter, CinepakStreamHasTheFrameRateOfThePeriodAndEveryFrame) {
    // 26 x 14 frames: Cinepak keeps the 24 x 12 part.  Periods: 125 ms is 8 fps; 142 ms (7 fps truncated)
    // is 1000/142 fps.
    struct Case {
        int period;
        const char* rate;
    };
    for (const Case c : {Case{125, "8/1"}, Case{142, "500/71"}}) {
        SCOPED_TRACE(c.period);
        std::vector<BmpImage> frames;
        const uint32_t colours[] = {0xC02020, 0x20C020, 0x2020C0, 0xE0E0E0};
        for (int i = 0; i < 4; ++i) frames.push_back(HalvesFrame(26, 14, colours[i], colours[3 - i]));
        const std::string path =
            WriteVideo("cinepak_" + std::to_string(c.period) + ".avi", c.period, kAviHandlerCinepak, frames);
        auto probe = ProbeVideoStream(path);
        EXPECT_EQ(probe["codec_name"], "cinepak");
        EXPECT_EQ(probe["codec_tag_string"], "cvid");
        EXPECT_EQ(probe["width"], "24");
        EXPECT_EQ(probe["height"], "12");
        EXPECT_EQ(probe["r_frame_rate"], c.rate);
        EXPECT_EQ(probe["nb_read_frames"], "4");
        // Cinepak is lossy: each half keeps its colour within a few levels.
        const std::vector<uint8_t> rgb = DecodeVideoRgb(path);
        ASSERT_EQ(rgb.size(), 4u * 24 * 12 * 3);
        for (int f = 0; f < 4; ++f)
            for (int x : {3, 20}) {
                const uint32_t want = x < 12 ? colours[f] : colours[3 - f];
                const uint8_t* p = rgb.data() + ((f * 12 + 6) * 24 + x) * 3;
                EXPECT_NEAR(p[0], want >> 16, 24) << "frame " << f << " x " << x;
                EXPECT_NEAR(p[1], (want >> 8) & 255, 24) << "frame " << f << " x " << x;
                EXPECT_NEAR(p[2], want & 255, 24) << "frame " << f << " x " << x;
            }
    }
}

// Frames of one to four rows of 4 x 4 blocks (fewer rows than the encoder's strips) encode and decode whole.
TEST(AviWriter, CinepakFramesOfFewBlockRowsEncode) {
    for (const int h : {4, 8, 12, 16}) {
        SCOPED_TRACE(h);
        const std::vector<BmpImage> frames = {HalvesFrame(16, h, 0xC02020, 0x2020C0),
                                              HalvesFrame(16, h, 0x2020C0, 0xC02020)};
        const std::string path = WriteVideo("rows_" + std::to_string(h) + ".avi", 125, kAviHandlerCinepak, frames);
        EXPECT_EQ(DecodeVideoRgb(path).size(), 2u * 16 * h * 3);
    }
}

// The codec library is opened when a Cinepak stream first needs it, not with the program; an uncompressed
// stream never opens it.
TEST(AviWriter, TheCodecLibraryIsOpenedOnlyWhenACinepakStreamNeedsIt) {
    const auto mapped = [] { return ReadTextFile("/proc/self/maps").find("libavcodec.so") != std::string::npos; };
    if (mapped()) GTEST_SKIP() << "already opened by an earlier test of this process";
    const std::vector<BmpImage> frames(2, BmpImage::Filled(8, 8, 1, 2, 3));
    WriteVideo("plain_only.avi", 125, nullptr, frames);
    EXPECT_FALSE(mapped());
    WriteVideo("cinepak_only.avi", 125, kAviHandlerCinepak, frames);
    EXPECT_TRUE(mapped());
}

TEST(AviWriter, UncompressedFramesDecodePixelForPixel) {
    // Width 5: rows of 15 bytes padded to 16; no compression set, so the first frame makes the stream "DIB ".
    std::vector<BmpImage> frames(2, BmpImage::Filled(5, 3, 0, 0, 0));
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) frames[f].SetPixel(x, y, 40 * x + f, 80 * y, 7 + 100 * f);
    const std::string path = WriteVideo("plain.avi", 500, nullptr, frames);
    auto probe = ProbeVideoStream(path);
    EXPECT_EQ(probe["codec_name"], "rawvideo");
    EXPECT_EQ(probe["r_frame_rate"], "2/1");
    EXPECT_EQ(probe["nb_read_frames"], "2");
    const std::vector<uint8_t> rgb = DecodeVideoRgb(path);
    ASSERT_EQ(rgb.size(), 2u * 5 * 3 * 3);
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint8_t* p = rgb.data() + ((f * 3 + y) * 5 + x) * 3;
                const uint8_t* q = frames[f].PixelBytes(x, y);
                EXPECT_EQ(std::vector<int>({p[0], p[1], p[2]}), std::vector<int>({q[0], q[1], q[2]}))
                    << f << " " << x << " " << y;
            }
}

// ffmpeg's decoding of our Cinepak video of `frames` frames of `source` (an ffmpeg test source) and of the one
// its own encoder makes from the same frames with the encoder's default options, beside the frames themselves
// (R, G, B bytes each).
struct CinepakBesideDefaults {
    std::vector<uint8_t> original, ours, defaults;
};
CinepakBesideDefaults EncodeBesideDefaults(const std::string& source, const std::string& stem, int frames) {
    CinepakBesideDefaults r;
    const std::string pattern = stem + "_%03d.bmp";
    if (testing::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
                          std::to_string(frames), "-pix_fmt", "bgr24", pattern}) != 0) {
        ADD_FAILURE() << "ffmpeg made no frames of " << source;
        return r;
    }
    std::vector<BmpImage> images(frames);
    for (int n = 1; n <= frames; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern.c_str(), n);
        std::string error;
        EXPECT_TRUE(ReadBmpFile(name, images[n - 1], error)) << error;
    }
    r.original = DecodeVideoRgb(pattern);
    r.ours = DecodeVideoRgb(WriteVideo(stem + "_ours.avi", 125, kAviHandlerCinepak, images));
    EXPECT_EQ(testing::RunTool({"ffmpeg", "-v", "error", "-y", "-framerate", "8", "-i", pattern, "-c:v", "cinepak",
                                stem + "_defaults.avi"}),
              0);
    r.defaults = DecodeVideoRgb(stem + "_defaults.avi");
    EXPECT_EQ(r.ours.size(), r.original.size());
    EXPECT_EQ(r.defaults.size(), r.original.size());
    return r;
}

// The peak signal-to-noise ratio in dB of `decoded` against `source` (R, G, B bytes of the same frames).
double Psnr(const std::vector<uint8_t>& source, const std::vector<uint8_t>& decoded) {
    if (source.empty() || source.size() != decoded.size()) return 0;
    double squares = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double d = double(source[i]) - double(decoded[i]);
        squares += d * d;
    }
    return 10.0 * std::log10(255.0 * 255.0 / (squares / double(source.size())));
}

// From 640 x 480 pixels on, our encoder's options trade speed for nothing the eye sees: over clips that
// ffmpeg makes (moving and busy; smooth gradients), ffmpeg's decoding of our video is as close to the frames as its
// decoding of the video its own encoder makes with the encoder's default options (PSNR within 0.1 dB; the
// encoder's rate-distortion choices move it by a few hundredths to tenths of a dB either way: these clips
// give +0.25 and +0.04 dB).  Smaller frames are encoded with the defaults: the same pictures.
TEST(AviWriter, CinepakPictureIsAsGoodAsTheEncodersDefaults) {
    for (const char* source :
         {"testsrc2=size=640x480:rate=8",
          "nullsrc=size=640x480:rate=8,format=rgb24,geq=r='X/3+40*T':g='Y/2':b='128+100*sin((X+Y)/90+T)'"}) {
        SCOPED_TRACE(source);
        const std::string stem = std::string(source).substr(0, std::string(source).find('='));
        const CinepakBesideDefaults r = EncodeBesideDefaults(source, stem, 2);
        const double ours_db = Psnr(r.original, r.ours), defaults_db = Psnr(r.original, r.defaults);
        EXPECT_GT(ours_db, 30.0);
        EXPECT_GE(ours_db, defaults_db - 0.1) << "ours " << ours_db << " dB, the defaults " << defaults_db << " dB";
        std::printf("%s: ours %.3f dB, the encoder's defaults %.3f dB\n", source, ours_db, defaults_db);
    }
    const CinepakBesideDefaults small = EncodeBesideDefaults("testsrc2=size=320x240:rate=8", "small", 3);
    EXPECT_TRUE(small.ours == small.defaults) << "a 320 x 240 video decodes to other pictures than the defaults'";
}

// The temporary files beside `path` (a name in the working folder): "." + its name + ".tmp...".
std::vector<std::string> TemporaryFilesOf(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind("." + path + ".tmp", 0) == 0)
            names.push_back(entry.path().string());
    return names;
}

TEST(AviWriter, RefusalsSetTheFailedFlagAndLeaveTheEarlierFileInPlace) {
    const std::string path = "refused.avi";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("earlier video", f);
        std::fclose(f);
    }
    const BmpImage frame = BmpImage::Filled(8, 8, 1, 2, 3);
    const BmpImage other = BmpImage::Filled(12, 8, 1, 2, 3);
    const BmpImage tiny = BmpImage::Filled(3, 8, 1, 2, 3);
    const BmpImage empty;
    std::string error;

    // No writer at all.
    EXPECT_EQ(SetAviCompression(nullptr, &frame, kAviHandlerCinepak), kAviErrBadHandle);
    EXPECT_EQ(AddAviFrame(nullptr, &frame), kAviErrBadHandle);
    EXPECT_EQ(CloseAviWriter(nullptr), kAviErrBadHandle);
    EXPECT_EQ(OpenAviWriter(path, 0, error), nullptr);
    EXPECT_EQ(OpenAviWriter("no_such_folder/x.avi", 125, error), nullptr);
    EXPECT_NE(error.find("no_such_folder/x.avi"), std::string::npos) << error;

    // Each case: the first failing call, then every call fails and closing leaves the earlier file.
    struct Case {
        const char* what;
        std::function<int(AviWriter*)> fail;
        int expected;
    };
    const std::vector<Case> cases = {
        {"frame of another size",
         [&](AviWriter* w) {
             AddAviFrame(w, &frame);
             return AddAviFrame(w, &other);
         },
         kAviErrBadParam},
        {"empty frame", [&](AviWriter* w) { return AddAviFrame(w, &empty); }, kAviErrBadParam},
        {"no frame", [&](AviWriter* w) { return SetAviCompression(w, nullptr, kAviHandlerCinepak); },
         kAviErrBadParam},
        {"cinepak below 4 pixels",
         [&](AviWriter* w) { return SetAviCompression(w, &tiny, kAviHandlerCinepak); }, kAviErrBadParam},
        {"unknown codec", [&](AviWriter* w) { return SetAviCompression(w, &frame, "xvid"); },
         kAviErrCompressor},
        {"compression set twice",
         [&](AviWriter* w) {
             SetAviCompression(w, &frame, kAviHandlerCinepak);
             return SetAviCompression(w, &frame, kAviHandlerCinepak);
         },
         kAviErrCompressor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviWriterPtr w = OpenAviWriter(path, 125, error);
        ASSERT_NE(w, nullptr) << error;
        EXPECT_EQ(c.fail(w.get()), c.expected);
        EXPECT_EQ(AddAviFrame(w.get(), &frame), kAviErrError);
        EXPECT_EQ(CloseAviWriter(std::move(w)), kAviErrError);
        EXPECT_EQ(ReadTextFile(path), "earlier video");
    }
    // A writer closed without frames writes nothing either, and no temporary file stays behind.
    EXPECT_EQ(CloseAviWriter(OpenAviWriter(path, 125, error)), kAviErrError);
    EXPECT_EQ(ReadTextFile(path), "earlier video");
    EXPECT_TRUE(TemporaryFilesOf(path).empty());
}

// A writer given up while a frame may still be appended: its temporary file goes at once, the earlier video
// stays, the writer still takes the frame, and dropping it later removes nothing that took the name since.
TEST(AviWriter, DiscardedWriterRemovesItsTemporaryFileAtOnceAndNothingLater) {
    const std::string path = "discarded.avi";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("earlier video", f);
        std::fclose(f);
    }
    auto temporaries = [&] { return TemporaryFilesOf(path); };
    std::string error;
    AviWriterPtr w = OpenAviWriter(path, 125, error);
    ASSERT_NE(w, nullptr) << error;
    const BmpImage frame = BmpImage::Filled(16, 8, 1, 2, 3);
    ASSERT_EQ(SetAviCompression(w.get(), &frame, kAviHandlerCinepak), kAviOk);
    ASSERT_EQ(AddAviFrame(w.get(), &frame), kAviOk);
    const std::vector<std::string> before = temporaries();
    ASSERT_EQ(before.size(), 1u);
    DiscardAviWriterFile(w.get());
    DiscardAviWriterFile(w.get());
    DiscardAviWriterFile(nullptr);
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(AddAviFrame(w.get(), &frame), kAviOk);
    {
        std::FILE* f = std::fopen(before[0].c_str(), "wb");  // another file under the freed name
        std::fputs("someone else's", f);
        std::fclose(f);
    }
    w.reset();
    EXPECT_EQ(ReadTextFile(before[0]), "someone else's");
    EXPECT_EQ(ReadTextFile(path), "earlier video");
    std::filesystem::remove(before[0]);
}

// Every name the system takes (up to 255 bytes) is written, under a temporary name that keeps within the
// limit too; a longer name is refused as open() refuses it, and nothing is created.
TEST(AviWriter, WritesUnderTheLongestNamesTheSystemTakes) {
    const std::string folder = "long_avi_names";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const BmpImage frame = HalvesFrame(16, 8, 0xFF0000, 0x0000FF);
    for (size_t bytes = 249; bytes <= 256; ++bytes) {
        SCOPED_TRACE(bytes);
        std::string name = std::string(bytes - 4, 'v') + ".avi";
        const std::string path = folder + "/" + name;
        std::string error;
        AviWriterPtr w = OpenAviWriter(path, 125, error);
        if (bytes == 256) {
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(error, "cannot create " + path + ": " + std::strerror(ENAMETOOLONG));
            EXPECT_TRUE(std::filesystem::is_empty(folder));
            continue;
        }
        ASSERT_NE(w, nullptr) << error;
        ASSERT_EQ(AddAviFrame(w.get(), &frame), kAviOk);
        ASSERT_EQ(CloseAviWriter(std::move(w)), kAviOk);
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            entries.push_back(entry.path().filename().string());
        EXPECT_EQ(entries, std::vector<std::string>{name});
        std::filesystem::rename(path, "long_named.avi");  // ffprobe reads no name this long
        EXPECT_EQ(ProbeVideoStream("long_named.avi")["nb_read_frames"], "1");
    }
}

// A write the system refuses (here past a file-size limit, as a full disk refuses it) fails with the system's
// reason, kept by the writer and given again at close; the earlier video stays and no temporary file is left.
TEST(AviWriter, AFailedWriteKeepsTheSystemsReason) {
    const std::string path = "limited.avi";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("earlier video", f);
        std::fclose(f);
    }
    std::string error;
    AviWriterPtr w = OpenAviWriter(path, 125, error);
    ASSERT_NE(w, nullptr) << error;
    const BmpImage frame = HalvesFrame(64, 64, 0xFF0000, 0x00FF00);  // 12 KB a frame, uncompressed
    int added = kAviOk;
    {
        const auto old_action = std::signal(SIGXFSZ, SIG_IGN);  // as the program's start-up leaves it
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit limited = old;
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        for (int n = 0; n < 4 && added == kAviOk; ++n) added = AddAviFrame(w.get(), &frame);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_action);
    }
    EXPECT_EQ(added, kAviErrFileWrite);
    EXPECT_EQ(AviSystemError(w.get()), EFBIG);
    EXPECT_EQ(AviResultText(added, AviSystemError(w.get())),
              std::string("the AVI file cannot be written: ") + std::strerror(EFBIG));
    EXPECT_EQ(AviResultText(kAviErrError, 0), "an earlier step of the AVI file failed");
    int close_error = 0;
    EXPECT_EQ(CloseAviWriter(std::move(w), &close_error), kAviErrError);
    EXPECT_EQ(close_error, EFBIG);
    EXPECT_EQ(ReadTextFile(path), "earlier video");
    EXPECT_TRUE(TemporaryFilesOf(path).empty());
}

}  // namespace
}  // namespace orvane
