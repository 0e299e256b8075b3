// Reading forms. A form of many bare components, at two sizes side by
// side: finding each new name among the owner's components must not grow
// with their number. And a generated form as real programs write them
// (the user's own root class, panels of buttons, labels and lists of
// unknown classes, fonts, events, wrapped strings, lists, binary data and
// properties kept without being known), at 70 KB and 700 KB, read and
// written back without an edit.
//
// Ends with "ratio: read_form_per_component_20000_vs_2000 = X" (the goal is
// near 1), "ratio: read_real_form_per_byte_700KB_vs_70KB = X" (near 1: the
// reading stays linear) and "ratio: write_as_read_vs_read_700KB = X" (at
// most 1: saving costs no more than opening). The 700 KB form's time shows
// in the table; it is to be well under a second.

#include "RatioReporter.h"

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/formfile/FormFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string FormText(int64_t components)
{
    std::string text = "object Form1: TComponent\n";
    for (int64_t i = 0; i < components; ++i)
        text += "  object Part" + std::to_string(i) + ": TComponent\n  end\n";
    return text + "end\n";
}

// At least `bytes` of form text.
std::string RealFormText(int64_t bytes)
{
    std::string text = "object MainForm: TMainForm\n  Left = 192\n  Top = 107\n  BorderStyle = bsSingle\n"
                       "  Caption = 'Main'\n  ClientHeight = 600\n  ClientWidth = 800\n  Color = clBtnFace\n"
                       "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n  Font.Height = -11\n"
                       "  Font.Name = 'Tahoma'\n  Font.Style = []\n  OldCreateOrder = False\n"
                       "  Position = poScreenCenter\n  OnCreate = FormCreate\n  PixelsPerInch = 96\n"
                       "  TextHeight = 13\n";
    for (int64_t i = 0; static_cast<int64_t>(text.size()) < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "  object Panel" + n + ": TPanel\n    Left = 0\n    Top = " + n
            + "\n    Width = 800\n    Height = 41\n    Align = alTop\n    TabOrder = " + n
            + "\n    ExplicitWidth = 800\n"
              "    object Button"
            + n
            + ": TButton\n      Left = 8\n      Top = 8\n      Width = 75\n      Height = 25\n"
              "      Caption = 'Button "
            + n
            + "'\n      Default = True\n      Font.Charset = DEFAULT_CHARSET\n      Font.Color = clWindowText\n"
              "      Font.Height = -11\n      Font.Name = 'Tahoma'\n      Font.Style = [fsBold]\n"
              "      ParentFont = False\n      TabOrder = 0\n      OnClick = Button"
            + n
            + "Click\n    end\n    object Label" + n
            + ": TLabel\n      Left = 100\n      Top = 12\n      Caption = 'A longer caption that ' +\n"
              "        'goes on the next line'\n    end\n    object List"
            + n
            + ": TListBox\n      Left = 300\n      Items.Strings = (\n        'one'\n        'two'\n        'three')\n"
              "      Glyph.Data = {\n        0A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021222324252627}\n"
              "    end\n  end\n";
    }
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

void BM_ReadRealForm(benchmark::State& state)
{
    const std::string text = RealFormText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(vcl::ReadComponentText(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_ReadRealForm)->Arg(70'000)->Arg(700'000)->Unit(benchmark::kMillisecond);

void BM_WriteAsRead(benchmark::State& state)
{
    const std::string text = RealFormText(state.range(0));
    const auto form = vcl::ReadComponentText(text);
    for (auto _ : state) {
        const std::string written = vcl::WriteComponentText(*form);
        if (written.size() != text.size())
            state.SkipWithError("the form was not written back as read");
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_WriteAsRead)->Arg(700'000)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    vcl::RegisterClass(vcl::TComponent::StaticClass());
    vcl::RegisterControlClasses();
    bench::TRatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    const double small = reporter.Time("BM_ReadForm/2000") / 2000;
    const double large = reporter.Time("BM_ReadForm/20000") / 20000;
    if (small > 0 && large > 0)
        bench::TRatioReporter::PrintValue("read_form_per_component_20000_vs_2000", large / small);
    const double smallForm = reporter.Time("BM_ReadRealForm/70000") / static_cast<double>(RealFormText(70'000).size());
    const double largeForm
        = reporter.Time("BM_ReadRealForm/700000") / static_cast<double>(RealFormText(700'000).size());
    if (smallForm > 0 && largeForm > 0)
        bench::TRatioReporter::PrintValue("read_real_form_per_byte_700KB_vs_70KB", largeForm / smallForm);
    reporter.PrintRatio("write_as_read_vs_read_700KB", "BM_WriteAsRead/700000", "BM_ReadRealForm/700000");
    return 0;
}
