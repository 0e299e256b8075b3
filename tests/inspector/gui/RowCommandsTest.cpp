// The row commands: reset to the default with the bold mark on changed
// rows, copy and paste through the system clipboard, and the tooltip of a
// row's name.

#include "WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QToolTip>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using RowCommandsTest = WindowTest;

std::string Value(gui::TInspectorWindow& window, const std::string& path)
{
    return window.Model().FindRow(path)->Editor().GetValue();
}

// How many pixels of the name cell are darker than mid grey: bold text
// has clearly more of them than the same text drawn plain.
int Ink(gui::TPropertyGrid& grid, int line)
{
    const QImage picture = grid.viewport()->grab().toImage();
    const QRect name = grid.NameRect(line);
    int count = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            count += qGray(picture.pixel(x, y)) < 128;
    return count;
}

TEST_F(RowCommandsTest, ChangedRowsAreBoldAndResetWritesTheDefaultAsOneUndoStep)
{
    Select({ "Sample1" });
    const int width = Line("Width");
    EXPECT_TRUE(Grid().IsChanged(width)) << "100 differs from a new component's 0";
    EXPECT_FALSE(Grid().IsChanged(Line("Visible"))) << "True is the default";
    EXPECT_FALSE(Grid().IsChanged(Line("Anchors")));
    ASSERT_TRUE(Grid().SetCurrentPath("Left"));
    const int boldInk = Ink(Grid(), width);

    PickFromMenu(width, "resetAction");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 0);
    EXPECT_FALSE(Grid().IsChanged(Line("Width")));
    ASSERT_TRUE(Grid().SetCurrentPath("Left"));
    EXPECT_LT(Ink(Grid(), Line("Width")) * 10, boldInk * 9) << "the name is drawn plain after the reset";
    EXPECT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_TRUE(Grid().IsChanged(Line("Width")));

    // A row at its default offers no reset.
    bool enabled = true;
    PickFromMenu(Line("Visible"), "resetAction", &enabled);
    EXPECT_FALSE(enabled);

    // The small button on the current changed row resets it too.
    ASSERT_TRUE(Grid().SetCurrentPath("Height"));
    const QRect button = Grid().ResetButtonRect(Line("Height"));
    ASSERT_FALSE(button.isEmpty());
    EXPECT_TRUE(Grid().ResetButtonRect(Line("Width")).isEmpty()) << "only the current row shows it";
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 0);
    EXPECT_EQ(Grid().Editor(), nullptr);
}

TEST_F(RowCommandsTest, ResetGivesEachComponentTheDefaultOfItsOwnClass)
{
    // A sample component is clWindow when new, a label clBtnFace; the
    // demo form has them the other way round, more or less.
    Select({ "Sample1", "Label1" });
    ASSERT_TRUE(Grid().SetCurrentPath("Color"));
    EXPECT_TRUE(Grid().IsChanged(Line("Color")));
    ASSERT_TRUE(Grid().ResetCurrent());
    EXPECT_EQ(Ord(Component("Sample1"), "Color"), clWindow);
    EXPECT_EQ(Ord(Component("Label1"), "Color"), clBtnFace);
    EXPECT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Sample1"), "Color"), 0x00332211);
    EXPECT_EQ(Ord(Component("Label1"), "Color"), clWindow);
}

TEST_F(RowCommandsTest, ANestedRowsDefaultIsThatOfItsPathOnANewComponent)
{
    // Sample1's font is Arial, 10; a new component's is MS Sans Serif, 8.
    Select({ "Sample1" });
    Grid().SetExpanded("Font", true);
    EXPECT_TRUE(Grid().IsChanged(Line("Font.Size")));
    EXPECT_TRUE(Grid().IsChanged(Line("Font.Name")));
    EXPECT_FALSE(Grid().IsChanged(Line("Font.Color"))) << "Sample1's font colour is a new one's";
    EXPECT_TRUE(Grid().ToolTipOf(Line("Font.Size")).endsWith("\nDefault: 8"))
        << Grid().ToolTipOf(Line("Font.Size")).toStdString();

    // The menu offers the reset, which writes 8 and leaves the name alone.
    bool enabled = false;
    PickFromMenu(Line("Font.Size"), "resetAction", &enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Value(Window(), "Font.Size"), "8");
    EXPECT_EQ(Value(Window(), "Font.Name"), "Arial");
    EXPECT_FALSE(Grid().IsChanged(Line("Font.Size")));
    EXPECT_EQ(Window().Document().UndoCount(), 1);

    // Two components of different classes: each is reset to its own
    // class's default of the same path.
    Select({ "Sample1", "Label1" });
    Grid().SetExpanded("Font", true);
    ASSERT_TRUE(Grid().SetCurrentPath("Font.Name"));
    EXPECT_TRUE(Grid().IsChanged(Line("Font.Name")));
    ASSERT_TRUE(Grid().ResetCurrent());
    EXPECT_EQ(Value(Window(), "Font.Name"), "MS Sans Serif");
    Select({ "Label1" });
    EXPECT_EQ(Value(Window(), "Font.Name"), "MS Sans Serif");
}

TEST_F(RowCommandsTest, CopyAndPasteGoThroughTheSystemClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    Select({ "Sample1" });
    Grid().SetExpanded("Font", true);
    Grid().setFocus();
    ASSERT_TRUE(Grid().SetCurrentPath("StringProp"));
    QTest::keyClick(Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "Hello, world");
    ASSERT_TRUE(Grid().SetCurrentPath("Font.Size"));
    QTest::keyClick(Grid().viewport(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(), "Sample1.Font.Size");

    // Between two components, through the second's editor.
    ASSERT_TRUE(Grid().SetCurrentPath("StringProp"));
    QTest::keyClick(Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
    Select({ "Sample2" });
    Grid().setFocus();
    ASSERT_TRUE(Grid().SetCurrentPath("StringProp"));
    QTest::keyClick(Grid().viewport(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Value(Window(), "StringProp"), "Hello, world");
    EXPECT_EQ(Window().Document().UndoCount(), 1);

    // From another program, with its line break; an expression is read
    // by the row's editor.
    clipboard->setText("Width * 2\n");
    ASSERT_TRUE(Grid().SetCurrentPath("Height"));
    QTest::keyClick(Grid().viewport(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Ord(Component("Sample2"), "Height"), 160);

    // A text the editor refuses writes nothing and says why.
    clipboard->setText("not a number");
    QTest::keyClick(Grid().viewport(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Ord(Component("Sample2"), "Height"), 160);
    EXPECT_EQ(Grid().MessageKind(), gui::TPropertyGrid::TMessageKind::mkWriteError);

    // A read-only row takes no paste, and says so rather than letting its
    // editor's SetValue quietly ignore the text.
    for (const char* path : { "Font", "Anchors" }) {
        const std::string before = Value(Window(), path);
        const int steps = Window().Document().UndoCount();
        clipboard->setText(path == std::string("Font") ? "Courier, 12" : "[akLeft]");
        ASSERT_TRUE(Grid().SetCurrentPath(path));
        QTest::keyClick(Grid().viewport(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Value(Window(), path), before) << path;
        EXPECT_EQ(Window().Document().UndoCount(), steps) << path;
        EXPECT_EQ(Grid().MessageKind(), gui::TPropertyGrid::TMessageKind::mkWriteError) << path;
        EXPECT_EQ(Grid().Message().toStdString(), std::string(path) + " is read-only");
    }
}

TEST_F(RowCommandsTest, ARowNamesTooltipTellsItsTypeEditorAndDefault)
{
    Select({ "Sample1" });
    const int line = Line("Width");
    const QPoint at = Grid().NameRect(line).center();
    QHelpEvent help(QEvent::ToolTip, at, Grid().viewport()->mapToGlobal(at));
    QApplication::sendEvent(Grid().viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // The editor comes from the package the window tests load.
    EXPECT_EQ(QToolTip::text().toStdString(),
        "Type: Integer\nEditor: TIntegerExpressionProperty (Vantor52)\nDefault: 0");
    QToolTip::hideText();
}

}
