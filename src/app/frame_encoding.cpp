#include "app/frame_encoding.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "controls/application.h"

namespace orvane {

namespace {
// How long the window's thread waits for an encoding frame before it lets the window's events run again.
constexpr std::chrono::milliseconds kEventTurn(20);
// How long the end of the process waits for an abandoned frame to finish writing its image file.
constexpr std::chrono::seconds kImageSaveWait(1);

std::function<void()>& Seam() {
    static std::function<void()> seam;
    return seam;
}
}  // namespace

// What the window's thread and the encoding thread share; `mutex` guards every field.
struct FrameEncoding::Job {
    std::mutex mutex;
    std::condition_variable changed;
    AviWriterPtr writer;
    bool running = false;    // a frame is on the thread
    bool saving = false;     // the thread is writing the frame's image file
    bool abandoned = false;  // the program closed during the frame: the thread does no more work
    Result result;
};

namespace {
// The jobs abandoned at the close, kept until the end of the process (never destroyed: the exit does not
// wait for their threads).
struct AbandonedJobs {
    std::mutex mutex;
    std::vector<std::shared_ptr<FrameEncoding::Job>> jobs;
};
AbandonedJobs& Abandoned() {
    static AbandonedJobs* abandoned = new AbandonedJobs;
    return *abandoned;
}
}  // namespace

FrameEncoding::FrameEncoding(AviWriterPtr writer) : job_(std::make_shared<Job>()) {
    job_->writer = std::move(writer);
}

FrameEncoding::~FrameEncoding() {
    AviWriterPtr writer;
    bool abandon = false;
    {
        std::lock_guard<std::mutex> lock(job_->mutex);
        abandon = job_->running;
        if (abandon) {
            // The thread keeps the job (and the writer in it) until it ends; the temporary file goes now.
            job_->abandoned = true;
            DiscardAviWriterFile(job_->writer.get());
        } else {
            writer = std::move(job_->writer);  // dropped here, not on the thread
        }
    }
    if (abandon) {
        AbandonedJobs& abandoned = Abandoned();
        std::lock_guard<std::mutex> lock(abandoned.mutex);
        abandoned.jobs.push_back(job_);
    }
}

void FrameEncoding::Start(BmpImage picture, const std::string& image_name, bool first) {
    {
        std::lock_guard<std::mutex> lock(job_->mutex);
        job_->running = true;
        job_->result = Result();
    }
    std::thread([job = job_, picture = std::move(picture), image_name, first, seam = Seam()] {
        // False once the frame is abandoned; otherwise notes whether the image file is being written.
        const auto go_on = [&job](bool saving) {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (job->abandoned) return false;
            job->saving = saving;
            return true;
        };
        // Clears `saving` however the image file's writing ends.
        struct SavingEnds {
            Job& job;
            ~SavingEnds() {
                {
                    std::lock_guard<std::mutex> lock(job.mutex);
                    job.saving = false;
                }
                job.changed.notify_all();
            }
        };
        Result r;
        try {
            bool saved = false;
            if (go_on(true)) {
                const SavingEnds saving_ends{*job};
                saved = WriteBmpFile(image_name, picture, r.save_error);
            }
            BmpImage frame;
            if (saved && seam) seam();
            if (saved && go_on(false) && ReadBmpFile(image_name, frame, r.read_error)) {
                // The writer is the thread's alone until `running` is cleared (or for good once abandoned).
                AviWriter* writer = job->writer.get();
                if (first) r.avi = SetAviCompression(writer, &frame, kAviHandlerCinepak);
                if (r.avi == kAviOk && go_on(false)) r.avi = AddAviFrame(writer, &frame);
                r.avi_system_error = AviSystemError(writer);
            }
        } catch (const std::exception& e) {  // out of memory: the frame fails, the program goes on
            r.read_error = std::string("the frame could not be encoded: ") + e.what();
        }
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            job->result = std::move(r);
            job->running = false;
        }
        job->changed.notify_all();
    }).detach();
}

FrameEncoding::Result FrameEncoding::Finish(Application& app) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(job_->mutex);
            if (job_->changed.wait_for(lock, kEventTurn, [this] { return !job_->running; })) return job_->result;
        }
        app.ProcessMessages();
        if (app.Terminated()) {
            std::lock_guard<std::mutex> lock(job_->mutex);
            if (!job_->running) return job_->result;
            job_->abandoned = true;
            DiscardAviWriterFile(job_->writer.get());
            return Result();
        }
    }
}

AviWriterPtr FrameEncoding::TakeWriter() {
    std::lock_guard<std::mutex> lock(job_->mutex);
    if (job_->running) return nullptr;
    return std::move(job_->writer);
}

void EndProcessIfFrameEncodingAbandoned() {
    AbandonedJobs& abandoned = Abandoned();
    std::lock_guard<std::mutex> lock(abandoned.mutex);
    const auto deadline = std::chrono::steady_clock::now() + kImageSaveWait;
    bool running = false;
    for (const auto& job : abandoned.jobs) {
        std::unique_lock<std::mutex> job_lock(job->mutex);
        job->changed.wait_until(job_lock, deadline, [&job] { return !job->saving; });
        running = running || job->running;
    }
    if (!running) return;
    std::fflush(nullptr);
    std::_Exit(0);
}

bool AbandonedFrameEncodingsEnded(std::chrono::milliseconds timeout) {
    AbandonedJobs& abandoned = Abandoned();
    std::lock_guard<std::mutex> lock(abandoned.mutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const auto& job : abandoned.jobs) {
        std::unique_lock<std::mutex> job_lock(job->mutex);
        if (!job->changed.wait_until(job_lock, deadline, [&job] { return !job->running; })) return false;
    }
    abandoned.jobs.clear();
    return true;
}

void SetFrameEncodingSeam(std::function<void()> seam) { Seam() = std::move(seam); }

}  // namespace orvane
