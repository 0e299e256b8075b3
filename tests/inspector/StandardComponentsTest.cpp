// The standard component set: every class made by name, a form holding one
// of each read, written and read again with its tree of parents, the set
// types on the components they belong to, and each set edited on its real
// component through the package's pop-up.

#include "BatchRunSupport.h"
#include "ProgramRunSupport.h"
#include "StandardFormFixture.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/InspectorModel.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/components/StandardClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;
using inspector::testing::StandardFormText;

// The tests below loop over this list by class name. A class added here must be registered under
// that name and have at least one instance in the standard form's text, or the form test reports
// it as not found. The root's class, TForm, is not listed; the first line of the component tree
// covers it.
const char* const StandardClasses[] = { "TEdit", "TMemo", "TLabel", "TButton", "TCheckBox", "TRadioButton",
    "TRadioGroup", "TComboBox", "TListBox", "TPanel", "TGroupBox", "TScrollBox", "TSplitter", "TBevel", "TShape",
    "TImage", "TSpeedButton", "TBitBtn", "TStringGrid", "TDrawGrid", "TPageControl", "TTabSheet", "TStatusBar",
    "TTrackBar", "TDateTimePicker", "TMainMenu", "TPopupMenu", "TMenuItem", "TActionList", "TAction", "TTimer",
    "TOpenDialog", "TSaveDialog", "TFontDialog", "TColorDialog", "TPrintDialog", "TFindDialog", "TReplaceDialog" };

// Tests that look classes up by name or read a form's text register the classes first themselves,
// so each can run alone or in any order.
TEST(StandardComponents, EveryClassOfTheSetIsMadeByItsName)
{
    inspector::RegisterInspectorClasses();
    for (const char* name : StandardClasses) {
        const TClassInfo* info = GetClass(name);
        // This has to be an ASSERT: the next line goes through the pointer, and a missing class
        // would crash the run instead of failing with its name.
        ASSERT_NE(info, nullptr) << name;
        // A lookup that succeeds is not enough. The new object must report the name it was asked
        // for, which catches a name registered for a neighbouring or base class.
        EXPECT_EQ(info->NewInstance()->ClassName(), name);
    }
}

TEST(StandardComponents, AFormWithOneOfEachReadsWritesAndReadsBackWithItsParents)
{
    inspector::RegisterInspectorClasses();
    const auto form = ReadComponentText(StandardFormText());
    const std::string written = WriteComponentText(*form);
    // The comparison is character for character, so the fixture's text has to stay exactly as the
    // writer puts it, its spacing and order of properties included.
    EXPECT_EQ(written, StandardFormText());
    // The second trip goes through the ordinary layout, which the comparison above does not touch.
    // The form is written that way and read into `again`, and both forms must then give the same
    // ordinary text.
    const auto again = ReadComponentText(WriteComponentText(*form, TFormLayout::flOrdinary));
    EXPECT_EQ(WriteComponentText(*again), WriteComponentText(*form, TFormLayout::flOrdinary));
    EXPECT_EQ(again->ComponentCount(), form->ComponentCount());
    // One instance of a class is enough; further instances of it go unnoticed here.
    for (const char* name : StandardClasses) {
        bool found = false;
        for (int32_t i = 0; i < again->ComponentCount(); ++i)
            found = found || again->Components(i)->ClassName() == name;
        EXPECT_TRUE(found || std::string(name) == "TForm") << name;
    }

    // Values other than the defaults came back.
    const struct {
        // A component's name, a dot, and the property's path below it, which may hold dots of its
        // own.
        const char* Path;
        // The value as the form's text spells it, so a string carries its quotes.
        const char* Text;
    } values[] = {
        { "Edit1.Text", "'typed'" },
        { "CheckBox1.State", "cbGrayed" },
        { "RadioGroup1.Columns", "2" },
        { "StringGrid1.Options", "[goFixedVertLine, goFixedHorzLine, goEditing]" },
        { "PopupMenu1.MenuAnimation", "[maTopToBottom]" },
        { "Shape1.Brush.Color", "clRed" },
        { "Open1.ShortCut", "16463" },
        { "FindDialog1.Options", "[frDown, frMatchCase]" },
        { "Timer1.Interval", "250" },
    };
    // Written from `again`, so the values looked for have already been through a write and a read.
    const std::string ordinary = WriteComponentText(*again, TFormLayout::flOrdinary);
    for (const auto& value : values) {
        // Only the first dot splits the path: "Shape1.Brush.Color" is looked for as "Brush.Color =
        // clRed", and "Edit1.Text" as "Text = 'typed'". The full path is kept for the failure
        // message.
        const std::string path = value.Path;
        EXPECT_NE(ordinary.find(path.substr(path.find('.') + 1) + " = " + value.Text), std::string::npos) << path;
    }

    // The tree indents two spaces a level. Each expected piece starts with a line feed and two
    // spaces, which ties its parent to the level right below the form; the children must follow at
    // once, two spaces deeper. TrackBar1, for example, stands at six spaces, under TabSheet1 under
    // PageControl1.
    const std::string tree = inspector::ComponentTreeText(*again);
    for (const char* nested : { "\n  Panel1: TPanel\n    SpeedButton1: TSpeedButton\n",
             "\n  GroupBox1: TGroupBox\n    BitBtn1: TBitBtn\n    Bevel1: TBevel\n",
             "\n  PageControl1: TPageControl\n    TabSheet1: TTabSheet\n      TrackBar1: TTrackBar\n"
             "      DateTimePicker1: TDateTimePicker\n",
             "\n  MainMenu1: TMainMenu\n    File1: TMenuItem\n      Open1: TMenuItem\n",
             "\n  ActionList1: TActionList\n    Action1: TAction\n" })
        EXPECT_NE(tree.find(nested), std::string::npos) << nested << "in\n" << tree;
    EXPECT_EQ(tree.substr(0, tree.find('\n')), "Standard: TForm");
}

// The properties are looked up on the classes, so no component is made. The type's name matters
// because several classes share a property name: Options is TOpenOptions on TOpenDialog but
// TFindOptions on TFindDialog. The last rows cover properties that hold objects, such as pictures
// and string lists, rather than sets.
TEST(StandardComponents, EachSetTypeSitsOnTheComponentsItBelongsTo)
{
    inspector::RegisterInspectorClasses();
    const struct {
        const TClassInfo& Class;
        const char* Property;
        const char* Type;
    } cases[] = {
        { TForm::StaticClass(), "BorderIcons", "TBorderIcons" },
        { TPopupMenu::StaticClass(), "MenuAnimation", "TMenuAnimation" },
        { TEdit::StaticClass(), "Anchors", "TAnchors" },
        { TPanel::StaticClass(), "Anchors", "TAnchors" },
        { TStringGrid::StaticClass(), "Options", "TGridOptions" },
        { TDrawGrid::StaticClass(), "Options", "TGridOptions" },
        { TOpenDialog::StaticClass(), "Options", "TOpenOptions" },
        { TSaveDialog::StaticClass(), "Options", "TOpenOptions" },
        { TFontDialog::StaticClass(), "Options", "TFontDialogOptions" },
        { TColorDialog::StaticClass(), "Options", "TColorDialogOptions" },
        { TPrintDialog::StaticClass(), "Options", "TPrintDialogOptions" },
        { TFindDialog::StaticClass(), "Options", "TFindOptions" },
        { TReplaceDialog::StaticClass(), "Options", "TFindOptions" },
        { TFont::StaticClass(), "Style", "TFontStyles" },
        { TImage::StaticClass(), "Picture", "TPicture" },
        { TSpeedButton::StaticClass(), "Glyph", "TBitmap" },
        { TBitBtn::StaticClass(), "Glyph", "TBitmap" },
        { TMemo::StaticClass(), "Lines", "TStrings" },
        { TComboBox::StaticClass(), "Items", "TStrings" },
        { TListBox::StaticClass(), "Items", "TStrings" },
    };
    for (const auto& c : cases) {
        const PPropInfo prop = GetPropInfo(c.Class, c.Property);
        ASSERT_NE(prop, nullptr) << c.Class.ClassName() << '.' << c.Property;
        EXPECT_EQ(prop->PropType->Name, c.Type) << c.Class.ClassName() << '.' << c.Property;
    }
    // Every control shows its font.
    for (const char* name : StandardClasses) {
        ASSERT_NE(GetClass(name), nullptr) << name;
        const TClassInfo& info = *GetClass(name);
        // Classes that are not controls, such as TTimer, are passed over, and so are five kinds of
        // control with anything derived from them. A new control without a published Font has to
        // join these exceptions, or the check below fails for it.
        if (info.InheritsFrom(TControl::StaticClass()) && !info.InheritsFrom(TBevel::StaticClass())
            && !info.InheritsFrom(TShape::StaticClass()) && !info.InheritsFrom(TImage::StaticClass())
            && !info.InheritsFrom(TSplitter::StaticClass()) && !info.InheritsFrom(TTrackBar::StaticClass())) {
            EXPECT_NE(GetPropInfo(info, "Font"), nullptr) << name;
        }
    }
}

TEST(StandardComponents, AControlGoesOnlyWhereItsParentTakesIt)
{
    // The form owns what is inserted, so the references below stay good until the form goes or
    // RemoveComponent gives the component up.
    TForm form;
    TPanel& panel = *form.Insert(std::make_unique<TPanel>());
    TButton& button = *form.Insert(std::make_unique<TButton>());
    TPageControl& pages = *form.Insert(std::make_unique<TPageControl>());
    TTabSheet& sheet = *form.Insert(std::make_unique<TTabSheet>());
    // The panel starts without a parent, so the null parent checked further down shows that the
    // refused moves in between changed nothing.
    panel.SetParent(nullptr);
    // Two kinds of refusal: a page control takes a tab sheet but not a button, and a button takes
    // no panel.
    EXPECT_THROW(button.SetParent(&pages), EComponentError);
    EXPECT_THROW(panel.SetParent(&button), EComponentError);
    sheet.SetParent(&pages);
    EXPECT_EQ(sheet.GetParent(), &pages);
    button.SetParent(&panel);
    // A panel as its own parent is the shortest cycle; the longer one, through `inner`, follows
    // below.
    EXPECT_THROW(panel.SetParent(&panel), EComponentError);
    TPanel& inner = *form.Insert(std::make_unique<TPanel>());
    inner.SetParent(&panel);
    // A panel cannot go into a panel it holds.
    EXPECT_THROW(panel.SetParent(&inner), EComponentError);
    EXPECT_EQ(panel.GetParent(), nullptr);
    EXPECT_EQ(button.GetParentComponent(), &panel);

    TMainMenu& menu = *form.Insert(std::make_unique<TMainMenu>());
    TMenuItem& item = *form.Insert(std::make_unique<TMenuItem>());
    TMenuItem& sub = *form.Insert(std::make_unique<TMenuItem>());
    item.SetParentComponent(&menu);
    sub.SetParentComponent(&item);
    // The first refusal is a cycle, since `sub` already lies under `item`; the second is a parent
    // of the wrong kind.
    EXPECT_THROW(item.SetParentComponent(&sub), EComponentError);
    EXPECT_THROW(item.SetParentComponent(&panel), EComponentError);
    // The menu lists only its direct items, so `sub` is absent, and `item` is still there after
    // the two refused moves.
    EXPECT_EQ(menu.Items(), std::vector<TMenuItem*> { &item });
    // An item freed leaves its menu; a menu freed leaves its items in none.
    form.RemoveComponent(&sub).reset();
    // RemoveComponent hands over ownership and reset() destroys the item, so `sub` must not be
    // used from here on.
    EXPECT_TRUE(item.Items().empty());
    form.RemoveComponent(&menu).reset();
    // The item outlives its menu because the form owns it; the menu is only its parent.
    EXPECT_EQ(item.GetParentComponent(), nullptr);
}

// A form file that nests a control in one that cannot hold it is refused
// as the reader refuses any fault of the text: where the child begins.
TEST(StandardComponents, AFileNestingAControlWhereItCannotGoNamesTheLine)
{
    inspector::RegisterInspectorClasses();
    const std::string text = "object Form1: TForm\n  object Label1: TLabel\n    object Label2: TLabel\n"
                             "    end\n  end\nend\n";
    try {
        ReadComponentText(text);
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not see it.
        FAIL() << "read";
    } catch (const EParserError& error) {
        // rfind with position 0 matches only at the start, so the message has to open with the
        // place.
        EXPECT_EQ(error.Message().rfind("Line 3, column 5: ", 0), 0u) << error.Message();
        EXPECT_NE(error.Message().find("cannot hold"), std::string::npos) << error.Message();
    }
}

// The lines of memos and the items of lists are the form's lists of
// strings, read, edited and written back; a list that holds no strings
// is kept as it was.
TEST(StandardComponents, StringListsAreTheFormsListsOfStrings)
{
    inspector::RegisterInspectorClasses();
    const auto form = ReadComponentText(StandardFormText());
    // This is the memo's own list, not a copy: the edits below through `lines` change what the
    // form writes.
    TStrings& lines = *ClassCast<TMemo>(*form->FindComponent("Memo1")).GetLines();
    EXPECT_EQ(lines.Lines(), (std::vector<std::string> { "first line", "it's the second", "" }));
    EXPECT_EQ(ClassCast<TComboBox>(*form->FindComponent("ComboBox1")).GetItems()->Count(), 2);

    // The line feed at the end closes the second line and does not start a third. The bytes C3 A9
    // are one character, code 233, which the form writes as #233 between the quoted pieces.
    lines.SetText("one\nt\xc3\xa9l\xc3\xa9phone\n");
    const std::string written = WriteComponentText(*form);
    EXPECT_NE(written.find("    Lines.Strings = (\n      'one'\n      't'#233'l'#233'phone')\n"), std::string::npos)
        << written;
    // Only the edited lines differ from the file.
    const std::string& original = StandardFormText();
    // The two marks cut out the edited list: the text before the first and the text from the
    // second on must match the fixture. This needs the memo's ScrollBars line to follow its list,
    // and no earlier line in the fixture to match either mark.
    const std::string list = "    Lines.Strings";
    const std::string after = "    ScrollBars";
    EXPECT_EQ(written.substr(0, written.find(list)), original.substr(0, original.find(list)));
    EXPECT_EQ(written.substr(written.find(after)), original.substr(original.find(after)));
    const auto again = ReadComponentText(written);
    EXPECT_EQ(ClassCast<TMemo>(*again->FindComponent("Memo1")).GetLines()->Lines(), lines.Lines());

    // An emptied list leaves no property behind in the text, not even an empty pair of brackets.
    lines.Clear();
    EXPECT_EQ(WriteComponentText(*form).find("Lines.Strings"), std::string::npos);

    const std::string odd = "object F: TForm\n  object M: TMemo\n    Lines.Strings = (1 2)\n  end\nend\n";
    const auto kept = ReadComponentText(odd);
    // In memory this list is as empty as the cleared one above, yet its text is written back,
    // because the numbers came from the file and were not edited.
    EXPECT_EQ(ClassCast<TMemo>(*kept->FindComponent("M")).GetLines()->Count(), 0);
    EXPECT_EQ(WriteComponentText(*kept), odd);
}

// The stock string list editor takes a text through set, one line per
// line feed, and writes it to every selected component.
TEST(StandardComponents, SetWritesAStringListToEverySelectedComponent)
{
    inspector::RegisterInspectorClasses();
    inspector::TFormDocument document(ReadComponentText(StandardFormText()));
    TComponent* form = &document.Form();
    // The doubled backslashes leave \n for the script itself, and set turns it into line feeds.
    // The set command prints nothing, so the three lines expected come from editor, attrs and get.
    EXPECT_EQ(inspector::testing::RunBatchOutput(
                  document, "select ComboBox1 ListBox1\neditor Items\nattrs Items\nset Items \"x\\n\\ny\"\nget Items\n"),
        "TStringListProperty\npaDialog paMultiSelect paRevertable\n(TStrings)\n");
    // Two line feeds in a row give an empty line between x and y. The lists are checked on the
    // components because get shows only "(TStrings)".
    const std::vector<std::string> lines { "x", "", "y" };
    EXPECT_EQ(ClassCast<TComboBox>(*form->FindComponent("ComboBox1")).GetItems()->Lines(), lines);
    EXPECT_EQ(ClassCast<TListBox>(*form->FindComponent("ListBox1")).GetItems()->Lines(), lines);
}

TEST(StringList, TextIsSplitAtLineFeeds)
{
    const struct {
        const char* Text;
        std::vector<std::string> Lines;
        // GetText ends each line with a single line feed, so the text may differ from what was
        // set: "one" comes back as "one\n", and "a\r\n\r\nc" as "a\n\nc\n". An empty text has no
        // lines, while a lone line feed makes one empty line.
        const char* Back;
    } cases[] = {
        { "", {}, "" },
        { "one", { "one" }, "one\n" },
        { "a\nb\n", { "a", "b" }, "a\nb\n" },
        { "a\r\n\r\nc", { "a", "", "c" }, "a\n\nc\n" },
        { "\n", { "" }, "\n" },
    };
    for (const auto& c : cases) {
        TStrings strings;
        strings.SetText(c.Text);
        EXPECT_EQ(strings.Lines(), c.Lines) << c.Text;
        EXPECT_EQ(strings.GetText(), c.Back) << c.Text;
    }
    TStrings other;
    TFont font;
    // Neither an object that is not a string list nor a null source can be assigned.
    EXPECT_THROW(AssignStringsFrom(other, &font), EConvertError);
    EXPECT_THROW(AssignStringsFrom(other, nullptr), EConvertError);
}

// Each of the ten set types opened in the package's pop-up on the real
// component it belongs to: a click on the second check box writes at once.
TEST(StandardComponents, EachSetTypeIsEditedOnItsComponentThroughThePopup)
{
    const struct {
        const char* Component;
        const char* Row;
        // The whole set after the click, which flips one member. Boxes count from zero, so 1 is
        // the second: StringGrid1 loses goFixedHorzLine from the three options in the form, while
        // FindDialog1 gains frFindNext between frDown and frMatchCase.
        const char* After;
    } cases[] = {
        { "Label1", "Font.Style", "[fsItalic]" },
        { "Standard", "BorderIcons", "[biSystemMenu, biMinimize, biHelp]" },
        { "PopupMenu1", "MenuAnimation", "[maRightToLeft, maTopToBottom]" },
        { "Edit1", "Anchors", "[akLeft, akRight]" },
        { "StringGrid1", "Options", "[goFixedVertLine, goEditing]" },
        { "OpenDialog1", "Options", "[ofOverwritePrompt, ofHideReadOnly, ofFileMustExist]" },
        { "FontDialog1", "Options", "[fdTrueTypeOnly, fdEffects, fdFixedPitchOnly]" },
        { "ColorDialog1", "Options", "[cdFullOpen, cdPreventFullOpen]" },
        { "PrintDialog1", "Options", "[]" },
        { "FindDialog1", "Options", "[frDown, frFindNext, frMatchCase]" },
    };
    inspector::testing::TTempPath formFile("standard.txt");
    inspector::testing::WriteFile(formFile.Str(), StandardFormText());
    std::string script = "cursor 500 400\nscreen 4000 3000\n";
    std::string expected;
    for (const auto& c : cases) {
        // All cases share one run, so a failed command can shift the output of later ones. Only
        // prop is expected to print, one line a case, and it names its component in full.
        script += std::string("select ") + c.Component + "\npopup " + c.Row + "\npopup-click 1\npopup-key Enter\n"
            + "prop " + c.Component + "." + c.Row + "\n";
        expected += std::string(c.After) + "\n";
    }
    const auto run = inspector::testing::RunScriptWithPackage(script, { "--form", formFile.Str() });
    // The status is checked with the error text, which tells why a script stopped when the output
    // below is short.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, expected) << script;
}

}
