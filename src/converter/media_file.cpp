#include "converter/media_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>

#include "converter/avi_chunk_index.h"
#include "converter/dib_header.h"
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
            if (received == 0 && (aviChunks == nullptr || aviChunks->empty())) {
                if (out->pict_type == AV_PICTURE_TYPE_I || out->key_frame != 0) referenceDecoded = true;
                const AVPictureType t = out->pict_type;
                if (!referenceDecoded && (t == AV_PICTURE_TYPE_P || t == AV_PICTURE_TYPE_B ||
                                          t == AV_PICTURE_TYPE_S || t == AV_PICTURE_TYPE_SP)) {
                    // Predicted from pictures this run never decoded (damaged ones): not the picture the
                    // file holds.
                    av_frame_unref(out);
                    continue;
                }
            }
            if (received == 0 && aviChunks != nullptr && aviChunks->keyed &&
                (keyTaken == kNoKey ||
                 (tagDecodeTimes && out->pts != AV_NOPTS_VALUE && out->pts < keyTaken))) {
                // Decoded before any key frame of this run: from references it never had (the key frames
                // before it damaged), so not the picture the file holds.
                if (unread != nullptr && out->pts != AV_NOPTS_VALUE) unread->insert(out->pts);
                av_frame_unref(out);
                continue;
            }
            if (received == 0) return true;
            if (received != AVERROR(EAGAIN)) return false;  // the end, or an error
            if (drained) return false;
            const int read = av_read_frame(demuxer.format, packet.get());
            if (read < 0) {
                drained = true;
                avcodec_send_packet(codec.get(), nullptr);
                if (aviChunks != nullptr) MissedChunks(aviChunks->chunks.size());
                continue;
            }
            // An empty packet (a dropped frame of an AVI file) carries no picture; sent, it would end the
            // stream for the decoder.
            if (packet->stream_index == index && packet->size > 0 && aviChunks != nullptr &&
                !aviChunks->empty()) {
                // The frame the file's index places at this chunk, whatever number the demuxer gave it.
                // The demuxer gives the position of the chunk's data, after its 8-byte header.
                const auto listed = aviChunks->atPos.find(packet->pos - 8);
                if (listed != aviChunks->atPos.end()) {
                    packet->dts = aviChunks->chunks[listed->second].time;
                    sendingKey = aviChunks->chunks[listed->second].key;
                    MissedChunks(listed->second);
                    nextChunk = listed->second + 1;
                } else {
                    av_packet_unref(packet.get());  // a chunk the index does not list
                    continue;
                }
            }
            if (packet->stream_index == index && packet->size > 0) {
                if (tagDecodeTimes) {
                    const int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : lastDecodeTime + 1;
                    lastDecodeTime = dts;
                    // The demuxer's parser gives a time only to pictures shown as soon as they are decoded
                    // (B pictures).
                    lastSentShownAtOnce = packet->pts != AV_NOPTS_VALUE;
                    packet->pts = dts;  // comes back as the pts of the frame this packet carries
                    sentDecodeTimes.push(dts);
                }
                // A damaged packet is skipped; the decoder resynchronises on the following ones.
                lastSentOk = avcodec_send_packet(codec.get(), packet.get()) == 0;
                if (!lastSentOk && unread != nullptr) unread->insert(lastDecodeTime);
                if (lastSentOk) lastTakenDecodeTime = lastDecodeTime;
                if (!lastSentOk) lastFailedDecodeTime = lastDecodeTime;
                if (lastSentOk && sendingKey && keyTaken == kNoKey) keyTaken = packet->dts;
                if (tagDecodeTimes && (sendingKey || (packet->flags & AV_PKT_FLAG_KEY) != 0))
                    keysSent.insert(lastDecodeTime);
                sendingKey = false;
            }
            av_packet_unref(packet.get());
        }
    }

    int seeks = 0;
    bool fresh = true;                         // nothing read yet
    const AviChunkIndex* aviChunks = nullptr;  // an AVI file's index of this stream, when it has one
    // The decode times of packets that gave no picture: refused by the decoder, decoded without their
    // references, or never read (chunks the demuxer passed over as damaged, or after the end it reached).
    std::set<int64_t>* unread = nullptr;
    size_t nextChunk = 0;  // the chunk expected next in this run (AVI files with an index)

    // Chunks from nextChunk up to `upTo` were not read: their frames are noted unread.
    void MissedChunks(size_t upTo) {
        if (unread == nullptr || aviChunks == nullptr) return;
        for (size_t k = nextChunk; k < std::min(upTo, aviChunks->chunks.size()); ++k) {
            if (aviChunks->chunks[k].size > 0) unread->insert(aviChunks->chunks[k].time);
        }
        nextChunk = std::max(nextChunk, upTo);
    }

    // Containers that store only decode times (AVI): each packet's decode time rides through the decoder
    // as the pts of the frame it carries, and the decode times sent in this run wait here to be handed out
    // in rising order as display times.
    bool tagDecodeTimes = false;
    std::priority_queue<int64_t, std::vector<int64_t>, std::greater<int64_t>> sentDecodeTimes;
    int64_t lastDecodeTime = -1;
    bool lastSentOk = false;            // the decoder took the last packet sent without an error
    int64_t lastTakenDecodeTime = -1;   // the decode time of the last packet it took
    int64_t lastFailedDecodeTime = -1;  // and of the last one it refused
    int64_t lastShown = std::numeric_limits<int64_t>::min();  // display time of the last picture of this run
    // In an AVI file with an index: the decode time of the first key frame the decoder took in this run.
    static constexpr int64_t kNoKey = std::numeric_limits<int64_t>::max();
    int64_t keyTaken = kNoKey;
    bool sendingKey = false;
    // Files without an AVI index: a picture that needs no other has been decoded in this run.
    bool referenceDecoded = false;
    std::set<int64_t> keysSent;        // decode times of the key frames sent in this run
    bool lastSentShownAtOnce = false;  // the last packet sent carries a B picture
    bool fromStart = true;             // this run of decoding began at the start of the file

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
            nextChunk = size_t(key - aviChunks->chunks.data());
        }
        if (av_seek_frame(demuxer.format, index, target, AVSEEK_FLAG_BACKWARD) < 0 && target != position)
            av_seek_frame(demuxer.format, index, position, AVSEEK_FLAG_BACKWARD);
        if (codec) avcodec_flush_buffers(codec.get());
        drained = false;
        sentDecodeTimes = {};
        lastDecodeTime = -1;
        lastSentOk = lastSentShownAtOnce = false;
        lastTakenDecodeTime = lastFailedDecodeTime = -1;
        lastShown = std::numeric_limits<int64_t>::min();
        keyTaken = kNoKey;
        referenceDecoded = false;
        keysSent.clear();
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

// The bits of pic_order_cnt_lsb in the first H.264 sequence parameter set of `data` (start-code framed);
// 0 where there is none, it cannot be read, or its pictures are counted another way.
int H264PocLsbBits(const uint8_t* data, size_t size) {
    for (size_t at = 0; at + 4 < size; ++at) {
        if (data[at] != 0 || data[at + 1] != 0 || data[at + 2] != 1 || (data[at + 3] & 0x1F) != 7) continue;
        // The parameter set's payload, without its emulation prevention bytes, up to the next start code.
        std::vector<uint8_t> rbsp;
        for (size_t k = at + 4; k < size && rbsp.size() < 1024; ++k) {
            if (k + 2 < size && data[k] == 0 && data[k + 1] == 0 && data[k + 2] <= 1) break;
            if (k >= 2 && data[k] == 3 && data[k - 1] == 0 && data[k - 2] == 0 && k - 2 > at + 3) continue;
            rbsp.push_back(data[k]);
        }
        size_t bit = 0;
        bool fine = true;
        auto read = [&](int n) {
            uint32_t v = 0;
            for (int i = 0; i < n; ++i, ++bit) {
                if (bit / 8 >= rbsp.size()) {
                    fine = false;
                    return 0u;
                }
                v = v << 1 | ((rbsp[bit / 8] >> (7 - bit % 8)) & 1u);
            }
            return v;
        };
        auto golomb = [&]() {
            int zeros = 0;
            while (fine && read(1) == 0) {
                if (++zeros > 31) fine = false;
            }
            return fine ? (uint32_t(1) << zeros) - 1 + read(zeros) : 0u;
        };
        const uint32_t profile = read(8);
        read(16);  // constraint flags, level
        golomb();  // parameter set id
        static const std::set<uint32_t> kHighProfiles = {100, 110, 122, 244, 44,  83, 86,
                                                         118, 128, 138, 139, 134, 135};
        if (kHighProfiles.count(profile) != 0) {
            const uint32_t chroma = golomb();
            if (chroma == 3) read(1);
            golomb();  // luma bit depth
            golomb();  // chroma bit depth
            read(1);   // lossless bypass
            if (read(1) != 0) {
                for (int list = 0; list < (chroma == 3 ? 12 : 8) && fine; ++list) {
                    if (read(1) == 0) continue;
                    int last = 8, next = 8;
                    for (int j = 0; j < (list < 6 ? 16 : 64) && fine; ++j) {
                        if (next != 0) {
                            const uint32_t code = golomb();
                            const int delta = code & 1 ? int((code + 1) / 2) : -int(code / 2);
                            next = (last + delta + 256) % 256;
                        }
                        last = next == 0 ? last : next;
                    }
                }
            }
        }
        golomb();  // log2_max_frame_num - 4
        const uint32_t pocType = golomb();
        const uint32_t bits = pocType == 0 ? golomb() + 4 : 0;
        return fine && bits >= 4 && bits <= 16 ? int(bits) : 0;
    }
    return 0;
}

// The display time of every picture of an H.264 stream in an AVI file, by its packet's decode time, from
// the picture order counts in the packets' slice headers; empty where they do not give a consistent order.
// A picture shows where its own packet places it, however many packets before it were damaged: within the
// pictures from one key picture to the next, display order is the order of the counts, and every count step
// is one frame.  Each chunk is read once, by the place the file's index gives it.
std::unordered_map<int64_t, int64_t> H264DisplayTimes(const AviChunkIndex& index, const AVStream* stream) {
    std::unordered_map<int64_t, int64_t> display;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_H264);
    CodecPtr context(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    if (parser == nullptr || !context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) {
        av_parser_close(parser);
        return display;
    }
    parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    // Per chunk: its picture order count, or none (damaged, or no picture), and whether it starts a period.
    constexpr int kNone = std::numeric_limits<int>::min();
    struct Picture {
        int64_t time;
        int count = kNone;
        bool key = false;
    };
    std::vector<Picture> pictures;
    std::vector<uint8_t> data;
    int lsbBits = stream->codecpar->extradata != nullptr && stream->codecpar->extradata_size > 0
                      ? H264PocLsbBits(stream->codecpar->extradata, size_t(stream->codecpar->extradata_size))
                      : 0;
    constexpr int kLargestChunk = 64 << 20;
    for (const AviChunkIndex::Chunk& c : index.chunks) {
        Picture picture{c.time};
        picture.key = c.key;
        if (c.size > 0 && c.size <= kLargestChunk) {
            data.assign(size_t(c.size) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            if (index.read(c.pos + 8, data.data(), size_t(c.size))) {
                if (lsbBits == 0) lsbBits = H264PocLsbBits(data.data(), size_t(c.size));
                uint8_t* out = nullptr;
                int outSize = 0;
                parser->output_picture_number = kNone;
                parser->key_frame = -1;
                av_parser_parse2(parser, context.get(), &out, &outSize, data.data(), c.size, AV_NOPTS_VALUE,
                                 AV_NOPTS_VALUE, c.pos);
                picture.count = parser->output_picture_number;
                if (picture.count != kNone) picture.key = parser->key_frame == 1;
            }
        }
        if (c.size > 0) pictures.push_back(picture);
    }
    av_parser_close(parser);
    // The count step: the greatest common divisor of the counts from each period's key picture.
    int64_t step = 0;
    int64_t keyCount = kNone;
    for (const Picture& p : pictures) {
        if (p.key) keyCount = p.count;
        if (p.count == kNone || keyCount == kNone) continue;
        int64_t a = std::llabs(int64_t(p.count) - keyCount), b = step;
        while (b != 0) a = std::exchange(b, a % b);
        step = a;
    }
    step = std::max<int64_t>(step, 1);
    for (size_t first = 0; first < pictures.size();) {
        size_t end = first + 1;
        while (end < pictures.size() && !pictures[end].key) ++end;
        const Picture& key = pictures[first];
        // A period whose key picture is lost gives no picture: the decoder waits for the next key picture.
        if (key.key && key.count != kNone) {
            const int64_t slots =
                end < pictures.size() ? pictures[end].time - key.time : int64_t(end - first);
            std::set<int64_t> taken;
            bool afterLoss = false;
            for (size_t k = first; k < end; ++k) {
                if (pictures[k].count == kNone) {
                    afterLoss = true;
                    continue;
                }
                int64_t offset = int64_t(pictures[k].count) - key.count;
                if (afterLoss && lsbBits > 0) {
                    // The parser keeps the counts' high part from the reference pictures it saw: past lost
                    // ones it may be off by whole cycles of the low part.  The picture shows near its
                    // packet, so the cycle that puts it nearest is its own.
                    const int64_t cycle = int64_t(1) << lsbBits;
                    const int64_t expected = (pictures[k].time - key.time) * step;
                    const int64_t off = expected - offset;
                    offset += (off >= 0 ? (off + cycle / 2) / cycle : -((-off + cycle / 2) / cycle)) * cycle;
                }
                if (offset < 0 || offset % step != 0 || offset / step >= slots ||
                    !taken.insert(offset).second)
                    return {};
                display[pictures[k].time] = key.time + offset / step;
            }
        }
        first = end;
    }
    return display;
}

int64_t FrameStart(const AVFrame* frame, int64_t previous) {
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) return frame->best_effort_timestamp;
    if (frame->pts != AV_NOPTS_VALUE) return frame->pts;
    return previous + 1;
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
    // The display times of the frames the file lists for the open video stream, rising (empty when it
    // lists none): a frame listed but never decoded is a lost one.
    std::vector<int64_t> listed;
    MediaFile::VideoFrameNote note;
    std::set<int64_t> unread;  // see StreamDecoder::unread
    FramePtr current{av_frame_alloc()};
    FramePtr pending{av_frame_alloc()};
    bool hasCurrent = false, hasPending = false;
    int64_t currentStart = 0, pendingStart = 0;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> dib;     // the packed DIB of the frame last delivered
    std::vector<uint8_t> scaled;  // libswscale's output rows, top-down, with room to spare (below)

    // Display order of a container with decode times only.  A decoder hands out frames in display order,
    // so in a run from the start of the file the k-th frame shows at the k-th smallest decode time; those
    // runs teach which packet (by decode time) carries the picture of which display time.  A run after a
    // seek takes display times from what was learned: open groups of pictures and B pictures make a key
    // frame's own decode time no guide to what follows it.
    bool reorders = false;  // the codec may hand out frames in another order than it takes packets
    std::unordered_map<int64_t, int64_t> displayOfDecode;
    bool displayFromPackets = false;  // displayOfDecode was read from the packets themselves (H.264)
    std::map<int64_t, int64_t> decodeOfDisplay;
    int64_t learnedThrough = std::numeric_limits<int64_t>::min();  // display times learned up to here

    // The display time of `frame`, just decoded by `video`; `previous` is that of the frame before it.
    int64_t FrameTime(const AVFrame* frame, int64_t previous);
    // The display time of a picture of a reordering codec in a run from the start of the file.
    int64_t ReorderedDisplayTime(const AVFrame* frame, int64_t carried);
    // Where to seek for the picture shown at `position` once its display time is learned.
    int64_t ReorderedSeekTarget(const AVStream* stream, int64_t position) const;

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
    s.listed.clear();
    s.note = VideoFrameNote();
    if (decoder->demuxer.indexedAtOpen[size_t(i)] > 0) {
        for (const AVIndexEntry& entry : decoder->demuxer.entriesAtOpen[size_t(i)]) {
            const AVIndexEntry* e = &entry;
            if (e->size > 0 && !(e->flags & AVINDEX_DISCARD_FRAME)) s.listed.push_back(e->timestamp);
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
        const int64_t moved = AviIndexCorrection(
            s.aviChunks, FindAviMoviList(s.aviChunks.read, avio_size(s.probe.format->pb)), firstListed);
        if (moved != 0) {
            // The demuxer seeks by its own index: it gets the right positions too.
            s.aviChunks.MoveBy(moved);
            for (const AviChunkIndex::Chunk& c : s.aviChunks.chunks) {
                av_add_index_entry(decoder->demuxer.format->streams[i], c.pos, c.time, c.size, 0,
                                   c.key ? AVINDEX_KEYFRAME : 0);
            }
        }
        std::sort(s.listed.begin(), s.listed.end());
        s.listed.erase(std::unique(s.listed.begin(), s.listed.end()), s.listed.end());
    } else if (s.scannedFrames.count(i) != 0) {
        s.listed = s.scannedFrames[i];
        std::sort(s.listed.begin(), s.listed.end());
    }
    decoder->aviChunks = &s.aviChunks;
    s.unread.clear();
    decoder->unread = &s.unread;
    s.reorders =
        decoder->demuxer.format->streams[i]->codecpar->video_delay > 0 || decoder->codec->has_b_frames > 0;
    s.displayOfDecode.clear();
    s.decodeOfDisplay.clear();
    s.learnedThrough = std::numeric_limits<int64_t>::min();
    s.displayFromPackets = false;
    if (decoder->tagDecodeTimes && !s.aviChunks.empty() &&
        decoder->demuxer.format->streams[i]->codecpar->codec_id == AV_CODEC_ID_H264) {
        s.displayOfDecode = H264DisplayTimes(s.aviChunks, decoder->demuxer.format->streams[i]);
        s.displayFromPackets = !s.displayOfDecode.empty();
        for (const auto& [decode, display] : s.displayOfDecode) {
            s.decodeOfDisplay[display] = decode;
            s.learnedThrough = std::max(s.learnedThrough, display);
        }
        s.reorders = s.reorders || s.displayFromPackets;
    }
    s.video = std::move(decoder);
    s.hasCurrent = s.hasPending = false;
    return true;
}

int64_t MediaFile::State::FrameTime(const AVFrame* frame, int64_t previous) {
    if (!video->tagDecodeTimes) return FrameStart(frame, previous);
    const int64_t carried = frame->pts != AV_NOPTS_VALUE ? frame->pts : previous + 1;
    reorders = reorders || video->codec->has_b_frames > 0;
    if (displayFromPackets) {
        // A picture whose packet gave no display time (its period's key picture lost) follows the one
        // before it.
        const auto known = displayOfDecode.find(carried);
        return known != displayOfDecode.end() ? known->second : previous + 1;
    }
    if (video->fromStart) {
        int64_t shown = carried;
        if (!reorders) {
            // Frames come in decoding order, each at its own packet's time; packets that gave no picture
            // (damaged ones) leave their times behind, which must not shift the pictures after them.
            while (!video->sentDecodeTimes.empty() && video->sentDecodeTimes.top() <= carried)
                video->sentDecodeTimes.pop();
        } else if (video->codec->has_b_frames == 1) {
            shown = ReorderedDisplayTime(frame, carried);
            // Keep the queue of the other branch in step for a decoder whose delay grows later.
            while (!video->sentDecodeTimes.empty() && video->sentDecodeTimes.top() <= shown)
                video->sentDecodeTimes.pop();
        } else if (!video->sentDecodeTimes.empty()) {
            // Deeper reordering (B pictures used as references): the k-th picture handed out shows at the
            // k-th smallest decode time sent.  A key picture is shown after every picture decoded before
            // it: decode times before its own still waiting are those of damaged packets, which gave no
            // picture and must not shift the pictures after it.
            if (video->keysSent.count(carried) != 0) {
                while (!video->sentDecodeTimes.empty() && video->sentDecodeTimes.top() < carried)
                    video->sentDecodeTimes.pop();
            }
            if (!video->sentDecodeTimes.empty()) {
                shown = video->sentDecodeTimes.top();
                video->sentDecodeTimes.pop();
            }
        }
        if (shown > learnedThrough) {
            displayOfDecode[carried] = shown;
            decodeOfDisplay[shown] = carried;
            learnedThrough = shown;
        }
        return shown;
    }
    if (!reorders) return carried;
    const auto known = displayOfDecode.find(carried);
    if (known != displayOfDecode.end()) return known->second;
    // Every display time up to learnedThrough has its packet: this picture shows later.
    return learnedThrough + 1;
}

int64_t MediaFile::State::ReorderedDisplayTime(const AVFrame* frame, int64_t carried) {
    const int64_t previous = video->lastShown;
    // Pictures with single B pictures between references (a decoder that holds back one picture), stored
    // in decoding order with frame numbers as their times:
    // each reference picture is held back until the next one is decoded, so a B picture shows one frame
    // before its own packet's number and a reference picture one frame before the packet of the next
    // reference picture (the packet whose decoding hands it out), or at the last good packet's number once
    // the file ends.  Where a packet after it was damaged (the next reference picture, maybe) the picture
    // shows right after the one before it. Counting
    // the pictures instead would shift every later one by a picture that could not be decoded.
    int64_t shown = 0;
    if (frame->pict_type == AV_PICTURE_TYPE_B) {
        shown = carried - 1;
    } else if (video->drained) {
        shown = video->lastTakenDecodeTime;
    } else if (video->lastSentOk && !video->lastSentShownAtOnce && video->lastDecodeTime > carried &&
               video->lastFailedDecodeTime < carried) {
        shown = video->lastDecodeTime - 1;
    } else {
        shown = previous == std::numeric_limits<int64_t>::min() ? carried : std::max(carried, previous + 1);
    }
    if (previous != std::numeric_limits<int64_t>::min()) shown = std::max(shown, previous + 1);
    video->lastShown = shown;
    return shown;
}

int64_t MediaFile::State::ReorderedSeekTarget(const AVStream* stream, int64_t position) const {
    constexpr int64_t kFileStart = std::numeric_limits<int64_t>::min();
    auto shown = decodeOfDisplay.upper_bound(position);
    if (shown == decodeOfDisplay.begin()) return kFileStart;
    --shown;  // the picture shown at `position`: its display time and the decode time of its packet
    AVStream* s = const_cast<AVStream*>(stream);
    const int key = av_index_search_timestamp(s, shown->second, AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry* entry = key >= 0 ? avformat_index_get_entry(s, key) : nullptr;
    if (entry == nullptr) return kFileStart;
    const auto keyShown = displayOfDecode.find(entry->timestamp);
    if (keyShown != displayOfDecode.end() && keyShown->second <= shown->first) return entry->timestamp;
    // The picture shows before the key frame that precedes its packet (a leading picture of an open group):
    // its references start at the key frame before that one.
    const AVIndexEntry* first = avformat_index_get_entry(s, 0);
    if (key == 0 || first == nullptr) return kFileStart;
    return entry->timestamp - 1;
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
    StreamDecoder& video = *s.video;
    const AVStream* stream = video.demuxer.format->streams[video.index];

    if (video.fresh) {
        // The first frame is always decoded from the start of the file, without a seek: some formats hand
        // their palette to the decoder only with the first packet.
        video.fresh = false;
        if (video.Next(s.pending.get())) {
            s.pendingStart = s.FrameTime(s.pending.get(),
                                         stream->start_time != AV_NOPTS_VALUE ? stream->start_time - 1 : -1);
            s.hasPending = true;
            if (s.pendingStart <= position) {
                std::swap(s.current, s.pending);
                s.currentStart = s.pendingStart;
                s.hasCurrent = true;
                s.hasPending = false;
            }
        }
    }
    // Forward from the frame held when that is cheaper than a seek: it is at or before the position and no
    // key frame lies between it and the position.  A run of decoding from the start of the file that holds
    // no frame yet has met none before the one it holds back (or none at all up to the end of the file):
    // reading on answers, where a seek could only find the same, after reading a damaged file once more
    // for every frame asked.  A run that has reached the end of the file has nothing further to jump to.
    bool seek = !(s.hasCurrent && s.currentStart <= position) && !(!s.hasCurrent && video.fromStart);
    if (!seek && (s.hasCurrent || s.hasPending) && !(s.hasPending && s.pendingStart > position) &&
        !(video.drained && !s.hasPending)) {
        const int64_t held = s.hasPending ? s.pendingStart : s.currentStart;
        if (!s.aviChunks.empty()) {
            // Key chunks whose headers are gone are no place to seek to: reading on from the frame held
            // passes the damage once.
            seek = s.aviChunks.IntactKeyAtOrBefore(position, held) != nullptr;
        } else {
            const int key =
                av_index_search_timestamp(const_cast<AVStream*>(stream), position, AVSEEK_FLAG_BACKWARD);
            const AVIndexEntry* entry =
                key >= 0 ? avformat_index_get_entry(const_cast<AVStream*>(stream), key) : nullptr;
            if (entry != nullptr && entry->timestamp > held) seek = true;
        }
    }
    constexpr int64_t kFileStart = std::numeric_limits<int64_t>::min();
    int64_t seekTo = position;
    if (video.tagDecodeTimes && s.reorders) {
        if (position > s.learnedThrough) {
            // A display time not learned yet: only decoding on from the start of the file finds it.
            seek = !video.fromStart;
            seekTo = kFileStart;
        } else if (seek) {
            seekTo = s.ReorderedSeekTarget(stream, position);
        }
    }
    // Where each attempt seeks to.  When a seek finds no frame at or before the position, the search starts
    // again: from the frame held before the seek when it lies at or before the position (the pictures from
    // the key frame sought on may be damaged; decoding on from the held frame finds the last good one
    // without going back further), then from the very beginning, for files whose key-frame index points
    // past the frame asked for.
    std::vector<int64_t> starts = {seekTo};
    if (seek && seekTo != kFileStart) {
        const int64_t held = s.hasPending && s.pendingStart <= position   ? s.pendingStart
                             : s.hasCurrent && s.currentStart <= position ? s.currentStart
                                                                          : kFileStart;
        const int64_t heldTarget = held != kFileStart && video.tagDecodeTimes && s.reorders
                                       ? s.ReorderedSeekTarget(stream, held)
                                       : held;
        for (const int64_t start : {heldTarget, kFileStart}) {
            if (std::find(starts.begin(), starts.end(), start) == starts.end()) starts.push_back(start);
        }
    }
    for (size_t attempt = 0; attempt < starts.size(); ++attempt) {
        if (seek) {
            video.Rewind(starts[attempt]);
            s.hasCurrent = s.hasPending = false;
        }
        for (;;) {
            if (!s.hasPending) {
                if (!video.Next(s.pending.get())) break;
                s.pendingStart = s.FrameTime(s.pending.get(), s.hasCurrent ? s.currentStart : position - 1);
                s.hasPending = true;
            }
            if (s.pendingStart > position) break;
            std::swap(s.current, s.pending);
            s.currentStart = s.pendingStart;
            s.hasCurrent = true;
            s.hasPending = false;
            av_frame_unref(s.pending.get());
        }
        if (s.hasCurrent || !seek) break;
    }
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

void MediaFile::State::NoteFrame(int64_t position, bool delivered) {
    note = VideoFrameNote();
    note.hasShown = delivered;
    note.shown = hasCurrent ? currentStart : pendingStart;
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
    if (reorders && video->tagDecodeTimes) {
        // With reordering, decode times only approximate display times (a file with dropped frames, say,
        // shows a picture between them): a frame counts as lost only where a packet near it gave nothing.
        constexpr int64_t kNear = 4;
        const auto failed = unread.lower_bound(note.lostFirst - kNear);
        if (failed == unread.end() || *failed > note.lostLast + kNear) note.lost = false;
    }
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
