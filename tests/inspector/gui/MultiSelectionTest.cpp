// Several components selected: a row whose values differ says so in words
// with the values in its tooltip, and the preview of a relative text tells
// what Alt+Enter would give each.

#include "WindowTestSupport.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using MultiSelectionTest = WindowTest;

TEST_F(MultiSelectionTest, ARowWhoseValuesDifferSaysSoAndListsThemInItsTooltip)
{
    // Widths 100 and 80; the heights made equal.
    SetOrdProp(
        &Component("Sample2"), GetPropInfo(&Component("Sample2"), "Height"), Ord(Component("Sample1"), "Height"));
    Select({ "Sample1", "Sample2" });
    const int width = Line("Width");
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->child(width)->text(QAccessible::Value), "(different)");
    EXPECT_EQ(Grid().ValuesToolTipOf(width), "Sample1: 100\nSample2: 80");

    // The words are drawn: the cell is not blank.
    const QImage picture = Grid().viewport()->grab().toImage();
    const QRect cell = Grid().ValueRect(width);
    const QRgb background = picture.pixel(cell.right() - 1, cell.center().y());
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            ink += picture.pixel(x, y) != background;
    EXPECT_GT(ink, 20);

    // Hovering the value shows the values; a row whose values agree has
    // no such tooltip.
    const QPoint at = cell.center();
    QHelpEvent help(QEvent::ToolTip, at, Grid().viewport()->mapToGlobal(at));
    QApplication::sendEvent(Grid().viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Sample1: 100\nSample2: 80");
    QToolTip::hideText();
    EXPECT_EQ(Grid().ValuesToolTipOf(Line("Height")), QString());
    EXPECT_EQ(
        grid->child(Line("Height"))->text(QAccessible::Value), QString::number(Ord(Component("Sample1"), "Height")));
}

TEST_F(MultiSelectionTest, TheRelativePreviewTellsWhatEachComponentWouldGet)
{
    struct TCase {
        std::vector<std::string> Selection;
        QString Typed;
        QString Preview;
    };
    // Widths: Sample1 100, Sample2 80, Button1 75.
    for (const TCase& c : {
             TCase { { "Sample1", "Sample2" }, "Width + 10",
                 "= 110; Alt+Enter: Sample1 = 110, Sample2 = 90 (2 components)" },
             TCase { { "Sample1", "Button1", "Sample2" }, "Width * 2",
                 "= 200; Alt+Enter: Sample1 = 200 \u2026 Sample2 = 160 (3 components)" },
             TCase { { "Sample1", "Sample2" }, "64", "= 64" },
         }) {
        SCOPED_TRACE(c.Typed.toStdString());
        Select(c.Selection);
        QLineEdit* edit = ClickValue("Width");
        ASSERT_NE(edit, nullptr);
        TypeAndPreview(edit, c.Typed);
        EXPECT_EQ(Grid().Message(), c.Preview);
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

}
