// Benchmark helpers: clips made by the ffmpeg tool when a benchmark starts, libavcodec as the peer decoder,
// and the timing of the peer inside the same benchmark iteration so that the ratio is measured on the same
// machine state.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <string>
#include <vector>

#include "support/run_program.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace vodrel::bench {

// Runs a program (args[0] on PATH) with its output discarded; true when it exits with 0.
inline bool Run(const std::vector<std::string>& args) {
    return orvane::testing::RunProgram(args, "/dev/null", orvane::testing::ErrorOutput::Discarded) == 0;
}

// Makes `path` from the lavfi `source` with `frames` frames and the encoder options `encode`.
inline bool MakeClip(const std::string& path, const std::string& source, int frames,
                     const std::vector<std::string>& encode) {
    std::vector<std::string> args = {
        "ffmpeg", "-nostdin", "-y",        "-loglevel",           "error", "-f", "lavfi",
        "-i",     source,     "-frames:v", std::to_string(frames)};
    args.insert(args.end(), encode.begin(), encode.end());
    args.push_back(path);
    return Run(args);
}

// Processor time of the calling thread in seconds: on a busy machine it measures the work, where the wall
// clock would also count the waits for a core.  Both sides of every ratio run on this thread (libavcodec
// with one thread), or in a child process measured by ChildSeconds.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Processor time (user and system) of all waited-for child processes so far, in seconds.
inline double ChildSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Sets the counters of a benchmark that times our code (`ours` seconds, the iteration time) against a peer
// (`peer` seconds) over the same work: both totals per iteration and their ratio (ours / peer).
inline void ReportAgainstPeer(benchmark::State& state, double ours, double peer, const char* peerName) {
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters[std::string(peerName) + "_ms"] = peer / n * 1e3;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0.0;
}

// libavcodec decoding the video packets of a file, read into memory once, with one thread; optionally each
// frame converted to BGR24 by libswscale as the ffmpeg tool does it.
class LibavcodecPeer {
  public:
    explicit LibavcodecPeer(const std::string& path) {
        if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return;
        avformat_find_stream_info(format_, nullptr);
        const int stream = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) return;
        for (AVPacket* p = av_packet_alloc(); av_read_frame(format_, p) >= 0; p = av_packet_alloc()) {
            if (p->stream_index == stream) {
                packets_.push_back(p);
            } else {
                av_packet_free(&p);
            }
        }
        const AVCodec* codec = avcodec_find_decoder(format_->streams[stream]->codecpar->codec_id);
        context_ = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(context_, format_->streams[stream]->codecpar);
        context_->thread_count = 1;
        ok_ = avcodec_open2(context_, codec, nullptr) == 0;
        frame_ = av_frame_alloc();
    }
    ~LibavcodecPeer() {
        sws_freeContext(scaler_);
        av_frame_free(&frame_);
        avcodec_free_context(&context_);
        for (AVPacket*& p : packets_) av_packet_free(&p);
        avformat_close_input(&format_);
    }
    bool Ok() const { return ok_; }

    // Decodes every packet (and converts every frame to BGR when `bgr`); returns the frames decoded.
    int DecodeAll(bool bgr) {
        int frames = 0;
        auto drain = [&] {
            while (avcodec_receive_frame(context_, frame_) == 0) {
                ++frames;
                if (bgr) ToBgr();
            }
        };
        for (AVPacket* p : packets_) {
            avcodec_send_packet(context_, p);
            drain();
        }
        avcodec_send_packet(context_, nullptr);
        drain();
        avcodec_flush_buffers(context_);
        return frames;
    }

  private:
    void ToBgr() {
        const int w = frame_->width, h = frame_->height;
        scaler_ = sws_getCachedContext(scaler_, w, h, AVPixelFormat(frame_->format), w, h, AV_PIX_FMT_BGR24,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr);
        bgr_.resize(size_t(w) * 3 * h + 64);
        uint8_t* destination[4] = {bgr_.data(), nullptr, nullptr, nullptr};
        int stride[4] = {w * 3, 0, 0, 0};
        sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, destination, stride);
        benchmark::DoNotOptimize(bgr_.data());
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::vector<AVPacket*> packets_;
    std::vector<uint8_t> bgr_;
    bool ok_ = false;
};

}  // namespace vodrel::bench
