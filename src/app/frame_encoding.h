#pragma once
// One frame of the video export (animation_controller.cpp): saved as its image file, read again from that
// file and appended to the AVI file on a thread of its own, while the window's thread lets the window's events
// run.  Frames are appended one after the other in their order, so the file is the one the window's thread
// would write.
//
// Closing the program never waits for a frame: when the main window closes (Application::Terminated) while a
// frame is encoded, the frame is abandoned at once, the AVI file's temporary file removed, and the thread,
// which holds what it uses, ends on its own; the program's entry routine then ends the process without
// waiting for it (EndProcessIfFrameEncodingAbandoned).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/avi_writer.h"
#include "platform/bmp.h"

namespace orvane {

class Application;

class FrameEncoding {
  public:
    // What became of a frame: the AVI writer's result, or why its image could not be saved or read.
    struct Result {
        int avi = kAviOk;
        int avi_system_error = 0;  // why the AVI file could not be written (errno), for kAviErrFileWrite
        std::string save_error, read_error;
        bool Ok() const { return avi == kAviOk && save_error.empty() && read_error.empty(); }
    };

    // The encoding holds `writer` from now on; TakeWriter gives it back for closing.
    explicit FrameEncoding(AviWriterPtr writer);
    FrameEncoding(const FrameEncoding&) = delete;
    FrameEncoding& operator=(const FrameEncoding&) = delete;
    // Abandons a frame still being encoded (as Finish does at the close); otherwise drops the writer here,
    // which leaves no file.
    ~FrameEncoding();

    // Starts saving `picture` as `image_name`, reading it again and appending it to the writer (first setting
    // the writer's Cinepak compression from it when `first`).  The frame started before must be finished.
    void Start(BmpImage picture, const std::string& image_name, bool first);
    // Waits for the frame started last, letting the window's events run every 20 ms meanwhile, and returns its
    // result (success when no frame was started).  When the program closes meanwhile (app.Terminated() after
    // a turn of events) the frame is abandoned and Finish returns at once with no result (success): the caller
    // looks at Terminated().
    Result Finish(Application& app);
    // The writer, for closing, once Finish has returned (null after a frame was abandoned).
    AviWriterPtr TakeWriter();

    // What the window's thread and the encoding thread share (frame_encoding.cpp).
    struct Job;

  private:
    std::shared_ptr<Job> job_;
};

// Called by the program's entry routine last: when a frame abandoned at the close is still on its thread,
// waits for it to finish writing the frame's image file (at most a second, so no partial file is left) and
// then ends the process at once with exit code 0 (standard streams flushed), so that neither the exit nor the
// static destructors run under that thread.  Otherwise returns.
void EndProcessIfFrameEncodingAbandoned();

// Waits up to `timeout` for the threads of abandoned frames to end; true when none runs (for tests that
// go on in the same process).
bool AbandonedFrameEncodingsEnded(std::chrono::milliseconds timeout);

// Test seam: when set, runs on the encoding thread after each frame's image is saved, before it is read again
// and encoded (a test makes encoding slow with it).  Set it while no export runs.
void SetFrameEncodingSeam(std::function<void()> seam);

}  // namespace orvane
