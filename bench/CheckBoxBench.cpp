// Drawing one Boolean row of the inspector (a 200 x 16 value cell), side by
// side with two rows drawn by this program with plain Qt: one painter, a
// fill, a check box and the text in the same font. In the first the check
// box is an image cut once, as the package's glyph is; in the second the
// Qt style draws it for every row, which is what the glyph pair saves.
// Ends with "ratio: boolean_row_over_plain_qt_row = X" (the goal: at most
// 1) and "ratio: style_drawn_row_over_boolean_row = X" (at least 5).

#include "RatioReporter.h"

#include "host/DsgnIntf.h"
#include "units/BoolProp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// The inspector draws a row as one pass over its canvas.
void BM_BooleanRow(benchmark::State& state)
{
    TRowFixture fixture;
    vcl::TCanvas& canvas = fixture.Cell.Canvas();
    for (auto _ : state) {
        fixture.Editor.PropDrawValue(canvas, Row, false);
        benchmark::ClobberMemory();
    }
}

// What a plain Qt program keeps between rows: its image, font and colours,
// and the check box as an image.
struct TPlainRow {
    QImage Cell { Row.Right, Row.Bottom, QImage::Format_ARGB32 };
    QImage Glyph;
    QFont Font;
    QColor Window = QApplication::palette().color(QPalette::Base);
    QColor Text = QApplication::palette().color(QPalette::Text);
    int GlyphWidth = BoolProp::CheckedGlyph()->GetWidth();
    int GlyphHeight = BoolProp::CheckedGlyph()->GetHeight();

    TPlainRow()
    {
        // The same font as the class library's default: 11 pixels high.
        Font.setFamily("MS Sans Serif");
        Font.setPixelSize(11);
        const vcl::TBitmap& glyph = *BoolProp::CheckedGlyph();
        Glyph = QImage(GlyphWidth, GlyphHeight, QImage::Format_ARGB32);
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < GlyphWidth; ++x) {
                const vcl::TColor pixel = glyph.GetPixel(x, y);
                Glyph.setPixel(x, y, qRgb(pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF));
            }
    }

    template<typename DrawCheckBox>
    void Draw(const QString& text, DrawCheckBox drawCheckBox)
    {
        QPainter painter(&Cell);
        painter.fillRect(QRect(0, 0, Row.Right, Row.Bottom), Window);
        painter.setFont(Font);
        painter.setPen(Text);
        painter.drawText(QPoint(GlyphWidth + 2, 1 + painter.fontMetrics().ascent()), text);
        drawCheckBox(painter);
    }
};

void BM_PlainQtRowWithCachedGlyph(benchmark::State& state)
{
    TPlainRow row;
    const QString text = QString::fromLatin1(vcl::BooleanIdents()[1].c_str());
    for (auto _ : state) {
        row.Draw(text, [&](QPainter& painter) { painter.drawImage(QPoint(1, 1), row.Glyph); });
        benchmark::ClobberMemory();
    }
}

void BM_PlainQtRowWithStyleDrawnCheckBox(benchmark::State& state)
{
    TPlainRow row;
    const QString text = QString::fromLatin1(vcl::BooleanIdents()[1].c_str());
    for (auto _ : state) {
        row.Draw(text, [&](QPainter& painter) {
            QStyleOptionButton option;
            option.rect = QRect(1, 1, row.GlyphWidth, row.GlyphHeight);
            option.palette = QApplication::palette();
            option.state = QStyle::State_Enabled | QStyle::State_On;
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, nullptr);
        });
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BooleanRow);
BENCHMARK(BM_PlainQtRowWithCachedGlyph);
BENCHMARK(BM_PlainQtRowWithStyleDrawnCheckBox);

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::ReadBenchmarkOptions(argc, argv))
        return 1;
    BoolProp::Initialization();
    bench::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BoolProp::Finalization();
    // At most 1: the row costs no more than the plain Qt row.
    reporter.PrintRatio("boolean_row_over_plain_qt_row", "BM_BooleanRow", "BM_PlainQtRowWithCachedGlyph");
    // At least 5: drawing the check box through the style costs that many rows.
    reporter.PrintRatio("style_drawn_row_over_boolean_row", "BM_PlainQtRowWithStyleDrawnCheckBox", "BM_BooleanRow");
    benchmark::Shutdown();
    return 0;
}
