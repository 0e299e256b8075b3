// The inspector grid driven with the mouse and the keyboard: values typed
// and written through the row's editor, failed writes, the value lists, the
// double-click, expanding rows, and every cell drawn by its editor.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/ErrorText.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QImage>

#include <optional>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;
using TMessageKind = gui::TPropertyGrid::TMessageKind;

// Draws its cells as flat colours, one for each state the grid can tell it,
// so that the test sees which hook drew what; and counts its Edit calls.
class TMarkerEditor : public dsgn::TIntegerProperty {
public:
    VCL_CLASS(TMarkerEditor)
    using dsgn::TIntegerProperty::TIntegerProperty;
    // Static, because the grid makes the editor objects itself and the test has none to ask. The
    // fixture's SetUp sets it back to 0, since it would otherwise carry over from one test to the
    // next.
    static inline int EditCalls = 0;

    dsgn::TPropertyAttributes GetAttributes() override
    {
        // The dialog attribute is what gives the row its ellipsis button and sends a double click
        // to Edit.
        return dsgn::TIntegerProperty::GetAttributes() | dsgn::paDialog;
    }
    // Like a pop-up whose two clicks each write.
    void Edit() override
    {
        // Two separate writes in one call raise the value by 2, so a Tag of 1 becomes 3. If the
        // grid recorded each write as its own undo step, the count of steps would show it.
        ++EditCalls;
        SetOrdValue(GetOrdValue() + 1);
        SetOrdValue(GetOrdValue() + 1);
    }
    // The font style each cell was drawn with.
    static inline TFontStyles NameStyle = 0;
    // Both styles hold what the latest draw used; an earlier draw is overwritten.
    static inline TFontStyles ValueStyle = 0;

    void PropDrawValue(TCanvas& canvas, const TRect& rect, bool selected) override
    {
        // The style is read from the canvas as it was handed over, which shows the font the grid
        // chose before calling the editor.
        ValueStyle = canvas.Font().GetStyle();
        canvas.Brush().SetColor(selected ? clRed : clLime);
        canvas.FillRect(rect);
    }
    void PropDrawName(TCanvas& canvas, const TRect& rect, bool selected) override
    {
        NameStyle = canvas.Font().GetStyle();
        // The name's colours differ from the value's two, so a cell drawn by the wrong hook or
        // with the wrong flag gives a count of 0 for the expected colour.
        canvas.Brush().SetColor(selected ? clFuchsia : clBlue);
        canvas.FillRect(rect);
    }
};

VCL_CLASS_INFO(TMarkerEditor, dsgn::TIntegerProperty)

// A set row whose list entries it measures taller and wider than their
// text, and draws as flat colours: members in one, the others in another.
class TMarkerSetEditor : public dsgn::TSetProperty {
public:
    VCL_CLASS(TMarkerSetEditor)
    using dsgn::TSetProperty::TSetProperty;
    static constexpr int32_t ExtraWidth = 40;
    static constexpr int32_t Height = 31;

    dsgn::TPropertyAttributes GetAttributes() override
    {
        // The value list gives the row a drop-down, and without the read-only flag a picked entry
        // can be written through SetValue.
        return (dsgn::TSetProperty::GetAttributes() | dsgn::paValueList) & ~dsgn::paReadOnly;
    }
    void GetValues(const dsgn::TGetStrProc& proc) override
    {
        // This order is not alphabetical, which would start with akBottom, so a list that got
        // sorted is noticed.
        for (const char* name : { "akTop", "akLeft", "akBottom", "akRight" })
            proc(name);
    }
    void SetValue(const std::string& value) override
    {
        // The picked name is a single member, not a whole set, and the exclusive or toggles its
        // bit: with akLeft and akTop set, picking akBottom adds it, and picking it again would
        // take it out.
        SetOrdValue(GetOrdValue() ^ (1 << GetEnumValue(TypeInfo_TAnchorKind(), value)));
    }
    // The width is added to what the caller passes in, so that value has to be the text's width
    // already; the height is replaced whatever it was.
    void ListMeasureWidth(const std::string&, TCanvas&, int32_t& width) override { width += ExtraWidth; }
    void ListMeasureHeight(const std::string&, TCanvas&, int32_t& height) override { height = Height; }
    void ListDrawValue(const std::string& value, TCanvas& canvas, const TRect& rect, bool) override
    {
        // Membership is read from the property at the time of drawing, so the colours show the set
        // as it is then.
        const bool member = GetOrdValue() & (1 << GetEnumValue(TypeInfo_TAnchorKind(), value));
        canvas.Brush().SetColor(member ? clNavy : clYellow);
        canvas.FillRect(rect);
    }
};

VCL_CLASS_INFO(TMarkerSetEditor, dsgn::TSetProperty)

QColor Qt(TColor color)
{
    // ColorToRGB turns system colours into plain ones first. A TColor keeps red in its lowest byte
    // and blue in the third, the reverse of the usual RRGGBB: clRed is 0x0000FF and gives
    // QColor(255, 0, 0).
    const int32_t rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// How many pixels of the area have the colour.
int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence the
    // inclusive loops; a fully coloured area counts width times height. The coordinates are used
    // as image pixels directly, so the picture must have one pixel per logical unit, and the area
    // must lie inside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

using GridTest = WindowTest;

TEST_F(GridTest, AnExpressionTypedIntoARowIsWrittenOnEnterAndResizesTheControl)
{
    Select({ "Sample1" });
    // The name in the expression stands for the row's current value: 100 div 2 + 4 is 54.
    TypeValue("Width", "Width div 2 + 4");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 54);
    EXPECT_EQ(Grid().Editor(), nullptr) << "Enter closes the editor";
    EXPECT_EQ(Window().Surface().BoundsOf(Component("Sample1")).width(), 54);
    EXPECT_TRUE(Window().IsModified());

    // Leaving the cell for another row writes too.
    QLineEdit* edit = ClickValue("Height");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "Height * 2");
    const int top = Line("Top");
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().NameRect(top).center());
    // The click on Top's name, with no Enter, ended the edit and wrote 50 * 2.
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 100);
    EXPECT_EQ(Grid().CurrentPath(), "Top");
}

TEST_F(GridTest, AFailedWriteShowsItsErrorBesideTheRowKeepsTheTextAndWritesNothing)
{
    Select({ "Sample1" });
    // What the same write raises on a form of its own.
    std::string expected;
    {
        // A second document with the same demo form takes the same text without any window.
        // Comparing with what it raises keeps the exception's wording out of the test.
        TFormDocument document(CreateDemoForm());
        document.Select({ document.Form().FindComponent("Sample1") });
        try {
            document.SetValue(*document.Model().FindRow("Width"), "Width +");
        } catch (const Exception& e) {
            expected = gui::DescribeError(e);
        }
        // An empty text means that nothing was thrown, and the comparison below would then only
        // check the prefix.
        ASSERT_FALSE(expected.empty()) << "the write was expected to fail";
    }

    TypeValue("Width", "Width +");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkWriteError);
    EXPECT_EQ(Grid().Message().toStdString(), "Width on Sample1: " + expected) << "the row and the component are named";
    ASSERT_NE(Grid().Editor(), nullptr) << "the editor stays open for a correction";
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), "Width +");
    // The error is shown in the grid itself: no modal box is open and the focus is still in the
    // text, so the user can go on typing.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Grid().Editor()->LineEdit()->hasFocus());
    EXPECT_FALSE(Window().IsModified());

    // The message takes a line under the row, which pushes the next row down.
    const int width = Line("Width");
    // One row height is the Width line itself and the second is the message below it.
    EXPECT_EQ(Grid().LineRect(width + 1).top(), Grid().LineRect(width).top() + 2 * Grid().RowHeight());

    QLineEdit* edit = Grid().Editor()->LineEdit();
    // The keys are added to the text that was kept, giving "Width + 1", which is 101. Had the text
    // been selected or reset after the failure, " 1" alone would have been written.
    QTest::keyClicks(edit, " 1");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 101);
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkNone);
}

TEST_F(GridTest, EscapeCancelsAndTheEditorHonoursTheLimitAndReadOnly)
{
    Select({ "Sample1" });
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "100") << "the editor opens with the value";
    QTest::keyClicks(edit, "77");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_FALSE(Window().IsModified());

    edit = ClickValue("ByteProp");
    ASSERT_NE(edit, nullptr);
    const int limit = Window().Model().FindRow("ByteProp")->Editor().GetEditLimit();
    // Key clicks go through the line edit's own input handling, where its length limit applies;
    // ten digits more than the limit are typed and the surplus is dropped. Escape then discards
    // the digits, so the form stays unmodified for the check at the end.
    QTest::keyClicks(edit, QString(limit + 10, '1'));
    EXPECT_EQ(edit->text().size(), limit);
    QTest::keyClick(edit, Qt::Key_Escape);

    // A class row is read-only: typing changes nothing.
    const std::string font = Window().Model().FindRow("Font")->Editor().GetValue();
    edit = ClickValue("Font");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter on the read-only row must neither change the value nor count as a modification.
    EXPECT_EQ(Window().Model().FindRow("Font")->Editor().GetValue(), font);
    EXPECT_FALSE(Window().IsModified());
}

TEST_F(GridTest, PickingFromTheDropDownWritesTheEntry)
{
    Select({ "Sample1" });
    gui::TValueList* list = DropDown("Align");
    ASSERT_NE(list, nullptr);
    // The editor asks for a sorted list.
    EXPECT_EQ(
        Entries(*list), (std::vector<std::string> { "alBottom", "alClient", "alLeft", "alNone", "alRight", "alTop" }));
    EXPECT_EQ(list->currentItem()->text(), "alNone") << "the current value is the list's current entry";
    ClickEntry(*list, "alClient");
    EXPECT_EQ(Window().Model().FindRow("Align")->Editor().GetValue(), "alClient");
    EXPECT_EQ(Grid().ValueList(), nullptr);
    EXPECT_EQ(Grid().Editor(), nullptr);

    // Alt+Down opens the list from the keyboard, Enter picks.
    ASSERT_TRUE(Grid().SetCurrentPath("Align"));
    Grid().setFocus();
    QTest::keyClick(Grid().viewport(), Qt::Key_Down, Qt::AltModifier);
    list = Grid().ValueList();
    ASSERT_NE(list, nullptr);
    // The list opens on alClient, picked above, and the next entry in sorted order is alLeft.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Window().Model().FindRow("Align")->Editor().GetValue(), "alLeft");
}

TEST_F(GridTest, DoubleClickStepsThroughTheValueList)
{
    Select({ "Sample1" });
    // Visible starts as True, so the first step wraps round to False and the second comes back to
    // True.
    for (const char* expected : { "False", "True" }) {
        ASSERT_TRUE(Grid().SetCurrentPath("Visible"));
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("Visible")).center());
        EXPECT_EQ(Window().Model().FindRow("Visible")->Editor().GetValue(), expected);
    }
}

TEST_F(GridTest, ExpandingARowShowsItsSubPropertiesIndented)
{
    Select({ "Sample1" });
    const int font = Line("Font");
    // A negative index means that the grid has no such line at present; the sub-properties get
    // lines only while Font is expanded.
    EXPECT_LT(Grid().Lines().IndexOf("Font.Size"), 0);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ExpanderRect(font).center());
    const int size = Grid().Lines().IndexOf("Font.Size");
    ASSERT_GT(size, font);
    EXPECT_GT(Grid().NameRect(size).left(), Grid().NameRect(font).left());

    // A nested row is edited like any other.
    TypeValue("Font.Size", "12");
    EXPECT_EQ(Window().Model().FindRow("Font.Size")->Editor().GetValue(), "12");
    EXPECT_GE(Grid().Lines().IndexOf("Font.Size"), 0) << "a write keeps the row expanded";

    ASSERT_TRUE(Grid().SetCurrentPath("Font"));
    // Left collapses the current row and Right expands it again, so Font has to be made current
    // first.
    QTest::keyClick(Grid().viewport(), Qt::Key_Left);
    EXPECT_LT(Grid().Lines().IndexOf("Font.Size"), 0);
    QTest::keyClick(Grid().viewport(), Qt::Key_Right);
    EXPECT_GE(Grid().Lines().IndexOf("Font.Size"), 0);
}

class MarkedGridTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The editors are registered before the base SetUp, so that they are in place when the
        // window builds its rows. The first one is bound to the name Tag, which leaves other
        // integer rows such as Left with their usual editor.
        FRegistrations.emplace();
        dsgn::RegisterPropertyEditor(TypeInfo_Integer(), nullptr, "Tag", dsgn::EditorClass<TMarkerEditor>());
        dsgn::RegisterPropertyEditor(TypeInfo_TAnchors(), nullptr, "", dsgn::EditorClass<TMarkerSetEditor>());
        FRegistrations->Close();
        TMarkerEditor::EditCalls = 0;
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the base fixture is torn down while the registrations still
        // exist, and only then does the group go.
        WindowTest::TearDown();
        FRegistrations.reset();
    }

    // Optional, so that the group lives exactly from SetUp to TearDown and each test registers its
    // editors anew.
    std::optional<dsgn::TRegistrationGroup> FRegistrations;
};

TEST_F(MarkedGridTest, EveryCellIsDrawnByItsEditorWhichSeesTheSelectedFlag)
{
    Select({ "Button1" });
    for (const bool selected : { false, true }) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        // Making Left current is what leaves Tag unselected; the two passes differ in nothing
        // else.
        ASSERT_TRUE(Grid().SetCurrentPath(selected ? "Tag" : "Left"));
        const QImage picture = Grid().viewport()->grab().toImage();
        const int line = Line("Tag");
        const QRect value = Grid().ValueRect(line);
        const QRect name = Grid().NameRect(line);
        // The count has to equal the whole area, so a frame, a text or a margin that the grid
        // painted over the editor's drawing would fail here.
        EXPECT_EQ(CountColour(picture, value, Qt(selected ? clRed : clLime)), value.width() * value.height());
        EXPECT_EQ(CountColour(picture, name, Qt(selected ? clFuchsia : clBlue)), name.width() * name.height());
        // The cells of the other rows are drawn by their own editors.
        const QRect left = Grid().ValueRect(Line("Left")).united(Grid().NameRect(Line("Left")));
        EXPECT_EQ(CountColour(picture, left, Qt(clLime)) + CountColour(picture, left, Qt(clBlue)), 0);
    }
    // Button1's Tag is not a new button's: its name alone is bold.
    EXPECT_EQ(TMarkerEditor::NameStyle, FontStyleBit(TFontStyle::fsBold));
    EXPECT_EQ(TMarkerEditor::ValueStyle, 0);
}

TEST_F(MarkedGridTest, TheEllipsisAndADoubleClickCallTheDialogEditorEachCallOneUndoStep)
{
    Select({ "Button1" });
    ClickValue("Tag");
    ASSERT_NE(Grid().Editor(), nullptr);
    ASSERT_NE(Grid().Editor()->EllipsisButton(), nullptr);
    // The marker editor asks for a dialog and not for a value list, so the ellipsis is the only
    // one of the two buttons.
    EXPECT_EQ(Grid().Editor()->DropDownButton(), nullptr);
    QTest::mouseClick(Grid().Editor()->EllipsisButton(), Qt::LeftButton);
    EXPECT_EQ(TMarkerEditor::EditCalls, 1);
    EXPECT_EQ(Ord(Component("Button1"), "Tag"), 3);
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("Tag")).center());
    EXPECT_EQ(TMarkerEditor::EditCalls, 2);
    EXPECT_EQ(Ord(Component("Button1"), "Tag"), 5);

    // Each call of the dialog is one step, however often it wrote.
    ASSERT_EQ(Window().Document().UndoCount(), 2);
    Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Button1"), "Tag"), 3);
    while (Window().Document().CanUndo())
        Window().Document().Undo();
    EXPECT_EQ(Ord(Component("Button1"), "Tag"), 1);
}

// The entries are as high and as wide as the editor measures them, drawn
// by it, and in the editor's own order when it does not ask for sorting.
TEST_F(MarkedGridTest, TheDropDownEntriesAreMeasuredAndDrawnByTheEditor)
{
    Select({ "Sample1" });
    gui::TValueList* list = DropDown("Anchors");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Entries(*list), (std::vector<std::string> { "akTop", "akLeft", "akBottom", "akRight" }));
    const QImage picture = list->viewport()->grab().toImage();
    for (int i = 0; i < list->count(); ++i) {
        const std::string entry = Entries(*list)[static_cast<size_t>(i)];
        SCOPED_TRACE(entry);
        TBitmap scratch;
        // The text is measured on a bitmap's canvas, independently of the list. The width is
        // checked with "at least", because the entries share one viewport that has to fit the
        // widest of them.
        const int32_t textWidth = scratch.Canvas().TextWidth(entry);
        const QRect rect = list->visualItemRect(list->item(i));
        EXPECT_EQ(rect.height(), TMarkerSetEditor::Height);
        EXPECT_GE(list->viewport()->width(), textWidth + TMarkerSetEditor::ExtraWidth);
        // Sample1 starts anchored to the left and the top, so these two entries are drawn in the
        // members' colour.
        const bool member = entry == "akTop" || entry == "akLeft";
        EXPECT_EQ(CountColour(picture, rect, Qt(member ? clNavy : clYellow)), rect.width() * rect.height());
    }
    ClickEntry(*list, "akBottom");
    // The pick went through the marker's SetValue, which toggled one bit: akBottom joins the two
    // members that were there. An editor that wrote the entry as the whole set would leave
    // akBottom alone.
    EXPECT_EQ(Ord(Component("Sample1"), "Anchors"),
        SetBit(TAnchorKind::akLeft) | SetBit(TAnchorKind::akTop) | SetBit(TAnchorKind::akBottom));
}

}
