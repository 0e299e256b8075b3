/*
 * Drives the check-box pop-up that edits a set property and compares what the component ends up
 * holding. Open puts a starting value into a TSetSample, builds an editor on one of its properties
 * and calls Edit; the helpers then send mouse, key and activation events to the form that came up.
 * The sample logs the writes its setter accepts and can throw from it, so tests check the order of
 * writes as well as the result. A closed form lives on until messages are processed, so tests do
 * that before they expect it gone.
 */
#include "units/SetProp.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;
using namespace vcl::forms;
using SetProp::TSetEditForm;
using SetProp::TSetEditProperty;

namespace {

// An enumeration of `count` elements with names of growing length, and a
// set of it.
struct TWideSet {
    explicit TWideSet(int32_t count)
        : Enum(MakeEnumType("TWide" + std::to_string(count), Names(count)))
        , Set(MakeSetType("TWide" + std::to_string(count) + "Set", &Enum))
    {
    }
    static std::vector<std::string> Names(int32_t count)
    {
        std::vector<std::string> names;
        // The count of W's runs from 0 to 6 and starts over: elWWWWWW6 is followed by el7. In a
        // column of 16 the widest caption is thus not the last one.
        for (int32_t i = 0; i < count; ++i)
            names.push_back("el" + std::string(static_cast<size_t>(i % 7), 'W') + std::to_string(i));
        return names;
    }
    // Declared before Set because members are initialised in this order and MakeSetType is handed
    // Enum's address.
    TTypeInfo Enum;
    TTypeInfo Set;
};

// 16 elements fill one column, 17 and 20 run into a second, and 33 would need a third.
const TWideSet Wide16(16);
const TWideSet Wide17(17);
const TWideSet Wide20(20);
const TWideSet Wide33(33);

// A component whose font styles log every write and can refuse them.
class TSetSample : public TComponent {
public:
    VCL_CLASS(TSetSample)
    TFontStyles GetStyles() const { return FStyles; }
    void SetStyles(TFontStyles value)
    {
        // Thrown before the store, so a refused write changes neither FStyles nor Writes.
        if (Refuse)
            throw EConvertError("Styles refused");
        FStyles = value;
        Writes.push_back(value);
    }

    // Public so that a test can change the value behind the editor's back: a direct store is
    // neither logged nor refused.
    TFontStyles FStyles = 0;
    TSetValue FWide16 = 0;
    TSetValue FWide17 = 0;
    TSetValue FWide20 = 0;
    TSetValue FWide33 = 0;
    TShiftState FShift = 0;
    std::vector<TFontStyles> Writes;
    bool Refuse = false;
};

const TClassInfo& TSetSample::StaticClass()
{
    using T = TSetSample;
    // Styles goes through the accessors, so an editor's write is logged and can fail; the other
    // properties are bound to their fields.
    static const auto info = TClassBuilder<T>("TSetSample", &TComponent::StaticClass())
                                 .Accessors("Styles", TypeInfo_TFontStyles(), &T::GetStyles, &T::SetStyles)
                                 .Field("Wide16", &Wide16.Set, &T::FWide16)
                                 .Field("Wide17", &Wide17.Set, &T::FWide17)
                                 .Field("Wide20", &Wide20.Set, &T::FWide20)
                                 .Field("Wide33", &Wide33.Set, &T::FWide33)
                                 .Field("Shift", TypeInfo_TShiftState(), &T::FShift)
                                 .Build();
    return *info;
}

// Each style is the bit of its check box, 1 << index: box 0 is Bold, box 3 is StrikeOut with 8.
constexpr TFontStyles Bold = 1;
constexpr TFontStyles Italic = 2;
constexpr TFontStyles Underline = 4;
constexpr TFontStyles StrikeOut = 8;

class SetEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        Sample = Root.Insert(std::make_unique<TSetSample>());
        Application().OnException = [this](const std::exception& e) {
            const auto* known = dynamic_cast<const Exception*>(&e);
            Reported.push_back(known ? known->Message() : e.what());
        };
        // No window lies under the cursor, so the pop-up opens at it.
        SetStandInCursorPos(TPoint { 500, 400 });
        Screen().SetStandInSize(TPoint { 4000, 3000 });
    }

    void TearDown() override
    {
        // The editor goes first, then the forms, since a pop-up can outlive its editor. Queued
        // frees run while OnException is still set; it is cleared after them because it captures
        // this fixture.
        Editor.reset();
        Application().FreeForms(TSetEditForm::StaticClass());
        Application().ProcessMessages();
        Application().OnException = nullptr;
        SetStandInCursorPos(std::nullopt);
        Screen().SetStandInSize(std::nullopt);
    }

    TSetEditProperty& Open(const std::string& property, TFontStyles value = 0)
    {
        // A direct store, so nothing is added to Writes.
        Sample->FStyles = value;
        // Assigned before Edit runs, so a test can still ask the editor for its form after Edit
        // has thrown.
        Editor = std::make_unique<TSetEditProperty>(&Designer, 1);
        Editor->SetPropEntry(0, Sample, GetPropInfo(Sample, property));
        Editor->Initialize();
        Editor->Edit();
        if (Editor->EditForm()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(Editor->EditForm()->Handle()));
        }
        return *Editor;
    }

    // Valid only while the editor has a form: after Editor.reset() or a true Released() there is
    // none to refer to.
    TSetEditForm& Form() const { return *Editor->EditForm(); }
    QWidget* Box(int32_t index) const { return Form().CheckBoxPanel->Controls(index)->Handle(); }
    std::vector<bool> Checks() const
    {
        std::vector<bool> checks;
        for (int32_t i = 0; i < Form().CheckBoxPanel->ControlCount(); ++i)
            checks.push_back(ClassCast<TCheckBox>(*Form().CheckBoxPanel->Controls(i)).GetChecked());
        return checks;
    }
    void Click(int32_t index) { QTest::mouseClick(Box(index), Qt::LeftButton, {}, QPoint(30, 8)); }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // A right click on the panel, then a click on the item of that caption.
    void Menu(const QString& caption)
    {
        // The first box starts at (8, 8), so (2, 2) hits the bare panel.
        QTest::mouseClick(Form().CheckBoxPanel->Handle(), Qt::RightButton, {}, QPoint(2, 2));
        QMenu* menu = nullptr;
        // Polls, as the menu may not be up when the click returns. A failed ASSERT or FAIL leaves
        // only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        for (QAction* action : menu->actions()) {
            // Qt puts the shortcut after a tab in an item's text; the caption is compared without
            // it but with its &.
            if (action->text().section('\t', 0, 0) == caption) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        FAIL() << "no item " << caption.toStdString();
    }

    // Another window takes the activation.
    void Deactivate()
    {
        Other.setGeometry(10, 10, 20, 20);
        Other.show();
        Other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    }

    // Runs the frees that releases queued; true when the pop-up went.
    bool Released()
    {
        Application().ProcessMessages();
        return Editor->EditForm() == nullptr;
    }

    // Destroyed in reverse order: Editor before the Designer it was given, Designer before Root.
    TComponent Root;
    dsgn::TFormDesigner Designer { &Root };
    TSetSample* Sample = nullptr;
    std::unique_ptr<TSetEditProperty> Editor;
    std::vector<std::string> Reported;
    QWidget Other;
};

struct TLayoutCase {
    const char* Property;
    int32_t Count;
    int32_t Height;
};

// Box i stands in column i / 16 and row i % 16, with 19 pixels per row. Box 17 is thus in the
// second column, from 8 + 19 = 27 down to 44. The form's height is 8 + 19 * rows: 84 for four
// boxes, 312 for sixteen or more.
TEST_F(SetEditTest, ChecksBoxesStandInTwoColumnsOfSixteenUnderTheCursor)
{
    const TLayoutCase cases[] = { { "Styles", 4, 84 }, { "Wide16", 16, 312 }, { "Wide17", 17, 312 },
        { "Wide20", 20, 312 } };
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.Property);
        Open(c.Property);
        TSetEditForm& form = Form();
        ASSERT_EQ(form.CheckBoxPanel->ControlCount(), c.Count);
        int32_t widths[2] = { 0, 0 };
        for (int32_t i = 0; i < c.Count; ++i) {
            const std::string caption = form.CheckBoxPanel->Controls(i)->GetCaption();
            EXPECT_EQ(caption, GetEnumName(GetTypeData(Editor->GetPropType())->CompType, i));
            int32_t& width = widths[i / 16];
            width = std::max(width, form.Canvas().TextWidth(caption));
        }
        // Both columns get these 20 pixels, even an empty second one: with four boxes widths[1] is
        // 20 and still counts in formWidth.
        widths[0] += 20;
        widths[1] += 20;
        for (int32_t i = 0; i < c.Count; ++i) {
            SCOPED_TRACE(i);
            const TRect bounds = form.CheckBoxPanel->Controls(i)->GetBoundsRect();
            const int32_t left = i < 16 ? 8 : 8 + 17 + widths[0];
            const int32_t width = widths[i / 16];
            EXPECT_EQ(bounds, Rect(left, 8 + 19 * (i % 16), left + width, 8 + 19 * (i % 16) + 17));
        }
        const int32_t formWidth = widths[0] + 17 + widths[1] + 17;
        EXPECT_EQ(form.GetBoundsRect(), Rect(500, 400, 500 + formWidth, 400 + c.Height));
        EXPECT_EQ(form.GetSetValue(), 0);
        EXPECT_TRUE(Box(0)->hasFocus());
        const Qt::WindowFlags flags = form.Handle()->windowFlags();
        EXPECT_TRUE((flags & Qt::FramelessWindowHint) && (flags & Qt::WindowStaysOnTopHint));
        Editor.reset();
        Application().FreeForms(TSetEditForm::StaticClass());
    }
}

TEST_F(SetEditTest, AThirdColumnIsARangeErrorAndLeavesNoForm)
{
    // Forms count among the application's components, so an equal count afterwards shows that none
    // was left behind.
    const int32_t forms = Application().ComponentCount();
    // Element 32 would stand in column 32 / 16 = 2, the third. The error reaches the caller of
    // Edit and not OnException.
    EXPECT_THROW(Open("Wide33"), ERangeError);
    EXPECT_EQ(Editor->EditForm(), nullptr);
    EXPECT_EQ(Application().ComponentCount(), forms);
    EXPECT_TRUE(Reported.empty());
}

TEST_F(SetEditTest, NearTheScreensEdgesThePopUpSitsAboveOrLeftOfTheWindow)
{
    // The window under the cursor spans 100 .. 300 across and 200 .. 400 down.
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(100, 200, 200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SetStandInCursorPos(TPoint { 150, 250 });
    struct TCase {
        int32_t ScreenWidth;
        int32_t ScreenHeight;
        // A negative value stands for 100 minus the width measured once the pop-up is open, which
        // makes it end at the window's left edge.
        int32_t Left;
        int32_t Top;
    };
    // Wide16: 312 high; its width is measured once it is open.
    const TCase cases[] = {
        { 4000, 3000, 100, 400 },
        { 4000, 500, 100, 200 - 312 },
        { 350, 3000, -1, 400 },
        { 350, 500, -1, 200 - 312 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ScreenWidth) + "x" + std::to_string(c.ScreenHeight));
        // Below the window the pop-up would end at 400 + 312 = 712, past a screen 500 high; it
        // then starts at 200 - 312 = -112.
        Screen().SetStandInSize(TPoint { c.ScreenWidth, c.ScreenHeight });
        Open("Wide16");
        const TRect bounds = Form().GetBoundsRect();
        const int32_t width = bounds.Right - bounds.Left;
        EXPECT_EQ(bounds.Left, c.Left < 0 ? 100 - width : c.Left);
        EXPECT_EQ(bounds.Top, c.Top);
        EXPECT_EQ(bounds.Bottom - bounds.Top, 312);
        Editor.reset();
        Application().FreeForms(TSetEditForm::StaticClass());
    }
}

TEST_F(SetEditTest, EveryClickWritesAtOnceAndCancelRestoresTheValueReadAtConstruction)
{
    Open("Styles", Bold);
    EXPECT_EQ(Checks(), (std::vector<bool> { true, false, false, false }));
    Sample->Writes.clear();
    Click(1);
    EXPECT_EQ(Sample->FStyles, Bold | Italic);
    Click(3);
    Click(0);
    // As bits, the starting 1 becomes 3, then 11, then 10.
    EXPECT_EQ(Sample->Writes, (std::vector<TFontStyles> { Bold | Italic, Bold | Italic | StrikeOut, Italic | StrikeOut }));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Sample->FStyles, Bold);
    // A deactivation the platform reports late, after Cancel, writes nothing.
    QEvent late(QEvent::WindowDeactivate);
    // Escape has closed the form but no messages have been processed, so Form() is still valid
    // here; Released has to come after.
    QCoreApplication::sendEvent(Form().Handle(), &late);
    EXPECT_EQ(Sample->FStyles, Bold);
    EXPECT_TRUE(Released());
}

TEST_F(SetEditTest, ClosingThePopUpFreesIt)
{
    Open("Styles", Bold);
    Form().Handle()->close();
    EXPECT_TRUE(Released());
    EXPECT_EQ(Sample->FStyles, Bold);
}

TEST_F(SetEditTest, ResetRestoresAndStaysOpenAcceptKeepsTheClicks)
{
    Open("Styles", Underline);
    // The clicks take 4 to 5 and then to 1. Reset clears box 0, writing 0, and then checks box 2,
    // writing 4.
    Click(0);
    Click(2);
    Sample->Writes.clear();
    Menu("&Reset");
    EXPECT_EQ(Sample->FStyles, Underline);
    EXPECT_EQ(Checks(), (std::vector<bool> { false, false, true, false }));
    // One write per box that changed, with the boxes as they stood; Reset's
    // own last write finds the value already there.
    EXPECT_EQ(Sample->Writes, (std::vector<TFontStyles> { 0, Underline }));
    EXPECT_FALSE(Released());
    EXPECT_TRUE(Form().Showing());

    Click(1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Sample->FStyles, Underline | Italic);
    EXPECT_TRUE(Released());
}

TEST_F(SetEditTest, LosingTheActivationWritesAndCloses)
{
    Open("Styles", 0);
    Click(2);
    // The value changed behind the pop-up: the deactivation writes the boxes'.
    Sample->FStyles = Bold;
    Sample->Writes.clear();
    Deactivate();
    EXPECT_EQ(Sample->Writes, (std::vector<TFontStyles> { Underline }));
    EXPECT_TRUE(Released());
}

TEST_F(SetEditTest, SelectAllAndNoneWriteOncePerChangedBox)
{
    Open("Styles", Bold | Italic);
    Sample->Writes.clear();
    Menu("Select &All");
    // Boxes 2 and 3 are the unchecked ones: 3 becomes 7, then 15.
    EXPECT_EQ(Sample->Writes, (std::vector<TFontStyles> { Bold | Italic | Underline, Bold | Italic | Underline | StrikeOut }));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Released());

    Open("Styles", 0);
    Sample->Writes.clear();
    Menu("Select &None");
    EXPECT_TRUE(Sample->Writes.empty());
    // The menu gave the activation back: losing it still closes the pop-up.
    Deactivate();
    EXPECT_TRUE(Released());
}

TEST_F(SetEditTest, AReusedPopUpKeepsItsFirstValueANewOneTakesTheValueOfItsMoment)
{
    Open("Styles", Bold);
    TSetEditForm* first = &Form();
    Click(1);
    Sample->FStyles = StrikeOut;
    // The form is still open, so Edit shows it again: its boxes now follow the 8, while Escape
    // still restores the 1 of its construction.
    Editor->Edit();
    EXPECT_EQ(&Form(), first);
    EXPECT_EQ(Checks(), (std::vector<bool> { false, false, false, true }));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Sample->FStyles, Bold);
    ASSERT_TRUE(Released());

    Sample->FStyles = Italic;
    Editor->Edit();
    ASSERT_NE(Editor->EditForm(), nullptr);
    EXPECT_EQ(Form().OriginalValue(), static_cast<int32_t>(Italic));

    // Opened again before the released pop-up is freed: a new one shows.
    TSetEditForm* released = &Form();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form().Handle()));
    Key(Qt::Key_Return);
    Sample->FStyles = Underline;
    Editor->Edit();
    // The old form is not freed yet, so the new one cannot have been given its address, and
    // different pointers do mean different forms.
    ASSERT_NE(Editor->EditForm(), released);
    EXPECT_TRUE(Form().Showing());
    EXPECT_EQ(Form().OriginalValue(), static_cast<int32_t>(Underline));
    // Now the old form is freed; the editor must keep its pointer to the new one.
    Application().ProcessMessages();
    ASSERT_NE(Editor->EditForm(), nullptr);
    EXPECT_TRUE(Form().Showing());
}

TEST_F(SetEditTest, AWriteTheComponentRefusesIsReportedAndLeavesThePopUpOpen)
{
    Open("Styles", Bold);
    Click(1);
    Sample->Refuse = true;
    Key(Qt::Key_Escape);
    // The value changed behind the pop-up, so the deactivation has to write.
    Sample->FStyles = Bold;
    Deactivate();
    // One report is from Escape, whose restoring write failed, the other from the write on
    // deactivation.
    EXPECT_EQ(Reported, (std::vector<std::string> { "Styles refused", "Styles refused" }));
    EXPECT_EQ(Sample->FStyles, Bold);
    EXPECT_FALSE(Released());
    EXPECT_TRUE(Form().Showing());
}

TEST_F(SetEditTest, ThePopUpOutlivesItsEditorAndKeepsWritingToTheSameComponent)
{
    Open("Styles", Bold);
    // Form(), Box and Click go through Editor, so the form and its name are kept here before the
    // editor is destroyed.
    TSetEditForm* form = &Form();
    const std::string name = form->Name();
    TSetEditProperty* opener = Editor.get();
    Editor.reset();
    ASSERT_NE(form->Editor(), nullptr);
    EXPECT_NE(form->Editor(), opener);
    QTest::mouseClick(form->CheckBoxPanel->Controls(2)->Handle(), Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_EQ(Sample->FStyles, Bold | Underline);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Sample->FStyles, Bold);
    Application().ProcessMessages();
    EXPECT_EQ(Application().FindComponent(name), nullptr);
}

TEST(SetEditProperty, OffersADialogNeverAListAndRegistersForTheTenSetTypes)
{
    TComponent root;
    dsgn::TFormDesigner designer(&root);
    auto* sample = root.Insert(std::make_unique<TSetSample>());
    TSetEditProperty editor(&designer, 1);
    editor.SetPropEntry(0, sample, GetPropInfo(sample, "Styles"));
    editor.Initialize();
    const dsgn::TPropertyAttributes attributes = editor.GetAttributes();
    EXPECT_TRUE(attributes & dsgn::paDialog);
    EXPECT_FALSE(attributes & dsgn::paValueList);
    EXPECT_TRUE(attributes & dsgn::paSubProperties);
    editor.GetProperties([](std::unique_ptr<dsgn::TPropertyEditor> row) {
        EXPECT_EQ(&row->ClassType(), &BoolProp::TSetElementPropertyEx::StaticClass());
    });

    dsgn::TRegistrationGroup group;
    SetProp::Register();
    // Ten types that Register covers and, last, TShiftState, which stays with the general
    // TSetProperty.
    const PTypeInfo types[] = { TypeInfo_TFontStyles(), TypeInfo_TBorderIcons(), TypeInfo_TMenuAnimation(),
        TypeInfo_TAnchors(), TypeInfo_TGridOptions(), TypeInfo_TOpenOptions(), TypeInfo_TFontDialogOptions(),
        TypeInfo_TColorDialogOptions(), TypeInfo_TPrintDialogOptions(), TypeInfo_TFindOptions(),
        TypeInfo_TShiftState() };
    for (const PTypeInfo type : types) {
        SCOPED_TRACE(type->Name);
        // Built by hand with the same name each time, so only the type can change the editor
        // chosen.
        TPropInfo prop;
        prop.Name = "Options";
        prop.PropType = type;
        const dsgn::TPropertyEditorClass chosen = dsgn::GetEditorClass(&prop, TSetSample::StaticClass());
        EXPECT_EQ(chosen.Info->ClassName(), type == TypeInfo_TShiftState() ? "TSetProperty" : "TSetEditProperty");
    }
}

}
