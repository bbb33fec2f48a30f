#pragma once
// A virtual X server (Xvfb) for the launch benchmarks. The server chooses a free display number itself and
// reports it on a pipe (-displayfd), so nothing scans for numbers that another user of the machine may be
// taking at the same moment; it is ended with SIGTERM, on which Xvfb removes its lock file and socket.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace orvane_bench {

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { Stop(); }

    // Starts /usr/bin/Xvfb (screen 1280 x 1024 x 24, no TCP) with the environment `env` and waits up to 10 s
    // for the display number it chose. False, with `error` set and no server left running, otherwise.
    bool Start(const std::vector<std::string>& env, std::string& error) {
        int fds[2];
        if (pipe(fds) != 0) {
            error = "no pipe for the virtual X server";
            return false;
        }
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the server inherits the write end only
        const std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                               "-screen",       "0",          "1280x1024x24",
                                               "-nolisten",     "tcp"};
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        if (pid_ > 0) number = ReadNumber(fds[0], 10000);
        close(fds[0]);
        if (number.empty()) {
            Stop();
            error = "the virtual X server (Xvfb) did not start";
            return false;
        }
        name_ = ":" + number;
        return true;
    }

    // ":N", the display the server chose (empty before Start succeeds).
    const std::string& Name() const { return name_; }

    // Ends the server with SIGTERM and waits up to 10 s for it; only a server still running then is killed.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int waited = 0; waited < 1000; ++waited) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            const timespec pause{0, 10000000};
            nanosleep(&pause, nullptr);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    // The digits the server writes before its newline, read within `timeoutMs`; empty when none came.
    static std::string ReadNumber(int fd, int timeoutMs) {
        std::string text;
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            const size_t end = text.find('\n');
            if (end != std::string::npos) {
                const std::string number = text.substr(0, end);
                if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
                return number;
            }
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long left =
                timeoutMs - ((now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L);
            if (left <= 0) return "";
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return "";
            char buffer[64];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) return "";
            text.append(buffer, static_cast<size_t>(n));
        }
    }

    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace orvane_bench
