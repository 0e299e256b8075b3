// The inspector's commands on large selections, with the package loaded:
// a write to 3,000 selected components against reading the row and
// listing every row of the same selection, and the selection of 3,000
// components against that of 300.
// Ends with "ratio: set_width_over_get_width_and_rows = X" (the goal: at
// most 1) and "ratio: select_3000_over_select_300 = X" (at most 15).

#include "RatioReporter.h"

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/PackageHost.h"
#include "inspector/core/SampleComponent.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int32_t Many = 3000;
constexpr int32_t Few = 300;

// A form of `Many` sample components S1 .. S3000 and an interpreter on it
// whose output is dropped.
struct TFormFixture {
    std::unique_ptr<inspector::TFormDocument> Document;
    inspector::TInspectorModel* Model = nullptr;
    std::ostringstream Out;
    std::unique_ptr<inspector::TBatchInterpreter> Interpreter;

    TFormFixture()
    {
        auto form = std::make_unique<vcl::TComponent>();
        form->SetName("Form1");
        for (int32_t i = 1; i <= Many; ++i) {
            auto component = std::make_unique<inspector::TSampleComponent>();
            component->SetName("S" + std::to_string(i));
            form->InsertComponent(std::move(component));
        }
        Document = std::make_unique<inspector::TFormDocument>(std::move(form));
        Model = &Document->Model();
        Interpreter = std::make_unique<inspector::TBatchInterpreter>(*Document, Out);
    }

    void Run(const std::string& line, benchmark::State& state)
    {
        if (!Interpreter->RunLine(line))
            state.SkipWithError(("the command failed: " + Out.str().substr(0, 200)).c_str());
        Out.str({});
    }
};

std::string SelectLine(int32_t count)
{
    std::string line = "select";
    for (int32_t i = 1; i <= count; ++i)
        line += " S" + std::to_string(i);
    return line;
}

// Made on first use, freed before the package is unloaded.
std::unique_ptr<TFormFixture> FixtureObject;

TFormFixture& Fixture()
{
    if (!FixtureObject)
        FixtureObject = std::make_unique<TFormFixture>();
    return *FixtureObject;
}

void BM_Select(benchmark::State& state)
{
    TFormFixture& fixture = Fixture();
    const std::string line = SelectLine(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        fixture.Run(line, state);
}

// Two values by turns, so that every write changes the property.
void BM_SetWidth(benchmark::State& state)
{
    TFormFixture& fixture = Fixture();
    fixture.Run(SelectLine(Many), state);
    bool odd = false;
    for (auto _ : state) {
        fixture.Run(odd ? "set Width 5" : "set Width 6", state);
        odd = !odd;
    }
}

void BM_GetWidthAndRows(benchmark::State& state)
{
    TFormFixture& fixture = Fixture();
    fixture.Run(SelectLine(Many), state);
    for (auto _ : state) {
        fixture.Run("get Width", state);
        fixture.Run("rows", state);
    }
}

BENCHMARK(BM_Select)->Arg(Few)->Arg(Many)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetWidth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetWidthAndRows)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::ReadBenchmarkOptions(argc, argv))
        return 1;
    {
        const inspector::TPackageHost package(inspector::DefaultPackageFileName());
        bench::TRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // At most 1: a write costs no more than reading the row and listing the rows.
        reporter.PrintRatio("set_width_over_get_width_and_rows", "BM_SetWidth", "BM_GetWidthAndRows");
        // At most 15: ten times the components cost at most fifteen times the time.
        reporter.PrintRatio("select_3000_over_select_300", "BM_Select/" + std::to_string(Many),
            "BM_Select/" + std::to_string(Few));
        // The editors of the selection go before the package that made them.
        FixtureObject.reset();
    }
    benchmark::Shutdown();
    return 0;
}
