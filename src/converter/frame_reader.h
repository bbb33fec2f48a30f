// Vodrel's frame readers: the decoded-frame record, the result codes every reader answers with, and the
// abstract reader that the converter drives (one implementation per container: AVI, MPEG-1, QuickTime).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vodrel {

// Result codes of the reader operations: 0 is success, every failure is one of these negative values.
enum FrameReaderResult : int {
    kReaderOk = 0,
    kReaderNotSupported = -500,        // operation not provided, or an audio read or conversion failed
    kReaderNotOpen = -501,             // not open, or no video stream / no decoder
    kReaderNoPath = -503,              // no path given to Open
    kReaderVideoLayerUnusable = -507,  // the AVI layer could not be initialised
    kReaderAviOpenFailed = -508,       // the AVI file cannot be opened or holds no stream
    kReaderNoVideoStream = -509,       // no video stream, or its frames cannot be decoded
    kReaderFrameUnavailable = -510,    // the requested frame is not available
    kReaderOutOfMemory = -511,         // out of memory, or the source frame cannot be converted
    kReaderIndexOutOfRange = -512,     // frame index out of range
    kReaderNoAudio = -513,             // the video has no audio
    kReaderMpegOpenFailed = -514,      // the MPEG file cannot be opened
    kReaderNotMpeg = -515,             // not an MPEG video or system stream
    kReaderUnsupportedDepth = -516,    // unsupported source pixel depth, or an MPEG transport stream
    kReaderMovieLayerInit = -517,      // the QuickTime layer cannot be initialised
    kReaderMovieOpenFailed = -518,     // the movie file cannot be opened, or its path is too long
    kReaderNoMovie = -519,             // no movie can be made from the opened file
    kReaderNoPicture = -520,           // no picture for the frame
    kReaderMpeg2Refused = -522,        // MPEG-2 video is refused
};

// What a result code means, in words for the user ("no video stream" for kReaderNoVideoStream); "unknown
// error" for a value that is no FrameReaderResult.  The text is static.
const char* DescribeReaderResult(int result);

// Largest frame width or height any reader accepts from a file header.  Keeps every size computation
// (stride x height, twips) well inside 32-bit integers and refuses absurd allocations from untrusted headers.
constexpr int kMaxFrameDimension = 16384;

// One decoded frame as the pixel part of a 24-bit bottom-up DIB: rows from the bottom of the picture to the
// top, three bytes per pixel in the order blue, green, red, each row padded to a multiple of 4 bytes.
// Owned by the caller of ReadFrame; the reader fills it.
struct FrameBuffer {
    int index = -1;               // frame index that was read; -1 until a frame is read
    std::vector<uint8_t> pixels;  // byteSize bytes once filled
    int bitsPerPixel = 0;         // 24 once filled
    int byteSize = 0;             // stride x height
    int width = 0;                // pixels per row
    int height = 0;               // number of rows
    int stride = 0;               // bytes per row

    // Bytes per row of a 24-bit DIB row of `width` pixels: width x 3 rounded up to a multiple of 4.
    static int StrideFor(int width) { return ((width * 24 + 31) / 32) * 4; }

    // Sizes the record for a width x height picture (pixels zeroed) and sets bitsPerPixel to 24.
    // Returns false and leaves the record unchanged when a size is outside 1..kMaxFrameDimension or the
    // memory cannot be had.
    bool Allocate(int width, int height);
};

// The frame rectangle of a reader in pixels; right and bottom serve as width and height.
struct FrameRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// An audio format description: the fields of a WAVEFORMATEX record plus its extra bytes (cbSize of them).
struct WaveFormat {
    uint16_t formatTag = 0;  // 1 PCM, 2 ADPCM, others compressed
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;  // codec-specific bytes after the 18-byte record
};

// Size in bytes of a WAVEFORMATEX record without its extra bytes.
constexpr int kWaveFormatBaseSize = 18;

// The abstract frame reader.  A reader is opened once with a path, read frame by frame (normally in rising
// order) and destroyed.  Every operation that can fail returns 0 or a FrameReaderResult.
class FrameReader {
  public:
    FrameReader() = default;
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;
    virtual ~FrameReader() = default;

    // Opens the video at `path` (reserved is always 0).  0 on success; kReaderNoPath for an empty path.
    virtual int Open(int reserved, const std::string& path) = 0;
    // Reads frame `index` into `out` (reserved is always 0).  On success the record holds the frame and
    // CurrentIndex is `index`; on failure `out` may hold a partial or empty frame.
    virtual int ReadFrame(FrameBuffer* out, int index, int reserved) = 0;
    // Width and height of the frames in pixels, into size[0] and size[1].
    virtual int GetSize(int size[2]) = 0;
    // Bytes of one source frame (0 before a frame is read when the reader only knows it then).
    virtual int GetFrameByteSize() = 0;
    virtual int GetFrameCount() { return FrameCount; }
    virtual int GetLastFrameIndex() { return FrameCount - 1; }
    virtual int GetFirstFrameIndex() { return 0; }
    // One line describing the video stream.
    virtual int GetVideoDescription(std::string* text) = 0;
    // One line describing the audio stream.
    virtual int GetAudioDescription(std::string* text) = 0;
    // Duration of the video in seconds.
    virtual int GetDuration(double* seconds) = 0;
    // Bits per pixel of the source frames.
    virtual int GetBitsPerPixel() = 0;
    // Video frames per second.
    virtual int GetFrameRate(float* framesPerSecond) = 0;
    // Start of frame `index` in milliseconds; the default divides by GetFrameRate (-1 and its error when
    // that fails).
    virtual int FrameIndexToMs(int index, int* ms);
    // Start of audio sample `sample` in milliseconds.  Default: kReaderNotSupported.
    virtual int AudioSampleToMs(int sample, int* ms);
    // Length in samples, channels, bits per sample and samples per second of the audio, of the source
    // format (converted = 0) or of the PCM it converts to (converted != 0).  Default: kReaderNotSupported.
    virtual int GetAudioInfo(int* length, int* channels, int* bitsPerSample, int* samplesPerSec,
                             int converted);
    // The audio format; `size` receives its size in bytes as a WAVEFORMATEX (18 + extra bytes).
    // Default: kReaderNotSupported.
    virtual int GetAudioFormat(WaveFormat* out, int* size);
    // Reads audio from sample `first` into buffer (bufferBytes long): source samples (converted = 0) or PCM.
    // Default: kReaderNotSupported.
    virtual int ReadAudio(int first, int count, uint8_t* buffer, int bufferBytes, int* bytesRead,
                          int* samplesRead, int converted);

    bool IsOpened() const { return IsOpen; }
    // What Open noticed about the file that the user should be told, in words: an AVI header that claims
    // more frames than the file holds.  Empty when there is nothing to tell.
    const std::string& GetOpenWarning() const { return OpenWarning; }
    int GetCurrentIndex() const { return CurrentIndex; }
    const FrameRectangle& GetFrameRect() const { return FrameRect; }

    // What the last ReadFrame found, in frame indices: whether the file holds a picture for the frame asked
    // for that could not be read; then the run of unreadable frames around it (first..last), and the frame
    // whose picture was delivered in its place (-1 when none was).
    struct FrameLoss {
        bool lost = false;
        int first = 0;
        int last = 0;
        int shown = -1;
    };
    const FrameLoss& GetLastFrameLoss() const { return LastLoss; }

  protected:
    // Converts SourceDib (a packed DIB: BITMAPINFOHEADER, palette, pixels; 8, 16 (5-5-5), 24 or 32 bits per
    // pixel) into `out` as a 24-bit bottom-up frame.  A top-down source (negative height) is flipped.
    // Returns 0, kReaderOutOfMemory (no record, a header that does not fit the DIB's size, sizes out of
    // range, no memory) or kReaderUnsupportedDepth.  Palette indices beyond the palette give black.
    int ConvertDibToFrame(FrameBuffer* out);
    // Takes `dib` (`size` bytes, owned by whoever produced it) as the last source frame and converts it into
    // `out`; 0, or kReaderOutOfMemory for any conversion failure.
    int TakeSourceDib(const uint8_t* dib, size_t size, FrameBuffer* out);
    // Bytes of one source frame of SourceBitsPerPixel over FrameRect (padded rows times rows; 0 before a
    // frame is read), capped at the largest int.
    int SourceFrameByteSize() const;

    std::string Path;                    // copy of the path given to Open
    int FrameCount = 0;                  // number of video frames
    int CurrentIndex = -1;               // index of the last frame read
    FrameRectangle FrameRect;            // frame rectangle in pixels
    bool IsOpen = false;                 // true after a successful Open
    int SourceBitsPerPixel = 0;          // bits per pixel of the last source frame
    const uint8_t* SourceDib = nullptr;  // last source frame as a packed DIB, owned by whoever produced it
    size_t SourceDibSize = 0;            // bytes readable at SourceDib
    std::string OpenWarning;             // see GetOpenWarning
    FrameLoss LastLoss;                  // see GetLastFrameLoss
};

}  // namespace vodrel
