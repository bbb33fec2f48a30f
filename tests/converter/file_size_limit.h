// Limits the files this process writes to a few bytes while an object of this type lives, to show how
// writers treat a full disk.  SIGXFSZ gets its default action, as a shell leaves it: a write past the limit
// ends the process unless the writer itself sees to it that the write fails with EFBIG instead.  With
// kAsTheProgramLeftIt the signal keeps whatever action the program's own start-up gave it.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vodrel {

class FileSizeLimit {
  public:
    enum Signal { kDefaultAction, kAsTheProgramLeftIt };
    explicit FileSizeLimit(rlim_t bytes, Signal signal = kDefaultAction) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, nullptr, &previous_);
        if (signal == kDefaultAction) std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    struct sigaction previous_ {};
};

}  // namespace vodrel
