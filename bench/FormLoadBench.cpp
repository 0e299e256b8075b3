// Reading a form of many components: the time per component at two sizes,
// side by side. Finding each new name among the owner's components must not
// grow with their number, so the ratio of the two stays near 1.

#include "platform/Classes.h"
#include "platform/formfile/FormFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::string FormText(int64_t components)
{
    std::string text = "object Form1: TComponent\n";
    for (int64_t i = 0; i < components; ++i)
        text += "  object Part" + std::to_string(i) + ": TComponent\n  end\n";
    return text + "end\n";
}

void BM_ReadForm(benchmark::State& state)
{
    const std::string text = FormText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(vcl::ReadComponentText(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadForm)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

class TTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            FTimes[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        const auto found = FTimes.find(name);
        return found == FTimes.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> FTimes;
};

}

int main(int argc, char** argv)
{
    vcl::RegisterClass(vcl::TComponent::StaticClass());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double small = reporter.Time("BM_ReadForm/2000") / 2000;
    const double large = reporter.Time("BM_ReadForm/20000") / 20000;
    std::printf("ratio: read_form_per_component_20000_vs_2000 = %.2f\n", small > 0 ? large / small : 0);
    return 0;
}
