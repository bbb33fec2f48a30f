// Running a built program from a test with a bound on its time: the program may be expected to hang on a
// bad input, so the wait ends after a set time and the program is killed.  Its output comes back through a
// pipe (nothing is written into the folder the test inspects), and a file-size limit can stand in for a
// full disk.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace vodrel {

struct BoundedRun {
    int exitCode = -1;      // the exit status; -1 when the program did not exit by itself
    bool timedOut = false;  // still running when the time was up, and killed
    std::string output;     // standard output and standard error, interleaved as written
};

// No file-size limit for RunWithTimeLimit.
constexpr long long kNoFileSizeLimit = -1;

// Runs `args` (args[0] a path, or a name looked up on PATH; an argument list, never a shell) in the current
// folder with standard input from /dev/null, and waits at most `seconds` for it to end; then it is killed.
// With `fileSizeLimit` >= 0 the program may write no file beyond that many bytes (RLIMIT_FSIZE, as
// `ulimit -f` sets it).  SIGXFSZ has its default action, as a shell leaves it, whatever this process does
// with it: a program that writes past the limit without seeing to the signal is ended by it.
inline BoundedRun RunWithTimeLimit(const std::vector<std::string>& args, double seconds,
                                   long long fileSizeLimit = kNoFileSizeLimit) {
    BoundedRun run;
    if (args.empty()) return run;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child: only calls that are safe between fork and exec.
        const int input = open("/dev/null", O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0 ||
            dup2(pipeEnds[1], STDERR_FILENO) < 0)
            _exit(126);
        signal(SIGXFSZ, SIG_DFL);
        if (fileSizeLimit >= 0) {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        return run;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto millisecondsLeft = [&deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return int(std::max<long long>(left.count(), 0));
    };
    // Output until the program closes it (normally by ending) or the time is up.
    for (;;) {
        pollfd p{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&p, 1, millisecondsLeft());
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[4096];
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && millisecondsLeft() > 0) usleep(2000);
    if (ended == 0) {
        run.timedOut = true;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return run;
    }
    if (ended == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace vodrel
