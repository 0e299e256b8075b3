// Editing on the design surface with the mouse and the keys: a rubber
// band selects within one parent, Ctrl+arrows move and Shift+arrows resize
// the selection, and a handle resizes it, each write one undo step that
// undo and redo take back and give again.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"
#include "platform/formfile/FormWriter.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

class SurfaceEditingTest : public WindowTest {
protected:
    gui::TDesignSurface& Surface() { return Window().Surface(); }

    // A point of the form's client area, in the surface's coordinates.
    QPoint OnForm(int x, int y) { return Surface().ClientOrigin(Window().Form()) + QPoint(x, y); }

    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(&Surface(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(&Surface(), from + (to - from) / 2);
        QTest::mouseMove(&Surface(), to);
        QTest::mouseRelease(&Surface(), Qt::LeftButton, modifiers, to);
    }

    std::set<std::string> SelectedNames()
    {
        std::set<std::string> names;
        for (TPersistent* selected : Window().Model().Selection())
            names.insert(dynamic_cast<TComponent&>(*selected).Name());
        return names;
    }

    // Left, Top, Width and Height as the component's properties hold them.
    std::array<int64_t, 4> Extent(const std::string& name)
    {
        TComponent& component = Component(name);
        return { Ord(component, "Left"), Ord(component, "Top"), Ord(component, "Width"), Ord(component, "Height") };
    }

    std::string FormText() { return WriteComponentText(Window().Form()); }

    // The write made one step, and undo and redo take it back and give it
    // again exactly.
    void ExpectOneUndoableStep(size_t stepsBefore, const std::string& before)
    {
        TFormDocument& document = Window().Document();
        EXPECT_EQ(document.UndoCount(), stepsBefore + 1);
        const std::string after = FormText();
        EXPECT_NE(after, before);
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(FormText(), before);
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(FormText(), after);
    }
};

TEST_F(SurfaceEditingTest, ARubberBandSelectsWhatItMeetsWithinOneParent)
{
    // From the empty form right of Label1 over Button1 and Label1, short
    // of Sample1 above and Edit1 below.
    Drag(OnForm(150, 80), OnForm(5, 135));
    EXPECT_EQ(SelectedNames(), (std::set<std::string> { "Button1", "Label1" }));

    // A band over the group box and the radio buttons in it takes the
    // group box alone: what it holds sits in another parent.
    Drag(OnForm(210, 140), OnForm(300, 90));
    EXPECT_EQ(SelectedNames(), (std::set<std::string> { "GroupBox1" }));

    // With Ctrl, a band started inside the group box selects in it.
    Drag(OnForm(390, 60), OnForm(230, 85), Qt::ControlModifier);
    EXPECT_EQ(SelectedNames(), (std::set<std::string> { "RadioButton1" }));

    // Shift adds what the band meets; a band that meets nothing selects
    // the form.
    Drag(OnForm(150, 80), OnForm(5, 95), Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(), (std::set<std::string> { "RadioButton1", "Button1" }));
    Drag(OnForm(150, 80), OnForm(200, 120));
    EXPECT_EQ(SelectedNames(), (std::set<std::string> { "Form1" }));
    EXPECT_EQ(Window().Document().UndoCount(), 0u) << "selecting writes nothing";
}

TEST_F(SurfaceEditingTest, ArrowKeysWithCtrlMoveAndWithShiftResizeTheSelectionByAPixel)
{
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifier Modifier;
        std::array<int64_t, 4> Change;
    };
    const TCase cases[] {
        { Qt::Key_Right, Qt::ControlModifier, { 1, 0, 0, 0 } },
        { Qt::Key_Left, Qt::ControlModifier, { -1, 0, 0, 0 } },
        { Qt::Key_Down, Qt::ControlModifier, { 0, 1, 0, 0 } },
        { Qt::Key_Up, Qt::ControlModifier, { 0, -1, 0, 0 } },
        { Qt::Key_Right, Qt::ShiftModifier, { 0, 0, 1, 0 } },
        { Qt::Key_Left, Qt::ShiftModifier, { 0, 0, -1, 0 } },
        { Qt::Key_Down, Qt::ShiftModifier, { 0, 0, 0, 1 } },
        { Qt::Key_Up, Qt::ShiftModifier, { 0, 0, 0, -1 } },
    };
    Select({ "Button1", "Edit1" });
    Surface().setFocus();
    for (const TCase& test : cases) {
        SCOPED_TRACE(QKeySequence(test.Key | test.Modifier).toString().toStdString());
        const std::array<int64_t, 4> button = Extent("Button1");
        const std::array<int64_t, 4> edit = Extent("Edit1");
        const size_t steps = Window().Document().UndoCount();
        const std::string before = FormText();
        QTest::keyClick(&Surface(), test.Key, test.Modifier);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Extent("Button1")[i], button[i] + test.Change[i]);
            EXPECT_EQ(Extent("Edit1")[i], edit[i] + test.Change[i]);
        }
        ExpectOneUndoableStep(steps, before);
    }

    // The form itself stays where it is, and nothing is recorded.
    Select({ "Form1" });
    const size_t steps = Window().Document().UndoCount();
    QTest::keyClick(&Surface(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&Surface(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Window().Document().UndoCount(), steps);
}

// A control moves what it holds; when both are selected, a move shifts
// the control alone, so the one inside does not go twice as far.
TEST_F(SurfaceEditingTest, AMoveOfAContainerAndWhatItHoldsMovesTheContainerOnly)
{
    Select({ "GroupBox1", "RadioButton1" });
    const QPoint radio = Surface().BoundsOf(Component("RadioButton1")).center();
    Surface().setFocus();
    QTest::keyClick(&Surface(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Extent("GroupBox1")[0], 221);
    EXPECT_EQ(Extent("RadioButton1")[0], 12);
    EXPECT_EQ(Surface().BoundsOf(Component("RadioButton1")).center(), radio + QPoint(1, 0));
    // What the surface finds there follows the group box too.
    EXPECT_EQ(Surface().ComponentAt(radio + QPoint(1, 0)), &Component("RadioButton1"));
}

TEST_F(SurfaceEditingTest, DraggingAHandleResizesTheSelectionAsOneStep)
{
    struct TCase {
        int Horizontal;
        int Vertical;
        QPoint By;
        std::array<int64_t, 4> Expected;
        Qt::CursorShape Cursor;
    };
    // Button1 is at 16, 88, 75 by 25.
    const TCase cases[] {
        { 1, 1, QPoint(20, 10), { 16, 88, 95, 35 }, Qt::SizeFDiagCursor },
        { -1, -1, QPoint(-6, -4), { 10, 84, 81, 29 }, Qt::SizeFDiagCursor },
        { 1, -1, QPoint(5, 5), { 16, 93, 80, 20 }, Qt::SizeBDiagCursor },
        { 0, 1, QPoint(30, 7), { 16, 88, 75, 32 }, Qt::SizeVerCursor },
        // Past the opposite edge: no width, at that edge.
        { -1, 0, QPoint(100, 0), { 91, 88, 0, 25 }, Qt::SizeHorCursor },
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Horizontal * 10 + test.Vertical);
        Select({ "Button1" });
        const size_t steps = Window().Document().UndoCount();
        const std::string before = FormText();
        const QPoint handle
            = gui::TDesignSurface::HandleRect(Surface().BoundsOf(Component("Button1")), test.Horizontal, test.Vertical)
                  .center();
        // The cursor over the handle tells which way it resizes.
        QTest::mouseMove(&Surface(), handle);
        EXPECT_EQ(Surface().cursor().shape(), test.Cursor);
        Drag(handle, handle + test.By);
        EXPECT_EQ(Extent("Button1"), test.Expected);
        EXPECT_EQ(SelectedNames(), std::set<std::string> { "Button1" }) << "a handle keeps the selection";
        ExpectOneUndoableStep(steps, before);
        Window().Document().Undo();
    }

    // Every selected control gets the same edge moved.
    Select({ "Button1", "Edit1" });
    const QPoint right = gui::TDesignSurface::HandleRect(Surface().BoundsOf(Component("Edit1")), 1, 0).center();
    Drag(right, right + QPoint(10, 0));
    EXPECT_EQ(Extent("Button1")[2], 85);
    EXPECT_EQ(Extent("Edit1")[2], 131);
    EXPECT_EQ(Extent("Edit1")[0], 16);
}

// While a handle is dragged the control is drawn at the size it would
// get; Escape ends the drag and writes nothing.
TEST_F(SurfaceEditingTest, AResizeShowsItsSizeWhileDraggedAndEscapeDropsIt)
{
    Select({ "Sample1" });
    const QColor sample(0x11, 0x22, 0x33);
    const QRect bounds = Surface().BoundsOf(Component("Sample1"));
    // Right of Sample1, short of Sample2.
    const QPoint beyond(bounds.right() + 5, bounds.top() + 4);
    ASSERT_NE(Surface().grab().toImage().pixelColor(beyond), sample);
    const QPoint handle = gui::TDesignSurface::HandleRect(bounds, 1, 0).center();
    QTest::mousePress(&Surface(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(&Surface(), handle + QPoint(4, 0));
    QTest::mouseMove(&Surface(), handle + QPoint(8, 0));
    EXPECT_EQ(Surface().grab().toImage().pixelColor(beyond), sample);

    Surface().setFocus();
    QTest::keyClick(&Surface(), Qt::Key_Escape);
    QTest::mouseRelease(&Surface(), Qt::LeftButton, {}, handle + QPoint(8, 0));
    EXPECT_NE(Surface().grab().toImage().pixelColor(beyond), sample);
    EXPECT_EQ(Extent("Sample1")[2], 100);
    EXPECT_EQ(Window().Document().UndoCount(), 0u);
}

// What the surface finds at a point is what it draws there: a control
// reaching out of its parent is cut off at the parent's edge.
TEST_F(SurfaceEditingTest, AControlIsFoundOnlyWhereItsParentShowsIt)
{
    Select({ "RadioButton1" });
    TypeValue("Left", "170");
    const QRect radio = Surface().BoundsOf(Component("RadioButton1"));
    const QRect box = Surface().BoundsOf(Component("GroupBox1"));
    ASSERT_GT(radio.right(), box.right());
    const int y = radio.center().y();
    EXPECT_EQ(Surface().ComponentAt(QPoint(box.right() - 2, y)), &Component("RadioButton1"));
    EXPECT_EQ(Surface().ComponentAt(QPoint(box.right() + 4, y)), &Window().Form());
}

}
