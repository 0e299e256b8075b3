// The inspector grid's painting: every row of TSampleComponent, each name
// and value cell drawn by its editor through a canvas over the painter,
// against a plain Qt loop that draws as many rows of two texts with one
// painter. And the grid's refresh after a write against making its rows
// anew from the selection. Ends with "ratio: grid_through_editors_vs_plain_qt
// = X" (the goal is at most 1.5) and "ratio: refresh_after_write_vs_full_rebuild = X".

#include "RatioReporter.h"

#include "inspector/core/DemoForm.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/PackageHost.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace inspector;

constexpr int GridWidth = 480;

// The demo form with Sample1 selected in a grid, as the window shows it.
struct TGridFixture {
    TFormDocument Document { CreateDemoForm() };
    vcl::TComponent* Form = &Document.Form();
    TInspectorModel& Model = Document.Model();
    std::unique_ptr<gui::TPropertyGrid> Grid;

    TGridFixture()
    {
        Model.Select({ Form->FindComponent("Sample1") });
        Grid = std::make_unique<gui::TPropertyGrid>(Document);
        Grid->resize(GridWidth, 400);
        Grid->Reload();
    }

    int Height() const { return static_cast<int>(Grid->Lines().Lines().size()) * Grid->RowHeight(); }

    void Paint(QImage& image)
    {
        QPainter painter(&image);
        Grid->PaintLines(painter, image.width(), 0, image.height());
    }
};

void BM_GridThroughEditors(benchmark::State& state)
{
    TGridFixture fixture;
    QImage image(GridWidth, fixture.Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        fixture.Paint(image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fixture.Grid->Lines().Lines().size()));
}

// The same rows' texts, read once, drawn as two texts a row with the rule
// under each row and the column divider.
void BM_PlainQtRows(benchmark::State& state)
{
    TGridFixture fixture;
    std::vector<std::pair<QString, QString>> rows;
    for (const gui::TGridLine& line : fixture.Grid->Lines().Lines())
        rows.emplace_back(gui::ToQt(line.Row->Name()), gui::ToQt(line.Row->Editor().GetVisualValue()));
    const int rowHeight = fixture.Grid->RowHeight();
    const int nameWidth = fixture.Grid->NameWidth();
    QImage image(GridWidth, fixture.Height(), QImage::Format_RGB32);
    const QFont font = fixture.Grid->font();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), Qt::white);
        int top = 0;
        for (const auto& [name, value] : rows) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(12, top, nameWidth - 12, rowHeight - 1), Qt::AlignVCenter | Qt::TextSingleLine, name);
            painter.drawText(QRect(nameWidth + 2, top, GridWidth - nameWidth - 2, rowHeight - 1),
                Qt::AlignVCenter | Qt::TextSingleLine, value);
            painter.fillRect(QRect(0, top + rowHeight - 1, GridWidth, 1), Qt::lightGray);
            top += rowHeight;
        }
        painter.fillRect(QRect(nameWidth, 0, 1, top), Qt::lightGray);
        painter.end();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

// A write to Width through its row, then the rows brought up to date by
// `update` and the grid painted again, with the Color row expanded.
template<typename Update>
void TimeWrites(benchmark::State& state, Update update)
{
    TGridFixture fixture;
    fixture.Grid->SetExpanded("Color", true);
    QImage image(GridWidth, fixture.Height(), QImage::Format_RGB32);
    int width = 100;
    for (auto _ : state) {
        width = width == 100 ? 101 : 100;
        update(fixture, std::to_string(width));
        fixture.Grid->Reload();
        fixture.Paint(image);
        benchmark::ClobberMemory();
    }
}

// What the grid does: the document writes through the row and the model
// makes its rows up to date.
void BM_RefreshAfterWrite(benchmark::State& state)
{
    TimeWrites(state, [](TGridFixture& fixture, const std::string& text) {
        fixture.Document.SetValue(*fixture.Model.FindRow("Width"), text);
    });
}

// The editor writes, then the rows are made from nothing for the
// selection, as a new selection makes them.
void BM_FullRebuildAfterWrite(benchmark::State& state)
{
    TimeWrites(state, [](TGridFixture& fixture, const std::string& text) {
        fixture.Model.FindRow("Width")->Editor().SetValue(text);
        fixture.Model.Select({ fixture.Form->FindComponent("Sample1") });
    });
}

BENCHMARK(BM_GridThroughEditors);
BENCHMARK(BM_PlainQtRows);
BENCHMARK(BM_RefreshAfterWrite);
BENCHMARK(BM_FullRebuildAfterWrite);

}

int main(int argc, char** argv)
{
    if (!bench::ReadBenchmarkOptions(argc, argv))
        return 1;
    // The grid paints as it does on a screen, with no display needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QApplication app(argc, argv);
    bench::TRatioReporter reporter;
    {
        const TPackageHost package(VANTOR_PACKAGE_FILE);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    reporter.PrintRatio("grid_through_editors_vs_plain_qt", "BM_GridThroughEditors", "BM_PlainQtRows");
    reporter.PrintRatio("refresh_after_write_vs_full_rebuild", "BM_RefreshAfterWrite", "BM_FullRebuildAfterWrite");
    return 0;
}
