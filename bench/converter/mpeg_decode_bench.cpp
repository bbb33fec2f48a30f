// Decoded frames per second of the MPEG-1 decoder against FFmpeg's single-threaded MPEG-1 decoder on the
// same ffmpeg-made stream, in one run. Both decode every picture in display order into 4:2:0 planes; the
// third case adds our BGR output conversion (what the converter reads).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>
#include <vector>

#include "converter/mpeg_decoder.h"

extern char** environ;

namespace {

constexpr int kFrames = 120;

// The clip: 352 x 288, 25 frames per second, I, P and B pictures, made once per run.
const std::string& Clip() {
    static const std::string path = [] {
        const std::string p = "mpeg_bench_clip.mpg";
        std::vector<std::string> args = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                         "testsrc2=size=352x288:rate=25", "-frames:v", std::to_string(kFrames),
                                         "-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-b:v", "1500k", "-f",
                                         "mpeg", p};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::string();
        return p;
    }();
    return path;
}

// Decodes every picture of the clip in display order per iteration with `decodeOne` (decoder, n).
template <typename DecodeOne>
void DecodeEveryPicture(benchmark::State& state, DecodeOne decodeOne) {
    vodrel::MpegDecoder decoder;
    if (Clip().empty() || decoder.OpenStream(Clip()) != 0 || decoder.BuildPictureIndex() != 0 ||
        decoder.InitSequence() != 0) {
        state.SkipWithError("cannot open the clip");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        for (int n = 0; n < decoder.PictureCount(); ++n) {
            benchmark::DoNotOptimize(decodeOne(decoder, n));
            ++frames;
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void BM_MpegDecoderPlanes(benchmark::State& state) {
    DecodeEveryPicture(state, [](vodrel::MpegDecoder& decoder, int n) {
        vodrel::MpegPlanes planes;
        return decoder.DecodePlanes(n, planes);
    });
}
BENCHMARK(BM_MpegDecoderPlanes)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the converter reads them: a fresh 24-bit frame each time.
void BM_MpegDecoderBgrFrames(benchmark::State& state) {
    DecodeEveryPicture(state, [](vodrel::MpegDecoder& decoder, int n) {
        vodrel::FrameBuffer frame;
        return decoder.DecodeFrame(n, frame);
    });
}
BENCHMARK(BM_MpegDecoderBgrFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// libavcodec's MPEG-1 decoder with one thread, on the packets of the same file read into memory first.
void BM_FfmpegMpeg1SingleThread(benchmark::State& state) {
    AVFormatContext* format = nullptr;
    if (Clip().empty() || avformat_open_input(&format, Clip().c_str(), nullptr, nullptr) < 0) {
        state.SkipWithError("cannot open the clip");
        return;
    }
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::vector<AVPacket*> packets;
    for (AVPacket* p = av_packet_alloc(); av_read_frame(format, p) >= 0; p = av_packet_alloc()) {
        if (p->stream_index == stream) {
            packets.push_back(p);
        } else {
            av_packet_free(&p);
        }
    }
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVFrame* frame = av_frame_alloc();
    int64_t frames = 0;
    for (auto _ : state) {
        for (AVPacket* p : packets) {
            avcodec_send_packet(context, p);
            while (avcodec_receive_frame(context, frame) == 0) ++frames;
        }
        avcodec_send_packet(context, nullptr);
        while (avcodec_receive_frame(context, frame) == 0) ++frames;
        avcodec_flush_buffers(context);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    for (AVPacket*& p : packets) av_packet_free(&p);
    avformat_close_input(&format);
}
BENCHMARK(BM_FfmpegMpeg1SingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
