// Limits the files this process writes to a few bytes while an object of this type lives, to show how
// writers treat a full disk.  SIGXFSZ keeps its default action, as a shell leaves it: a write past the limit
// ends the process unless the writer itself sees to it that the write fails with EFBIG instead.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vodrel {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace vodrel
