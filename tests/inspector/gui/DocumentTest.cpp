// Every write of the window and of a script through the one form
// document: one notice and one undo step per write, undo and redo of each
// kind of write giving back the form exactly, and the design surface's
// moves held to the Left and Top editors' range checks.

#include "WindowTestSupport.h"

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/gui/DesignSurface.h"
#include "platform/formfile/FormWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <sstream>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

class DocumentTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        FListener = Window().Document().Subscribe([this](const TDocumentChange& change) { FChanges.push_back(change); });
    }

    void TearDown() override
    {
        Window().Document().Unsubscribe(FListener);
        WindowTest::TearDown();
    }

    std::string FormText() { return WriteComponentText(Window().Form()); }

    bool RunScript(const std::string& line)
    {
        std::ostringstream out;
        TBatchInterpreter interpreter(Window().Document(), out);
        const bool done = interpreter.RunLine(line);
        EXPECT_TRUE(done) << line << ": " << out.str();
        return done;
    }

    // Presses on the component on the design surface and drags it by `by`.
    void DragOnSurface(const char* name, const QPoint& by)
    {
        gui::TDesignSurface& surface = Window().Surface();
        const QPoint from = surface.BoundsOf(Component(name)).center();
        QTest::mousePress(&surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(&surface, from + by / 2);
        QTest::mouseMove(&surface, from + by);
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, from + by);
    }

    std::vector<TDocumentChange> FChanges;
    int FListener = 0;
};

TEST_F(DocumentTest, OneWriteIsOneNoticeAndOneStepFromTheWindowAndFromAScript)
{
    Select({ "Sample1" });
    TypeValue("Width", "55");
    ASSERT_EQ(FChanges.size(), 1u);
    EXPECT_EQ(FChanges[0].Components, (std::vector<TPersistent*> { &Component("Sample1") }));
    EXPECT_EQ(FChanges[0].Properties, (std::vector<std::string> { "Width" }));
    EXPECT_FALSE(FChanges[0].Everything);
    EXPECT_EQ(Window().Document().UndoCount(), 1);

    // The script writes to the window's selection, and the grid shows it.
    ASSERT_TRUE(RunScript("set Height 33"));
    ASSERT_EQ(FChanges.size(), 2u);
    EXPECT_EQ(FChanges[1].Properties, (std::vector<std::string> { "Height" }));
    EXPECT_EQ(Window().Document().UndoCount(), 2);
    EXPECT_EQ(Window().Model().FindRow("Height")->Editor().GetValue(), "33");
    EXPECT_EQ(Window().Document().UndoText(), "Change Height");

    // A script's undo takes back the window's write too.
    ASSERT_TRUE(RunScript("undo"));
    ASSERT_TRUE(RunScript("undo"));
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 50);
    EXPECT_EQ(FChanges.size(), 4u);

    // A write that changes nothing tells no one and records nothing.
    TypeValue("Width", "50 + 50");
    EXPECT_EQ(FChanges.size(), 4u);
    EXPECT_EQ(Window().Document().UndoCount(), 0);
    EXPECT_FALSE(Window().IsModified());
}

TEST_F(DocumentTest, UndoAndRedoOfEveryKindOfWriteGiveTheFormBackExactly)
{
    struct TCase {
        const char* Name;
        std::function<void()> Write;
    };
    const std::vector<TCase> cases = {
        { "a typed value",
            [this] {
                Grid().SetExpanded("Font", true);
                TypeValue("Font.Size", "14");
            } },
        { "a value list pick",
            [this] {
                gui::TValueList* list = DropDown("Align");
                ASSERT_NE(list, nullptr);
                ClickEntry(*list, "alClient");
            } },
        { "a pop-up session",
            [this] {
                ClickValue("FontStyles");
                ASSERT_NE(Grid().Editor(), nullptr);
                QTest::mouseClick(Grid().Editor()->EllipsisButton(), Qt::LeftButton);
                QWidget* popup = nullptr;
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget != &Window() && widget->isVisible() && !widget->findChildren<QCheckBox*>().isEmpty())
                        popup = widget;
                }
                ASSERT_NE(popup, nullptr);
                const QList<QCheckBox*> boxes = popup->findChildren<QCheckBox*>();
                QTest::mouseClick(boxes[1], Qt::LeftButton);
                QTest::mouseClick(boxes[2], Qt::LeftButton);
                QTest::keyClick(boxes[2], Qt::Key_Return);
                QApplication::processEvents();
            } },
        { "Alt+Enter",
            [this] {
                Select({ "Sample1", "Sample2" });
                QLineEdit* edit = ClickValue("Width");
                ASSERT_NE(edit, nullptr);
                QTest::keyClicks(edit, "Width * 2");
                QTest::keyClick(edit, Qt::Key_Return, Qt::AltModifier);
            } },
        { "a scrub",
            [this] {
                const QPoint start = Grid().NameRect(Line("Height")).center();
                QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, start);
                for (const int across : { 12, 40, 24 }) {
                    const QPoint at = start + QPoint(across, 0);
                    QMouseEvent move(QEvent::MouseMove, at, Grid().viewport()->mapToGlobal(at), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(Grid().viewport(), &move);
                }
                QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, start + QPoint(24, 0));
            } },
        { "a paste",
            [this] {
                QGuiApplication::clipboard()->setText("Width div 4\n");
                ASSERT_TRUE(Grid().SetCurrentPath("Top"));
                Grid().setFocus();
                QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
            } },
        { "a reset",
            [this] {
                ASSERT_TRUE(Grid().SetCurrentPath("Width"));
                const QRect button = Grid().ResetButtonRect(Line("Width"));
                ASSERT_FALSE(button.isEmpty());
                QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, button.center());
            } },
        { "a drag on the design surface",
            [this] {
                Select({ "Sample1", "Sample2" });
                DragOnSurface("Sample2", QPoint(12, 6));
            } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Select({ "Sample1" });
        const std::string before = FormText();
        const size_t steps = Window().Document().UndoCount();
        FChanges.clear();
        c.Write();
        // The form's texts are long; only whether they match is told.
        const std::string after = FormText();
        ASSERT_TRUE(after != before) << "the write changed nothing";
        EXPECT_EQ(Window().Document().UndoCount(), steps + 1);
        EXPECT_FALSE(FChanges.empty());
        ASSERT_TRUE(Window().Document().Undo());
        EXPECT_TRUE(FormText() == before) << "undo";
        ASSERT_TRUE(Window().Document().Redo());
        EXPECT_TRUE(FormText() == after) << "redo";
        ASSERT_TRUE(Window().Document().Undo());
        EXPECT_TRUE(FormText() == before) << "undo again";
    }
}

TEST_F(DocumentTest, ASurfaceDragOutOfRangeIsRefusedByTheEditorAndMovesNothing)
{
    // Sample2 sits at the edge of Left's range, out of sight.
    Select({ "Sample2" });
    TypeValue("Left", "2147483600");
    Window().Document().SetClean();
    const size_t steps = Window().Document().UndoCount();
    FChanges.clear();

    Select({ "Sample1", "Sample2" });
    DragOnSurface("Sample1", QPoint(100, 10));
    EXPECT_EQ(Ord(Component("Sample1"), "Left"), 10) << "all or none";
    EXPECT_EQ(Ord(Component("Sample1"), "Top"), 20);
    EXPECT_EQ(Ord(Component("Sample2"), "Left"), 2147483600);
    EXPECT_TRUE(Window().ErrorText().startsWith("Sample2: ")) << Window().ErrorText().toStdString();
    EXPECT_EQ(Window().Document().UndoCount(), steps);
    EXPECT_FALSE(Window().IsModified());

    // In range, the same drag moves both.
    DragOnSurface("Sample1", QPoint(-20, 10));
    EXPECT_EQ(Ord(Component("Sample1"), "Left"), -10);
    EXPECT_EQ(Ord(Component("Sample2"), "Left"), 2147483580);
    EXPECT_EQ(Window().ErrorText(), "");
    EXPECT_EQ(Window().Document().UndoCount(), steps + 1);
}

// The surface finds what to draw from where the components are; a write
// that moves one draws it at its new place and no longer at its old one.
TEST_F(DocumentTest, TheSurfaceDrawsAMovedControlWhereItIsNow)
{
    gui::TDesignSurface& surface = Window().Surface();
    Select({ "Sample1" });
    // Inside the control, away from its border and its centred name.
    const QPoint was = surface.BoundsOf(Component("Sample1")).topLeft() + QPoint(4, 4);
    const QColor sample(0x11, 0x22, 0x33);
    ASSERT_EQ(surface.grab().toImage().pixelColor(was), sample);
    TypeValue("Top", "150");
    const QPoint now = surface.BoundsOf(Component("Sample1")).topLeft() + QPoint(4, 4);
    ASSERT_NE(now, was);
    const QImage picture = surface.grab().toImage();
    EXPECT_EQ(picture.pixelColor(now), sample);
    EXPECT_NE(picture.pixelColor(was), sample);
    Window().Document().Undo();
    EXPECT_EQ(surface.grab().toImage().pixelColor(was), sample);
}

// A container moved carries what it holds: the radio button is drawn the
// same at its new place within the group.
TEST_F(DocumentTest, WhatAMovedContainerHoldsIsDrawnWithIt)
{
    gui::TDesignSurface& surface = Window().Surface();
    Select({ "GroupBox1" });
    const QRect was = surface.BoundsOf(Component("RadioButton1"));
    const QImage before = surface.grab().toImage().copy(was);
    TypeValue("Left", "260");
    const QRect now = surface.BoundsOf(Component("RadioButton1"));
    ASSERT_EQ(now, was.translated(40, 0));
    EXPECT_EQ(surface.grab().toImage().copy(now), before);
    EXPECT_NE(surface.grab().toImage().copy(was), before) << "nothing is left at the old place";
}

}
