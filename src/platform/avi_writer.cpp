#include "platform/avi_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/codec_library.h"
#include "platform/replace_file.h"

namespace orvane {

namespace {

constexpr uint32_t kAvifHasIndex = 0x10;   // avih dwFlags: an idx1 chunk follows the movi list
constexpr uint32_t kAviifKeyframe = 0x10;  // idx1 flags of a key frame
constexpr size_t kHeaderBytes = 12 + 12 + 8 + 56 + 12 + 8 + 56 + 8 + 40;  // RIFF ... strf, before LIST movi
constexpr uint32_t kMaxRiffBytes = 0xFFFFFFF0u;                           // one RIFF chunk: 4 GiB
constexpr int kFastCinepakPixels = 640 * 480;  // frames this large are encoded with the faster options

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutFourCc(std::vector<uint8_t>& b, const char* code) { b.insert(b.end(), code, code + 4); }

struct IndexEntry {
    char id[4];
    uint32_t flags;
    uint32_t offset;  // from the 'movi' code of the movi list
    uint32_t size;
};

// The codec library's functions, once a Cinepak stream has opened the library.
const CodecLibrary& Codec() {
    std::string unused;
    return *OpenCodecLibrary(unused);
}

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { Codec().free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { Codec().frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { Codec().packet_free(&p); }
};

}  // namespace

class AviWriter {
  public:
    std::string target;
    std::string temp_path;
    FILE* file = nullptr;
    int frame_period_ms = 0;
    bool failed = false;
    int system_error = 0;  // the errno of the file operation that failed first (0: none did)
    bool stream_created = false;
    bool cinepak = false;
    int source_width = 0, source_height = 0;  // the frames handed in
    int width = 0, height = 0;                // the stream's frames
    int frame_counter = 0;                    // frames handed in
    uint32_t max_chunk = 0;
    uint64_t movi_bytes = 4;  // the 'movi' code and the chunks after it
    std::vector<IndexEntry> index;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<AVFrame, FrameDeleter> picture;
    std::unique_ptr<AVPacket, PacketDeleter> packet;
    std::atomic<bool> discarded{false};  // the temporary file is removed already (DiscardAviWriterFile)

    ~AviWriter() {
        if (file) std::fclose(file);
        if (!temp_path.empty() && !discarded) ::unlink(temp_path.c_str());
    }

    int Fail(int result) {
        failed = true;
        return result;
    }
    // A file operation failed: keeps the system's reason, `error` (errno when it is called) unless an earlier
    // one is kept already.
    int FailWriting(int error) {
        if (system_error == 0) system_error = error != 0 ? error : EIO;
        return Fail(kAviErrFileWrite);
    }

    // The headers up to and including the movi list's header, with the counts known so far.
    std::vector<uint8_t> Headers() const {
        const uint32_t image_size = static_cast<uint32_t>(RowBytes() * height);
        const uint32_t suggested = cinepak ? std::max(max_chunk, image_size) : image_size;
        const uint64_t idx1_bytes = 8 + 16ull * index.size();
        std::vector<uint8_t> b;
        b.reserve(kHeaderBytes + 12);
        PutFourCc(b, "RIFF");
        Put32(b, static_cast<uint32_t>(kHeaderBytes - 8 + 8 + movi_bytes + idx1_bytes));
        PutFourCc(b, "AVI ");
        PutFourCc(b, "LIST");
        Put32(b, 4 + 8 + 56 + 12 + 8 + 56 + 8 + 40);
        PutFourCc(b, "hdrl");
        PutFourCc(b, "avih");
        Put32(b, 56);
        Put32(b, static_cast<uint32_t>(frame_period_ms) * 1000u);  // dwMicroSecPerFrame
        Put32(b, 0);                                               // dwMaxBytesPerSec
        Put32(b, 0);                                               // dwPaddingGranularity
        Put32(b, kAvifHasIndex);                                   // dwFlags
        Put32(b, static_cast<uint32_t>(index.size()));             // dwTotalFrames
        Put32(b, 0);                                               // dwInitialFrames
        Put32(b, 1);                                               // dwStreams
        Put32(b, suggested);                                       // dwSuggestedBufferSize
        Put32(b, static_cast<uint32_t>(width));
        Put32(b, static_cast<uint32_t>(height));
        for (int i = 0; i < 4; ++i) Put32(b, 0);  // dwReserved
        PutFourCc(b, "LIST");
        Put32(b, 4 + 8 + 56 + 8 + 40);
        PutFourCc(b, "strl");
        PutFourCc(b, "strh");
        Put32(b, 56);
        PutFourCc(b, "vids");
        PutFourCc(b, cinepak ? kAviHandlerCinepak : kAviHandlerUncompressed);
        Put32(b, 0);                                       // dwFlags
        Put16(b, 0);                                       // wPriority
        Put16(b, 0);                                       // wLanguage
        Put32(b, 0);                                       // dwInitialFrames
        Put32(b, static_cast<uint32_t>(frame_period_ms));  // dwScale
        Put32(b, 1000);                                    // dwRate
        Put32(b, 0);                                       // dwStart
        Put32(b, static_cast<uint32_t>(index.size()));     // dwLength
        Put32(b, suggested);                               // dwSuggestedBufferSize
        Put32(b, 0xFFFFFFFFu);                             // dwQuality: the codec's default
        Put32(b, 0);                                       // dwSampleSize: frames of varying size
        Put16(b, 0);                                       // rcFrame left, top, right, bottom
        Put16(b, 0);
        Put16(b, static_cast<uint32_t>(width));
        Put16(b, static_cast<uint32_t>(height));
        PutFourCc(b, "strf");
        Put32(b, 40);
        Put32(b, 40);  // BITMAPINFOHEADER: biSize
        Put32(b, static_cast<uint32_t>(width));
        Put32(b, static_cast<uint32_t>(height));  // positive: rows bottom first
        Put16(b, 1);                              // biPlanes
        Put16(b, 24);                             // biBitCount
        if (cinepak) {
            PutFourCc(b, kAviHandlerCinepak);  // biCompression
        } else {
            Put32(b, 0);  // BI_RGB
        }
        Put32(b, image_size);                     // biSizeImage
        for (int i = 0; i < 4; ++i) Put32(b, 0);  // pels per metre x and y, colours used, colours important
        PutFourCc(b, "LIST");
        Put32(b, static_cast<uint32_t>(movi_bytes));
        PutFourCc(b, "movi");
        return b;
    }

    int RowBytes() const { return (width * 3 + 3) & ~3; }

    bool WriteAt(long offset, const std::vector<uint8_t>& bytes) {
        return std::fseek(file, offset, SEEK_SET) == 0 &&
               std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }

    // Appends one chunk to the movi list and indexes it.
    int WriteChunk(const char* id, const uint8_t* data, size_t size, bool key) {
        const uint64_t padded = size + (size & 1);
        if (8 + kHeaderBytes + movi_bytes + 8 + padded + 16ull * (index.size() + 1) + 8 > kMaxRiffBytes) {
            return FailWriting(EFBIG);  // one RIFF chunk holds no more
        }
        std::vector<uint8_t> head;
        PutFourCc(head, id);
        Put32(head, static_cast<uint32_t>(size));
        static const uint8_t kPad = 0;
        if (std::fseek(file, 0, SEEK_END) != 0 || std::fwrite(head.data(), 1, 8, file) != 8 ||
            (size && std::fwrite(data, 1, size, file) != size) ||
            (size & 1 && std::fwrite(&kPad, 1, 1, file) != 1)) {
            return FailWriting(errno);
        }
        IndexEntry e{};
        std::memcpy(e.id, id, 4);
        e.flags = key ? kAviifKeyframe : 0;
        e.offset = static_cast<uint32_t>(movi_bytes);
        e.size = static_cast<uint32_t>(size);
        index.push_back(e);
        movi_bytes += 8 + padded;
        if (size > max_chunk) max_chunk = static_cast<uint32_t>(size);
        return kAviOk;
    }

    // Hands the codec's finished packets to the file.
    int DrainPackets() {
        for (;;) {
            const int r = Codec().receive_packet(codec.get(), packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return kAviOk;
            if (r < 0) return Fail(kAviErrCompressor);
            const int w = WriteChunk("00dc", packet->data, static_cast<size_t>(packet->size),
                                     (packet->flags & AV_PKT_FLAG_KEY) != 0);
            Codec().packet_unref(packet.get());
            if (w != kAviOk) return w;
        }
    }

    int CreateStream(const BmpImage& frame, bool use_cinepak) {
        source_width = frame.width;
        source_height = frame.height;
        cinepak = use_cinepak;
        width = use_cinepak ? frame.width & ~3 : frame.width;
        height = use_cinepak ? frame.height & ~3 : frame.height;
        if (use_cinepak && (width < 4 || height < 4)) return Fail(kAviErrBadParam);
        if (use_cinepak) {
            std::string unavailable;
            const CodecLibrary* lib = OpenCodecLibrary(unavailable);
            if (!lib) return Fail(kAviErrCompressor);
            const AVCodec* encoder = lib->find_encoder(AV_CODEC_ID_CINEPAK);
            if (!encoder) return Fail(kAviErrCompressor);
            codec.reset(lib->alloc_context3(encoder));
            picture.reset(lib->frame_alloc());
            packet.reset(lib->packet_alloc());
            if (!codec || !picture || !packet) return Fail(kAviErrCompressor);
            codec->width = width;
            codec->height = height;
            codec->pix_fmt = AV_PIX_FMT_RGB24;
            codec->time_base = AVRational{frame_period_ms, 1000};
            // Speed at the same picture for large frames: the encoder tries every strip count from
            // min_strips to max_strips (3, the most old decoders take) and refines its codebooks
            // max_extra_cb_iterations more times (2).  From 640 x 480 pixels on, trying 3 strips only,
            // without the extra passes, encodes two to three times as fast at the same PSNR (a 1600 x 928
            // view of the program: README; tests/platform/avi_writer_test.cpp).  Smaller frames take a
            // fraction of a second with the defaults, which there keep up to 0.6 dB more on busy pictures.
            if (width * height >= kFastCinepakPixels &&
                (lib->opt_set_int(codec->priv_data, "min_strips", std::min(3, height / 4), 0) < 0 ||
                 lib->opt_set_int(codec->priv_data, "max_extra_cb_iterations", 0, 0) < 0)) {
                return Fail(kAviErrCompressor);
            }
            picture->format = AV_PIX_FMT_RGB24;
            picture->width = width;
            picture->height = height;
            if (lib->open2(codec.get(), encoder, nullptr) < 0 || lib->frame_get_buffer(picture.get(), 0) < 0) {
                return Fail(kAviErrCompressor);
            }
        }
        stream_created = true;
        if (!WriteAt(0, Headers())) return FailWriting(errno);
        return kAviOk;
    }

    int Encode(const BmpImage& frame) {
        if (!cinepak) {
            // 24-bit rows, bottom row first, each padded to four bytes.
            const int row_bytes = RowBytes();
            std::vector<uint8_t> bits(static_cast<size_t>(row_bytes) * height, 0);
            for (int y = 0; y < height; ++y) {
                uint8_t* out = bits.data() + static_cast<size_t>(height - 1 - y) * row_bytes;
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = frame.PixelBytes(x, y);
                    out[3 * x] = p[2];
                    out[3 * x + 1] = p[1];
                    out[3 * x + 2] = p[0];
                }
            }
            return WriteChunk("00db", bits.data(), bits.size(), true);
        }
        if (Codec().frame_make_writable(picture.get()) < 0) return Fail(kAviErrCompressor);
        for (int y = 0; y < height; ++y) {
            uint8_t* out = picture->data[0] + static_cast<ptrdiff_t>(y) * picture->linesize[0];
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = frame.PixelBytes(x, y);
                out[3 * x] = p[0];
                out[3 * x + 1] = p[1];
                out[3 * x + 2] = p[2];
            }
        }
        picture->pts = frame_counter;
        if (Codec().send_frame(codec.get(), picture.get()) < 0) return Fail(kAviErrCompressor);
        return DrainPackets();
    }
};

void AviWriterDeleter::operator()(AviWriter* writer) const { delete writer; }

std::string AviResultText(int result, int system_error) {
    std::string text = AviResultText(result);
    if (system_error != 0) text += std::string(": ") + std::strerror(system_error);
    return text;
}

std::string AviResultText(int result) {
    switch (result) {
        case kAviOk:
            return "no error";
        case kAviErrBadHandle:
            return "the AVI file is not open";
        case kAviErrBadParam:
            return "the frame is empty, too small or of another size than the video's";
        case kAviErrError:
            return "an earlier step of the AVI file failed";
        case kAviErrCompressor:
            return "the video codec refused the frames";
        case kAviErrFileWrite:
            return "the AVI file cannot be written";
        default:
            return "unknown AVI error " + std::to_string(result);
    }
}

AviWriterPtr OpenAviWriter(const std::string& file_name, int frame_period_ms, std::string& error) {
    if (frame_period_ms < 1) {
        error = "the time between frames must be at least 1 ms";
        return nullptr;
    }
    if (file_name.empty()) {
        error = "no file name";
        return nullptr;
    }
    AviWriterPtr writer(new AviWriter);
    writer->target = file_name;
    writer->frame_period_ms = frame_period_ms;
    // The temporary name keeps within the system's name limit for every target name it accepts.
    std::string temp_path;
    const int fd = CreateTemporaryFileBeside(file_name, temp_path);
    if (fd < 0) {
        error = "cannot create " + file_name + ": " + std::strerror(errno);
        return nullptr;
    }
    writer->temp_path = temp_path;
    writer->file = ::fdopen(fd, "wb");
    if (!writer->file) {
        ::close(fd);
        error = "cannot create " + file_name + ": " + std::strerror(errno);
        return nullptr;
    }
    return writer;
}

namespace {
// The checks every frame call makes first.
int CheckFrameCall(AviWriter* writer, const BmpImage* frame) {
    if (!writer) return kAviErrBadHandle;
    if (!frame || frame->Empty() ||
        frame->rgba.size() != static_cast<size_t>(frame->width) * frame->height * 4) {
        return writer->Fail(kAviErrBadParam);
    }
    if (writer->failed) return kAviErrError;
    return kAviOk;
}
}  // namespace

int SetAviCompression(AviWriter* writer, const BmpImage* format_frame, const char* handler) {
    if (const int r = CheckFrameCall(writer, format_frame)) return r;
    if (writer->stream_created) return writer->Fail(kAviErrCompressor);
    const std::string code = handler ? handler : "";
    if (code == kAviHandlerCinepak) return writer->CreateStream(*format_frame, true);
    if (code == kAviHandlerUncompressed) return writer->CreateStream(*format_frame, false);
    return writer->Fail(kAviErrCompressor);
}

int AddAviFrame(AviWriter* writer, const BmpImage* frame) {
    if (const int r = CheckFrameCall(writer, frame)) return r;
    if (!writer->stream_created) {
        if (const int r = writer->CreateStream(*frame, false)) return r;
    }
    if (frame->width != writer->source_width || frame->height != writer->source_height) {
        return writer->Fail(kAviErrBadParam);
    }
    if (const int r = writer->Encode(*frame)) return r;
    ++writer->frame_counter;
    return kAviOk;
}

void DiscardAviWriterFile(AviWriter* writer) {
    if (!writer || writer->temp_path.empty() || writer->discarded.exchange(true)) return;
    ::unlink(writer->temp_path.c_str());
}

int AviFrameCount(const AviWriter* writer) { return writer ? writer->frame_counter : 0; }

int AviSystemError(const AviWriter* writer) { return writer ? writer->system_error : 0; }

int CloseAviWriter(AviWriterPtr writer, int* system_error) {
    int ignored = 0;
    int& reason = system_error ? *system_error : ignored;
    reason = 0;
    if (!writer) return kAviErrBadHandle;
    AviWriter& w = *writer;
    reason = w.system_error;
    if (w.failed || !w.stream_created || w.frame_counter == 0) return kAviErrError;
    if (w.cinepak) {
        if (Codec().send_frame(w.codec.get(), nullptr) < 0) return kAviErrCompressor;
        if (const int r = w.DrainPackets()) return r;
    }
    std::vector<uint8_t> idx1;
    PutFourCc(idx1, "idx1");
    Put32(idx1, static_cast<uint32_t>(16 * w.index.size()));
    for (const IndexEntry& e : w.index) {
        idx1.insert(idx1.end(), e.id, e.id + 4);
        Put32(idx1, e.flags);
        Put32(idx1, e.offset);
        Put32(idx1, e.size);
    }
    if (std::fseek(w.file, 0, SEEK_END) != 0 ||
        std::fwrite(idx1.data(), 1, idx1.size(), w.file) != idx1.size() || !w.WriteAt(0, w.Headers()) ||
        std::fflush(w.file) != 0 || ::fsync(::fileno(w.file)) != 0) {
        reason = errno != 0 ? errno : EIO;
        return kAviErrFileWrite;
    }
    const int closed = std::fclose(w.file);
    w.file = nullptr;
    if (closed != 0 || std::rename(w.temp_path.c_str(), w.target.c_str()) != 0) {
        reason = errno != 0 ? errno : EIO;
        return kAviErrFileWrite;
    }
    w.temp_path.clear();
    return kAviOk;
}

}  // namespace orvane
