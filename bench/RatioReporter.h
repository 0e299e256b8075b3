#pragma once

// The console report of a benchmark program, keeping each benchmark's
// time per iteration (the median when runs are repeated) so the program
// can end with its ratios, one "ratio: NAME = X" line each.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only.
    TRatioReporter()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred) {
                FTimes[run.run_name.str()] = run.GetAdjustedRealTime();
                FCpuTimes[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
    }

    // In the report's time unit; 0 for a benchmark that did not run.
    double Time(const std::string& name) const
    {
        const auto found = FTimes.find(name);
        return found == FTimes.end() ? 0 : found->second;
    }

    // Prints `numerator / denominator` as the named ratio, when both ran.
    void PrintRatio(const std::string& name, const std::string& numerator, const std::string& denominator) const
    {
        const double top = Time(numerator);
        const double bottom = Time(denominator);
        if (top > 0 && bottom > 0)
            PrintValue(name, top / bottom);
    }

    // The same with the CPU times, for work whose wall time other
    // programs on the machine would blur.
    void PrintCpuRatio(const std::string& name, const std::string& numerator, const std::string& denominator) const
    {
        const auto top = FCpuTimes.find(numerator);
        const auto bottom = FCpuTimes.find(denominator);
        if (top != FCpuTimes.end() && bottom != FCpuTimes.end() && top->second > 0 && bottom->second > 0)
            PrintValue(name, top->second / bottom->second);
    }

    static void PrintValue(const std::string& name, double value) { std::printf("ratio: %s = %.3f\n", name.c_str(), value); }

private:
    std::map<std::string, double> FTimes;
    std::map<std::string, double> FCpuTimes;
};

// Takes the benchmark library's options from the command line; false,
// having named it, for an argument that is none of them.
inline bool ReadBenchmarkOptions(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Runs the benchmarks that the command line names (all of them by
// default) into `reporter`; false for a command line it cannot take.
inline bool RunBenchmarks(int& argc, char** argv, TRatioReporter& reporter)
{
    if (!ReadBenchmarkOptions(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}
