/*
 * Builds a form from a text resource and drives it through real Qt windows with simulated mouse
 * and keyboard input. Each FormsTest case gets a new form owned by the application; handlers of
 * the form write to a static log, which the cases compare with the expected sequence. Cases that
 * need focus or input first show the form and wait until its window is active. Releasing a form
 * hides it at once but destroys it later, when messages are processed, so the order of those calls
 * matters throughout.
 */
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;
using namespace vcl::forms;

namespace {

// A form laid out by a resource: a panel with a context menu of two items,
// Enter and Esc their short-cuts, and check boxes added by code.
class TTestForm : public forms::TForm {
public:
    VCL_CLASS(TTestForm)
    TTestForm()
    {
        // Has to come first: reading the resource fills Panel and the other component pointers,
        // and the loop below parents its boxes to Panel.
        ReadFormResource("TTESTFORM");
        for (int32_t i = 0; i < 2; ++i) {
            auto* box = Insert(std::make_unique<TCheckBox>());
            // The boxes keep their default height, 17, and start at y = 8 and y = 8 + 19 = 27. The
            // window test below derives its screen rectangle from these numbers.
            box->SetBounds(8, 8 + 19 * i, 80, box->GetHeight());
            box->SetCaption("Box" + std::to_string(i));
            // Takes the caption from the sender and captures nothing, so one handler text serves
            // both boxes.
            box->OnClick = [](TObject* sender) { Events.push_back("click " + ClassCast<TCheckBox>(*sender).GetCaption()); };
            box->SetParent(Panel);
        }
        // Needs the boxes in place: Controls(0) is Box0, which must hold the focus once the form
        // is active.
        SetActiveControl(Panel->Controls(0));
    }
    ~TTestForm() override { ++Destroyed; }

    void OkClick(TObject*) { Events.emplace_back("ok"); }
    void CancelClick(TObject*) { Events.emplace_back("cancel"); }
    // Choosing caFree turns closing the window into freeing the form.
    void FormClose(TObject*, TCloseAction& action) { action = TCloseAction::caFree; }
    void FormDeactivate(TObject*) { Events.emplace_back("deactivate"); }

    TPanel* Panel = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem* OkItem = nullptr;
    TMenuItem* Line = nullptr;
    TMenuItem* CancelItem = nullptr;
    // Kept outside the form, so a freed form's events can still be read.
    static inline std::vector<std::string> Events;
    // Static for the same reason as the log: it is read after the form is gone.
    static inline int32_t Destroyed = 0;
};

const TClassInfo& TTestForm::StaticClass()
{
    using T = TTestForm;
    // These names are what the resource text refers to, for components as well as for handlers.
    // Renaming one here means renaming it in the text too.
    static const auto info = TClassBuilder<T>("TTestForm", &forms::TForm::StaticClass())
                                 .ComponentField("Panel", &T::Panel)
                                 .ComponentField("Menu", &T::Menu)
                                 .ComponentField("OkItem", &T::OkItem)
                                 .ComponentField("Line", &T::Line)
                                 .ComponentField("CancelItem", &T::CancelItem)
                                 .Method("OkClick", TypeInfo_TNotifyEvent(), &T::OkClick)
                                 .Method("CancelClick", TypeInfo_TNotifyEvent(), &T::CancelClick)
                                 .Method("FormClose", TypeInfo_TCloseEvent(), &T::FormClose)
                                 .Method("FormDeactivate", TypeInfo_TNotifyEvent(), &T::FormDeactivate)
                                 .Build();
    return *info;
}

// The panel names Menu before the menu object appears, so the reference can be resolved only after
// the later object has been read. The right-click test depends on that link.
const std::string TestFormText = R"(object TestForm: TTestForm
  BorderStyle = bsNone
  FormStyle = fsStayOnTop
  KeyPreview = True
  ClientWidth = 200
  ClientHeight = 100
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  OnClose = FormClose
  OnDeactivate = FormDeactivate
  object Panel: TPanel
    Align = alClient
    PopupMenu = Menu
    TabOrder = 0
  end
  object Menu: TPopupMenu
    object OkItem: TMenuItem
      Caption = '&Ok'
      ShortCut = 13
      OnClick = OkClick
    end
    object Line: TMenuItem
      Caption = '-'
    end
    object CancelItem: TMenuItem
      Caption = 'Ca&ncel'
      ShortCut = 27
      OnClick = CancelClick
    end
  end
end
)";

class FormsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFormClasses();
        // Static, so the resource stays registered after this function returns and every form of
        // the suite can read it.
        static const TFormResource resource("TTESTFORM", TestFormText);
    }

    void SetUp() override
    {
        TTestForm::Destroyed = 0;
        TTestForm::Events.clear();
        // The application takes ownership; Form is a borrowed pointer that dangles once the form
        // has been freed.
        Form = Application().InsertForm(std::make_unique<TTestForm>());
    }

    void TearDown() override
    {
        // Goes by class and not through Form, because some tests have already freed their form by
        // now.
        Application().FreeForms(TTestForm::StaticClass());
        Application().ProcessMessages();
    }

    void ShowAndWait()
    {
        Form->Show();
        // A failed ASSERT leaves only this helper; the calling test continues.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Handle()));
    }

    QWidget* BoxWidget(int32_t index) { return Form->Panel->Controls(index)->Handle(); }

    // The menu Qt opened for the panel, waited for.
    QMenu* OpenMenu()
    {
        // Stays null if no popup appears before the wait times out. The wait's own result is
        // therefore dropped, and the caller checks the pointer.
        QMenu* menu = nullptr;
        (void)QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        return menu;
    }

    TTestForm* Form = nullptr;
};

TEST_F(FormsTest, TheResourceMakesAFramelessStayOnTopFormWithItsControls)
{
    const Qt::WindowFlags flags = Form->Handle()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form->GetClientWidth(), 200);
    // With alClient the panel fills the whole 200 by 100 client area.
    EXPECT_EQ(Form->Panel->GetBoundsRect(), Rect(0, 0, 200, 100));
    ASSERT_EQ(Form->Panel->ControlCount(), 2);
    EXPECT_EQ(Form->Panel->Controls(1)->GetHeight(), 17);
    EXPECT_EQ(Form->OkItem->GetParent(), &Form->Menu->Items());
    EXPECT_EQ(Form->Menu->Items().Count(), 3);
    EXPECT_EQ(Form->CancelItem->GetStrippedCaption(), "Cancel");
    EXPECT_TRUE(Form->Line->IsLine());
    EXPECT_EQ(Form->Canvas().TextWidth("Box0"), QFontMetrics(Form->Handle()->font()).horizontalAdvance("Box0"));
    // With two boxes the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_THROW(Form->Panel->Controls(2), EListError);

    ShowAndWait();
    EXPECT_TRUE(BoxWidget(0)->hasFocus());
}

TEST_F(FormsTest, ACheckBoxReportsEveryChangeOfItsStateByUserOrCode)
{
    ShowAndWait();
    auto& box = ClassCast<TCheckBox>(*Form->Panel->Controls(1));
    // Three changes give three events: the mouse click checks the box, setting it to true again
    // changes nothing, setting it to false reports, and the space key checks it once more.
    QTest::mouseClick(BoxWidget(1), Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_TRUE(box.GetChecked());
    box.SetChecked(true);
    box.SetChecked(false);
    QTest::keyClick(BoxWidget(1), Qt::Key_Space);
    EXPECT_EQ(TTestForm::Events, (std::vector<std::string> { "click Box1", "click Box1", "click Box1" }));
}

TEST_F(FormsTest, EnterAndEscOnACheckBoxRunTheMenuItemsOfThePanelAroundIt)
{
    ShowAndWait();
    // The boxes have no menu of their own; the keys reach the items through the panel's menu.
    // Shift+Esc matches no short-cut, and a disabled item does not run, so the log stays at two
    // entries.
    QTest::keyClick(BoxWidget(0), Qt::Key_Return);
    QTest::keyClick(BoxWidget(1), Qt::Key_Escape);
    QTest::keyClick(BoxWidget(1), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(TTestForm::Events, (std::vector<std::string> { "ok", "cancel" }));
    Form->CancelItem->SetEnabled(false);
    QTest::keyClick(BoxWidget(1), Qt::Key_Escape);
    EXPECT_EQ(TTestForm::Events.size(), 2u);
}

TEST_F(FormsTest, ARightClickOnThePanelOpensItsMenuWhoseItemsRun)
{
    ShowAndWait();
    // The point (150, 80) is clear of the boxes, which end at x = 88 and y = 44, so the panel
    // itself receives the click.
    QTest::mouseClick(Form->Panel->Handle(), Qt::RightButton, {}, QPoint(150, 80));
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    QAction* cancel = nullptr;
    for (QAction* action : menu->actions()) {
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        // Qt's text carries the short-cut after a tab, hence the comparison of the start alone.
        if (action->text().startsWith("Ca&ncel"))
            cancel = action;
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "&Ok\tEnter", "-", "Ca&ncel\tEsc" }));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cancel).center());
    EXPECT_EQ(TTestForm::Events, (std::vector<std::string> { "cancel" }));
}

TEST_F(FormsTest, ReleaseFreesTheFormAfterTheEventNotInsideIt)
{
    ShowAndWait();
    // Replaces the handler from the resource, so "ok" is not logged. The entry written after
    // Release shows that the form outlives its own event.
    Form->OkItem->OnClick = [this](TObject*) {
        Form->Release();
        TTestForm::Events.emplace_back("still here");
    };
    QTest::keyClick(BoxWidget(0), Qt::Key_Return);
    EXPECT_EQ(TTestForm::Destroyed, 0);
    EXPECT_EQ(TTestForm::Events, (std::vector<std::string> { "still here" }));
    EXPECT_FALSE(Form->Showing());
    // The form is destroyed here. The checks that follow use the static counter and a lookup by
    // name, not Form.
    Application().ProcessMessages();
    EXPECT_EQ(TTestForm::Destroyed, 1);
    EXPECT_EQ(Application().FindComponent("TestForm"), nullptr);
}

TEST_F(FormsTest, ClosingWithTheFreeActionFreesTheForm)
{
    ShowAndWait();
    Form->Handle()->close();
    Application().ProcessMessages();
    EXPECT_EQ(TTestForm::Destroyed, 1);
}

TEST_F(FormsTest, LosingTheActivationIsReportedOnlyWhileTheFormIsNotReleased)
{
    ShowAndWait();
    QWidget other;
    other.setGeometry(300, 300, 50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(TTestForm::Events, (std::vector<std::string> { "deactivate" }));

    ShowAndWait();
    Form->Release();
    // Cleared after Release, so an entry found later can come only from the change of activation.
    // The form may be freed during the wait and is not touched again.
    TTestForm::Events.clear();
    other.activateWindow();
    QTest::qWait(20);
    EXPECT_TRUE(TTestForm::Events.empty());
}

TEST_F(FormsTest, WindowsAreFoundUnderAPointAndMeasured)
{
    ShowAndWait();
    // The form has no border, so the second box, at (8, 27) and 80 by 17 in size, lies at (48, 77)
    // to (128, 94) on the screen.
    Form->SetBounds(40, 50, 200, 100);
    TRect rect = Rect(1, 2, 3, 4);
    // The innermost control at the point: the second check box, then the
    // panel around it; each measured on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowFromPoint({ 50, 80 }) == HandleOf(*Form->Panel->Controls(1)); }));
    EXPECT_EQ(WindowFromPoint({ 200, 140 }), HandleOf(*Form->Panel));
    EXPECT_NE(GetWindowRect(HandleOf(*Form->Panel->Controls(1)), rect), 0);
    EXPECT_EQ(rect, Rect(48, 77, 128, 94));
    EXPECT_NE(GetWindowRect(HandleOf(*Form), rect), 0);
    EXPECT_EQ(rect, Rect(40, 50, 240, 150));
    EXPECT_EQ(WindowFromPoint({ 1000, 1000 }), 0u);
    TRect untouched = Rect(1, 2, 3, 4);
    EXPECT_EQ(GetWindowRect(0, untouched), 0);
    EXPECT_EQ(GetWindowRect(HandleOf(*Form) + 1, untouched), 0);
    EXPECT_EQ(untouched, Rect(1, 2, 3, 4));

    // Cursor position and screen size do not belong to the form and TearDown resets neither, so
    // each is put back here with nullopt.
    SetStandInCursorPos(TPoint { 7, 9 });
    TPoint cursor;
    EXPECT_TRUE(GetCursorPos(cursor));
    EXPECT_EQ(cursor, (TPoint { 7, 9 }));
    SetStandInCursorPos(std::nullopt);
    Screen().SetStandInSize(TPoint { 640, 480 });
    EXPECT_EQ(Screen().Width(), 640);
    EXPECT_EQ(Screen().Height(), 480);
    Screen().SetStandInSize(std::nullopt);
}

class TNoResourceForm : public forms::TForm {
public:
    VCL_CLASS(TNoResourceForm)
    TNoResourceForm() { ReadFormResource("TNORESOURCEFORM"); }
};

VCL_CLASS_INFO(TNoResourceForm, forms::TForm)

TEST(FormResources, AMissingResourceIsAResourceError)
{
    EXPECT_THROW(TNoResourceForm(), EResourceError);
}

}
