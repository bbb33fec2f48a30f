// The MPEG-1 decoder against libavcodec's single-threaded MPEG-1 decoder on the same ffmpeg-made stream, in
// the same iteration: every picture in display order into 4:2:0 planes, and into 24-bit BGR frames as the
// converter reads them (libavcodec's frames converted by libswscale, as the ffmpeg tool does).  The counter
// "ratio" is our time over the peer's.  The colour conversion alone is measured against libswscale.
#include <string>
#include <vector>

#include "bench_peers.h"
#include "converter/mpeg_color.h"
#include "converter/mpeg_decoder.h"

namespace {

using vodrel::bench::LibavcodecPeer;
using vodrel::bench::ReportAgainstPeer;
using vodrel::bench::ThreadSeconds;

constexpr int kFrames = 100;

// The clip: 640 x 480, 25 frames per second, I, P and B pictures in a system stream, made once per run.
const std::string& Clip() {
    static const std::string path = [] {
        const std::string p = "mpeg_bench_clip_640x480.mpg";
        return vodrel::bench::MakeClip(
                   p, "testsrc2=size=640x480:rate=25", kFrames,
                   {"-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-b:v", "4000k", "-f", "mpeg"})
                   ? p
                   : std::string();
    }();
    return path;
}

// Decodes every picture in display order per iteration with `decodeOne` (decoder, n), and the same stream
// with libavcodec (`bgr`: its frames converted to BGR too).
template <typename DecodeOne>
void AgainstLibavcodec(benchmark::State& state, bool bgr, DecodeOne decodeOne) {
    vodrel::MpegDecoder decoder;
    if (Clip().empty() || decoder.OpenStream(Clip()) != 0 || decoder.BuildPictureIndex() != 0 ||
        decoder.InitSequence() != 0)
        return state.SkipWithError("cannot open the clip");
    LibavcodecPeer peer(Clip());
    if (!peer.Ok()) return state.SkipWithError("libavcodec cannot open the clip");
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        for (int n = 0; n < decoder.PictureCount(); ++n) benchmark::DoNotOptimize(decodeOne(decoder, n));
        const double t = ThreadSeconds() - start;
        ours += t;
        state.SetIterationTime(t);
        start = ThreadSeconds();
        if (peer.DecodeAll(bgr) != decoder.PictureCount()) return state.SkipWithError("frame counts differ");
        theirs += ThreadSeconds() - start;
    }
    ReportAgainstPeer(state, ours, theirs, "libavcodec");
    state.SetItemsProcessed(state.iterations() * decoder.PictureCount());
}

void BM_MpegPlanesAgainstLibavcodec(benchmark::State& state) {
    AgainstLibavcodec(state, false, [](vodrel::MpegDecoder& decoder, int n) {
        vodrel::MpegPlanes planes;
        return decoder.DecodePlanes(n, planes);
    });
}
BENCHMARK(BM_MpegPlanesAgainstLibavcodec)->Unit(benchmark::kMillisecond)->UseManualTime();

// As the converter reads them: into one 24-bit frame record, reused from frame to frame.
void BM_MpegBgrFramesAgainstLibavcodec(benchmark::State& state) {
    vodrel::FrameBuffer frame;
    AgainstLibavcodec(
        state, true, [&frame](vodrel::MpegDecoder& decoder, int n) { return decoder.DecodeFrame(n, frame); });
}
BENCHMARK(BM_MpegBgrFramesAgainstLibavcodec)->Unit(benchmark::kMillisecond)->UseManualTime();

// The output conversion alone on one 640 x 480 picture, against libswscale's YUV 4:2:0 to BGR24.
void BM_ColourConversionAgainstLibswscale(benchmark::State& state) {
    constexpr int w = 640, h = 480;
    std::vector<uint8_t> y(size_t(w) * h), cb(size_t(w / 2) * (h / 2)), cr(cb.size());
    for (size_t i = 0; i < y.size(); ++i) y[i] = uint8_t(16 + (i * 7 + i / w * 3) % 220);
    for (size_t i = 0; i < cb.size(); ++i) {
        cb[i] = uint8_t(16 + (i * 5) % 225);
        cr[i] = uint8_t(240 - (i * 3 + i / (w / 2)) % 225);
    }
    const vodrel::MpegPlanes planes{y.data(), cb.data(), cr.data(), w, h};
    const int stride = vodrel::FrameBuffer::StrideFor(w);
    std::vector<uint8_t> out(size_t(stride) * h), theirsOut(size_t(w) * 3 * h + 64);
    vodrel::MpegChromaScratch scratch;
    SwsContext* scaler = sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_BGR24, SWS_BICUBIC,
                                        nullptr, nullptr, nullptr);
    const uint8_t* source[4] = {y.data(), cb.data(), cr.data(), nullptr};
    const int sourceStride[4] = {w, w / 2, w / 2, 0};
    uint8_t* destination[4] = {theirsOut.data(), nullptr, nullptr, nullptr};
    const int destinationStride[4] = {w * 3, 0, 0, 0};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        vodrel::ConvertPlanesToBgr(planes, w, h, out.data(), stride, scratch);
        benchmark::DoNotOptimize(out.data());
        const double t = ThreadSeconds() - start;
        ours += t;
        state.SetIterationTime(t);
        start = ThreadSeconds();
        sws_scale(scaler, source, sourceStride, 0, h, destination, destinationStride);
        benchmark::DoNotOptimize(theirsOut.data());
        theirs += ThreadSeconds() - start;
    }
    sws_freeContext(scaler);
    ReportAgainstPeer(state, ours, theirs, "libswscale");
}
BENCHMARK(BM_ColourConversionAgainstLibswscale)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
