// A delete through the form document and its undo on a form of 2,000
// buttons, against writing the whole form as text once (what a step that
// kept a copy of the form would pay at least), and on 200 buttons against
// 2,000.
// Ends with "ratio: delete_undo_over_form_text = X" (the goal: below 1)
// and "ratio: delete_undo_2000_over_200 = X" (at most 15).

#include "RatioReporter.h"

#include "inspector/core/FormDocument.h"
#include "inspector/core/SampleComponent.h"
#include "platform/Controls.h"
#include "platform/formfile/FormFile.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int32_t Many = 2000;
constexpr int32_t Few = 200;

std::unique_ptr<inspector::TFormDocument> MakeDocument(int32_t count)
{
    inspector::RegisterInspectorClasses();
    auto form = std::make_unique<vcl::TForm>();
    form->SetName("Form1");
    for (int32_t i = 1; i <= count; ++i) {
        auto button = std::make_unique<vcl::TButton>();
        button->SetName("Button" + std::to_string(i));
        button->SetLeft(i % 400);
        button->SetTop(i / 400 * 30);
        form->InsertComponent(std::move(button));
    }
    return std::make_unique<inspector::TFormDocument>(std::move(form));
}

inspector::TFormDocument& Document(int32_t count)
{
    static std::map<int32_t, std::unique_ptr<inspector::TFormDocument>> documents;
    auto& document = documents[count];
    if (!document)
        document = MakeDocument(count);
    return *document;
}

void BM_DeleteAndUndo(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    inspector::TFormDocument& document = Document(count);
    vcl::TComponent* middle = document.Form().FindComponent("Button" + std::to_string(count / 2));
    for (auto _ : state) {
        document.DeleteComponents({ middle });
        document.Undo();
    }
    if (document.Form().FindComponent(middle->Name()) != middle)
        state.SkipWithError("the undo did not put the button back");
}

void BM_FormText(benchmark::State& state)
{
    inspector::TFormDocument& document = Document(Many);
    for (auto _ : state)
        benchmark::DoNotOptimize(vcl::WriteComponentText(document.Form()));
}

BENCHMARK(BM_DeleteAndUndo)->Arg(Few)->Arg(Many)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormText)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::ReadBenchmarkOptions(argc, argv))
        return 1;
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Below 1: a delete and its undo cost less than one copy of the form.
    reporter.PrintRatio("delete_undo_over_form_text", "BM_DeleteAndUndo/" + std::to_string(Many), "BM_FormText");
    // At most 15: ten times the components cost at most fifteen times the time.
    reporter.PrintRatio("delete_undo_2000_over_200", "BM_DeleteAndUndo/" + std::to_string(Many),
        "BM_DeleteAndUndo/" + std::to_string(Few));
    benchmark::Shutdown();
    return 0;
}
