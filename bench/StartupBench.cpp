// Times a program's start: from starting it to the first line it writes, and to its exit,
// over several runs (after one not counted), printing the median and the fastest, and the
// largest peak memory (resident set) of a run.
//   bench_startup [--runs N] [--stderr] -- PROGRAM [ARG ...]
// --stderr watches the error output instead (the window's "first frame shown" line).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double firstLine = -1, exit = -1;  // ms
    long peakKiB = 0;
};

bool RunOnce(char** argv, bool watchStderr, Run& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], watchStderr ? 2 : 1);
    posix_spawn_file_actions_addopen(&actions, watchStderr ? 1 : 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", argv[0], std::strerror(rc));
        return false;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        if (out.firstLine < 0 && std::memchr(buf, '\n', static_cast<size_t>(n)))
            out.firstLine = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.peakKiB = usage.ru_maxrss;
    out.exit = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    bool watchStderr = false;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--stderr") == 0)
            watchStderr = true;
        else if (std::strcmp(argv[i], "--") == 0)
            break;
        else
            i = argc;
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--stderr] -- PROGRAM [ARG ...]\n");
        return 2;
    }
    char** cmd = argv + i + 1;
    std::vector<double> first, exits;
    long peak = 0;
    const bool warmUp = runs > 1;  // a first run warms the file cache
    for (int r = warmUp ? 0 : 1; r <= runs; ++r) {
        Run run;
        if (!RunOnce(cmd, watchStderr, run)) return 1;
        if (r == 0) continue;
        if (run.firstLine >= 0) first.push_back(run.firstLine);
        exits.push_back(run.exit);
        peak = std::max(peak, run.peakKiB);
    }
    std::printf(
        "%d runs: first line after %.1f ms (fastest %.1f), exit after %.1f ms (fastest %.1f)\n",
        runs, Median(first), first.empty() ? 0 : *std::min_element(first.begin(), first.end()),
        Median(exits), *std::min_element(exits.begin(), exits.end()));
    std::printf("  peak memory %.1f MiB\n", static_cast<double>(peak) / 1024);
    if (first.size() != exits.size())
        std::printf("  (%zu runs wrote no line)\n", exits.size() - first.size());
    return 0;
}
