#include "converter/media_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "converter/avi_chunk_index.h"
#include "converter/dib_header.h"
#include "converter/picture_placement.h"
#include "converter/regular_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vodrel {
namespace {

// The start of the file, as a position to seek to.
constexpr int64_t kFileStart = std::numeric_limits<int64_t>::min();

// The bytes of a file by their position, read without a stream's buffer: looking at the headers of chunks
// spread over the file costs a read of their few bytes each.
class FileBytes {
  public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    // A reader of the file at `path` (opened on first use; one that reads nothing when it cannot be).
    FileBytesAt Reader(const std::string& path) {
        if (descriptor_ < 0 && IsRegularFile(path)) descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const int descriptor = descriptor_;
        return [descriptor](int64_t pos, uint8_t* out, size_t size) {
            if (descriptor < 0 || pos < 0) return false;
            size_t done = 0;
            while (done < size) {
                const ssize_t n = pread(descriptor, out + done, size - done, off_t(pos) + off_t(done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                done += size_t(n);
            }
            return true;
        };
    }

  private:
    int descriptor_ = -1;
};

// One demuxer over the file.  Video and audio each get their own, so that reading one stream never skips
// packets the other still needs.
struct Demuxer {
    AVFormatContext* format = nullptr;
    // Per stream, the entries of the index that the file's own index gave, before any packet was read
    // (reading packets renumbered after a damaged stretch rewrites the entries of their numbers).
    std::vector<int> indexedAtOpen;
    std::vector<std::vector<AVIndexEntry>> entriesAtOpen;
    ~Demuxer() { avformat_close_input(&format); }
    bool Open(const std::string& path) {
        // libavformat would wait on a named pipe for a writer and then read it as an endless stream.
        if (!IsRegularFile(path)) return false;
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const int count = avformat_index_get_entries_count(format->streams[i]);
            indexedAtOpen.push_back(count);
            entriesAtOpen.emplace_back();
            for (int k = 0; k < count; ++k)
                entriesAtOpen.back().push_back(*avformat_index_get_entry(format->streams[i], k));
        }
        if (avformat_find_stream_info(format, nullptr) < 0 && !HeadersDescribeVideo()) {
            avformat_close_input(&format);
            return false;
        }
        return true;
    }
    // Whether the file's headers alone name a video stream's codec and size: probing its packets may fail
    // where its first ones are damaged (an H.264 stream with no picture in them), and later ones decode.
    bool HeadersDescribeVideo() const {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* p = format->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id != AV_CODEC_ID_NONE && p->width > 0 &&
                p->height > 0)
                return true;
        }
        return false;
    }
};

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

CodecPtr OpenDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

// The picture size of video stream `i` of the file at `path`, from the first picture that decodes: where a
// file's headers leave the size to the stream and its first packets are damaged, probing finds none.  False
// when no picture decodes.
bool PictureSizeByDecoding(const std::string& path, int i, int* width, int* height) {
    Demuxer scan;
    if (!scan.Open(path) || unsigned(i) >= scan.format->nb_streams) return false;
    for (unsigned k = 0; k < scan.format->nb_streams; ++k) {
        if (int(k) != i) scan.format->streams[k]->discard = AVDISCARD_ALL;
    }
    CodecPtr codec = OpenDecoder(scan.format->streams[i]);
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!codec || !packet || !frame) return false;
    bool ended = false;
    for (;;) {
        const int received = avcodec_receive_frame(codec.get(), frame.get());
        if (received == 0 && frame->width > 0 && frame->height > 0) {
            *width = frame->width;
            *height = frame->height;
            return true;
        }
        if (received == 0) continue;
        if (received != AVERROR(EAGAIN) || ended) return false;
        if (av_read_frame(scan.format, packet.get()) < 0) {
            ended = true;
            avcodec_send_packet(codec.get(), nullptr);
            continue;
        }
        if (packet->stream_index == i && packet->size > 0) avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
    }
}

// Decodes the frames of one stream in file order.
struct StreamDecoder {
    Demuxer demuxer;
    int index = -1;
    CodecPtr codec;
    PacketPtr packet{av_packet_alloc()};
    bool drained = false;  // end of file reached and the decoder told so

    // The next decoded frame into `out`; false at the end of the stream or on a decoding error.
    bool Next(AVFrame* out) {
        for (;;) {
            const int received = avcodec_receive_frame(codec.get(), out);
            if (received == 0 && FromReferencesNeverHad(out)) {
                av_frame_unref(out);
                continue;
            }
            if (received == 0) {
                if (handingOutHeld) TimeHeldPicture(out);
                return true;
            }
            if (received == AVERROR_EOF && handingOutHeld) {
                ResumeAfterHeldPictures();
                continue;
            }
            if (received != AVERROR(EAGAIN) || drained) return false;  // the end, or an error
            FeedPacket();
        }
    }

    // Whether `frame` was decoded from references this run never had (damaged ones), so is not the
    // picture the file holds: a predicted picture before any picture that needs none (files without an AVI
    // index), or a picture decoded before the first key frame the decoder took (AVI files with an index).
    bool FromReferencesNeverHad(const AVFrame* frame) {
        if (aviChunks == nullptr || aviChunks->empty()) {
            if (frame->pict_type == AV_PICTURE_TYPE_I || frame->key_frame != 0) referenceDecoded = true;
            const AVPictureType t = frame->pict_type;
            if (!referenceDecoded && (t == AV_PICTURE_TYPE_P || t == AV_PICTURE_TYPE_B ||
                                      t == AV_PICTURE_TYPE_S || t == AV_PICTURE_TYPE_SP))
                return true;
        }
        return aviChunks != nullptr && aviChunks->keyed &&
               (keyTaken == kNoKey ||
                (tagDecodeTimes && frame->pts != AV_NOPTS_VALUE && frame->pts < keyTaken));
    }

    // Reads the next packet and sends it to the decoder; at the end of the file, tells the decoder so.
    void FeedPacket() {
        if (av_read_frame(demuxer.format, packet.get()) < 0) {
            drained = true;
            avcodec_send_packet(codec.get(), nullptr);
            return;
        }
        // An empty packet (a dropped frame of an AVI file) carries no picture; sent, it would end the stream
        // for the decoder.  A chunk the index does not list is no frame.
        if (packet->stream_index == index && packet->size > 0 && TakeListedChunk()) SendPacket();
        av_packet_unref(packet.get());
    }

    void SendPacket() {
        if (tagDecodeTimes) {
            if (packet->dts == AV_NOPTS_VALUE) packet->dts = lastDecodeTime + 1;
            lastDecodeTime = packet->dts;
            // Rides through the decoder with the picture this packet carries: its own slot.
            packet->pts = packet->dts;
        }
        const int64_t count = tagDecodeTimes ? ReadCount() : PicturePlacement::kNoCount;
        // A damaged packet is skipped; the decoder resynchronises on the following ones.
        const bool taken = avcodec_send_packet(codec.get(), packet.get()) == 0;
        const bool key = sendingKey || (packet->flags & AV_PKT_FLAG_KEY) != 0;
        if (placement != nullptr) placement->PacketSent(packet->dts, count, key, taken);
        if (taken && sendingKey && keyTaken == kNoKey) keyTaken = packet->dts;
        sendingKey = false;
        if (!taken && key) HandOutHeldPictures();
    }

    // An H.264 key frame the decoder refused: the pictures it holds back show before that key frame, and
    // libavcodec decodes no picture to push them out until the next key frame has come and gone (an MPEG-4
    // decoder goes on decoding the pictures after it, which push them out).  In an AVI file with B pictures
    // they are handed out now, as they would have come out on the key frame's packet and the ones after it;
    // the decoder then starts afresh (the pictures up to the next key frame it takes are from a reference it
    // never had).
    void HandOutHeldPictures() {
        if (!tagDecodeTimes || parser == nullptr || codec->has_b_frames <= 0 || placement == nullptr) return;
        avcodec_send_packet(codec.get(), nullptr);
        handingOutHeld = true;
        heldSlot = packet->dts;
    }
    void TimeHeldPicture(AVFrame* frame) {
        frame->pkt_dts = heldSlot;
        heldSlot = placement->ListedAfter(heldSlot);
    }
    void ResumeAfterHeldPictures() {
        avcodec_flush_buffers(codec.get());
        handingOutHeld = false;
        keyTaken = kNoKey;
    }

    // The count of the picture in the packet read (H.264: the order count libavcodec's parser reads; MPEG-4:
    // its time), kept by its slot.
    int64_t ReadCount() {
        int64_t count = PicturePlacement::kNoCount;
        if (parser != nullptr) {
            uint8_t* out = nullptr;
            int outSize = 0;
            constexpr int kNone = std::numeric_limits<int>::min();
            parser->output_picture_number = kNone;
            av_parser_parse2(parser, parserContext.get(), &out, &outSize, packet->data, packet->size,
                             AV_NOPTS_VALUE, AV_NOPTS_VALUE, packet->pos);
            if (parser->output_picture_number != kNone) count = parser->output_picture_number;
        } else if (mpeg4) {
            count = mpeg4Times.Read(packet->data, size_t(packet->size));
        }
        if (count != PicturePlacement::kNoCount) counts[packet->dts] = count;
        return count;
    }

    // For an AVI file with an index: places the packet read by the chunk the index lists at its position
    // (the frame it holds, whatever number the demuxer gave it); false for a chunk the index does not list,
    // whose header is gone, or that the demuxer read with another size (by an index not yet placed).
    bool TakeListedChunk() {
        if (aviChunks == nullptr || aviChunks->empty()) return true;
        const AviChunkIndex::Chunk* listed = aviChunks->ListedAt(packet->pos, packet->size);
        if (listed == nullptr) {
            KeepPalette();
            ResumeAtSwallowedChunk();
            return false;
        }
        GivePalette();
        packet->dts = listed->time;
        sendingKey = listed->key;
        return true;
    }

    // A chunk header made by damage may claim bytes that hold chunks the index lists: reading goes on from
    // the first of them whose header is intact (after the packet's own header, so that it always moves on).
    void ResumeAtSwallowedChunk() {
        const AviChunkIndex::Chunk* swallowed =
            aviChunks->FirstIntactIn(packet->pos - 7, packet->pos + packet->size);
        if (swallowed != nullptr)
            av_seek_frame(demuxer.format, index, swallowed->time, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
    }

    // The demuxer hands a file's palette out with the first packet it reads: where that one is not taken,
    // the palette goes with the next one that is.
    std::vector<uint8_t> palette;
    void KeepPalette() {
        size_t size = 0;
        const uint8_t* held = av_packet_get_side_data(packet.get(), AV_PKT_DATA_PALETTE, &size);
        if (held != nullptr) palette.assign(held, held + size);
    }
    void GivePalette() {
        if (!palette.empty() &&
            av_packet_get_side_data(packet.get(), AV_PKT_DATA_PALETTE, nullptr) == nullptr) {
            uint8_t* given = av_packet_new_side_data(packet.get(), AV_PKT_DATA_PALETTE, palette.size());
            if (given != nullptr) std::memcpy(given, palette.data(), palette.size());
        }
        palette.clear();
    }

    int seeks = 0;
    bool fresh = true;                         // nothing read yet
    const AviChunkIndex* aviChunks = nullptr;  // an AVI file's index of this stream, when it has one
    // Containers that store only decode times (AVI): each packet's decode time rides through the decoder
    // as the pts of the frame it carries.
    bool tagDecodeTimes = false;
    int64_t lastDecodeTime = -1;
    // In an AVI file with an index: the decode time of the first key frame the decoder took in this run.
    static constexpr int64_t kNoKey = std::numeric_limits<int64_t>::max();
    int64_t keyTaken = kNoKey;
    bool sendingKey = false;
    bool fromStart = true;  // this run of decoding began at the start of the file
    // After a key frame it refused, the decoder hands out the pictures it holds: the slot the next one comes
    // out on.
    bool handingOutHeld = false;
    int64_t heldSlot = 0;
    // Files without an AVI index: a picture that needs no other has been decoded in this run.
    bool referenceDecoded = false;
    PicturePlacement* placement = nullptr;  // told of every packet sent
    // AVI: the counts of this run's pictures by slot, read by libavcodec's parser (H.264) or from the
    // MPEG-4 picture headers.
    AVCodecParserContext* parser = nullptr;
    CodecPtr parserContext;
    bool mpeg4 = false;
    Mpeg4PictureTimes mpeg4Times;
    std::unordered_map<int64_t, int64_t> counts;
    ~StreamDecoder() { av_parser_close(parser); }
    // What the counts of this stream's pictures measure, and the count step of one picture or frame slot.
    PicturePlacement::Counts OpenCountReader(int64_t* step) {
        const AVStream* stream = demuxer.format->streams[index];
        const AVCodecParameters* p = stream->codecpar;
        if (p->codec_id == AV_CODEC_ID_MPEG4) {
            mpeg4 = true;
            *step = 0;
            if (p->extradata != nullptr && mpeg4Times.ReadHeaders(p->extradata, size_t(p->extradata_size)) &&
                stream->time_base.den > 0 &&
                int64_t(mpeg4Times.Resolution()) * stream->time_base.num % stream->time_base.den == 0)
                *step = int64_t(mpeg4Times.Resolution()) * stream->time_base.num / stream->time_base.den;
            return PicturePlacement::Counts::kTime;
        }
        // Frame pictures count two: one for each field.
        *step = 2;
        if (p->codec_id != AV_CODEC_ID_H264) return PicturePlacement::Counts::kNone;
        parserContext.reset(avcodec_alloc_context3(nullptr));
        parser = av_parser_init(AV_CODEC_ID_H264);
        if (parser == nullptr || !parserContext ||
            avcodec_parameters_to_context(parserContext.get(), p) < 0) {
            av_parser_close(parser);
            parser = nullptr;
            return PicturePlacement::Counts::kNone;
        }
        parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
        return PicturePlacement::Counts::kOrder;
    }

    // Repositions before `position` (stream units; the smallest int64 is the start of the file).
    void Rewind(int64_t position) {
        ++seeks;
        int64_t target = position;
        if (position == std::numeric_limits<int64_t>::min()) {
            // Demuxers do not all take the smallest timestamp: the start is the first indexed packet.
            AVStream* stream = demuxer.format->streams[index];
            const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
            target = first != nullptr                       ? first->timestamp
                     : stream->start_time != AV_NOPTS_VALUE ? stream->start_time
                                                            : 0;
        }
        if (aviChunks != nullptr && !aviChunks->empty()) {
            // Onto a key chunk that still has its header: a seek into a damaged stretch would have the
            // demuxer search all of it for the next chunk, once for every seek.
            const AviChunkIndex::Chunk* key =
                aviChunks->IntactKeyAtOrBefore(target, std::numeric_limits<int64_t>::min());
            if (key == nullptr) key = &aviChunks->chunks.front();
            target = key->time;
        }
        if (av_seek_frame(demuxer.format, index, target, AVSEEK_FLAG_BACKWARD) < 0 && target != position)
            av_seek_frame(demuxer.format, index, position, AVSEEK_FLAG_BACKWARD);
        if (codec) avcodec_flush_buffers(codec.get());
        drained = false;
        lastDecodeTime = -1;
        keyTaken = kNoKey;
        handingOutHeld = false;
        counts.clear();
        mpeg4Times.Restart();
        referenceDecoded = false;
        fromStart = position == std::numeric_limits<int64_t>::min();
    }
};

// The frames an AVI file stores for video stream `i` from `start` (StoredAviFrames): those its index
// lists, or, in a file without an index, the chunks its movi list holds (read once through).
int64_t AviStoredFrames(const std::string& path, const Demuxer& probe, int i, int64_t start,
                        std::vector<int64_t>* listed) {
    std::vector<int64_t> indexed;
    if (probe.indexedAtOpen[size_t(i)] > 0) {
        for (const AVIndexEntry& entry : probe.entriesAtOpen[size_t(i)]) indexed.push_back(entry.timestamp);
    }
    std::unique_ptr<Demuxer> scan;
    PacketPtr packet;
    auto nextChunk = [&](int64_t* time, bool* hasData) {
        if (!scan) {
            scan = std::make_unique<Demuxer>();
            packet.reset(av_packet_alloc());
            if (!packet || !scan->Open(path) || unsigned(i) >= scan->format->nb_streams) return false;
            for (unsigned k = 0; k < scan->format->nb_streams; ++k) {
                if (int(k) != i) scan->format->streams[k]->discard = AVDISCARD_ALL;
            }
        }
        while (scan->format != nullptr && av_read_frame(scan->format, packet.get()) >= 0) {
            const bool ours = packet->stream_index == i;
            *time = packet->dts != AV_NOPTS_VALUE ? packet->dts : -1;
            *hasData = packet->size > 0;
            av_packet_unref(packet.get());
            if (ours) return true;
        }
        return false;
    };
    return StoredAviFrames(start, indexed, nextChunk, listed);
}

}  // namespace

struct MediaFile::State {
    std::string path;
    FileBytes fileBytes;  // the file's bytes by position, for what its AVI index says of its chunks
    Demuxer probe;        // the file as opened, for its headers
    // Per video stream of an AVI file without an index: the frames (times) of the chunks its movi list holds.
    std::map<int, std::vector<int64_t>> scannedFrames;

    // Video.
    std::unique_ptr<StreamDecoder> video;
    AviChunkIndex aviChunks;
    // Where the pictures of the open video stream belong in time.
    std::unique_ptr<PicturePlacement> placement;
    MediaFile::VideoFrameNote note;
    FramePtr current{av_frame_alloc()};
    FramePtr pending{av_frame_alloc()};
    bool hasCurrent = false, hasPending = false;
    int64_t currentStart = 0, pendingStart = 0;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> dib;     // the packed DIB of the frame last delivered
    std::vector<uint8_t> scaled;  // libswscale's output rows, top-down, with room to spare (below)
    // The codec may hand out frames in another order than it takes packets: in an AVI file, which keeps
    // decode times only, a run of decoding then starts at the start of the file (a key frame is no guide to
    // the display times of the pictures around it), and reading forward never seeks.
    bool reorders = false;

    // The display time of `frame`, just decoded by `video`; `fallback` that of a first picture without one.
    // kNoTime for a picture that came out too late to show.
    int64_t FrameTime(const AVFrame* frame, int64_t fallback);
    // Decodes the next picture to show into `pending`; false at the end of the stream.
    bool NextPicture(int64_t fallback) {
        for (;;) {
            if (!video->Next(pending.get())) return false;
            pendingStart = FrameTime(pending.get(), fallback);
            if (pendingStart != PicturePlacement::kNoTime) break;
            av_frame_unref(pending.get());
        }
        hasPending = true;
        return true;
    }

    // Audio.
    std::unique_ptr<StreamDecoder> audio;
    bool audioPcm = false;
    SwrContext* resampler = nullptr;
    FramePtr audioFrame{av_frame_alloc()};
    std::vector<uint8_t> chunk;  // the samples held: source bytes or 16-bit PCM
    int64_t chunkStart = -1, chunkSamples = 0, nextChunkStart = 0;
    int chunkSampleBytes = 1;

    ~State() {
        sws_freeContext(scaler);
        swr_free(&resampler);
    }

    bool BuildDib(const AVFrame* frame);
    // Makes `current` the last picture that starts at or before `position`, decoding on from the picture
    // held or seeking, and leaves the next one in `pending`.
    void Reach(int64_t position);
    // The first picture is always decoded from the start of the file, without a seek: some formats hand
    // their palette to the decoder only with the first packet.
    void DecodeFirstPicture(int64_t position);
    // Whether `position` is reached by a seek rather than by decoding on from the picture held.
    bool SeekNeeded(int64_t position) const;
    // Whether a key frame lies after `held` and at or before `position`.
    bool KeyFrameBetween(int64_t held, int64_t position) const;
    // Where each attempt to reach `position` seeks to, the first at `seekTo`.
    std::vector<int64_t> SeekStarts(int64_t position, int64_t seekTo) const;
    // Decodes on until the next picture starts after `position`.
    void DecodeUpTo(int64_t position);
    // The picture pending becomes the current one.
    void TakePending();
    // Fills `note` for the picture just chosen for `position` (`delivered`: one is handed out).
    void NoteFrame(int64_t position, bool delivered);
    bool NextAudioChunk();
};

MediaFile::MediaFile() { av_log_set_level(AV_LOG_QUIET); }
MediaFile::~MediaFile() = default;

bool MediaFile::IsOpen() const { return state_ != nullptr; }

void MediaFile::Close() {
    state_.reset();
    streams_.clear();
}

bool MediaFile::Open(const std::string& path) {
    Close();
    auto state = std::make_unique<State>();
    state->path = path;
    if (!state->probe.Open(path)) return false;
    const AVFormatContext* format = state->probe.format;
    const bool avi = std::strcmp(format->iformat->name, "avi") == 0;
    std::vector<MediaStreamInfo> streams;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        const AVCodecParameters* p = s->codecpar;
        MediaStreamInfo info;
        info.type = p->codec_type == AVMEDIA_TYPE_VIDEO   ? MediaStreamType::kVideo
                    : p->codec_type == AVMEDIA_TYPE_AUDIO ? MediaStreamType::kAudio
                                                          : MediaStreamType::kOther;
        info.rate = uint32_t(std::max(s->time_base.den, 0));
        info.scale = uint32_t(std::max(s->time_base.num, 1));
        info.start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
        info.length = s->duration > 0 ? s->duration : std::max<int64_t>(s->nb_frames, 0);
        if (avi && info.type == MediaStreamType::kVideo)
            info.length =
                AviStoredFrames(path, state->probe, int(i), info.start, &state->scannedFrames[int(i)]);
        info.codecTag = p->codec_tag;
        if (const AVDictionaryEntry* encoder = av_dict_get(s->metadata, "encoder", nullptr, 0))
            info.compressorName = encoder->value;
        if (info.type == MediaStreamType::kVideo) {
            info.width = p->width;
            info.height = p->height;
            if ((info.width <= 0 || info.height <= 0) && p->codec_id != AV_CODEC_ID_NONE &&
                !PictureSizeByDecoding(path, int(i), &info.width, &info.height))
                info.width = info.height = 0;
            info.bitCount = p->bits_per_coded_sample > 0 ? p->bits_per_coded_sample : 24;
        } else if (info.type == MediaStreamType::kAudio) {
            WaveFormat& w = info.audioFormat;
            w.formatTag = uint16_t(p->codec_tag);
            w.channels = uint16_t(std::clamp(p->ch_layout.nb_channels, 0, 0xFFFF));
            w.samplesPerSec = uint32_t(std::max(p->sample_rate, 0));
            w.avgBytesPerSec = uint32_t(std::clamp<int64_t>(p->bit_rate / 8, 0, 0xFFFFFFFF));
            w.blockAlign = uint16_t(std::clamp(p->block_align, 0, 0xFFFF));
            w.bitsPerSample = uint16_t(std::clamp(p->bits_per_coded_sample, 0, 0xFFFF));
            if (p->extradata != nullptr && p->extradata_size > 0 && p->extradata_size < 0xFFFF)
                w.extra.assign(p->extradata, p->extradata + p->extradata_size);
        }
        streams.push_back(info);
    }
    state_ = std::move(state);
    streams_ = std::move(streams);
    return true;
}

std::string MediaFile::ContainerName() const {
    if (!state_ || state_->probe.format->iformat == nullptr) return std::string();
    return state_->probe.format->iformat->name;
}

double MediaFile::DurationSeconds() const {
    if (!state_ || state_->probe.format->duration <= 0) return 0.0;
    return double(state_->probe.format->duration) / AV_TIME_BASE;
}

int64_t MediaFile::SecondsToUnits(int i, int64_t num, int64_t den) const {
    const MediaStreamInfo& s = streams_[size_t(i)];
    // units = seconds x rate / scale, in 128-bit-safe steps for the sizes files carry.
    return av_rescale_rnd(num, int64_t(s.rate), den * int64_t(s.scale), AV_ROUND_DOWN);
}

bool MediaFile::OpenVideo(int i) {
    if (!state_ || i < 0 || i >= StreamCount() || streams_[size_t(i)].type != MediaStreamType::kVideo)
        return false;
    auto decoder = std::make_unique<StreamDecoder>();
    if (!decoder->demuxer.Open(state_->path) || unsigned(i) >= decoder->demuxer.format->nb_streams)
        return false;
    decoder->index = i;
    decoder->codec = OpenDecoder(decoder->demuxer.format->streams[i]);
    if (!decoder->codec) return false;
    for (unsigned k = 0; k < decoder->demuxer.format->nb_streams; ++k) {
        if (int(k) != i) decoder->demuxer.format->streams[k]->discard = AVDISCARD_ALL;
    }
    // AVI stores decode times only: with B pictures a frame's time would be that of the packet that
    // released it, not its own.
    decoder->tagDecodeTimes = std::strcmp(decoder->demuxer.format->iformat->name, "avi") == 0;
    State& s = *state_;
    s.aviChunks = AviChunkIndex();
    std::vector<int64_t> listed;
    s.note = VideoFrameNote();
    if (decoder->demuxer.indexedAtOpen[size_t(i)] > 0) {
        for (const AVIndexEntry& entry : decoder->demuxer.entriesAtOpen[size_t(i)]) {
            const AVIndexEntry* e = &entry;
            if (e->size > 0 && !(e->flags & AVINDEX_DISCARD_FRAME)) listed.push_back(e->timestamp);
            if (decoder->tagDecodeTimes) {
                AviChunkIndex::Chunk chunk;
                chunk.pos = e->pos;
                chunk.time = e->timestamp;
                chunk.size = e->size;
                chunk.key = (e->flags & AVINDEX_KEYFRAME) != 0;
                s.aviChunks.Add(chunk);
            }
        }
        s.aviChunks.read = s.fileBytes.Reader(s.path);
        s.aviChunks.stream = i;
        int64_t firstListed = std::numeric_limits<int64_t>::max();
        for (const std::vector<AVIndexEntry>& entries : decoder->demuxer.entriesAtOpen) {
            for (const AVIndexEntry& e : entries) firstListed = std::min(firstListed, e.pos);
        }
        const int64_t moved = AviIndexCorrection(s.aviChunks, FindAviMoviList(s.aviChunks.read), firstListed);
        if (moved != 0) {
            // The demuxer seeks by its own index: it gets the right positions too.
            s.aviChunks.MoveBy(moved);
            for (const AviChunkIndex::Chunk& c : s.aviChunks.chunks) {
                av_add_index_entry(decoder->demuxer.format->streams[i], c.pos, c.time, c.size, 0,
                                   c.key ? AVINDEX_KEYFRAME : 0);
            }
        }
        std::sort(listed.begin(), listed.end());
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    } else if (s.scannedFrames.count(i) != 0) {
        listed = s.scannedFrames[i];
        std::sort(listed.begin(), listed.end());
    }
    decoder->aviChunks = &s.aviChunks;
    int64_t step = 0;
    const PicturePlacement::Counts counts =
        decoder->tagDecodeTimes ? decoder->OpenCountReader(&step) : PicturePlacement::Counts::kNone;
    s.placement =
        std::make_unique<PicturePlacement>(decoder->tagDecodeTimes, std::move(listed), counts, step);
    decoder->placement = s.placement.get();
    s.reorders =
        decoder->demuxer.format->streams[i]->codecpar->video_delay > 0 || decoder->codec->has_b_frames > 0;
    s.video = std::move(decoder);
    s.hasCurrent = s.hasPending = false;
    return true;
}

int64_t MediaFile::State::FrameTime(const AVFrame* frame, int64_t fallback) {
    PicturePlacement::Picture picture;
    picture.delay = video->codec->has_b_frames;
    reorders = reorders || picture.delay > 0;
    // A file with decode times only: the packet's time it came out on, which is what libavcodec's
    // best-effort timestamp gives for such files (the packets' own times ride as the pictures' pts here).
    const int64_t time = video->tagDecodeTimes ? frame->pkt_dts : frame->best_effort_timestamp;
    picture.bestEffort = time != AV_NOPTS_VALUE ? time : PicturePlacement::kNoTime;
    if (frame->pts != AV_NOPTS_VALUE && video->tagDecodeTimes) {
        picture.slot = frame->pts;
        const auto count = video->counts.find(frame->pts);
        if (count != video->counts.end()) picture.count = count->second;
    }
    return placement->Place(picture, fallback);
}

bool MediaFile::State::BuildDib(const AVFrame* frame) {
    const int width = frame->width, height = frame->height;
    if (width < 1 || height < 1 || width > kMaxFrameDimension || height > kMaxFrameDimension) return false;
    int bits = 24;
    switch (frame->format) {
        case AV_PIX_FMT_PAL8:
            bits = 8;
            break;
        case AV_PIX_FMT_RGB555LE:
            bits = 16;
            break;
        case AV_PIX_FMT_BGRA:
        case AV_PIX_FMT_BGR0:
            bits = 32;
            break;
        default:
            bits = 24;
            break;
    }
    const int64_t rowBytes = DibRowBytes(width, bits);
    const int paletteBytes = bits == 8 ? 256 * 4 : 0;
    dib.assign(size_t(kDibInfoHeaderSize + paletteBytes + rowBytes * height), 0);
    DibInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = uint16_t(bits);
    header.biSizeImage = uint32_t(rowBytes * height);
    header.biClrUsed = bits == 8 ? 256 : 0;
    WriteDibInfoHeader(header, dib.data());
    uint8_t* pixels = dib.data() + kDibInfoHeaderSize + paletteBytes;
    // DIB rows run bottom-up: row 0 of the picture goes last.
    uint8_t* lastRow = pixels + rowBytes * (height - 1);
    if (bits == 8) {
        // The decoder's palette entries are 32-bit 0xAARRGGBB values; stored little-endian they are the
        // blue, green, red, reserved bytes of a DIB palette.
        for (int k = 0; k < 256; ++k) {
            uint32_t argb;
            std::memcpy(&argb, frame->data[1] + 4 * k, 4);
            WriteLe32(dib.data() + kDibInfoHeaderSize + 4 * k, argb & 0x00FFFFFFu);
        }
    }
    if (bits != 24 || frame->format == AV_PIX_FMT_BGR24) {
        const size_t copy = size_t(width) * size_t(bits / 8);
        for (int y = 0; y < height; ++y)
            std::memcpy(lastRow - rowBytes * y, frame->data[0] + int64_t(frame->linesize[0]) * y, copy);
        return true;
    }
    scaler = sws_getCachedContext(scaler, width, height, AVPixelFormat(frame->format), width, height,
                                  AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return false;
    // libswscale's vector code stores whole blocks of pixels and runs past the end of a row, so it writes
    // into rows of its own, aligned and padded, and the DIB takes the pictures' bytes from them.
    const int scaledStride = (width * 3 + 63) / 64 * 64 + 64;
    scaled.resize(size_t(scaledStride) * size_t(height) + 64);
    uint8_t* destination[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int destinationStride[4] = {scaledStride, 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, height, destination, destinationStride) != height)
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(lastRow - rowBytes * y, scaled.data() + size_t(scaledStride) * y, size_t(width) * 3);
    return true;
}

MediaFile::FrameResult MediaFile::VideoFrameAt(int64_t position, bool firstWhenBefore, const uint8_t** dib,
                                               size_t* dibSize) {
    if (!state_ || !state_->video) return FrameResult::kFailed;
    State& s = *state_;
    if (s.video->fresh) s.DecodeFirstPicture(position);
    s.Reach(position);
    const AVFrame* shown = s.hasCurrent ? s.current.get() : nullptr;
    s.NoteFrame(position, shown != nullptr || (s.hasPending && firstWhenBefore));
    if (shown == nullptr) {
        if (!s.hasPending) return FrameResult::kFailed;
        if (!firstWhenBefore) return FrameResult::kBeforeFirst;
        shown = s.pending.get();
    }
    if (!s.BuildDib(shown)) return FrameResult::kFailed;
    *dib = s.dib.data();
    *dibSize = s.dib.size();
    return FrameResult::kOk;
}

void MediaFile::State::DecodeFirstPicture(int64_t position) {
    video->fresh = false;
    const AVStream* stream = video->demuxer.format->streams[video->index];
    if (NextPicture(stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0) &&
        pendingStart <= position)
        TakePending();
}

void MediaFile::State::Reach(int64_t position) {
    bool seek = SeekNeeded(position);
    int64_t seekTo = position;
    if (video->tagDecodeTimes && reorders) {
        // Only a run from the start of the file places its pictures: it reads on, or starts again.
        seek = !video->fromStart || (hasCurrent && currentStart > position);
        seekTo = kFileStart;
    }
    const std::vector<int64_t> starts = seek ? SeekStarts(position, seekTo) : std::vector<int64_t>{seekTo};
    for (const int64_t start : starts) {
        if (seek) {
            video->Rewind(start);
            placement->Restart();
            hasCurrent = hasPending = false;
        }
        DecodeUpTo(position);
        if (hasCurrent || !seek) break;
    }
}

bool MediaFile::State::SeekNeeded(int64_t position) const {
    // Forward from the picture held when that is cheaper than a seek: it is at or before the position and
    // no key frame lies between it and the position.  A run of decoding from the start of the file that
    // holds no picture yet has met none before the one it holds back (or none at all up to the end of the
    // file): reading on answers, where a seek could only find the same, after reading a damaged file once
    // more for every frame asked.  A run that has reached the end of the file has nothing further to jump
    // to.
    if (hasCurrent ? currentStart > position : !video->fromStart) return true;
    const bool heldUpTo = (hasCurrent || hasPending) && !(hasPending && pendingStart > position);
    if (!heldUpTo || (video->drained && !hasPending)) return false;
    return KeyFrameBetween(hasPending ? pendingStart : currentStart, position);
}

bool MediaFile::State::KeyFrameBetween(int64_t held, int64_t position) const {
    // Key chunks whose headers are gone are no place to seek to: reading on from the picture held passes
    // the damage once.
    if (!aviChunks.empty()) return aviChunks.IntactKeyAtOrBefore(position, held) != nullptr;
    AVStream* stream = video->demuxer.format->streams[video->index];
    const int key = av_index_search_timestamp(stream, position, AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry* entry = key >= 0 ? avformat_index_get_entry(stream, key) : nullptr;
    return entry != nullptr && entry->timestamp > held;
}

std::vector<int64_t> MediaFile::State::SeekStarts(int64_t position, int64_t seekTo) const {
    // When a seek finds no picture at or before the position, the search starts again: from the picture
    // held before the seek when it lies at or before the position (the pictures from the key frame sought
    // on may be damaged; decoding on from the held picture finds the last good one without going back
    // further), then from the very beginning, for files whose key-frame index points past the frame asked
    // for.
    std::vector<int64_t> starts = {seekTo};
    if (seekTo == kFileStart) return starts;
    const int64_t held = hasPending && pendingStart <= position   ? pendingStart
                         : hasCurrent && currentStart <= position ? currentStart
                                                                  : kFileStart;
    for (const int64_t start : {held, kFileStart}) {
        if (std::find(starts.begin(), starts.end(), start) == starts.end()) starts.push_back(start);
    }
    return starts;
}

void MediaFile::State::DecodeUpTo(int64_t position) {
    for (;;) {
        if (!hasPending && !NextPicture(hasCurrent ? currentStart + 1 : position)) return;
        if (pendingStart > position) return;
        TakePending();
    }
}

void MediaFile::State::TakePending() {
    std::swap(current, pending);
    currentStart = pendingStart;
    hasCurrent = true;
    hasPending = false;
    av_frame_unref(pending.get());
}

void MediaFile::State::NoteFrame(int64_t position, bool delivered) {
    note = VideoFrameNote();
    note.hasShown = delivered;
    note.shown = hasCurrent ? currentStart : pendingStart;
    // The frames the file lists, by display time: a frame listed but never decoded is a lost one.
    const std::vector<int64_t>& listed = placement->ListedDisplayTimes(video->codec->has_b_frames);
    // The frame the position names: the last one listed at or before it.
    auto after = std::upper_bound(listed.begin(), listed.end(), position);
    if (after == listed.begin()) return;
    const int64_t named = *std::prev(after);
    if (hasCurrent && currentStart >= named) return;
    note.lost = true;
    note.lostFirst =
        hasCurrent ? *std::upper_bound(listed.begin(), listed.end(), currentStart) : listed.front();
    note.lostEnd = hasPending && pendingStart > position ? pendingStart : std::numeric_limits<int64_t>::max();
    note.lostLast = *std::prev(std::lower_bound(listed.begin(), listed.end(), note.lostEnd));
}

const MediaFile::VideoFrameNote& MediaFile::LastVideoFrameNote() const {
    static const VideoFrameNote none;
    return state_ ? state_->note : none;
}

int MediaFile::VideoSeekCount() const { return state_ && state_->video ? state_->video->seeks : 0; }

bool MediaFile::OpenAudio(int i, bool pcm) {
    if (!state_ || i < 0 || i >= StreamCount() || streams_[size_t(i)].type != MediaStreamType::kAudio)
        return false;
    State& s = *state_;
    auto decoder = std::make_unique<StreamDecoder>();
    if (!decoder->demuxer.Open(s.path) || unsigned(i) >= decoder->demuxer.format->nb_streams) return false;
    decoder->index = i;
    for (unsigned k = 0; k < decoder->demuxer.format->nb_streams; ++k) {
        if (int(k) != i) decoder->demuxer.format->streams[k]->discard = AVDISCARD_ALL;
    }
    const AVCodecParameters* p = decoder->demuxer.format->streams[i]->codecpar;
    swr_free(&s.resampler);
    if (pcm) {
        decoder->codec = OpenDecoder(decoder->demuxer.format->streams[i]);
        if (!decoder->codec) return false;
        AVCodecContext* c = decoder->codec.get();
        if (c->ch_layout.nb_channels < 1 || c->sample_rate < 1) return false;
        if (swr_alloc_set_opts2(&s.resampler, &c->ch_layout, AV_SAMPLE_FMT_S16, c->sample_rate, &c->ch_layout,
                                c->sample_fmt, c->sample_rate, 0, nullptr) < 0 ||
            swr_init(s.resampler) < 0)
            return false;
        s.chunkSampleBytes = 2 * c->ch_layout.nb_channels;
    } else {
        s.chunkSampleBytes = std::max(p->block_align, 1);
    }
    s.audio = std::move(decoder);
    s.audioPcm = pcm;
    s.chunkStart = -1;
    s.chunkSamples = 0;
    s.nextChunkStart = 0;
    return true;
}

bool MediaFile::State::NextAudioChunk() {
    StreamDecoder& a = *audio;
    if (!audioPcm) {
        // Source samples: the stream's packets as stored, placed by their time stamps.
        for (;;) {
            if (av_read_frame(a.demuxer.format, a.packet.get()) < 0) return false;
            if (a.packet->stream_index != a.index || a.packet->size <= 0) {
                av_packet_unref(a.packet.get());
                continue;
            }
            chunkStart = a.packet->pts != AV_NOPTS_VALUE ? a.packet->pts : nextChunkStart;
            chunkSamples = a.packet->size / chunkSampleBytes;
            chunk.assign(a.packet->data, a.packet->data + chunkSamples * chunkSampleBytes);
            av_packet_unref(a.packet.get());
            nextChunkStart = chunkStart + chunkSamples;
            if (chunkSamples > 0) return true;
        }
    }
    // PCM: decoded frames converted to 16 bits, numbered from the stream's first sample.
    for (;;) {
        const bool got = a.Next(audioFrame.get());
        const int inSamples = got ? audioFrame->nb_samples : 0;
        const int outCapacity = swr_get_out_samples(resampler, inSamples);
        if (outCapacity <= 0 && !got) return false;
        chunk.resize(size_t(std::max(outCapacity, 1)) * size_t(chunkSampleBytes));
        uint8_t* out[1] = {chunk.data()};
        const int converted =
            swr_convert(resampler, out, std::max(outCapacity, 1),
                        got ? const_cast<const uint8_t**>(audioFrame->extended_data) : nullptr, inSamples);
        av_frame_unref(audioFrame.get());
        if (converted < 0) return false;
        if (converted == 0) {
            if (!got) return false;
            continue;
        }
        chunkStart = nextChunkStart;
        chunkSamples = converted;
        nextChunkStart += converted;
        return true;
    }
}

int64_t MediaFile::ReadAudio(int64_t first, int64_t count, int sampleBytes, uint8_t* buffer,
                             int64_t bufferBytes) {
    if (!state_ || !state_->audio || sampleBytes != state_->chunkSampleBytes || first < 0) return -1;
    State& s = *state_;
    if (s.chunkStart < 0 || first < s.chunkStart) {
        // Backwards (or the first read): start again from the beginning of the stream.
        s.audio->Rewind(std::numeric_limits<int64_t>::min());
        if (s.resampler != nullptr) swr_init(s.resampler);
        s.chunkStart = -1;
        s.chunkSamples = 0;
        s.nextChunkStart = 0;
        if (!s.NextAudioChunk()) return 0;
    }
    int64_t copied = 0;
    const int64_t room = bufferBytes / sampleBytes;
    const int64_t wanted = count > 0 ? std::min(count, room) : room;
    while (copied < wanted) {
        while (s.chunkStart + s.chunkSamples <= first) {
            if (!s.NextAudioChunk()) return copied;
        }
        if (first < s.chunkStart) {
            // A gap between stored chunks: silence is not invented, the read ends here.
            return copied;
        }
        const int64_t offset = first - s.chunkStart;
        const int64_t n = std::min(wanted - copied, s.chunkSamples - offset);
        std::memcpy(buffer + copied * sampleBytes, s.chunk.data() + offset * sampleBytes,
                    size_t(n * sampleBytes));
        copied += n;
        first += n;
    }
    return copied;
}

}  // namespace vodrel
