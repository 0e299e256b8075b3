// The document's steps on the form's components: add, delete, paste,
// duplicate, move into a container and rename, each one undo step and one
// notice, undone and redone to the same form text and the same objects;
// references to deleted components cleared and put back.

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/SampleComponent.h"
#include "platform/Controls.h"
#include "platform/components/CommonControls.h"
#include "platform/formfile/FormFile.h"

#include "BatchRunSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcl;
using inspector::ComponentTreeText;
using inspector::TDocumentChange;
using inspector::TFormDocument;

// A component that refers to another one, as a label names the control it
// focuses or a control its pop-up menu.
class TLinkComponent : public TComponent {
public:
    VCL_CLASS(TLinkComponent)
    TComponent* FTarget = nullptr;
    TComponent* FOther = nullptr;
};

const TClassInfo& TLinkComponent::StaticClass()
{
    static const auto info = TClassBuilder<TLinkComponent>("TLinkComponent", &TComponent::StaticClass())
                                 .Field("Target", TComponent::StaticClass().ClassTypeInfo(), &TLinkComponent::FTarget)
                                 .Field("Other", TComponent::StaticClass().ClassTypeInfo(), &TLinkComponent::FOther)
                                 .Creatable()
                                 .Build();
    return *info;
}

const char* const SmallForm = R"(object Form1: TForm
  Width = 300
  Height = 200
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 120
    Height = 80
    object Button1: TButton
      Left = 4
      Top = 6
      Caption = 'In the panel'
    end
  end
  object Button2: TButton
    Left = 150
    Top = 40
    Width = 60
    Height = 20
  end
  object PageControl1: TPageControl
    Left = 150
    Top = 100
    object TabSheet1: TTabSheet
    end
  end
  object Timer1: TTimer
  end
  object Link1: TLinkComponent
    Target = Button1
    Other = Timer1
  end
end
)";

class DocumentStructureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        inspector::RegisterInspectorClasses();
        RegisterClass(TLinkComponent::StaticClass());
    }

    void SetUp() override
    {
        FDocument.Subscribe([this](const TDocumentChange& change) { FNotices.push_back(change); });
    }

    TComponent& Named(const std::string& name) { return *Form().FindComponent(name); }
    TComponent& Form() { return FDocument.Form(); }
    std::string Text() { return WriteComponentText(Form()); }
    std::string Tree() { return ComponentTreeText(Form()); }

    // Undoes and redoes the last step: the form reads as before it, then
    // as after it again.
    void ExpectUndoRedo(const std::string& before)
    {
        const std::string after = Text();
        const size_t steps = FDocument.UndoCount();
        ASSERT_TRUE(FDocument.Undo());
        EXPECT_EQ(Text(), before);
        ASSERT_TRUE(FDocument.Redo());
        EXPECT_EQ(Text(), after);
        EXPECT_EQ(FDocument.UndoCount(), steps);
    }

    std::string Run(const std::string& script, int expectedStatus = 0)
    {
        return inspector::testing::RunBatchOutput(FDocument, script, expectedStatus);
    }

    TFormDocument FDocument { [] {
        SetUpTestSuite();
        return ReadComponentText(SmallForm);
    }() };
    std::vector<TDocumentChange> FNotices;
};

TEST_F(DocumentStructureTest, AnAddIsOneStepAndOneNoticeAndComesBackAsTheSameObject)
{
    const std::string before = Text();
    TComponent& edit = FDocument.AddComponent(TEdit::StaticClass(), &Named("Panel1"), TPoint { 5, 30 });
    EXPECT_EQ(edit.Name(), "Edit1");
    EXPECT_EQ(edit.GetParentComponent(), &Named("Panel1"));
    EXPECT_EQ(FDocument.UndoCount(), 1u);
    EXPECT_EQ(FDocument.UndoText(), "Add Edit1");
    ASSERT_EQ(FNotices.size(), 1u);
    EXPECT_TRUE(FNotices[0].Structure);
    EXPECT_EQ(FNotices[0].Added, std::vector<TComponent*> { &edit });
    EXPECT_EQ(FDocument.Model().Selection(), std::vector<TPersistent*> { &edit });

    ASSERT_TRUE(FDocument.Undo());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Form().FindComponent("Edit1"), nullptr);
    EXPECT_EQ(FNotices.back().Removed, std::vector<TComponent*> { &edit });
    // What was selected of it is gone from the selection.
    EXPECT_EQ(FDocument.Model().Selection(), std::vector<TPersistent*> { &Form() });
    ASSERT_TRUE(FDocument.Redo());
    EXPECT_EQ(Form().FindComponent("Edit1"), &edit);
    EXPECT_EQ(edit.GetParentComponent(), &Named("Panel1"));
    EXPECT_EQ(FNotices.size(), 3u);

    // A refused parent adds nothing and records nothing.
    EXPECT_THROW(FDocument.AddComponent(TButton::StaticClass(), &Named("Button2")), EComponentError);
    EXPECT_EQ(FDocument.UndoCount(), 1u);
    EXPECT_EQ(FNotices.size(), 3u);
}

TEST_F(DocumentStructureTest, ADeleteTakesWhatItHoldsClearsReferencesAndUndoPutsThemBack)
{
    TComponent* button = &Named("Button1");
    auto& link = static_cast<TLinkComponent&>(Named("Link1"));
    // A write before the delete is undone on the very object that comes back.
    FDocument.Write({ button }, { "Caption" }, [&] { static_cast<TControl*>(button)->SetCaption("Edited"); });
    const std::string edited = Text();

    FDocument.DeleteComponents({ &Named("Panel1"), &Named("Timer1") });
    EXPECT_EQ(Tree(), "Form1: TForm\n  Button2: TButton\n  PageControl1: TPageControl\n    TabSheet1: TTabSheet\n"
                      "  Link1: TLinkComponent\n");
    EXPECT_EQ(link.FTarget, nullptr);
    EXPECT_EQ(link.FOther, nullptr);
    EXPECT_EQ(FNotices.back().Removed.size(), 3u);
    EXPECT_TRUE(FNotices.back().Touches("Target"));
    EXPECT_EQ(FDocument.UndoCount(), 2u);

    ExpectUndoRedo(edited);
    ASSERT_TRUE(FDocument.Undo());
    EXPECT_EQ(&Named("Button1"), button);
    EXPECT_EQ(link.FTarget, button);
    EXPECT_EQ(link.FOther, &Named("Timer1"));
    EXPECT_EQ(button->GetParentComponent(), &Named("Panel1"));
    ASSERT_TRUE(FDocument.Undo());
    EXPECT_EQ(static_cast<TControl*>(button)->GetCaption(), "In the panel");

    // The form itself, or nothing at all, is refused, and nothing is recorded.
    const size_t notices = FNotices.size();
    EXPECT_THROW(FDocument.DeleteComponents({ &Form() }), EComponentError);
    EXPECT_THROW(FDocument.DeleteComponents({ nullptr }), EComponentError);
    EXPECT_EQ(FNotices.size(), notices);
    EXPECT_TRUE(FDocument.CanRedo());
}

TEST_F(DocumentStructureTest, APasteRenamesWhatClashesAndUndoTakesItAllOff)
{
    const std::string before = Text();
    const std::vector<TComponent*> pasted = FDocument.PasteComponents(
        "object Panel1: TPanel\n  object Button1: TButton\n  end\n  object Memo1: TMemo\n  end\nend\n", nullptr);
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[0]->Name(), "Panel2");
    EXPECT_EQ(pasted[1]->Name(), "Button3");
    EXPECT_EQ(pasted[2]->Name(), "Memo1");
    EXPECT_EQ(FDocument.Model().Selection(), std::vector<TPersistent*> { pasted[0] });
    EXPECT_EQ(FNotices.size(), 1u);
    ExpectUndoRedo(before);
    EXPECT_EQ(&Named("Panel2"), pasted[0]);

    EXPECT_THROW(FDocument.PasteComponents("object A: TButton\n  Width = = 1\nend\n", nullptr), EParserError);
    EXPECT_EQ(FDocument.UndoCount(), 1u);
}

TEST_F(DocumentStructureTest, ADuplicateLandsBesideItsOriginalInTheSameParent)
{
    const std::string before = Text();
    const std::vector<TComponent*> copies = FDocument.DuplicateComponents({ &Named("Panel1"), &Named("Button2") });
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->Name(), "Panel2");
    EXPECT_EQ(copies[1]->Name(), "Button4");
    const auto& panel = static_cast<TControl&>(*copies[0]);
    EXPECT_EQ(panel.GetLeft(), 18);
    EXPECT_EQ(panel.GetTop(), 18);
    // The copy holds a copy of what the original held.
    EXPECT_NE(Tree().find("  Panel2: TPanel\n    Button3: TButton\n"), std::string::npos) << Tree();
    // A duplicate inside a container stays in it.
    const std::vector<TComponent*> inner = FDocument.DuplicateComponents({ &Named("TabSheet1") });
    EXPECT_EQ(inner.front()->GetParentComponent(), &Named("PageControl1"));
    EXPECT_EQ(FDocument.UndoCount(), 2u);
    ASSERT_TRUE(FDocument.Undo());
    ExpectUndoRedo(before);
}

TEST_F(DocumentStructureTest, AMoveGoesOnlyIntoAContainerThatTakesTheControl)
{
    const std::string before = Text();
    auto& button = static_cast<TControl&>(Named("Button2"));
    FDocument.MoveToParent({ &button }, &Named("Panel1"));
    EXPECT_EQ(button.GetParent(), &Named("Panel1"));
    // It stays where it was on the form as far as the panel lets it: 150
    // on the form is 140 in the panel, which only has room up to 60.
    EXPECT_EQ(button.GetLeft(), 60);
    EXPECT_EQ(button.GetTop(), 30);
    EXPECT_TRUE(FNotices.back().Structure);
    ExpectUndoRedo(before);

    const std::string moved = Text();
    const struct {
        const char* Control;
        const char* Parent;
    } refused[] = {
        { "Button1", "PageControl1" }, // a page control takes its pages only
        { "Panel1", "Button2" }, // a panel never goes into a button it holds
        { "Timer1", "Panel1" }, // no control
        { "TabSheet1", "Panel1" },
    };
    for (const auto& c : refused) {
        EXPECT_THROW(FDocument.MoveToParent({ &Named(c.Control) }, &Named(c.Parent)), EComponentError) << c.Control;
        EXPECT_EQ(Text(), moved) << c.Control;
    }
    // All or none: the second refuses, the first stays where it was.
    EXPECT_THROW(FDocument.MoveToParent({ &Named("Button1"), &Named("Panel1") }, &Named("Button2")), EComponentError);
    EXPECT_EQ(Text(), moved);
    EXPECT_EQ(FDocument.UndoCount(), 1u);

    // A page that form text put in a panel goes into a page control, and
    // its undo puts it back in the panel.
    TComponent& loose = *FDocument.PasteComponents("object Loose: TTabSheet\nend\n", &Named("Panel1")).front();
    FDocument.MoveToParent({ &loose }, &Named("PageControl1"));
    EXPECT_EQ(loose.GetParentComponent(), &Named("PageControl1"));
    ASSERT_TRUE(FDocument.Undo());
    EXPECT_EQ(loose.GetParentComponent(), &Named("Panel1"));
}

TEST_F(DocumentStructureTest, ARenameTakesAnIdentifierTheFormHasNot)
{
    TComponent& button = Named("Button2");
    FDocument.Rename(button, "OkButton");
    EXPECT_EQ(Form().FindComponent("OkButton"), &button);
    EXPECT_TRUE(FNotices.back().Touches("Name"));
    ASSERT_TRUE(FDocument.Undo());
    EXPECT_EQ(button.Name(), "Button2");
    ASSERT_TRUE(FDocument.Redo());
    EXPECT_EQ(button.Name(), "OkButton");

    for (const char* name : { "", "1st", "Ok Button", "Button1", "BUTTON1", "Form1", "Timer1" }) {
        EXPECT_THROW(FDocument.Rename(button, name), EComponentError) << name;
        EXPECT_EQ(button.Name(), "OkButton");
    }
    EXPECT_EQ(FDocument.UndoCount(), 1u);
    // Another case of its own name is a rename too.
    FDocument.Rename(button, "OKBUTTON");
    EXPECT_EQ(button.Name(), "OKBUTTON");
}

TEST_F(DocumentStructureTest, AnAddAndAMoveInOneGroupAreOneStep)
{
    const std::string before = Text();
    FDocument.BeginGroup();
    TComponent& added = FDocument.AddComponent(TButton::StaticClass(), nullptr);
    FDocument.SetValues({ { &added, "Left", "77" } });
    FDocument.EndGroup();
    EXPECT_EQ(FDocument.UndoCount(), 1u);
    EXPECT_EQ(static_cast<TControl&>(added).GetLeft(), 77);
    ExpectUndoRedo(before);
    EXPECT_EQ(static_cast<TControl&>(added).GetLeft(), 77);
}

// The standard components' references: a control's pop-up menu, the
// control a label focuses, the form's active control.
TEST(DocumentReferences, ADeleteClearsThePlatformsReferencesAndUndoPutsThemBack)
{
    inspector::RegisterInspectorClasses();
    TFormDocument document(ReadComponentText("object Form1: TForm\n"
                                             "  ActiveControl = Edit1\n"
                                             "  object Edit1: TEdit\n"
                                             "    PopupMenu = PopupMenu1\n"
                                             "  end\n"
                                             "  object Label1: TLabel\n"
                                             "    FocusControl = Edit1\n"
                                             "  end\n"
                                             "  object PopupMenu1: TPopupMenu\n"
                                             "  end\n"
                                             "  object PopupMenu2: TPopupMenu\n"
                                             "  end\n"
                                             "  object Timer1: TTimer\n"
                                             "  end\n"
                                             "end\n"));
    const auto run = [&](const std::string& script, int status = 0) {
        return inspector::testing::RunBatchOutput(document, script, status);
    };
    // The rows name the component and offer those of the property's class.
    EXPECT_EQ(run("select Edit1\nget PopupMenu\nvalues PopupMenu\nselect Label1\nvalues FocusControl\n"),
        "PopupMenu1\nPopupMenu1\nPopupMenu2\nEdit1\n");
    EXPECT_EQ(run("select Edit1\nset PopupMenu Timer1\nset PopupMenu Nobody\nget PopupMenu\n", 1),
        "error: EPropertyError: Invalid property value\nerror: EPropertyError: Invalid property value\nPopupMenu1\n");
    EXPECT_EQ(run("set PopupMenu PopupMenu2\nundo\nget PopupMenu\n"), "PopupMenu1\n");

    const std::string before = WriteComponentText(document.Form());
    run("delete PopupMenu1 Edit1\n");
    const std::string after = WriteComponentText(document.Form());
    for (const char* gone : { "ActiveControl", "FocusControl", "PopupMenu =" })
        EXPECT_EQ(after.find(gone), std::string::npos) << gone << after;
    // What is saved reads back: no reference is left to a component that
    // is not there.
    EXPECT_NO_THROW(ReadComponentText(after));
    run("undo\n");
    EXPECT_EQ(WriteComponentText(document.Form()), before);
    run("redo\nundo\n");
    EXPECT_EQ(WriteComponentText(document.Form()), before);
}

TEST_F(DocumentStructureTest, ScriptsUndoAndRedoAddDeleteAndPaste)
{
    const std::string before = Text();
    EXPECT_EQ(Run("add TCheckBox Panel1\nundo\ntree\n"), "CheckBox1\n" + Tree());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Run("redo\nselect CheckBox1\n"), "");
    EXPECT_EQ(Named("CheckBox1").GetParentComponent(), &Named("Panel1"));
    // The delete is undone, then the add.
    EXPECT_EQ(Run("delete Panel1\nundo\nundo\n"), "");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Run("paste -\nobject Button2: TButton\nend\nundo\nredo\nprop Button3.Left\n"), "Button3\n0\n");
    EXPECT_EQ(Run("undo\nundo\n", 1), "error: nothing to undo\n");
    EXPECT_EQ(Text(), before);
}

}
