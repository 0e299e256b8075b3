// Speed of the expression editors on one-shot texts: a whole SetValue
// (string stream, parse, range check, write) and Parse alone, and muparser
// setting and evaluating the same expression from its text each time; the
// time per byte of a long text, and the heap allocations of a short one.
// Ends with "ratio: muparser_over_setvalue_textN = X" for each text
// muparser takes, from alternating batches of both, and their least (the
// goal: at least 20), "ratio:
// setvalue_ns_per_byte_20k = X" (at most 20) and "ratio:
// heap_allocations_per_short_setvalue = X" (0). Times are the medians of
// repeated runs in shuffled order.

#include "AllocationCounter.h"
#include "RatioReporter.h"

#include "units/ExprProperty.h"

#include "platform/TypInfo.h"

#include <benchmark/benchmark.h>

#ifdef VANTOR_BENCH_MUPARSER
#include <muParser.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class TBenchComponent : public vcl::TComponent {
public:
    VCL_CLASS(TBenchComponent)
    int32_t FWidth = 120;
    int32_t FLeft = 16;
    int32_t FHeight = 0;
};

const vcl::TClassInfo& TBenchComponent::StaticClass()
{
    static const std::unique_ptr<vcl::TClassInfo> info
        = vcl::TClassBuilder<TBenchComponent>("TBenchComponent", &vcl::TComponent::StaticClass())
              .Field("Width", vcl::TypeInfo_Integer(), &TBenchComponent::FWidth)
              .Field("Left", vcl::TypeInfo_Integer(), &TBenchComponent::FLeft)
              .Field("Height", vcl::TypeInfo_Integer(), &TBenchComponent::FHeight)
              .Build();
    return *info;
}

const std::string Chunk = "(Width+Left)*3 div 2-Left/4+($1F and Width)+1.5e1";

std::string LongText()
{
    return Chunk + "+" + Chunk + "+" + Chunk + "+(Left+Width)*2 div 3-Width/8+($FF and Left)+25.0e1";
}

// About 20 KB of the same terms.
std::string HugeText()
{
    std::string text = Chunk;
    while (text.size() < 20000)
        text += "+" + Chunk;
    return text;
}

// The texts are written so that muparser reads the same characters, with
// "div" and "and" defined as its binary operators and "$" hexadecimal
// numbers as its value literals.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts
        = { "Width div 2 + 4", "$FF and 15", "1.5e3/8", "(Left+Width)*2-1", LongText(), HugeText() };
    return texts;
}

// An integer expression editor on the component's Height.
struct TSetValueFixture {
    TBenchComponent Component;
    dsgn::TFormDesigner Designer;
    ExprProperty::TIntegerExpressionProperty Editor { &Designer, 1 };

    TSetValueFixture()
    {
        Editor.SetPropEntry(0, &Component, vcl::GetPropInfo(&Component, "Height"));
        Editor.Initialize();
    }
    void SetValue(const std::string& text)
    {
        Editor.SetValue(text);
        benchmark::DoNotOptimize(Component.FHeight);
    }
};

void BM_SetValue(benchmark::State& state, const std::string& text)
{
    TSetValueFixture fixture;
    for (auto _ : state)
        fixture.SetValue(text);
}

void BM_Parse(benchmark::State& state, const std::string& text)
{
    TBenchComponent component;
    vcl::TStringStream source(text);
    for (auto _ : state) {
        source.SetPosition(0);
        ExprProperty::TParseStream parser(&component, source);
        benchmark::DoNotOptimize(parser.Parse());
        benchmark::DoNotOptimize(parser.Value());
    }
}

#ifdef VANTOR_BENCH_MUPARSER

double Rounded(double value)
{
    return std::nearbyint(value);
}

double IntDiv(double a, double b)
{
    return static_cast<double>(static_cast<int64_t>(Rounded(a)) / static_cast<int64_t>(Rounded(b)));
}

double BitAnd(double a, double b)
{
    return static_cast<double>(static_cast<int64_t>(Rounded(a)) & static_cast<int64_t>(Rounded(b)));
}

// "$" and hexadecimal digits as a value.
int HexValue(const char* text, int* position, double* value)
{
    if (text[0] != '$')
        return 0;
    int length = 1;
    uint64_t number = 0;
    for (;; ++length) {
        const char c = text[length];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            break;
        number = number * 16 + static_cast<uint64_t>(digit);
    }
    if (length == 1)
        return 0;
    *position += length;
    *value = static_cast<double>(static_cast<int64_t>(number));
    return 1;
}

struct TMuParser {
    double Width = 120;
    double Left = 16;
    mu::Parser Parser;

    TMuParser()
    {
        Parser.DefineVar("Width", &Width);
        Parser.DefineVar("Left", &Left);
        Parser.DefineOprt("div", IntDiv, mu::prMUL_DIV);
        Parser.DefineOprt("and", BitAnd, mu::prMUL_DIV);
        Parser.AddValIdent(HexValue);
    }

    double Evaluate(const std::string& text)
    {
        Parser.SetExpr(text);
        return Parser.Eval();
    }
};

// muparser refuses texts beyond its longest expression.
bool MuParserTakes(const std::string& text)
{
    return text.size() < 5000;
}

void BM_MuParser(benchmark::State& state, const std::string& text)
{
    TMuParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.Evaluate(text));
}

#endif

std::string Label(size_t index)
{
    return "text" + std::to_string(index);
}

// Counted after a first call, which may make what is made once.
double ShortSetValueAllocations(const std::string& text)
{
    TSetValueFixture fixture;
    fixture.SetValue(text);
    return bench::AllocationsPerCall(100, [&] { fixture.SetValue(text); });
}

#ifdef VANTOR_BENCH_MUPARSER

// Seconds a batch of `count` calls takes.
template<typename Call>
double BatchSeconds(int count, Call call)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// muparser's time over SetValue's, both measured in alternating batches of
// about a millisecond each, so that a slower spell of a shared machine
// weighs on both sides alike: the median of the batch pairs' ratios.
double PairedRatio(const std::string& text, double setValueNs, double muParserNs)
{
    constexpr double BatchNs = 1e6;
    constexpr int Pairs = 101;
    const int setCount = std::max(1, static_cast<int>(BatchNs / setValueNs));
    const int muCount = std::max(1, static_cast<int>(BatchNs / muParserNs));
    TSetValueFixture fixture;
    TMuParser parser;
    std::vector<double> ratios;
    for (int i = 0; i < Pairs; ++i) {
        const double set = BatchSeconds(setCount, [&] { fixture.SetValue(text); }) / setCount;
        const double mu = BatchSeconds(muCount, [&] { benchmark::DoNotOptimize(parser.Evaluate(text)); }) / muCount;
        ratios.push_back(mu / set);
    }
    std::nth_element(ratios.begin(), ratios.begin() + Pairs / 2, ratios.end());
    return ratios[Pairs / 2];
}

#endif

long double OwnResult(const std::string& text)
{
    TBenchComponent component;
    vcl::TStringStream source(text);
    ExprProperty::TParseStream parser(&component, source);
    parser.Parse();
    return parser.Value();
}

}

int main(int argc, char** argv)
{
    const std::vector<std::string>& texts = Texts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        benchmark::RegisterBenchmark(("SetValue/" + Label(i)).c_str(), BM_SetValue, text);
        benchmark::RegisterBenchmark(("Parse/" + Label(i)).c_str(), BM_Parse, text);
#ifdef VANTOR_BENCH_MUPARSER
        if (MuParserTakes(text))
            benchmark::RegisterBenchmark(("MuParser/" + Label(i)).c_str(), BM_MuParser, text);
#endif
    }
    // Runs of a few hundred nanoseconds swing with the machine's other work:
    // each is repeated in shuffled order and its median kept, unless the
    // command line says otherwise (its flags come later and win).
    std::vector<char*> arguments { argv[0] };
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.05";
    for (std::string* flag : { &repetitions, &interleaving, &minTime })
        arguments.push_back(flag->data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    argv = arguments.data();
    argc = count;
    bench::TRatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%-6s %5s %12s %12s %12s %10s %10s  %s\n", "text", "chars", "SetValue ns", "Parse ns", "muparser ns",
        "mu/Set", "mu/Parse", "results (own, muparser) and text");
    for (size_t i = 0; i < texts.size(); ++i) {
        const double set = reporter.Time("SetValue/" + Label(i));
        const double parse = reporter.Time("Parse/" + Label(i));
        double mu = 0;
        double muResult = 0;
#ifdef VANTOR_BENCH_MUPARSER
        mu = reporter.Time("MuParser/" + Label(i));
        if (MuParserTakes(texts[i])) {
            TMuParser muParser;
            muResult = muParser.Evaluate(texts[i]);
        }
#endif
        const std::string shown = texts[i].size() > 40 ? texts[i].substr(0, 37) + "..." : texts[i];
        std::printf("%-6s %5zu %12.1f %12.1f %12.1f %10.2f %10.2f  %Lg, %g  %s\n", Label(i).c_str(), texts[i].size(),
            set, parse, mu, set > 0 ? mu / set : 0, parse > 0 ? mu / parse : 0, OwnResult(texts[i]), muResult,
            shown.c_str());
    }

    // At least 20 on every text: muparser's one-shot time over SetValue's,
    // from batches measured in turn.
    double slowest = 0;
#ifdef VANTOR_BENCH_MUPARSER
    for (size_t i = 0; i < texts.size(); ++i) {
        const double set = reporter.Time("SetValue/" + Label(i));
        const double mu = reporter.Time("MuParser/" + Label(i));
        if (set <= 0 || mu <= 0)
            continue;
        const double ratio = PairedRatio(texts[i], set, mu);
        bench::TRatioReporter::PrintValue("muparser_over_setvalue_" + Label(i), ratio);
        if (slowest == 0 || ratio < slowest)
            slowest = ratio;
    }
#endif
    if (slowest > 0)
        bench::TRatioReporter::PrintValue("muparser_over_setvalue_least", slowest);
    // At most 20: nanoseconds per byte of the 20 KB text.
    const size_t huge = texts.size() - 1;
    if (const double set = reporter.Time("SetValue/" + Label(huge)); set > 0)
        bench::TRatioReporter::PrintValue("setvalue_ns_per_byte_20k", set / static_cast<double>(texts[huge].size()));
    // 0: heap allocations of one SetValue of the short text that succeeds.
    bench::TRatioReporter::PrintValue("heap_allocations_per_short_setvalue", ShortSetValueAllocations(texts[0]));
    return 0;
}
