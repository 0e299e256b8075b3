// The inspector's window around the grid: the design surface and the
// component selector, multi-selection, undo and redo, the live preview,
// the filter box, and form files.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"
#include "inspector/gui/DesignSurface.h"
#include "platform/formfile/FormFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;
using TMessageKind = gui::TMessageKind;

// The demo form in a file of its own, for the tests that open one.
std::string TestFormFile()
{
    static const TTempPath file("demo.txt");
    WriteFile(file.Str(), WriteComponentText(*CreateDemoForm()));
    return file.Str();
}

std::vector<TPersistent*> Selection(gui::TInspectorWindow& window)
{
    return window.Model().Selection();
}

TEST_F(WindowTest, TheDesignSurfaceSelectsAndTheGridAndSelectorFollow)
{
    gui::TDesignSurface& surface = Window().Surface();
    TComponent& sample1 = Component("Sample1");
    TComponent& sample2 = Component("Sample2");
    QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.BoundsOf(sample2).center());
    EXPECT_EQ(Selection(Window()), std::vector<TPersistent*> { &sample2 });
    EXPECT_EQ(Window().Selector().currentText(), "Sample2: TSampleComponent");
    EXPECT_EQ(Window().Model().FindRow("Width")->Editor().GetValue(), "80");

    QTest::mouseClick(&surface, Qt::LeftButton, Qt::ControlModifier, surface.BoundsOf(sample1).center());
    EXPECT_EQ(Selection(Window()), (std::vector<TPersistent*> { &sample2, &sample1 }));
    EXPECT_EQ(Window().Selector().currentIndex(), -1);
    EXPECT_EQ(Window().Selector().placeholderText(), "2 components selected");
    // Rows common to both: TSampleComponent's, not the button's Caption.
    EXPECT_NE(Window().Model().FindRow("ByteProp"), nullptr);

    // Ctrl-click on a selected one takes it out again.
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::ControlModifier, surface.BoundsOf(sample2).center());
    EXPECT_EQ(Selection(Window()), std::vector<TPersistent*> { &sample1 });

    // The selector chooses too: the form comes first, then its components.
    const int button = Window().Selector().findText("Button1: TButton");
    ASSERT_GT(button, 0);
    Window().Selector().setFocus();
    Window().Selector().setCurrentIndex(button - 1);
    QTest::keyClick(&Window().Selector(), Qt::Key_Down);
    EXPECT_EQ(Selection(Window()), std::vector<TPersistent*> { &Component("Button1") });
    EXPECT_EQ(Window().Model().FindRow("Caption")->Editor().GetValue(), "OK");
}

// A click only moves the selector's current entry; renaming, deleting and
// undoing rebuild its list, and the selection's entry follows.
TEST_F(WindowTest, TheSelectorFollowsRenamesAndDeletions)
{
    gui::TDesignSurface& surface = Window().Surface();
    QComboBox& selector = Window().Selector();
    TComponent& sample2 = Component("Sample2");
    QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.BoundsOf(sample2).center());
    const int count = selector.count();

    Window().Document().Rename(sample2, "Renamed2");
    EXPECT_EQ(selector.currentText(), "Renamed2: TSampleComponent");
    EXPECT_EQ(selector.findText("Sample2: TSampleComponent"), -1);

    Window().Document().DeleteComponents({ &Component("Sample1") });
    EXPECT_EQ(selector.count(), count - 1);
    EXPECT_EQ(selector.findText("Sample1: TSampleComponent"), -1);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.BoundsOf(sample2).center());
    EXPECT_EQ(selector.currentText(), "Renamed2: TSampleComponent");

    Window().Document().Undo();
    EXPECT_EQ(selector.count(), count);
    const int sample1 = selector.findText("Sample1: TSampleComponent");
    ASSERT_GT(sample1, 0);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.BoundsOf(Component("Sample1")).center());
    EXPECT_EQ(selector.currentIndex(), sample1);
}

TEST_F(WindowTest, DraggingOnTheSurfaceMovesTheSelectionAsOneUndoStep)
{
    gui::TDesignSurface& surface = Window().Surface();
    Select({ "Sample1", "Sample2" });
    const QPoint from = surface.BoundsOf(Component("Sample2")).center();
    QTest::mousePress(&surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(&surface, from + QPoint(5, 2));
    QTest::mouseMove(&surface, from + QPoint(10, 5));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, from + QPoint(10, 5));
    EXPECT_EQ(Ord(Component("Sample1"), "Left"), 20);
    EXPECT_EQ(Ord(Component("Sample1"), "Top"), 25);
    EXPECT_EQ(Ord(Component("Sample2"), "Left"), 130);
    EXPECT_EQ(Window().Model().FindRow("Top")->Editor().GetValue(), "25") << "the grid shows the move";
    ASSERT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Sample1"), "Left"), 10);
    EXPECT_EQ(Ord(Component("Sample2"), "Top"), 20);
}

TEST_F(WindowTest, AMultiSelectionShowsDifferingValuesBlankAndWritesToAll)
{
    Select({ "Sample1", "Sample2" });
    EXPECT_EQ(Window().Model().FindRow("Width")->Editor().GetVisualValue(), "");
    // The grid marks the names of rows whose values differ.
    const auto markPixels = [&](const std::string& path) {
        const QImage picture = Grid().viewport()->grab().toImage();
        const QRect name = Grid().NameRect(Line(path));
        const QRect mark(name.left() - 4, name.top(), 4, name.height());
        int count = 0;
        for (int y = mark.top(); y <= mark.bottom(); ++y)
            for (int x = mark.left(); x <= mark.right(); ++x)
                count += picture.pixelColor(x, y) == QColor(230, 140, 0);
        return count;
    };
    ASSERT_TRUE(Grid().SetCurrentPath("Left"));
    EXPECT_GT(markPixels("Width"), 0);
    EXPECT_EQ(markPixels("Height"), 0) << "both are 50 high";

    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "") << "the editor opens with the visual value";
    QTest::keyClicks(edit, "64");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 64);
    EXPECT_EQ(Ord(Component("Sample2"), "Width"), 64);
    EXPECT_EQ(markPixels("Width"), 0);
}

// Undo restores exactly what each selected component had, also a value
// that no text in the grid gives back, whichever way it was written.
TEST_F(WindowTest, UndoAndRedoCoverEveryWriteForEveryComponent)
{
    Select({ "Sample1", "Sample2" });
    const PPropInfo extended = GetPropInfo(&Component("Sample1"), "ExtendedProp");
    const long double before1 = GetFloatProp(&Component("Sample1"), extended);
    const long double before2 = GetFloatProp(&Component("Sample2"), extended);
    TypeValue("ExtendedProp", "1 / 3");
    TypeValue("Height", "Height + 20");
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("Visible")).center());
    const int64_t visible1 = Ord(Component("Sample1"), "Visible");
    const int64_t visible2 = Ord(Component("Sample2"), "Visible");
    ASSERT_EQ(Window().Document().UndoCount(), 3);
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 70);

    Grid().setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(GetFloatProp(&Component("Sample1"), extended), before1);
    EXPECT_EQ(GetFloatProp(&Component("Sample2"), extended), before2);
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 50);
    EXPECT_EQ(Ord(Component("Sample2"), "Height"), 50);
    EXPECT_EQ(Ord(Component("Sample1"), "Visible"), 1);
    EXPECT_EQ(Ord(Component("Sample2"), "Visible"), 0);
    EXPECT_FALSE(Window().IsModified());
    EXPECT_EQ(Window().Model().FindRow("Height")->Editor().GetValue(), "50") << "the grid shows the undone value";

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 70);
    EXPECT_EQ(Ord(Component("Sample2"), "Height"), 70);
    EXPECT_EQ(Ord(Component("Sample1"), "Visible"), visible1);
    EXPECT_EQ(Ord(Component("Sample2"), "Visible"), visible2);
    EXPECT_NE(GetFloatProp(&Component("Sample1"), extended), before1);
}

TEST_F(WindowTest, TheLivePreviewShowsWhatTheTextWouldGiveWithoutWriting)
{
    Select({ "Sample1" });
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    TypeAndPreview(edit, "Width * 3");
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkPreview);
    EXPECT_EQ(Grid().Message(), "= 300");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);

    TypeAndPreview(edit, " +");
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkPreviewError);
    EXPECT_FALSE(Grid().Message().isEmpty());
    // The preview reads the other rows as they are: Height is 50.
    edit->clear();
    TypeAndPreview(edit, "Height - 1");
    EXPECT_EQ(Grid().Message(), "= 49");

    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkNone);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_FALSE(Window().IsModified());
    EXPECT_EQ(Window().Document().UndoCount(), 0);
}

// Keys typed before the next frame wait for it: the preview is worked out
// once, for the text there is then, however many keys came.
TEST_F(WindowTest, KeysTypedWithinAFrameArePreviewedOnceWithTheLastText)
{
    Select({ "Sample1" });
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    const size_t before = Window().Document().PreviewCount();
    QTest::keyClicks(edit, "Height * 4");
    EXPECT_EQ(Window().Document().PreviewCount(), before) << "no preview before the frame";
    EXPECT_TRUE(Grid().Editing().PreviewPending());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Grid().Editing().PreviewPending(); }));
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkPreview);
    EXPECT_EQ(Grid().Message(), "= 200");
    EXPECT_EQ(Window().Document().PreviewCount(), before + 1);

    // A key whose frame has not come when the edit ends gets no preview.
    QTest::keyClick(edit, Qt::Key_0);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(Grid().Editing().PreviewPending());
    QTest::qWait(40);
    EXPECT_EQ(Window().Document().PreviewCount(), before + 1);
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkNone);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
}

TEST_F(WindowTest, TheFilterShowsOnlyRowsWhoseNamesContainTheText)
{
    Select({ "Sample1" });
    QTest::keyClicks(&Window().FilterBox(), "bool");
    std::vector<std::string> names;
    for (const gui::TGridLine& line : Grid().Lines().Lines())
        names.push_back(line.Row->Name());
    EXPECT_EQ(names, (std::vector<std::string> { "ByteBoolProp", "WordBoolProp", "LongBoolProp" }));

    // A nested row that matches shows under its parent.
    Window().FilterBox().clear();
    QTest::keyClicks(&Window().FilterBox(), "red");
    EXPECT_GE(Grid().Lines().IndexOf("Color.Red"), 0);
    EXPECT_GE(Grid().Lines().IndexOf("Color"), 0);
    EXPECT_LT(Grid().Lines().IndexOf("Width"), 0);

    Window().FilterBox().clear();
    EXPECT_EQ(Grid().Lines().Lines().size(), Window().Model().Rows().size());
}

class FileTest : public WindowTest {
protected:
    TTempPath FFile { "form.txt" };
};

TEST_F(FileTest, AFormIsOpenedEditedAndSavedWithItsModifiedMarker)
{
    WriteFile(FFile.Str(), WriteComponentText(*CreateDemoForm()));
    ASSERT_TRUE(Window().OpenFile(QString::fromStdString(FFile.Str())));
    EXPECT_TRUE(Window().windowTitle().contains("form.txt"));
    EXPECT_FALSE(Window().isWindowModified());

    Select({ "Sample2" });
    TypeValue("Width", "Width + 1");
    EXPECT_TRUE(Window().isWindowModified());
    QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Window().isWindowModified());
    const auto saved = ReadComponentText(ReadFile(FFile.Str()));
    EXPECT_EQ(Ord(*saved->FindComponent("Sample2"), "Width"), 81);

    // An undo after the save makes the form differ from its file again.
    Window().Document().Undo();
    EXPECT_TRUE(Window().isWindowModified());
}

TEST_F(FileTest, AMalformedFileIsReportedWithItsPositionAndTheFormStays)
{
    WriteFile(FFile.Str(), "object Form1: TForm\n  Left = 1\n  Top = \n");
    TComponent* before = &Window().Form();
    EXPECT_FALSE(Window().OpenFile(QString::fromStdString(FFile.Str())));
    // The message a person reads; the exception's class only in the tooltip.
    EXPECT_TRUE(Window().ErrorText().contains(": Line 4, column 1")) << Window().ErrorText().toStdString();
    EXPECT_FALSE(Window().ErrorText().contains("EParserError")) << Window().ErrorText().toStdString();
    EXPECT_EQ(Window().ErrorClass(), "EParserError");
    EXPECT_EQ(&Window().Form(), before);
    Select({ "Sample1" });
    EXPECT_EQ(Window().Model().FindRow("Width")->Editor().GetValue(), "100");
}

// Closing with changes asks first; Cancel keeps the window and the changes.
TEST_F(FileTest, ClosingAsksBeforeChangesWouldBeLost)
{
    Select({ "Sample1" });
    TypeValue("Width", "1");
    ASSERT_TRUE(Window().IsModified());
    for (const QMessageBox::StandardButton answer : { QMessageBox::Cancel, QMessageBox::Discard }) {
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = box && box->objectName() == "unsavedChanges";
            if (box)
                QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        const bool closed = Window().close();
        EXPECT_TRUE(asked);
        EXPECT_EQ(closed, answer == QMessageBox::Discard);
    }
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 1);
}

// File > New (Ctrl+N) asks first about changes, as opening does: Cancel
// keeps the form, Discard starts an empty one with no file and no history,
// which is edited and undone as any other.
TEST_F(FileTest, NewAsksAboutChangesThenStartsAnEmptyForm)
{
    // The question, once answered, gives the activation back.
    const auto activate = [this] {
        Window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
    };
    const auto pressNew = [&](std::optional<QMessageBox::StandardButton> answer) {
        activate();
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = box && box->objectName() == "unsavedChanges";
            if (box)
                QTest::mouseClick(box->button(answer.value_or(QMessageBox::Cancel)), Qt::LeftButton);
        });
        QTest::keyClick(&Window(), Qt::Key_N, Qt::ControlModifier);
        QTest::qWait(0);
        return asked;
    };
    Select({ "Sample1" });
    TypeValue("Width", "1");
    ASSERT_TRUE(Window().IsModified());
    EXPECT_TRUE(pressNew(QMessageBox::Cancel));
    ASSERT_NE(Window().Model().FindComponent("Sample1"), nullptr) << "Cancel keeps the form";
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 1);
    EXPECT_TRUE(Window().IsModified());

    EXPECT_TRUE(pressNew(QMessageBox::Discard));
    EXPECT_EQ(Window().Form().Name(), "Form1");
    EXPECT_EQ(Window().Form().ComponentCount(), 0);
    EXPECT_EQ(Window().Model().FindComponent("Sample1"), nullptr);
    EXPECT_FALSE(Window().IsModified());
    EXPECT_FALSE(Window().Document().CanUndo());
    EXPECT_TRUE(Window().FileName().isEmpty());
    EXPECT_EQ(Window().Model().Selection(), (std::vector<TPersistent*> { &Window().Form() }));
    EXPECT_TRUE(Window().windowTitle().startsWith("Form1")) << Window().windowTitle().toStdString();

    TypeValue("Caption", "Orders");
    EXPECT_EQ(GetStrProp(&Window().Form(), GetPropInfo(&Window().Form(), "Caption")), "Orders");
    activate();
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(GetStrProp(&Window().Form(), GetPropInfo(&Window().Form(), "Caption")), "Form1");
    EXPECT_FALSE(Window().IsModified());
    // Nothing to lose: no question.
    EXPECT_FALSE(pressNew(std::nullopt));
    EXPECT_EQ(Window().Form().ComponentCount(), 0);
}

// The set rows' ellipsis opens the package's pop-up of check boxes, which
// writes each click at once; the clicks of one opening are one undo step,
// taken when the pop-up goes, none when nothing changed, and the pop-up
// goes with the window.
TEST_F(WindowTest, TheSetPopUpsClicksWriteAtOnceAndAreOneUndoStep)
{
    Select({ "Sample1" });
    const auto openPopup = [this]() -> QWidget* {
        ClickValue("FontStyles");
        if (!Grid().Editor() || !Grid().Editor()->EllipsisButton())
            return nullptr;
        QTest::mouseClick(Grid().Editor()->EllipsisButton(), Qt::LeftButton);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != &Window() && widget->isVisible() && !widget->findChildren<QCheckBox*>().isEmpty())
                return widget;
        }
        return nullptr;
    };
    const auto box = [](QWidget& popup, const char* text) -> QCheckBox* {
        for (QCheckBox* box : popup.findChildren<QCheckBox*>()) {
            if (box->text() == text)
                return box;
        }
        return nullptr;
    };
    // On the focused check box, as the user presses it.
    const auto pressEnter = [](QWidget& popup) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !popup.isAncestorOf(focused))
            focused = popup.findChildren<QCheckBox*>().front();
        QTest::keyClick(focused, Qt::Key_Return);
        QApplication::processEvents();
    };
    const auto fontStyles = [this] { return Window().Model().FindRow("FontStyles")->Editor().GetValue(); };

    // Opened and left with Enter, it changed nothing and leaves no step.
    QPointer<QWidget> popup = openPopup();
    ASSERT_NE(popup, nullptr) << "no pop-up of check boxes opened";
    EXPECT_TRUE(box(*popup, "fsBold")->isChecked());
    pressEnter(*popup);
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    EXPECT_EQ(Window().Document().UndoCount(), 0);
    EXPECT_FALSE(Window().IsModified());

    // Two clicks write at once and are one step when the pop-up goes.
    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(box(*popup, "fsItalic"), Qt::LeftButton);
    EXPECT_EQ(fontStyles(), "[fsBold,fsItalic]");
    QTest::mouseClick(box(*popup, "fsUnderline"), Qt::LeftButton);
    EXPECT_EQ(fontStyles(), "[fsBold,fsItalic,fsUnderline]");
    EXPECT_TRUE(Window().IsModified());
    pressEnter(*popup);
    EXPECT_EQ(Window().Document().UndoCount(), 1);
    Window().Document().Undo();
    EXPECT_EQ(fontStyles(), "[fsBold]");
    Window().Document().Redo();
    EXPECT_EQ(fontStyles(), "[fsBold,fsItalic,fsUnderline]");

    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    Window().Document().SetClean();
    ASSERT_TRUE(Window().OpenFile(QString::fromStdString(TestFormFile())));
    QApplication::processEvents();
    EXPECT_TRUE(popup.isNull() || !popup->isVisible()) << "the pop-up would write to a form that is gone";
}

}
