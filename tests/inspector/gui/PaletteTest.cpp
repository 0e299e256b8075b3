// The window under a light and a dark palette: every text and glyph it
// draws, in the grid, in a failed write's message and on the design
// surface, stands out from what is behind it, and what it fills follows
// the palette.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"

#include <QPalette>
#include <QStyle>

#include <cstdlib>
#include <map>
#include <utility>

namespace {

using namespace inspector;
using namespace inspector::testing;
using TMessageKind = gui::TPropertyGrid::TMessageKind;

QPalette DarkPalette()
{
    const std::pair<QPalette::ColorRole, QColor> colours[] = {
        { QPalette::Window, QColor(45, 45, 48) },
        { QPalette::WindowText, QColor(230, 230, 230) },
        { QPalette::Base, QColor(30, 30, 30) },
        { QPalette::AlternateBase, QColor(50, 50, 54) },
        { QPalette::Text, QColor(230, 230, 230) },
        { QPalette::Button, QColor(55, 55, 58) },
        { QPalette::ButtonText, QColor(230, 230, 230) },
        { QPalette::BrightText, QColor(255, 255, 255) },
        { QPalette::Highlight, QColor(38, 79, 120) },
        { QPalette::HighlightedText, QColor(255, 255, 255) },
        { QPalette::Mid, QColor(80, 80, 84) },
        { QPalette::Dark, QColor(20, 20, 20) },
        { QPalette::Shadow, QColor(0, 0, 0) },
    };
    QPalette dark;
    for (const auto& [role, colour] : colours)
        dark.setColor(role, colour);
    return dark;
}

// Calls `visit` with each pixel of `area` that lies in the image.
template <typename Visit>
void ForEachPixel(const QImage& image, const QRect& area, const Visit& visit)
{
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            visit(image.pixel(x, y));
}

// The colour most of `area` has.
QRgb Background(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    ForEachPixel(image, area, [&](QRgb pixel) { ++counts[pixel]; });
    QRgb background = counts.empty() ? 0 : counts.begin()->first;
    for (const auto& [colour, count] : counts)
        background = count > counts[background] ? colour : background;
    return background;
}

// The pixels of `area` whose grey level differs much from that of the
// colour most of the area has: the ink of what is drawn on it.
int Ink(const QImage& image, const QRect& area)
{
    const int background = qGray(Background(image, area));
    int ink = 0;
    ForEachPixel(image, area, [&](QRgb pixel) { ink += std::abs(qGray(pixel) - background) > 60; });
    return ink;
}

// With the parameter true the palette is a dark one, else Fusion's own.
class PaletteTest : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FOldPalette = QApplication::palette();
        FOldStyle = QApplication::style()->name();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(GetParam() ? DarkPalette() : QApplication::style()->standardPalette());
        WindowTest::SetUp();
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        QApplication::setPalette(FOldPalette);
        QApplication::setStyle(FOldStyle);
    }

    QImage Picture() { return Window().grab().toImage(); }

    // A rectangle of the grid's viewport in the window's picture.
    QRect InWindow(const QRect& rect) { return rect.translated(Grid().viewport()->mapTo(&Window(), QPoint(0, 0))); }

private:
    QPalette FOldPalette;
    QString FOldStyle;
};

TEST_P(PaletteTest, EveryRowsNameValueAndCheckBoxShow)
{
    Select({ "Sample1" });
    const QImage picture = Picture();
    int checked = 0;
    for (int line = 0; line < static_cast<int>(Grid().Lines().Lines().size()); ++line) {
        if (Grid().LineRect(line).bottom() > Grid().viewport()->height())
            break;
        EXPECT_GT(Ink(picture, InWindow(Grid().NameRect(line))), 5) << "the name of line " << line;
        EXPECT_GT(Ink(picture, InWindow(Grid().ValueRect(line))), 5) << "the value of line " << line;
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // The check box before "True", apart from the text.
    const QRect value = Grid().ValueRect(Line("Visible"));
    EXPECT_GT(Ink(picture, InWindow(QRect(value.topLeft(), QSize(value.height(), value.height())))), 5);
}

TEST_P(PaletteTest, AFailedWritesMessageAndTheDesignSurfaceShow)
{
    Select({ "Sample1" });
    TypeValue("Width", "Width +");
    ASSERT_EQ(Grid().MessageKind(), TMessageKind::mkWriteError);
    const QRect row = Grid().LineRect(Line("Width"));
    const QImage picture = Picture();
    const QRect band = InWindow(row.translated(0, row.height()));
    EXPECT_GT(Ink(picture, band), 20) << "the message under the row";
    // The band is a shade of the grid's base, not a light colour on a dark grid.
    const int base = qGray(Grid().palette().color(QPalette::Base).rgb());
    EXPECT_LT(std::abs(qGray(Background(picture, band)) - base), 50);

    // Sample1's caption on its own dark colour, and the form's caption.
    gui::TDesignSurface& surface = Window().Surface();
    const QImage drawn = surface.grab().toImage();
    const QRect sample = surface.BoundsOf(Component("Sample1")).adjusted(6, 4, -6, -4);
    EXPECT_GT(Ink(drawn, sample), 20) << "the text on Sample1";
    const QRect form = surface.BoundsOf(Window().Form());
    EXPECT_GT(Ink(drawn, QRect(form.left() + 4, form.top() + 2, 80, 14)), 20) << "the form's caption";
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, PaletteTest, ::testing::Bool());

}
