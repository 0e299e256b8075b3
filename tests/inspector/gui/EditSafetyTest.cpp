// Edits that are neither lost nor misdirected: a pending edit ended by any
// change of focus or selection lands on the components it was started on,
// a component freed or renamed under an edit ends it without a write, the
// wheel scrolls without changing values, and a write or a new selection
// keeps what is expanded, the current row and the scroll position.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using EditSafetyTest = WindowTest;

// Types into Sample1's Width without pressing Enter.
#define START_PENDING_EDIT(text)                                                                                       \
    Select({ "Sample1" });                                                                                             \
    {                                                                                                                  \
        QLineEdit* pending = ClickValue("Width");                                                                      \
        ASSERT_NE(pending, nullptr);                                                                                   \
        QTest::keyClicks(pending, text);                                                                               \
    }

TEST_F(EditSafetyTest, AnEditEndedByAnyChangeOfFocusOrSelectionLandsOnItsComponent)
{
    struct TCase {
        const char* Name;
        std::function<void()> Interrupt;
    };
    const std::vector<TCase> cases = {
        { "a click on the design surface",
            [this] {
                gui::TDesignSurface& surface = Window().Surface();
                QTest::mouseClick(
                    &surface, Qt::LeftButton, {}, surface.BoundsOf(Component("Sample2")).center());
            } },
        { "the component selector",
            [this] {
                QComboBox& selector = Window().Selector();
                selector.setFocus();
                const int sample2 = selector.findText("Sample2: TSampleComponent");
                ASSERT_GE(sample2, 0);
                selector.setCurrentIndex(sample2);
                emit selector.activated(sample2);
            } },
        { "a selection made while the editor keeps the focus",
            [this] { Select({ "Sample2" }); } },
        { "a selection changed under the grid",
            [this] {
                // The model is given another selection and the grid shows it,
                // with the editor still open on the Width row; Enter then.
                Window().Model().Select({ &Component("Sample2") });
                Grid().Reload();
                ASSERT_NE(Grid().Editor(), nullptr);
                QTest::keyClick(Grid().Editor()->LineEdit(), Qt::Key_Return);
            } },
        { "saving the form",
            [this] {
                const QString path = QDir::temp().filePath("edit-safety-form.txt");
                ASSERT_TRUE(Window().SaveFile(path));
                QFile::remove(path);
            } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        START_PENDING_EDIT("123");
        c.Interrupt();
        EXPECT_EQ(Ord(Component("Sample1"), "Width"), 123);
        EXPECT_EQ(Ord(Component("Sample2"), "Width"), 80) << "nothing is written to another component";
        EXPECT_EQ(Grid().Editor(), nullptr);
        // Back for the next case.
        Window().Document().Undo();
        ASSERT_EQ(Ord(Component("Sample1"), "Width"), 100);
    }
}

TEST_F(EditSafetyTest, AFailedCommitShowsItsErrorAndTheSelectionStillChanges)
{
    START_PENDING_EDIT(" +");
    Select({ "Sample2" });
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 80);
    EXPECT_TRUE(Window().ErrorText().contains("Syntax error")) << Window().ErrorText().toStdString();
    ASSERT_EQ(Window().Model().Selection().size(), 1u);
    EXPECT_EQ(Window().Model().Selection()[0], &Component("Sample2"));
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_FALSE(Window().IsModified());
}

TEST_F(EditSafetyTest, OpeningAnotherFormWritesThePendingEditOrKeepsTheFormWhenItCannot)
{
    const QString path = QDir::temp().filePath("edit-safety-open.txt");
    ASSERT_TRUE(Window().SaveFile(path));
    START_PENDING_EDIT(" +");
    const TComponent* open = &Window().Form();
    EXPECT_FALSE(Window().OpenFile(path));
    EXPECT_EQ(&Window().Form(), open) << "the form stays";
    EXPECT_TRUE(Window().ErrorText().contains("Syntax error")) << Window().ErrorText().toStdString();
    ASSERT_NE(Grid().Editor(), nullptr) << "the typed text is not lost";
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), " +");

    // Once it can be written, the form opens.
    QTest::keyClick(Grid().Editor()->LineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(Window().OpenFile(path));
    EXPECT_EQ(Window().FileName(), path);
    QFile::remove(path);
}

TEST_F(EditSafetyTest, ClosingTheWindowCommitsThePendingEditBeforeAskingAboutChanges)
{
    START_PENDING_EDIT("1");
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = true;
        EXPECT_EQ(Ord(Component("Sample1"), "Width"), 1) << "written before the question";
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(Window().close());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 1);
}

TEST_F(EditSafetyTest, AComponentFreedUnderTheEditEndsItWithoutWriting)
{
    Select({ "Sample1", "Sample2" });
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "55");
    // Freed elsewhere, as a tool that deletes a component would.
    Window().Form().RemoveComponent(&Component("Sample2")).reset();
    QTest::keyClick(edit, Qt::Key_Return);

    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_TRUE(Window().ErrorText().contains("Sample2 was freed")) << Window().ErrorText().toStdString();
    ASSERT_EQ(Window().Model().Selection().size(), 1u);
    EXPECT_EQ(Window().Model().Selection()[0], &Component("Sample1"));
    EXPECT_TRUE(Window().IsModified()) << "the form lost a component";
    EXPECT_FALSE(Window().Document().CanUndo());
    // The rows are drawn and written again, now of Sample1 alone.
    Grid().viewport()->grab();
    TypeValue("Width", "7");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 7);

    // Freed with no edit open: the next paint finds it, and the form shows.
    Window().Form().RemoveComponent(&Component("Sample1")).reset();
    Grid().viewport()->grab();
    ASSERT_EQ(Window().Model().Selection().size(), 1u);
    EXPECT_EQ(Window().Model().Selection()[0], &Window().Form());
}

TEST_F(EditSafetyTest, AComponentRenamedUnderTheEditEndsItWithoutWriting)
{
    START_PENDING_EDIT("5");
    Component("Sample1").SetName("Renamed");
    QTest::keyClick(Grid().Editor()->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(Ord(Component("Renamed"), "Width"), 100);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_TRUE(Window().ErrorText().contains("Sample1 was renamed to Renamed")) << Window().ErrorText().toStdString();
}

void Wheel(QWidget* target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

TEST_F(EditSafetyTest, TheWheelScrollsTheGridAndChangesNoValue)
{
    Select({ "Sample1" });
    Window().resize(700, 300);
    QApplication::processEvents();
    QScrollBar* bar = Grid().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the grid has to scroll for this test";

    // Over the closed drop-down of a value list row that is being edited,
    // at the foot of the grid.
    ClickValue("Align");
    ASSERT_NE(Grid().Editor(), nullptr);
    ASSERT_NE(Grid().Editor()->DropDownButton(), nullptr);
    const int before = bar->value();
    ASSERT_GT(before, 0);
    Wheel(Grid().Editor()->DropDownButton(), 120);
    Wheel(Grid().Editor()->LineEdit(), 120);
    EXPECT_LT(bar->value(), before) << "the wheel scrolls the grid";
    EXPECT_EQ(Grid().ValueList(), nullptr);
    EXPECT_EQ(Window().Model().FindRow("Align")->Editor().GetValue(), "alNone");
    EXPECT_FALSE(Grid().Editor()->Changed());

    // Over the component selector, which does not have the focus.
    Grid().setFocus();
    const int shown = Window().Selector().currentIndex();
    Wheel(&Window().Selector(), -120);
    Wheel(&Window().Selector(), 120);
    Wheel(&Window().Selector(), -120);
    EXPECT_EQ(Window().Selector().currentIndex(), shown);
    EXPECT_EQ(Window().Model().Selection()[0], &Component("Sample1"));
    EXPECT_FALSE(Window().IsModified());
}

TEST_F(EditSafetyTest, ExpandedRowsTheCurrentRowAndTheScrollPositionSurvive)
{
    Select({ "Sample1" });
    Grid().SetExpanded("Font", true);
    Select({ "Button1" });
    EXPECT_GE(Grid().Lines().IndexOf("Font.Size"), 0) << "expanded in another component too";
    Select({ "Sample1" });
    EXPECT_GE(Grid().Lines().IndexOf("Font.Size"), 0);

    Window().resize(700, 300);
    QApplication::processEvents();
    QScrollBar* bar = Grid().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(Grid().SetCurrentPath("Font.Size"));
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    QLineEdit* edit = ClickValue("Font.Size");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "14");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Window().Model().FindRow("Font.Size")->Editor().GetValue(), "14");
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(Grid().CurrentPath(), "Font.Size");
    EXPECT_GE(Grid().Lines().IndexOf("Font.Size"), 0);
}

TEST_F(EditSafetyTest, AValueLongerThanTheEditorsLimitIsNotCutByOpeningIt)
{
    // A variant's editor takes 255 characters; a longer text got elsewhere
    // (a form file, an expression) must survive a click and a Tab.
    Select({ "Sample1" });
    const std::string text(300, 'x');
    Window().Model().FindRow("VariantProp")->Editor().SetValue(text);
    Select({ "Sample1" });
    const int steps = Window().Document().UndoCount();
    QLineEdit* edit = ClickValue("VariantProp");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().size(), 300);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(Window().Model().FindRow("VariantProp")->Editor().GetValue(), text);
    EXPECT_EQ(Window().Document().UndoCount(), steps) << "leaving an unchanged text writes nothing";

    // The whole text is edited, not its first 255 characters.
    edit = ClickValue("VariantProp");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Window().Model().FindRow("VariantProp")->Editor().GetValue(), text.substr(1));
}

}

