// Drawing one Boolean row of the inspector: with the check-box glyph cut
// once when the package starts, against asking the Qt style to draw the
// check box for every row, which is what the glyph pair saves.

#include "host/DsgnIntf.h"
#include "platform/CanvasSurface.h"
#include "units/BoolProp.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

class TBenchComponent : public vcl::TComponent {
public:
    VCL_CLASS(TBenchComponent)
    bool FVisible = true;
};

const vcl::TClassInfo& TBenchComponent::StaticClass()
{
    static const auto info = vcl::TClassBuilder<TBenchComponent>("TBenchComponent", &vcl::TComponent::StaticClass())
                                 .Field("Visible", vcl::TypeInfo_Boolean(), &TBenchComponent::FVisible)
                                 .Build();
    return *info;
}

constexpr vcl::TRect Row = vcl::Rect(0, 0, 200, 16);

// The row's value cell, set up as the inspector sets it up.
struct TRowFixture {
    TBenchComponent Component;
    dsgn::TFormDesigner Designer;
    BoolProp::TBooleanPropertyEx Editor { &Designer, 1 };
    vcl::TBitmap Cell;

    TRowFixture()
    {
        Editor.SetPropEntry(0, &Component, vcl::GetPropInfo(&Component, "Visible"));
        Editor.Initialize();
        Cell.SetWidth(Row.Right);
        Cell.SetHeight(Row.Bottom);
        Cell.Canvas().Brush().SetColor(vcl::clWindow);
        Cell.Canvas().Font().SetColor(vcl::clWindowText);
    }
};

void BM_RowWithCachedGlyph(benchmark::State& state)
{
    TRowFixture fixture;
    for (auto _ : state) {
        fixture.Editor.PropDrawValue(fixture.Cell.Canvas(), Row, false);
        benchmark::ClobberMemory();
    }
}

void BM_RowWithStyleDrawnCheckBox(benchmark::State& state)
{
    TRowFixture fixture;
    const int32_t glyphWidth = BoolProp::CheckedGlyph()->GetWidth();
    const int32_t glyphHeight = BoolProp::CheckedGlyph()->GetHeight();
    vcl::TCanvas& canvas = fixture.Cell.Canvas();
    for (auto _ : state) {
        const std::string text = fixture.Editor.GetValue();
        canvas.FillRect(Row);
        canvas.TextRect(Row, Row.Left + glyphWidth + 2, Row.Top + 1, text);
        QStyleOptionButton option;
        option.rect = QRect(Row.Left + 1, Row.Top + 1, glyphWidth, glyphHeight);
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled | (text == vcl::BooleanIdents()[0] ? QStyle::State_Off : QStyle::State_On);
        canvas.Surface().Paint([&](QPainter& painter) {
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, nullptr);
        });
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RowWithCachedGlyph);
BENCHMARK(BM_RowWithStyleDrawnCheckBox);

// Shows the runs as usual and keeps each one's time per row.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the median stands for the runs.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred)
                FTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatio() const
    {
        const auto cached = FTimes.find("BM_RowWithCachedGlyph");
        const auto styled = FTimes.find("BM_RowWithStyleDrawnCheckBox");
        if (cached == FTimes.end() || styled == FTimes.end() || cached->second <= 0)
            return;
        std::printf("style-drawn / cached glyph: %.2f times the time per row\n", styled->second / cached->second);
    }

private:
    std::map<std::string, double> FTimes;
};

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BoolProp::Initialization();
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BoolProp::Finalization();
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
