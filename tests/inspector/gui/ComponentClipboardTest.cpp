// Cut, copy and paste of components as form text through the system
// clipboard, Ctrl+D and Delete, with the keys on the design surface: each
// one undo step.

#include "WindowTestSupport.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormEditing.h"
#include "inspector/gui/DesignSurface.h"
#include "platform/Controls.h"
#include "platform/formfile/FormFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using namespace vcl;
using namespace inspector::testing;

// Drives the clipboard keys on the design surface and checks the form, the selection, the
// clipboard and the undo count after them. Each test clicks components to select them, sends a key
// to the surface, then compares the whole form as text with a copy taken earlier. Undo and redo go
// to the window instead of the surface. The system clipboard is shared state that outlives a test,
// so a test puts its own content there before it pastes or reads.
class ComponentClipboardTest : public WindowTest {
protected:
    inspector::gui::TDesignSurface& Surface() { return Window().Surface(); }

    void ClickOnSurface(const std::string& name, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&Surface(), Qt::LeftButton, modifiers, Surface().BoundsOf(Component(name)).center());
    }

    // Ctrl is held unless the caller says otherwise, so a plain key such as Delete must pass empty
    // modifiers.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(&Surface(), static_cast<Qt::Key>(key), modifiers);
    }

    static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
    // The text covers the whole form, so comparing two of them also catches a change to a
    // component the test never names.
    std::string FormText() { return WriteComponentText(Window().Form()); }
};

TEST_F(ComponentClipboardTest, CopiedComponentsAreFormTextAndPasteBackRenamed)
{
    ClickOnSurface("Button1");
    ClickOnSurface("Edit1", Qt::ControlModifier);
    // Emptied first, so that text found afterwards can only come from the copy key.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_C);
    const std::string copied = Clipboard();
    EXPECT_EQ(copied, inspector::CopyComponents(Window().Form(), { &Component("Button1"), &Component("Edit1") }));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the button.
    EXPECT_EQ(copied.rfind("object Button1: TButton\n", 0), 0u) << copied;
    EXPECT_EQ(Window().Document().UndoCount(), 0u);

    const std::string before = FormText();
    // This click replaces the selection of two, so the paste starts from the memo alone.
    ClickOnSurface("Memo1");
    Key(Qt::Key_V);
    ASSERT_NE(Window().Model().FindComponent("Button2"), nullptr) << Window().ErrorText().toStdString();
    ASSERT_NE(Window().Model().FindComponent("Edit2"), nullptr);
    // A memo holds no controls: the paste lands beside it, on the form.
    EXPECT_EQ(Component("Button2").GetParentComponent(), nullptr);
    EXPECT_EQ(Window().Model().Selection().size(), 2u);
    // Two components came in, yet the paste counts as a single step, and one undo below must
    // remove both.
    EXPECT_EQ(Window().Document().UndoCount(), 1u);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FormText(), before);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(Window().Model().FindComponent("Edit2"), nullptr);
}

TEST_F(ComponentClipboardTest, TextFromAnEditorPastesIntoTheSelectedContainer)
{
    QGuiApplication::clipboard()->setText("object OkButton: TButton\n  Caption = 'OK'\nend\n");
    ClickOnSurface("GroupBox1");
    Key(Qt::Key_V);
    TComponent* ok = Window().Model().FindComponent("OkButton");
    ASSERT_NE(ok, nullptr) << Window().ErrorText().toStdString();
    EXPECT_EQ(ok->GetParentComponent(), &Component("GroupBox1"));
    EXPECT_EQ(static_cast<TControl*>(ok)->GetCaption(), "OK");

    // Text that is no form text is refused with its place; nothing is added.
    const std::string before = FormText();
    // The doubled equals sign is on the second line of the text, which is the line the error has
    // to name.
    QGuiApplication::clipboard()->setText("object Broken: TButton\n  Width = = 3\nend\n");
    Key(Qt::Key_V);
    EXPECT_EQ(FormText(), before);
    EXPECT_NE(Window().ErrorText().toStdString().find("Line 2"), std::string::npos)
        << Window().ErrorText().toStdString();
}

TEST_F(ComponentClipboardTest, CutTakesTheComponentsOffAndUndoPutsThemBack)
{
    // Held from before the cut, because the name finds nothing afterwards; the address later shows
    // that undo returns the same object and not a rebuilt one.
    TComponent& label = Component("Label1");
    const std::string before = FormText();
    ClickOnSurface("Label1");
    Key(Qt::Key_X);
    EXPECT_EQ(Window().Model().FindComponent("Label1"), nullptr);
    EXPECT_EQ(Clipboard().rfind("object Label1: TLabel\n", 0), 0u) << Clipboard();
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FormText(), before);
    EXPECT_EQ(Window().Model().FindComponent("Label1"), &label);
    // Pasted back, the cut label comes under its own name again.
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The redo has just taken the label off again, so its name is free for the paste.
    ClickOnSurface("Memo1");
    Key(Qt::Key_V);
    EXPECT_NE(Window().Model().FindComponent("Label1"), nullptr);

    // Delete on the surface deletes and leaves the clipboard alone.
    ClickOnSurface("Label1");
    // A marker unlike the label's form text, so a Delete that also copied would show.
    QGuiApplication::clipboard()->setText("kept");
    Key(Qt::Key_Delete, {});
    EXPECT_EQ(Window().Model().FindComponent("Label1"), nullptr);
    EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(ComponentClipboardTest, CtrlDDuplicatesBesideTheOriginal)
{
    const std::string before = FormText();
    ClickOnSurface("GroupBox1");
    Key(Qt::Key_D);
    TComponent* copy = Window().Model().FindComponent("GroupBox2");
    ASSERT_NE(copy, nullptr) << Window().ErrorText().toStdString();
    // The copy is shifted by 8 both ways: a group at 220, 56 gives a copy at 228, 64.
    EXPECT_EQ(Ord(*copy, "Left"), Ord(Component("GroupBox1"), "Left") + 8);
    EXPECT_EQ(Ord(*copy, "Top"), Ord(Component("GroupBox1"), "Top") + 8);
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { copy });
    // The radio buttons it holds are copied inside it.
    EXPECT_EQ(inspector::ChildrenOf(Window().Form(), copy).size(), 2u);
    EXPECT_EQ(Window().Document().UndoCount(), 1u);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FormText(), before);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo must bring back the very object that undo removed, so pointers are compared and not
    // just names.
    EXPECT_EQ(Window().Model().FindComponent("GroupBox2"), copy);
}

}
