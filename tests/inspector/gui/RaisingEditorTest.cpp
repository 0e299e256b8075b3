// An editor that raises from its hooks: no mouse or key action on the grid
// may let the exception out into Qt's event loop, which cannot carry it.

#include "WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>

#include <optional>
#include <stdexcept>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

// Tag's editor, whose attributes, value and drawing fail while `Raising`
// is set: like an editor that asks its component, which has gone bad. It
// fails with the class library's exception or, as a third-party editor
// might, with a standard library one. While `RaisingStd` is set only its
// writes fail, with a standard library exception.
class TRaisingEditor : public dsgn::TIntegerProperty {
public:
    VCL_CLASS(TRaisingEditor)
    using dsgn::TIntegerProperty::TIntegerProperty;
    enum class TRaise { rsNone, rsOwn, rsStd };
    // Static, because the test does not create the editors itself and so has no object to set the
    // failure on. The value outlives a test, which is why SetUp resets it.
    static inline TRaise Raising = TRaise::rsNone;
    static inline bool RaisingStd = false;

    dsgn::TPropertyAttributes GetAttributes() override
    {
        Fail("the attributes cannot be told");
        return dsgn::TIntegerProperty::GetAttributes();
    }
    std::string GetValue() override
    {
        Fail("the value cannot be read");
        return dsgn::TIntegerProperty::GetValue();
    }
    void PropDrawValue(TCanvas& canvas, const TRect& rect, bool selected) override
    {
        Fail("the value cannot be drawn");
        dsgn::TIntegerProperty::PropDrawValue(canvas, rect, selected);
    }
    void SetValue(const std::string& value) override
    {
        // Does not look at Raising: with only that set, a write that got this far would change
        // Tag. The tests therefore compare the value as well as watching for exceptions.
        if (RaisingStd)
            throw std::out_of_range("the value is out of range");
        dsgn::TIntegerProperty::SetValue(value);
    }

private:
    // Returns normally for rsNone, and the hook goes on to the inherited method. The two exception
    // types matter because a handler for the class library's Exception alone would let
    // std::runtime_error through.
    static void Fail(const char* why)
    {
        if (Raising == TRaise::rsOwn)
            throw Exception(why);
        if (Raising == TRaise::rsStd)
            throw std::runtime_error(why);
    }
};

VCL_CLASS_INFO(TRaisingEditor, dsgn::TIntegerProperty)

class RaisingEditorTest : public WindowTest {
public:
    // Leaves out rsNone, so each loop over it runs its steps once per failing kind.
    static constexpr TRaisingEditor::TRaise Kinds[] = { TRaisingEditor::TRaise::rsOwn, TRaisingEditor::TRaise::rsStd };

protected:
    void SetUp() override
    {
        // The group is opened before the editor is registered and closed right after, so that it
        // spans just this registration.
        FRegistrations.emplace();
        // Matches integer properties by the name Tag, so Left and the others keep their usual
        // editors and can still be written while Tag's raises.
        dsgn::RegisterPropertyEditor(TypeInfo_Integer(), nullptr, "Tag", dsgn::EditorClass<TRaisingEditor>());
        FRegistrations->Close();
        TRaisingEditor::Raising = TRaisingEditor::TRaise::rsNone;
        TRaisingEditor::RaisingStd = false;
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // Cleared before the base tear-down, so that closing the window does not run into a
        // raising editor. The registration goes last, after the window that used it.
        TRaisingEditor::Raising = TRaisingEditor::TRaise::rsNone;
        WindowTest::TearDown();
        FRegistrations.reset();
    }

    std::optional<dsgn::TRegistrationGroup> FRegistrations;
};

TEST_F(RaisingEditorTest, TheRowMenuOffersNoPasteOnARowWhoseAttributesRaise)
{
    Select({ "Button1" });
    // Looked up while nothing raises yet, and used for both kinds.
    const int tag = Line("Tag");
    for (const TRaisingEditor::TRaise kind : Kinds) {
        SCOPED_TRACE(kind == TRaisingEditor::TRaise::rsOwn ? "own exception" : "standard exception");
        TRaisingEditor::Raising = kind;
        // Starts as true, so the check below passes only if PickFromMenu really reported the
        // action as disabled.
        bool enabled = true;
        EXPECT_NO_THROW(PickFromMenu(tag, "pasteAction", &enabled));
        EXPECT_FALSE(enabled) << "a row that cannot tell it is writable is taken as read-only";
    }
}

TEST_F(RaisingEditorTest, WritesToOtherRowsStillShowTheGrid)
{
    Select({ "Button1" });
    // Counts up, 17 in the first pass and 18 in the second, so a value left from the first cannot
    // make the second pass.
    int left = 17;
    for (const TRaisingEditor::TRaise kind : Kinds) {
        SCOPED_TRACE(kind == TRaisingEditor::TRaise::rsOwn ? "own exception" : "standard exception");
        TRaisingEditor::Raising = kind;
        // The write itself is sound; the risk is the grid's refresh afterwards, which has to deal
        // with Tag's raising row as well.
        EXPECT_NO_THROW(TypeValue("Left", QString::number(left)));
        EXPECT_EQ(Ord(Component("Button1"), "Left"), left);
        EXPECT_GE(Grid().Lines().IndexOf("Tag"), 0) << "the raising row still shows, as one without sub-rows";
        // Grabbing paints the viewport within this call, so an exception from drawing would come
        // out here.
        EXPECT_NO_THROW(Grid().viewport()->grab());
        ++left;
    }
}

TEST_F(RaisingEditorTest, ClicksKeysAndTheFilterOnTheRaisingRowLeaveItsValueAlone)
{
    Select({ "Button1" });
    // Read before the failures are switched on, as the value that both passes must leave in place.
    const int64_t before = Ord(Component("Button1"), "Tag");
    for (const TRaisingEditor::TRaise kind : Kinds) {
        SCOPED_TRACE(kind == TRaisingEditor::TRaise::rsOwn ? "own exception" : "standard exception");
        TRaisingEditor::Raising = kind;
        // One block for every way to reach the row: click, double click, Alt+Down, Escape, Ctrl+C,
        // the tool tip, the filter and a repaint. The filter "Ta" still matches Tag, and the empty
        // one brings the other rows back.
        EXPECT_NO_THROW({
            ASSERT_TRUE(Grid().SetCurrentPath("Tag"));
            const QPoint value = Grid().ValueRect(Line("Tag")).center();
            QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, value);
            QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, value);
            Grid().setFocus();
            QTest::keyClick(Grid().viewport(), Qt::Key_Down, Qt::AltModifier);
            QTest::keyClick(Grid().viewport(), Qt::Key_Escape);
            QTest::keyClick(Grid().viewport(), Qt::Key_C, Qt::ControlModifier);
            QHelpEvent help(QEvent::ToolTip, Grid().NameRect(Line("Tag")).center(), QPoint());
            QApplication::sendEvent(Grid().viewport(), &help);
            Grid().SetFilter("Ta");
            Grid().SetFilter(QString());
            Grid().viewport()->grab();
        });
        EXPECT_GE(Grid().Lines().IndexOf("Tag"), 0);
        // The row is taken as read-only: a click opens no writable editor.
        EXPECT_TRUE(!Grid().Editor() || Grid().Editor()->LineEdit()->isReadOnly());
        EXPECT_EQ(Ord(Component("Button1"), "Tag"), before);
    }
}

TEST_F(RaisingEditorTest, AWriteFailingWithAStandardExceptionShowsItsErrorAndKeepsTheValue)
{
    Select({ "Button1" });
    const int64_t before = Ord(Component("Button1"), "Tag");
    // Only SetValue fails from here on; attributes, value and drawing work, so the row opens a
    // normal editor and the error comes from the write.
    TRaisingEditor::RaisingStd = true;
    EXPECT_NO_THROW(TypeValue("Tag", "9"));
    EXPECT_EQ(Ord(Component("Button1"), "Tag"), before);
    EXPECT_EQ(Grid().MessageKind(), gui::TPropertyGrid::TMessageKind::mkWriteError);
    EXPECT_TRUE(Grid().Message().contains("the value is out of range")) << Grid().Message().toStdString();
    EXPECT_NE(Grid().Editor(), nullptr) << "a failed write keeps the editor";

    // Pasted the same way.
    QGuiApplication::clipboard()->setText("11");
    // The failed write left its editor open. It is closed and the focus given to the grid, so that
    // Ctrl+V pastes into the current row, still Tag, and not into the line edit.
    Grid().CancelEdit();
    Grid().setFocus();
    EXPECT_NO_THROW(QTest::keyClick(Grid().viewport(), Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(Ord(Component("Button1"), "Tag"), before);
    EXPECT_TRUE(Grid().Message().contains("the value is out of range")) << Grid().Message().toStdString();
}

}
