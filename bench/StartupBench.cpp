// The inspector's start-up: a batch run of one command (`packages`, which
// follows the search of every package folder) from its start to its first
// output, against the smallest Qt program that prints one line. Each run is
// a new process; the two alternate in random order.
//
// Ends with "ratio: batch_first_output_over_minimal_qt = X"; the goal is at
// most 1.3.

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Starts `argv` with `input` on its standard input and gives the seconds
// until the first byte of its standard output; waits for its end.
double SecondsToFirstOutput(const std::vector<std::string>& argv, const std::string& input)
{
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    // The input fits the pipe, so the write never waits for the child.
    if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("cannot write the input");
    ::close(in[1]);
    char byte = 0;
    const ssize_t got = ::read(out[0], &byte, 1);
    const auto first = std::chrono::steady_clock::now();
    for (char rest[4096]; ::read(out[0], rest, sizeof rest) > 0;) {
    }
    ::close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != 1)
        throw std::runtime_error(argv[0] + " printed nothing");
    return std::chrono::duration<double>(first - start).count();
}

std::string BinaryFolder;

void Run(benchmark::State& state, const std::vector<std::string>& argv, const std::string& input)
{
    for (auto _ : state) {
        try {
            state.SetIterationTime(SecondsToFirstOutput(argv, input));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

void BM_BatchFirstOutput(benchmark::State& state)
{
    Run(state, { BinaryFolder + "/vantor-inspector", "--batch" }, "packages\n");
}

void BM_MinimalQtFirstOutput(benchmark::State& state)
{
    Run(state, { BinaryFolder + "/minimal_qt_print" }, "");
}

BENCHMARK(BM_BatchFirstOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5);
BENCHMARK(BM_MinimalQtFirstOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5);

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string self = argv[0];
    BinaryFolder = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
    // Both sides alternate, so neither always runs on a warmer machine.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // At most 1.3: the inspector's first answer costs little more than Qt's own start.
    reporter.PrintRatio("batch_first_output_over_minimal_qt", "BM_BatchFirstOutput/iterations:40/repeats:5/manual_time",
        "BM_MinimalQtFirstOutput/iterations:40/repeats:5/manual_time");
    benchmark::Shutdown();
    return 0;
}
