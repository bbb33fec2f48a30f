// Starting another program from a test or a benchmark (ffmpeg, ffprobe, the built programs): always with an
// argument list, never through a shell, so names with spaces or quotes reach the program as they are.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace orvane::testing {

// Where the program's standard error goes.
enum class ErrorOutput { Inherited, WithStandardOutput, Discarded };

// Runs `args` (args[0] looked up on PATH). Standard output goes to `outputFile` (created or emptied) when one is
// given and stays the caller's otherwise. Returns the exit status, -1 when the program could not be started or
// did not exit normally.
inline int RunProgram(const std::vector<std::string>& args, const std::string& outputFile = {},
                      ErrorOutput errors = ErrorOutput::Inherited) {
    if (args.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    if (errors == ErrorOutput::WithStandardOutput) {
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else if (errors == ErrorOutput::Discarded) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace orvane::testing
