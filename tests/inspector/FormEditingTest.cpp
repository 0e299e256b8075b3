// Adding, deleting and pasting components, in the core and through the
// batch commands: first free names, parents kept, deleted components put
// back where they were, pasted names that clash renamed.

#include "BatchRunSupport.h"
#include "StandardFormFixture.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormEditing.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/InspectorModel.h"
#include "inspector/core/Placement.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/formfile/FormKept.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;
using inspector::ComponentTreeText;

// The tests count on these names and places. Button1 and Button2 are taken, so the next button is
// Button3, and there is no edit box, so the first is Edit1. Button1 inside the panel and Exit1
// inside File1 show what happens to nested components.
const std::string SmallForm = R"(object Form1: TForm
  Width = 300
  Height = 200
  object Panel1: TPanel
    object Button1: TButton
      Caption = 'In the panel'
    end
  end
  object Button2: TButton
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      object Exit1: TMenuItem
      end
    end
  end
end
)";

// Reads a new tree on each call and hands it to the caller, so no test sees the changes of
// another.
std::unique_ptr<TComponent> Small()
{
    // Has to come before the reading: a class that is not registered would be read as an unknown
    // placeholder instead of a real control.
    inspector::RegisterInspectorClasses();
    return ReadComponentText(SmallForm);
}

TEST(FormEditing, AddedComponentsGetTheFirstFreeNameAndTheirParent)
{
    const auto form = Small();
    EXPECT_EQ(inspector::FirstFreeName(*form, "TButton"), "Button3");
    // The form's own name counts as taken, so the number for TForm starts at 2.
    EXPECT_EQ(inspector::FirstFreeName(*form, "TForm"), "Form2");
    EXPECT_EQ(inspector::FirstFreeName(*form, "TEdit"), "Edit1");

    TComponent& panel = *form->FindComponent("Panel1");
    TComponent& edit = inspector::AddComponent(*form, TEdit::StaticClass(), &panel, TPoint { 5, 6 });
    EXPECT_EQ(edit.Name(), "Edit1");
    EXPECT_EQ(edit.GetParentComponent(), &panel);
    EXPECT_EQ(static_cast<TControl&>(edit).GetLeft(), 5);
    // As big as a new edit box of the platform.
    EXPECT_EQ(static_cast<TControl&>(edit).GetWidth(), 121);
    EXPECT_EQ(static_cast<TControl&>(edit).GetHeight(), 21);
    // The names File1 and Exit1 do not stand in the way, though both are menu items: the new name
    // is built from the class, and MenuItem1 is free.
    TComponent& item = inspector::AddComponent(*form, TMenuItem::StaticClass(), form->FindComponent("File1"));
    EXPECT_EQ(item.Name(), "MenuItem1");

    // Taken after the two additions that succeed, so the check below sees only what a refused one
    // might leave behind.
    const int32_t count = form->ComponentCount();
    // A button holds no controls, a menu holds no button, a timer cannot sit in a panel and a menu
    // item cannot either. The null parent stands for the form itself, where another form is
    // refused as well.
    const struct {
        const TClassInfo* Class;
        const char* Parent;
    } refused[] = {
        { &TButton::StaticClass(), "Button2" },
        { &TButton::StaticClass(), "MainMenu1" },
        { &TTimer::StaticClass(), "Panel1" },
        { &TMenuItem::StaticClass(), "Panel1" },
        { &TForm::StaticClass(), nullptr },
    };
    for (const auto& c : refused) {
        TComponent* parent = c.Parent ? form->FindComponent(c.Parent) : nullptr;
        EXPECT_THROW(inspector::AddComponent(*form, *c.Class, parent), EComponentError) << c.Class->ClassName();
    }
    EXPECT_EQ(form->ComponentCount(), count);
    // A class name that is not known throws, so the caller gets no null to check for.
    EXPECT_THROW(inspector::ComponentClass("TNoSuchThing"), EComponentError);

    // Written where they are: the new edit in the panel, the button moved
    // out of the panel onto the form, the item in its menu.
    inspector::MoveToParent(*form, *form->FindComponent("Button1"), nullptr, TPoint { 40, 50 });
    // Edit1 was added to Panel1 above, so this would put the panel inside its own child.
    EXPECT_THROW(inspector::MoveToParent(*form, *form->FindComponent("Panel1"), form->FindComponent("Edit1")),
        EComponentError);
    // The text stores parents only as nesting, so reading it back shows whether each component was
    // written inside the right one.
    const auto again = ReadComponentText(WriteComponentText(*form));
    EXPECT_EQ(again->FindComponent("Edit1")->GetParentComponent(), again->FindComponent("Panel1"));
    // A component that lies directly on the form has a null parent, not the form.
    EXPECT_EQ(again->FindComponent("Button1")->GetParentComponent(), nullptr);
    EXPECT_EQ(again->FindComponent("MenuItem1")->GetParentComponent(), again->FindComponent("File1"));
}

TEST(FormEditing, DeletedComponentsTakeWhatTheyHoldAndComeBackAsTheyWere)
{
    const auto form = Small();
    // The full text is the measure for the restore below, as it covers properties, nesting and
    // order together.
    const std::string before = WriteComponentText(*form);
    // Two components are named but four go: Panel1 takes Button1 with it, and File1 takes Exit1.
    inspector::TRemovedComponents removed
        = inspector::RemoveComponents(*form, { form->FindComponent("Panel1"), form->FindComponent("File1") });
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_EQ(ComponentTreeText(*form), "Form1: TForm\n  Button2: TButton\n  MainMenu1: TMainMenu\n");
    EXPECT_THROW(inspector::RemoveComponents(*form, { form.get() }), EComponentError);

    // Restoring empties the list, so the same components cannot be put back twice from it.
    inspector::RestoreComponents(*form, removed);
    EXPECT_TRUE(removed.empty());
    // Equal text also means equal order: Panel1 is in front of Button2 again, not added at the
    // end.
    EXPECT_EQ(WriteComponentText(*form), before);
    EXPECT_EQ(ComponentTreeText(*form),
        "Form1: TForm\n  Panel1: TPanel\n    Button1: TButton\n  Button2: TButton\n  MainMenu1: TMainMenu\n"
        "    File1: TMenuItem\n      Exit1: TMenuItem\n");
}

TEST(FormEditing, PastedComponentsAreRenamedWhereTheyClashAndKeepTheirInsides)
{
    const auto form = Small();
    // Two objects stand side by side at the top level. Panel1 and Button1 clash with names on the
    // form, Edit1 does not.
    const std::string text = "object Panel1: TPanel\n"
                             "  Caption = 'Copied'\n"
                             "  object Button1: TButton\n"
                             "    Caption = 'Inside'\n"
                             "  end\n"
                             "end\n"
                             "object Edit1: TEdit\n"
                             "  Text = 'new'\n"
                             "end\n";
    // The result lists nested components too, each after the one that holds it, in the order of
    // the text.
    const std::vector<TComponent*> pasted
        = inspector::PasteComponents(*form, text, form->FindComponent("Panel1"));
    ASSERT_EQ(pasted.size(), 3u);
    // Each clash moves to the first free number of its class: Panel1 gives Panel2, and Button1
    // gives Button3 because Button2 is taken as well. Edit1 is free and keeps its name.
    EXPECT_EQ(pasted[0]->Name(), "Panel2");
    EXPECT_EQ(pasted[1]->Name(), "Button3");
    EXPECT_EQ(pasted[2]->Name(), "Edit1");
    EXPECT_EQ(pasted[0]->GetParentComponent(), form->FindComponent("Panel1"));
    EXPECT_EQ(pasted[1]->GetParentComponent(), pasted[0]);
    // Only the name changes; the caption comes from the pasted text.
    EXPECT_EQ(static_cast<TControl*>(pasted[1])->GetCaption(), "Inside");

    // Counted after the good paste. The same number at the end shows that no refused paste left a
    // component behind.
    const int32_t count = form->ComponentCount();
    // Each message is only a part of the full one. The cases are a text that does not start with
    // an object, a broken property line, a missing end, and a form, which reads well but cannot be
    // placed.
    const struct {
        const char* Text;
        const char* Message;
    } bad[] = {
        { "Caption = 'x'\n", "Line 1, column 1" },
        { "object A: TButton\n  Width = = 3\nend\n", "Line 2" },
        { "object A: TButton\n", "end of file" },
        { "object F: TForm\nend\n", "cannot be placed" },
    };
    for (const auto& c : bad) {
        try {
            inspector::PasteComponents(*form, c.Text, nullptr);
            ADD_FAILURE() << c.Text;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
        }
    }
    // The text is fine here; the paste fails because a button cannot be a parent.
    EXPECT_THROW(inspector::PasteComponents(*form, "object B: TButton\nend\n", form->FindComponent("Button2")),
        EComponentError);
    // What is no control stays on the form when pasted into a container.
    const auto timer = inspector::PasteComponents(*form, "object T: TTimer\nend\n", form->FindComponent("Panel1"));
    EXPECT_EQ(timer.front()->GetParentComponent(), nullptr);
    // Takes the timer away again, so that the count can be compared with the one from before the
    // refused pastes.
    inspector::RemoveComponents(*form, timer);
    EXPECT_EQ(form->ComponentCount(), count);
}

class FormCommandsTest : public ::testing::Test {
protected:
    // Every call works on the same document, so the tree and the selection left by one script are
    // what the next one starts from. A script with a command meant to fail has to pass 1.
    std::string Run(const std::string& script, int expectedStatus = 0)
    {
        return inspector::testing::RunBatchOutput(FDocument, script, expectedStatus);
    }

    // Must stay the first member: the form pointer and the model reference below are taken from
    // it, and members are set up in the order they are declared.
    inspector::TFormDocument FDocument { Small() };
    TComponent* FForm = &FDocument.Form();
    inspector::TInspectorModel& FModel = FDocument.Model();
};

TEST_F(FormCommandsTest, AddDeleteAndPasteKeepTheTreeAndTheSelection)
{
    // The command prints the new name and selects the component, so get needs no select before it.
    // The second Edit1 is the text of the box, which starts out as its name.
    EXPECT_EQ(Run("add TEdit Panel1\nget Text\n"), "Edit1\nEdit1\n");
    EXPECT_EQ(FModel.Selection(), std::vector<TPersistent*> { FForm->FindComponent("Edit1") });
    // Button1 goes with its panel and has to leave the selection, or the model would keep a
    // pointer to a component that is no longer on the form. Button2 stays selected, and its empty
    // caption prints as an empty line.
    EXPECT_EQ(Run("select Button1 Button2\ndelete Panel1\nget Caption\n"), "\n");
    EXPECT_EQ(FModel.Selection(), std::vector<TPersistent*> { FForm->FindComponent("Button2") });
    EXPECT_EQ(Run("tree\n"),
        "Form1: TForm\n  Button2: TButton\n  MainMenu1: TMainMenu\n    File1: TMenuItem\n      Exit1: TMenuItem\n");

    // With - the object is read from the script itself, up to its end, and the next line is a
    // command again. Button2 is taken, and Button1 became free when the panel was deleted, so the
    // copy gets that name.
    EXPECT_EQ(Run("paste -\nobject Button2: TButton\n  Caption = 'Pasted'\nend\nget Caption\n"),
        "Button1\nPasted\n");
    // File1 clashes, and its new name comes from its class, not from the old name: MenuItem1, not
    // File2.
    EXPECT_EQ(Run("paste - MainMenu1\n  object File1: TMenuItem\n  end\ntree\n"),
        "MenuItem1\nForm1: TForm\n  Button2: TButton\n  MainMenu1: TMainMenu\n    File1: TMenuItem\n"
        "      Exit1: TMenuItem\n    MenuItem1: TMenuItem\n  Button1: TButton\n");

    // One failure does not stop the script: six commands give six error lines. The last paste has
    // to stand at the end, since it reads whatever follows it as its object.
    const std::string errors = Run("add TNoSuchThing\nadd TButton Nobody\ndelete Form1\npaste /nonexistent/file\n"
                                   "paste /dev/null\npaste -\n",
        1);
    EXPECT_EQ(errors,
        "error: EComponentError: Class TNoSuchThing not found\n"
        "error: no component 'Nobody'\n"
        "error: EComponentError: The form itself cannot be deleted, copied or moved\n"
        "error: cannot read \"/nonexistent/file\": No such file or directory\n"
        "error: cannot read \"/dev/null\": it is a device, not a file\n"
        "error: the input ended before any object\n");
}

TEST_F(FormCommandsTest, CopiedComponentsPasteBackWithAllTheyHold)
{
    const std::string copied = Run("copy Panel1 Button1 -\n");
    EXPECT_EQ(copied.substr(0, copied.find('\n')), "object Panel1: TPanel");
    // Button1 is in Panel1: it comes once, inside it.
    EXPECT_EQ(copied.find("object Button1"), copied.rfind("object Button1"));
    // Four spaces put the caption two levels deep, so it belongs to the button inside the copied
    // panel.
    EXPECT_NE(copied.find("    Caption = 'In the panel'\n"), std::string::npos) << copied;

    inspector::testing::TTempPath file("copied.txt");
    // Copying to a file and deleting print nothing, so the four names come from the paste. The
    // components keep their names because the delete freed them first.
    EXPECT_EQ(Run("copy Panel1 File1 " + file.Str() + "\ndelete Panel1 File1\npaste " + file.Str() + "\n"),
        "Panel1\nButton1\nFile1\nExit1\n");
    // Pasting does not put things back where they were. File1 came out of MainMenu1, but with no
    // parent given it lands on the form, after the components that stayed.
    EXPECT_EQ(ComponentTreeText(*FForm),
        "Form1: TForm\n  Button2: TButton\n  MainMenu1: TMainMenu\n  Panel1: TPanel\n    Button1: TButton\n"
        "  File1: TMenuItem\n    Exit1: TMenuItem\n");
    EXPECT_EQ(Run("copy Form1 -\ncopy Nobody -\n", 1),
        "error: EComponentError: The form itself cannot be deleted, copied or moved\n"
        "error: no component 'Nobody'\n");
}

// A component of a class nobody registered is shown as unknown, and
// copied and pasted with everything it keeps.
TEST(FormEditing, APlaceholderIsCopiedAndPastedWithAllItKeeps)
{
    // Makes TForm and TButton known. TFancyWidget is left unregistered, which is what makes Fancy1
    // a placeholder.
    inspector::RegisterInspectorClasses();
    const auto form = ReadComponentText("object Form1: TForm\n"
                                        "  object Fancy1: TFancyWidget\n"
                                        "    Speed = 5\n"
                                        "    Colors.Strings = (\n"
                                        "      'red')\n"
                                        "    object Inner: TButton\n"
                                        "      Caption = 'Inside'\n"
                                        "    end\n"
                                        "  end\n"
                                        "end\n");
    EXPECT_EQ(ComponentTreeText(*form), "Form1: TForm\n  Fancy1: TFancyWidget (unknown)\n    Inner: TButton\n");
    const std::string copied = inspector::CopyComponents(*form, { form->FindComponent("Fancy1") });
    const std::vector<TComponent*> pasted = inspector::PasteComponents(*form, copied, nullptr);
    ASSERT_EQ(pasted.size(), 2u);
    // The placeholder is renamed by the same rule as a known class: Fancy1 is taken, so the class
    // name without its T gives FancyWidget1. Inner is taken too and becomes Button1.
    EXPECT_EQ(pasted[0]->Name(), "FancyWidget1");
    EXPECT_EQ(pasted[1]->Name(), "Button1");
    // Copying the pasted component, not the first one, shows that the kept properties and the
    // inner button came through the paste.
    const std::string again = inspector::CopyComponents(*form, { pasted[0] });
    // The class is written under its real name; the unknown mark belongs to the tree text only.
    EXPECT_EQ(again.substr(0, again.find('\n')), "object FancyWidget1: TFancyWidget");
    for (const char* kept : { "\n  Speed = 5\n", "'red')\n", "\n  object Button1: TButton\n", "    Caption = 'Inside'\n" })
        EXPECT_NE(again.find(kept), std::string::npos) << kept << again;
    EXPECT_EQ(ComponentTreeText(*form),
        "Form1: TForm\n  Fancy1: TFancyWidget (unknown)\n    Inner: TButton\n"
        "  FancyWidget1: TFancyWidget (unknown)\n    Button1: TButton\n");
}

}

namespace {

// A move is all or none: a placeholder whose place would leave the range
// of an integer is named, a refused control stops the placeholders beside
// it, and a placeholder inside a panel moved goes with the panel.
TEST(FormEditing, PlaceholdersMoveWithTheControlsAsOneStep)
{
    inspector::RegisterInspectorClasses();
    inspector::TFormDocument document(ReadComponentText("object Form1: TForm\n"
                                                        "  object Panel1: TPanel\n"
                                                        "    object Fancy2: TFancyWidget\n"
                                                        "    end\n"
                                                        "  end\n"
                                                        "  object Fancy1: TFancyWidget\n"
                                                        "    Left = 2147483647\n"
                                                        "  end\n"
                                                        "end\n"));
    TComponent& form = document.Form();
    TComponent& panel = *form.FindComponent("Panel1");
    // Its Left is already the largest 32-bit integer, so a move by 1 to the right cannot be
    // stored, while a move by -7 can.
    TComponent& fancy = *form.FindComponent("Fancy1");
    const std::string before = WriteComponentText(form);
    // Fancy2 is listed together with the panel that holds it, as when everything is selected; it
    // must not be moved a second time.
    const std::vector<TPersistent*> all { &panel, form.FindComponent("Fancy2"), &fancy };
    try {
        inspector::PlaceholderMoves(form, all, TPoint { 1, 0 }, inspector::TextNesting(form));
        ADD_FAILURE() << "the move was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Fancy1: Left would leave the range of an integer");
    }

    // This only works out the new texts. The form stays as it was until WritePlacement is given
    // them.
    const auto kept = inspector::PlaceholderMoves(form, all, TPoint { -7, 3 }, inspector::TextNesting(form));
    // Both entries are for Fancy1, its Left and its Top. The panel is a real control and gets
    // none, and Fancy2 moves along inside it.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Component, &fancy);
    // 2147483647 - 7 = 2147483640.
    EXPECT_EQ(kept[0].Text, "2147483640");
    // The form text gives Fancy1 no Top, which counts as 0, so 0 + 3 is written as 3.
    EXPECT_EQ(kept[1].Text, "3");
    // The panel refuses a Left that is no number, and the good values for Fancy1 must then not be
    // written either.
    EXPECT_THROW(inspector::WritePlacement(document, { { &panel, "Left", "wide" } }, kept), Exception);
    EXPECT_EQ(WriteComponentText(form), before);
    // A refused move leaves no undo step, or the next undo would appear to do nothing.
    EXPECT_EQ(document.UndoCount(), 0u);

    // The panel's rows and the placeholder's kept values go in with one call, so that they make up
    // a single step.
    inspector::WritePlacement(document, { { &panel, "Left", "-7" }, { &panel, "Top", "3" } }, kept);
    // A placeholder has no real Top to ask for, so the new place is read from the text it keeps.
    EXPECT_EQ(KeptValue(fancy, "Top"), "3");
    EXPECT_EQ(static_cast<TControl&>(panel).GetTop(), 3);
    EXPECT_EQ(document.UndoCount(), 1u);
    ASSERT_TRUE(document.Undo());
    // One undo takes back both parts, including the Top line that Fancy1 did not have before the
    // move.
    EXPECT_EQ(WriteComponentText(form), before);
}

}
