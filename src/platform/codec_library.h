#pragma once
// libavcodec (with the libavutil it loads), opened when a program first asks for it rather than when the
// program starts: the codec library pulls in dozens of encoder and decoder libraries whose loading would
// otherwise delay every start, while only a video export uses them.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace orvane {

// The functions of the libraries this program calls: the field, then the library's function.
#define ORVANE_CODEC_FUNCTIONS(X)                     \
    X(find_encoder, avcodec_find_encoder)             \
    X(alloc_context3, avcodec_alloc_context3)         \
    X(free_context, avcodec_free_context)             \
    X(open2, avcodec_open2)                           \
    X(send_frame, avcodec_send_frame)                 \
    X(receive_packet, avcodec_receive_packet)         \
    X(packet_alloc, av_packet_alloc)                  \
    X(packet_free, av_packet_free)                    \
    X(packet_unref, av_packet_unref)                  \
    X(frame_alloc, av_frame_alloc)                    \
    X(frame_free, av_frame_free)                      \
    X(frame_get_buffer, av_frame_get_buffer)          \
    X(frame_make_writable, av_frame_make_writable)    \
    X(opt_set_int, av_opt_set_int)

struct CodecLibrary {
#define ORVANE_CODEC_FIELD(field, function) decltype(&function) field = nullptr;
    ORVANE_CODEC_FUNCTIONS(ORVANE_CODEC_FIELD)
#undef ORVANE_CODEC_FIELD
};

// The library, opened on the first call and kept for the rest of the run; null, with the reason in `error`,
// when it cannot be opened or lacks a function.
const CodecLibrary* OpenCodecLibrary(std::string& error);

}  // namespace orvane
