// The inspector's window on large forms, offscreen, with the package's
// editors: showing the grid and the design surface with every component
// selected, one key typed into a numeric cell with its live preview, one
// committed write of one component's Width and of every component's, a
// drag of one component on the design surface, and the peak memory after
// a hundred writes. Forms of 300, 3,000 and 30,000 sample components.
// Ends with the ratio lines, of CPU times:
//   ratio: window_select_all_30000_over_3000 (goal at most 12, linear)
//   ratio: preview_key_30000_over_demo (goal at most 3)
//   ratio: write_30000_over_3000 (goal at most 1.5)
//   ratio: memory_after_100_writes_over_before_30000 (goal at most 1.2)
//   ratio: write_all_30000_over_3000 (a write to every component and
//     the paint after it; goal at most 12, linear)
//   ratio: surface_drag_30000_over_3000 (a drag and its paint; goal at
//     most 1.5, as for a write)

#include "RatioReporter.h"

#include "inspector/core/DemoForm.h"
#include "inspector/core/PackageHost.h"
#include "inspector/core/SampleComponent.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/ValueEditor.h"
#include "platform/TypInfo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace inspector;

// A form of `count` sample components S1 .. Sn spread over its area;
// those after the first `shown` sit far beyond it, out of sight.
std::unique_ptr<vcl::TComponent> MakeForm(int count, int shown)
{
    auto form = std::make_unique<vcl::TComponent>();
    form->SetName("Form1");
    for (int i = 1; i <= count; ++i) {
        auto component = std::make_unique<TSampleComponent>();
        component->SetName("S" + std::to_string(i));
        const int away = i > shown ? 100000 : 0;
        vcl::SetOrdProp(component.get(), vcl::GetPropInfo(component.get(), "Left"), away + (i % 40) * 90);
        vcl::SetOrdProp(component.get(), vcl::GetPropInfo(component.get(), "Top"), (i / 40 % 60) * 60);
        form->InsertComponent(std::move(component));
    }
    return form;
}

// A window on a form, made once per size and kept for the runs.
struct TWindowFixture {
    std::unique_ptr<gui::TInspectorWindow> Window;

    explicit TWindowFixture(std::unique_ptr<vcl::TComponent> form)
        : Window(std::make_unique<gui::TInspectorWindow>(std::move(form), QString(), false))
    {
        Window->show();
        QApplication::processEvents();
    }

    std::vector<vcl::TPersistent*> All() const
    {
        std::vector<vcl::TPersistent*> all;
        vcl::TComponent& form = Window->Form();
        for (int32_t i = 0; i < form.ComponentCount(); ++i)
            all.push_back(form.Components(i));
        return all;
    }

    // The first sample component: the same rows on every form.
    void SelectFirst()
    {
        vcl::TComponent& form = Window->Form();
        for (int32_t i = 0; i < form.ComponentCount(); ++i) {
            if (form.Components(i)->Is<TSampleComponent>())
                return Window->Select({ form.Components(i) });
        }
    }

    // Opens the in-place editor on Width.
    QLineEdit* EditWidth()
    {
        gui::TPropertyGrid& grid = Window->Grid();
        grid.SetCurrentPath("Width");
        if (!grid.StartEdit() || !grid.Editor())
            return nullptr;
        return grid.Editor()->LineEdit();
    }

    // One committed write of the first selected component's Width.
    bool WriteWidth(int value)
    {
        QLineEdit* edit = EditWidth();
        if (!edit)
            return false;
        edit->setText(QString::number(value));
        return Window->Grid().CommitEdit();
    }

    // The window as the user sees it: both views painted, events done.
    void Show()
    {
        QApplication::processEvents();
        Window->Grid().viewport()->repaint();
        Window->Surface().repaint();
    }

};

std::map<std::pair<int, int>, std::unique_ptr<TWindowFixture>>& Fixtures()
{
    static std::map<std::pair<int, int>, std::unique_ptr<TWindowFixture>> fixtures;
    return fixtures;
}

// 0 stands for the demo form; `shown`, when given, is how many of the
// components are in sight.
TWindowFixture& Fixture(int count, int shown = 0)
{
    auto& fixture = Fixtures()[{ count, shown }];
    if (!fixture)
        fixture = std::make_unique<TWindowFixture>(
            count == 0 ? CreateDemoForm() : MakeForm(count, shown > 0 ? shown : count));
    return *fixture;
}

void BM_WindowSelectAll(benchmark::State& state)
{
    TWindowFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    const std::vector<vcl::TPersistent*> all = fixture.All();
    for (auto _ : state) {
        fixture.Window->Select(all);
        fixture.Show();
        state.PauseTiming();
        fixture.SelectFirst();
        fixture.Show();
        state.ResumeTiming();
    }
}

// A digit typed and taken back: two keys, each with its preview.
void BM_PreviewKey(benchmark::State& state)
{
    TWindowFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    fixture.SelectFirst();
    QLineEdit* edit = fixture.EditWidth();
    if (!edit) {
        state.SkipWithError("no editor on Width");
        return;
    }
    // The preview waits for the next frame; it is worked out at once here,
    // so that a run measures the work and not the wait.
    gui::TGridEditing& editing = fixture.Window->Grid().Editing();
    const size_t previews = fixture.Window->Document().PreviewCount();
    for (auto _ : state) {
        QTest::keyClick(edit, Qt::Key_1);
        QApplication::processEvents();
        editing.ShowPendingPreview();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QApplication::processEvents();
        editing.ShowPendingPreview();
    }
    if (fixture.Window->Document().PreviewCount() == previews)
        state.SkipWithError("no preview was worked out");
    fixture.Window->Grid().CancelEdit();
}

// Two values by turns, so that every write changes the property.
void BM_Write(benchmark::State& state)
{
    TWindowFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    fixture.SelectFirst();
    bool odd = false;
    for (auto _ : state) {
        if (!fixture.WriteWidth(odd ? 40 : 41))
            state.SkipWithError("the write failed");
        odd = !odd;
        QApplication::processEvents();
    }
}

// One click's selection: the first and the second sample component by
// turns, with both views painted after it.
void BM_SelectOne(benchmark::State& state)
{
    TWindowFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    vcl::TComponent& form = fixture.Window->Form();
    bool odd = false;
    for (auto _ : state) {
        fixture.Window->Select({ form.Components(odd ? 1 : 0) });
        odd = !odd;
        fixture.Show();
    }
}

// One committed write of Width on every component, with both views
// painted after it; two values by turns.
void BM_WriteAll(benchmark::State& state)
{
    TWindowFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    fixture.Window->Select(fixture.All());
    fixture.Show();
    bool odd = false;
    for (auto _ : state) {
        if (!fixture.WriteWidth(odd ? 40 : 41))
            state.SkipWithError("the write failed");
        odd = !odd;
        fixture.Show();
    }
    fixture.SelectFirst();
    fixture.Show();
}

// The first sample component dragged on the design surface by a few
// pixels and back, each drag a write, with the surface painted after it.
// The forms show the same 3,000 components; the others are out of sight.
void BM_SurfaceDrag(benchmark::State& state)
{
    TWindowFixture& fixture = Fixture(static_cast<int>(state.range(0)), 3000);
    fixture.SelectFirst();
    fixture.Show();
    gui::TDesignSurface& surface = fixture.Window->Surface();
    auto* first = dynamic_cast<vcl::TComponent*>(fixture.Window->Model().Selection().front());
    int by = 5;
    for (auto _ : state) {
        const QPoint from = surface.BoundsOf(*first).center();
        QTest::mousePress(&surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(&surface, from + QPoint(by, 0));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, from + QPoint(by, 0));
        QApplication::processEvents();
        by = -by;
    }
}

BENCHMARK(BM_WindowSelectAll)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PreviewKey)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Write)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_SelectOne)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_WriteAll)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SurfaceDrag)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

long PeakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peak after opening the 30,000 form and after a hundred writes to
// it, measured first, before any other benchmark raised the peak.
double MemoryAfterWrites()
{
    TWindowFixture& fixture = Fixture(30000);
    fixture.SelectFirst();
    fixture.Show();
    const long before = PeakKiB();
    for (int i = 0; i < 100; ++i)
        fixture.WriteWidth(50 + i);
    fixture.Show();
    return static_cast<double>(PeakKiB()) / static_cast<double>(before);
}

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::ReadBenchmarkOptions(argc, argv))
        return 1;
    {
        const TPackageHost package(VANTOR_PACKAGE_FILE);
        const double memory = MemoryAfterWrites();
        bench::TRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintCpuRatio(
            "window_select_all_30000_over_3000", "BM_WindowSelectAll/30000/iterations:2", "BM_WindowSelectAll/3000/iterations:2");
        reporter.PrintCpuRatio("preview_key_30000_over_demo", "BM_PreviewKey/30000/min_time:0.500", "BM_PreviewKey/0/min_time:0.500");
        reporter.PrintCpuRatio("write_30000_over_3000", "BM_Write/30000/min_time:0.500", "BM_Write/3000/min_time:0.500");
        reporter.PrintCpuRatio(
            "select_one_30000_over_3000", "BM_SelectOne/30000/min_time:0.500", "BM_SelectOne/3000/min_time:0.500");
        reporter.PrintCpuRatio(
            "write_all_30000_over_3000", "BM_WriteAll/30000/iterations:4", "BM_WriteAll/3000/iterations:4");
        reporter.PrintCpuRatio(
            "surface_drag_30000_over_3000", "BM_SurfaceDrag/30000/min_time:0.500", "BM_SurfaceDrag/3000/min_time:0.500");
        bench::TRatioReporter::PrintValue("memory_after_100_writes_over_before_30000", memory);
        // The windows and their editors go before the package that made them.
        Fixtures().clear();
    }
    benchmark::Shutdown();
    return 0;
}
