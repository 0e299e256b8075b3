// The grid at any font size, and as a screen reader reads it.

#include "WindowTestSupport.h"

#include <QAccessible>
#include <QFontMetrics>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using GridAccessTest = WindowTest;

TEST_F(GridAccessTest, RowsAndIndentsFollowTheFontSoTextFitsAtAnySize)
{
    Select({ "Sample1" });
    Grid().SetExpanded("Font", true);
    // The sizes lie on both sides of a usual one. The bounds come from the metrics of the font
    // just set, so a row height fixed in pixels would fail at one of them: it must be at least the
    // text height and at most twice that plus 4.
    for (const int pixels : { 10, 16, 32 }) {
        SCOPED_TRACE(pixels);
        QFont font = Grid().font();
        font.setPixelSize(pixels);
        Grid().setFont(font);
        const QFontMetrics metrics(font);
        EXPECT_GE(Grid().RowHeight(), metrics.height());
        EXPECT_LE(Grid().RowHeight(), metrics.height() * 2 + 4);
        const int parent = Line("Font");
        const int nested = Line("Font.Size");
        EXPECT_GE(Grid().NameRect(nested).left() - Grid().NameRect(parent).left(), metrics.height() / 2)
            << "a nested row is indented by the font's measure";
        // Font is expanded, so the line after it is its first sub-property; with no message line
        // between them the two tops are exactly one row apart.
        EXPECT_EQ(Grid().LineRect(parent + 1).top() - Grid().LineRect(parent).top(), Grid().RowHeight());
        // The in-place editor is as high as its line.
        ClickValue("Width");
        ASSERT_NE(Grid().Editor(), nullptr);
        EXPECT_EQ(Grid().Editor()->height(), Grid().ValueRect(Line("Width")).height());
        // Escape closes the editor without a write, so the next font size measures a newly opened
        // one.
        QTest::keyClick(Grid().Editor()->LineEdit(), Qt::Key_Escape);
    }
}

TEST_F(GridAccessTest, AScreenReaderReadsEveryRowsNameValueAndState)
{
    Select({ "Sample1" });
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::Tree);
    // The children are one flat list indexed by line, although the role is a tree, which lets
    // child i be compared with line i below.
    EXPECT_EQ(grid->childCount(), static_cast<int>(Grid().Lines().Lines().size()));
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* item = grid->child(i);
        ASSERT_NE(item, nullptr);
        const gui::TGridLine& line = Grid().Lines().Lines()[static_cast<size_t>(i)];
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), line.Row->Name());
        EXPECT_EQ(item->text(QAccessible::Value).toStdString(), line.Row->Editor().GetVisualValue());
        EXPECT_EQ(grid->indexOfChild(item), i);
    }
    QAccessibleInterface* width = grid->child(Line("Width"));
    EXPECT_EQ(width->text(QAccessible::Value), "100");
    EXPECT_TRUE(width->text(QAccessible::Description).contains("Default: 0"));
    EXPECT_EQ(width->rect(),
        QRect(Grid().viewport()->mapToGlobal(Grid().LineRect(Line("Width")).topLeft()), Grid().LineRect(0).size()));

    // The state follows the grid: current, expandable, read-only.
    ASSERT_TRUE(Grid().SetCurrentPath("Width"));
    // The interface was fetched before the row became current, so its state has to follow the grid
    // and not the moment of the fetch.
    EXPECT_TRUE(width->state().selected);
    EXPECT_EQ(grid->focusChild(), width);
    EXPECT_FALSE(grid->child(Line("Left"))->state().selected);
    QAccessibleInterface* font = grid->child(Line("Font"));
    EXPECT_TRUE(font->state().expandable);
    EXPECT_TRUE(font->state().collapsed);
    EXPECT_TRUE(font->state().readOnly);

    // A write is read at once.
    TypeValue("Width", "64");
    // The child is asked for again through the grid, so the check does not depend on an interface
    // obtained before the write.
    EXPECT_EQ(grid->child(Line("Width"))->text(QAccessible::Value), "64");
}

}
