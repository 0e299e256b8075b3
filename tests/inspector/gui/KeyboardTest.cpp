// The grid without the mouse, Alt+Enter's edits of each component by its
// own values, and the drag on a numeric row's name.

#include "WindowTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using KeyboardTest = WindowTest;

// A key to whatever has the focus, as the user's keyboard sends it.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key, modifiers);
}

void Type(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
}

TEST_F(KeyboardTest, EveryRowIsReachedEditedAndPickedFromWithKeysAlone)
{
    Select({ "Sample1" });
    Grid().setFocus();
    ASSERT_EQ(Grid().CurrentPath(), "Left");
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid().CurrentPath(), "Top");
    Key(Qt::Key_Up);
    EXPECT_EQ(Grid().CurrentPath(), "Left");

    // Typing on a row starts the edit with that character.
    Type("5");
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), "5");
    Key(Qt::Key_Return);
    EXPECT_EQ(Ord(Component("Sample1"), "Left"), 5);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_TRUE(Grid().hasFocus());

    // F2 opens the editor on the value; Esc leaves it unwritten.
    Key(Qt::Key_Down);
    Key(Qt::Key_F2);
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), "20");
    Type("99");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_EQ(Ord(Component("Sample1"), "Top"), 20);

    // Tab writes and moves to the next value, Shift+Tab to the previous.
    Key(Qt::Key_Return);
    Type("33");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Ord(Component("Sample1"), "Top"), 33);
    EXPECT_EQ(Grid().CurrentPath(), "Width");
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_TRUE(Grid().Editor()->LineEdit()->hasFocus());
    Type("Width + 1");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 101);
    EXPECT_EQ(Grid().CurrentPath(), "Top");
    ASSERT_NE(Grid().Editor(), nullptr);
    Key(Qt::Key_Escape);

    // Down to the font, which Right expands and Left collapses.
    for (int i = 0; i < 40 && Grid().CurrentPath() != "Font"; ++i)
        Key(Qt::Key_Down);
    ASSERT_EQ(Grid().CurrentPath(), "Font");
    Key(Qt::Key_Right);
    EXPECT_GE(Grid().Lines().IndexOf("Font.Size"), 0);
    Key(Qt::Key_Right);
    EXPECT_NE(Grid().CurrentPath(), "Font") << "Right on an open row goes into it";
    Key(Qt::Key_Left);
    EXPECT_EQ(Grid().CurrentPath(), "Font") << "Left on a nested row goes to its parent";
    Key(Qt::Key_Left);
    EXPECT_LT(Grid().Lines().IndexOf("Font.Size"), 0);

    // Alt+Down opens the value list, whose keys pick.
    for (int i = 0; i < 40 && Grid().CurrentPath() != "Align"; ++i)
        Key(Qt::Key_Down);
    ASSERT_EQ(Grid().CurrentPath(), "Align");
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(Grid().ValueList(), nullptr);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(Window().Model().FindRow("Align")->Editor().GetValue(), "alRight");
    EXPECT_EQ(Window().Document().UndoCount(), 4);
}

TEST_F(KeyboardTest, AltEnterWritesEachComponentByItsOwnValuesAsOneUndoStep)
{
    Select({ "Sample1", "Sample2" });
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "Width + 10");
    QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 110);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 90);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 80);

    // Plain Enter: the first component's names, one value for all.
    TypeValue("Left", "Left + 20");
    EXPECT_EQ(Ord(Component("Sample1"), "Left"), 30);
    EXPECT_EQ(Ord(Component("Sample2"), "Left"), 30);

    // All or none: Sample2's ByteProp is 7, so it divides by zero.
    edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "Width div (ByteProp - 7)");
    QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 80);
    EXPECT_TRUE(Grid().Message().startsWith("Width on Sample2: ")) << Grid().Message().toStdString();
    ASSERT_NE(Grid().Editor(), nullptr) << "the text stays for a correction";
    EXPECT_EQ(Window().Document().UndoCount(), 1);
}

class DragTest : public WindowTest {
protected:
    void Move(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(
            QEvent::MouseMove, at, Grid().viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Grid().viewport(), &move);
    }

    // Drags across the row's name by each offset in turn, then lets go.
    void Drag(
        const std::string& path, std::initializer_list<int> offsets, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint start = Grid().NameRect(Line(path)).center();
        QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, start);
        for (const int offset : offsets)
            Move(start + QPoint(offset, 0), modifiers);
        QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, start + QPoint(*(offsets.end() - 1), 0));
    }
};

TEST_F(DragTest, DraggingOnANumericNameChangesItAsOneUndoStep)
{
    Select({ "Sample1" });
    Drag("Width", { 2, 20, 40, -8 });
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 98) << "one per 4 pixels from where the drag began";
    EXPECT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);

    // Shift: finer, a quarter as fast for integers, by tenths for floats.
    Drag("Width", { 40 }, Qt::ShiftModifier);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 102);
    Drag("DoubleProp", { 20 }, Qt::ShiftModifier);
    EXPECT_NEAR(GetFloatProp(&Component("Sample1"), GetPropInfo(&Component("Sample1"), "DoubleProp")), 3.64159, 1e-9);

    // A press that does not move, and a drag on a text row, write nothing.
    Drag("Height", { 1 });
    Drag("StringProp", { 40 });
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 50);
    EXPECT_EQ(Window().Model().FindRow("StringProp")->Editor().GetValue(), "Hello, world");
    EXPECT_EQ(Window().Document().UndoCount(), 2);
}

TEST_F(DragTest, ADragOverSeveralComponentsMovesEachFromItsOwnValueAsOneStep)
{
    // Widths 100 and 80: eleven steps right widen both by eleven.
    Select({ "Sample1", "Sample2" });
    Drag("Width", { 8, 44 });
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 111);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 91);
    EXPECT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 80);

    // Back to where it began: each has its own value again.
    Drag("Width", { 40, 0 });
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 80);

    // A component freed during the drag ends it, and nothing more is written.
    const QPoint start = Grid().NameRect(Line("Width")).center();
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, start);
    Move(start + QPoint(12, 0));
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 103);
    Window().Form().RemoveComponent(&Component("Sample2")).reset();
    Move(start + QPoint(40, 0));
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, start + QPoint(40, 0));
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 103);
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component("Sample1") });
}
}
