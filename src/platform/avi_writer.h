#pragma once
// Writing an AVI video frame by frame: our own RIFF AVI writer with one video stream, stored uncompressed
// ("DIB ", 24-bit bottom-up rows) or compressed with the Cinepak codec ("cvid", libavcodec's encoder).
//
// The file is laid out as RIFF 'AVI ' { LIST 'hdrl' { avih, LIST 'strl' { strh, strf } }, LIST 'movi' { 00dc
// or 00db chunks }, idx1 }.  The headers are written when the stream's format is set and written again with
// the final counts at close.  Everything goes to a temporary file beside the target, renamed over it only
// when the close succeeds, so a failed export never destroys an earlier video.
//
// The writer keeps the AVIFile interface's rules: the first failing call sets the writer's failed flag, and
// every later call then fails with kAviErrError; a missing writer gives kAviErrBadHandle.

#include <memory>
#include <string>

#include "platform/bmp.h"

namespace orvane {

enum AviResult : int {
    kAviOk = 0,
    kAviErrBadHandle,   // no writer
    kAviErrBadParam,    // no frame, an empty frame, or a frame of another size than the stream's
    kAviErrError,       // an earlier call failed; the writer accepts nothing more
    kAviErrCompressor,  // the compression was already set, the handler is unknown, or the codec refused
    kAviErrFileWrite,   // writing the file failed (disk full, I/O error, rename)
};

// The text of a result for reports, e.g. "the AVI file cannot be written".
std::string AviResultText(int result);
// The same followed by the system's reason when `system_error` (an errno value) is not 0, e.g. "the AVI file
// cannot be written: No space left on device".
std::string AviResultText(int result, int system_error);

// The codec of a stream: a four-character handler code.
constexpr const char* kAviHandlerUncompressed = "DIB ";
constexpr const char* kAviHandlerCinepak = "cvid";

class AviWriter;
struct AviWriterDeleter {
    void operator()(AviWriter* writer) const;
};
// The writer of one AVI file, owned by whoever writes it from opening to closing.  Dropping it without
// CloseAviWriter abandons the file: nothing is written at the target.
using AviWriterPtr = std::unique_ptr<AviWriter, AviWriterDeleter>;

// Opens a new AVI file at `file_name` (created or replaced at close; written first under a temporary name
// beside it that keeps within the system's name limit, see replace_file.h) whose frames follow each other
// every `frame_period_ms` milliseconds (frame rate 1000 / period: scale = period, rate = 1000).  Returns null
// with a reason in `error` when the period is below 1 or the temporary file cannot be created.
AviWriterPtr OpenAviWriter(const std::string& file_name, int frame_period_ms, std::string& error);

// Sets the stream's codec (`handler`: kAviHandlerCinepak or kAviHandlerUncompressed) and its frame size from
// `format_frame`, before the first frame.  Cinepak codes blocks of 4 x 4 pixels: the stream keeps the frame's
// largest part whose sides are multiples of 4 (the top-left part; the last 1 to 3 columns and rows are left
// out), and frames smaller than 4 x 4 are refused.  Frames of 640 x 480 pixels or more are encoded with the
// encoder's faster options (3 strips a frame, no extra codebook passes; the same picture quality).  Frames
// may be appended from another thread than the one that set the compression, one call at a time.
// Returns kAviOk, or kAviErrBadHandle, kAviErrBadParam,
// kAviErrError, kAviErrCompressor (already set, unknown handler, codec refused).
int SetAviCompression(AviWriter* writer, const BmpImage* format_frame, const char* handler);

// Appends one frame (at the position of the frame counter).  Without a compression set first, the stream is
// made uncompressed from this frame.  The frame must have the size of the first one.  Returns kAviOk and
// counts the frame, or an error (see AviResult) and sets the failed flag.
int AddAviFrame(AviWriter* writer, const BmpImage* frame);

// Removes the writer's temporary file at once, for a writer that will never be closed (the program ends
// while a frame is being appended).  May be called while another thread appends a frame: that thread goes on
// writing into the removed file, and dropping the writer later removes nothing more.
void DiscardAviWriterFile(AviWriter* writer);

// The number of frames written so far (0 for no writer).
int AviFrameCount(const AviWriter* writer);

// Why writing the file failed, as the system said it (an errno value: ENOSPC, EFBIG, EIO, ...; EFBIG also for
// a video past the 4 GiB of one RIFF chunk), once a call gave kAviErrFileWrite; otherwise 0.
int AviSystemError(const AviWriter* writer);

// Finishes the file (drains the codec, writes the index and the final headers), renames it over the target
// and frees the writer.  A writer that failed, or one without any frame, leaves no file and the earlier one
// at the target untouched; that gives kAviErrError (or the error of the failing step).  No writer:
// kAviErrBadHandle.  `system_error` (when given) receives the system's reason of a failed write (the one an
// earlier call met, or this close's), otherwise 0.
int CloseAviWriter(AviWriterPtr writer, int* system_error = nullptr);

}  // namespace orvane
