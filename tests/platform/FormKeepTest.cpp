// Forms as other programs write them: roots of the user's own classes,
// inherited and embedded forms, every value form, and what no class of
// ours knows. Each opens, shows what is known, is written back byte for
// byte without an edit, and an edit changes the one line edited.

#include "platform/Controls.h"
#include "platform/formfile/FormFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;
using namespace std::string_literals;

namespace {

// The helpers address a value by two strings, a component name and a property path, so that a test
// can be a table of texts. Get and Set go through the property tables in the notation of the form
// file, which means that a string value carries its quotes: 'Main' is compared and set as
// "'Main'". The fixture holds no state; each test owns the trees it reads.
class FormKeepTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterControlClasses(); }

    // The component of that name: the root, one it owns, or "Frame.Name"
    // for one an embedded frame owns.
    static TComponent& Find(TComponent& root, const std::string& name)
    {
        // The root is tried first, and an empty name stands for it, so a table row can leave the
        // name out.
        if (name.empty() || SameText(root.Name(), name))
            return root;
        TComponent* found = nullptr;
        // Only the first dot splits the name. "Frame11.Label1" looks up Frame11 in the root and
        // then Label1 in that frame, which keeps it apart from a Label1 the form itself owns.
        const size_t dot = name.find('.');
        if (dot == std::string::npos)
            found = root.FindComponent(name);
        else if (TComponent* frame = root.FindComponent(name.substr(0, dot)))
            found = frame->FindComponent(name.substr(dot + 1));
        // Covers a missing frame as well as a missing component, since `found` stays null in both
        // cases.
        if (!found)
            throw EComponentError("no component " + name);
        return *found;
    }

    // Follows the dotted path to the object that really has the property. For "Font.Charset" the
    // loop runs once and moves from the component to its font, and the pair returned is the font
    // and its Charset. A path without a dot stays at the component.
    static std::pair<TObject*, PPropInfo> Resolve(TComponent& component, const std::string& path)
    {
        TObject* target = &component;
        size_t start = 0;
        for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
            target = GetObjectProp(target, GetPropInfo(target, path.substr(start, dot - start)));
            start = dot + 1;
        }
        // What is left after the last dot is the property itself, looked up on the object reached
        // and not on the component.
        const PPropInfo prop = GetPropInfo(target, path.substr(start));
        if (!prop)
            throw EPropertyError("no property " + path);
        return { target, prop };
    }

    // An event's value is its handler's name.
    static std::string Get(TComponent& root, const std::string& name, const std::string& path)
    {
        const auto [target, prop] = Resolve(Find(root, name), path);
        if (prop->PropType->Kind == TTypeKind::tkMethod)
            return GetMethodProp(target, prop).HandlerName();
        return PropertyValueText(*target, prop);
    }

    // Counterpart of Get: takes the same notation that Get returns, so a value set with one can be
    // compared through the other.
    static void Set(TComponent& root, const std::string& name, const std::string& path, const std::string& text)
    {
        const auto [target, prop] = Resolve(Find(root, name), path);
        if (prop->PropType->Kind == TTypeKind::tkMethod) {
            // The handler is given by its name alone; these tests have no code behind the events.
            TMethod handler;
            handler.Name = text;
            return SetMethodProp(target, prop, handler);
        }
        ReadPropertyValue(*target, prop, text);
    }

    // Each line keeps its own line end, so a change from CR LF to LF shows up as a changed line.
    // "a\r\nb" gives "a\r\n" and "b"; an empty text gives no lines, and a final line end does not
    // add an empty one.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            const size_t next = end == std::string::npos ? text.size() : end + 1;
            lines.push_back(text.substr(start, next - start));
            start = next;
        }
        return lines;
    }

    // The lines of `after` that differ from those of `before`, which must
    // have as many.
    static std::vector<std::string> ChangedLines(const std::string& before, const std::string& after)
    {
        const std::vector<std::string> a = Lines(before);
        const std::vector<std::string> b = Lines(after);
        // A different number of lines is reported with the whole text, but does not stop the
        // comparison.
        EXPECT_EQ(a.size(), b.size()) << after;
        std::vector<std::string> changed;
        // Lines are paired by position, so one added line would make those after it look changed;
        // the shorter text sets the limit to keep both indexes in range.
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] != b[i])
                changed.push_back(b[i]);
        }
        return changed;
    }

    // The marker for a missing path differs from an empty value, so a failed comparison shows
    // which of the two happened. The path must match in case as well.
    static std::string Kept(const TComponent& component, const std::string& path)
    {
        for (const TKeptProperty& kept : KeptProperties(component)) {
            if (kept.Path == path)
                return kept.Value;
        }
        return "(not kept)";
    }
};

// One row of the table test. Names and paths are in the form the helpers take, and Value, Edit and
// KeptValue are in the notation of the file.
struct TFixture {
    const char* Construct;
    // Must be exactly what a writer would produce, byte for byte, because the same string is the
    // expected output.
    std::string Text;
    // A known value that shows, and a kept one ("" for none).
    std::string Component;
    std::string Path;
    std::string Value;
    // Names the holder of the kept value, which may be another component than the one edited. An
    // empty KeptPath skips the check.
    std::string KeptComponent;
    std::string KeptPath;
    std::string KeptValue;
    // The edit of the known value, and the one line it gives.
    std::string Edit;
    // The whole line with its indentation and line end, since the lines compared keep both.
    std::string EditedLine;
};

TEST_F(FormKeepTest, EachConstructOpensShowsWhatIsKnownAndIsWrittenBackAsItWas)
{
    // Rows with a kept value expect it on one line: the breaks and indentation between its parts
    // become single spaces, so a list over several lines is compared as "( 'one' 'two' +
    // 'three')". The text written back must still have the original breaks.
    const TFixture fixtures[] = {
        { "a root of the user's own class, with CR LF line ends",
            "object MainForm: TMainForm\r\n  Left = 10\r\n  Caption = 'Main'\r\n  object Button1: TButton\r\n"
            "    Caption = 'OK'\r\n  end\r\nend\r\n",
            "", "Caption", "'Main'", "", "", "", "'Other'", "  Caption = 'Other'\r\n" },
        { "an inherited form",
            "inherited Form2: TForm2\n  Caption = 'Two'\n  inherited Button1: TButton\n    Left = 8\n  end\nend\n",
            "Button1", "Left", "8", "", "", "", "16", "    Left = 16\n" },
        { "an embedded frame whose components' names the form uses too",
            "object Form1: TForm\n  inline Frame11: TFrame1\n    Left = 4\n    inherited Label1: TLabel\n"
            "      Caption = 'in frame'\n    end\n  end\n  object Label1: TLabel\n    Caption = 'on form'\n  end\nend\n",
            "Frame11.Label1", "Caption", "'in frame'", "", "", "", "'x'", "      Caption = 'x'\n" },
        { "an indexed object",
            "object Form1: TForm\n  object Button1: TButton [0]\n    Left = 1\n  end\n  object Button2: TButton [1]\n"
            "  end\nend\n",
            "Button1", "Left", "1", "", "", "", "2", "    Left = 2\n" },
        { "lists of strings, numbers and names",
            "object Form1: TForm\n  object List1: TListBox\n    Items.Strings = (\n      'one'\n      'two' +\n"
            "        'three')\n  end\n  object Button1: TButton\n    Left = 3\n    DesignSize = (\n      185\n"
            "      41)\n    Options = (\n      a\n      b)\n    Empty = ()\n  end\nend\n",
            "Button1", "Left", "3", "List1", "Items.Strings", "( 'one' 'two' + 'three')", "4", "    Left = 4\n" },
        { "collections with nested items, and an empty one",
            "object Form1: TForm\n  object Grid1: TDBGrid\n    Columns = <\n      item\n        Width = 20\n"
            "        Sub = <\n          item\n            X = 1\n          end>\n      end\n      item\n"
            "      end>\n    None = <>\n  end\n  object Button1: TButton\n    Top = 5\n  end\nend\n",
            "Button1", "Top", "5", "Grid1", "None", "<>", "6", "    Top = 6\n" },
        { "binary data on an unknown property of a known class",
            "object Form1: TForm\n  object Button1: TButton\n    Glyph.Data = {\n      0A0B0C0D\n      0E}\n"
            "    Caption = 'Go'\n  end\nend\n",
            "Button1", "Caption", "'Go'", "Button1", "Glyph.Data", "{ 0A0B0C0D 0E}", "'Stop'",
            "    Caption = 'Stop'\n" },
        { "numbers with a type letter",
            "object Form1: TForm\n  object Picker1: TDateTimePicker\n    Date = 44845d\n    Time = 0.5d\n"
            "    Rate = 1.25c\n    Ratio = 2s\n  end\n  object Button1: TButton\n    Width = 75\n  end\nend\n",
            "Button1", "Width", "75", "Picker1", "Date", "44845d", "80", "    Width = 80\n" },
        { "an unknown class holding known and unknown children",
            "object Form1: TForm\n  object Panel1: TMyPanel\n    Foo = 1\n    object Button1: TButton\n"
            "      Caption = 'b'\n    end\n    object Grid1: TMyGrid\n      Bar = 'x'\n    end\n  end\nend\n",
            "Button1", "Caption", "'b'", "Grid1", "Bar", "'x'", "'c'", "      Caption = 'c'\n" },
        { "components nested in controls that hold none, as another program wrote them",
            "object Form1: TForm\n  object Label1: TLabel\n    Caption = 'l'\n    object Extra1: TMyThing\n"
            "      Foo = 1\n    end\n  end\n  object Button1: TButton\n    object Timer1: TTimer\n    end\n  end\nend\n",
            "Label1", "Caption", "'l'", "Extra1", "Foo", "1", "'m'", "    Caption = 'm'\n" },
        { "an unknown property among known ones",
            "object Form1: TForm\n  object Button1: TButton\n    Left = 1\n    ExplicitLeft = 1\n    Top = 2\n"
            "  end\nend\n",
            "Button1", "Top", "2", "Button1", "ExplicitLeft", "1", "3", "    Top = 3\n" },
        { "a reference to another form's component",
            "object Form1: TForm\n  object Source1: TDataSource\n    DataSet = Module1.Table1\n  end\n"
            "  object Label1: TLabel\n    Caption = 'c'\n  end\nend\n",
            "Label1", "Caption", "'c'", "Source1", "DataSet", "Module1.Table1", "'d'", "    Caption = 'd'\n" },
        { "events on known and unknown classes",
            "object MainForm: TMainForm\n  OnCreate = FormCreate\n  object Button1: TButton\n"
            "    OnClick = Button1Click\n    OnMouseDown = Button1MouseDown\n  end\n  object Timer1: TTimer\n"
            "    OnTimer = Timer1Timer\n  end\nend\n",
            "Button1", "OnClick", "Button1Click", "Timer1", "OnTimer", "Timer1Timer", "OKClick",
            "    OnClick = OKClick\n" },
        { "odd layout: tabs, blank lines, a byte order mark, no line end at the end",
            "\xEF\xBB\xBFobject Form1: TForm\n\n\tCaption = 'x'   \n\n  object Button1: TButton\n    Left = 1\n"
            "  end\nend",
            "Button1", "Left", "1", "", "", "", "9", "    Left = 9\n" },
    };
    for (const TFixture& f : fixtures) {
        // Names the construct in the failure message, as the rows share the same checks.
        SCOPED_TRACE(f.Construct);
        const std::unique_ptr<TComponent> root = ReadComponentText(f.Text);
        EXPECT_EQ(Get(*root, f.Component, f.Path), f.Value);
        if (!f.KeptPath.empty()) {
            EXPECT_EQ(Kept(Find(*root, f.KeptComponent), f.KeptPath), f.KeptValue);
        }
        // Has to come before the edit: it shows that reading, and the lookups above, changed
        // nothing in what is written.
        EXPECT_EQ(WriteComponentText(*root), f.Text);
        Set(*root, f.Component, f.Path, f.Edit);
        const std::string edited = WriteComponentText(*root);
        // Exactly one line may differ. A neighbour laid out afresh, or a line end lost, would add
        // a second entry and fail here.
        EXPECT_EQ(ChangedLines(f.Text, edited), std::vector<std::string> { f.EditedLine });
        // What is written reads back to the same values and kept texts.
        const std::unique_ptr<TComponent> again = ReadComponentText(edited);
        // Checks the edit after a full round trip, so a line that looks right but reads back as
        // something else is caught.
        EXPECT_EQ(Get(*again, f.Component, f.Path), f.Edit);
        if (!f.KeptPath.empty()) {
            EXPECT_EQ(Kept(Find(*again, f.KeptComponent), f.KeptPath), f.KeptValue);
        }
    }
}

// The properties every real form has are ours, with the platform's types:
// nothing of this form is kept without being known, and its rows edit.
TEST_F(FormKeepTest, TheCommonPropertiesOfFormsAndControlsAreKnown)
{
    const std::string text = "object MainForm: TMainForm\n"
                             "  Left = 192\n  Top = 107\n  BorderStyle = bsDialog\n  Caption = 'Main'\n"
                             "  ClientHeight = 300\n  ClientWidth = 400\n  Color = clBtnFace\n"
                             "  Font.Charset = RUSSIAN_CHARSET\n  Font.Color = clWindowText\n  Font.Height = -11\n"
                             "  Font.Name = 'Tahoma'\n  Font.Style = []\n  KeyPreview = True\n"
                             "  OldCreateOrder = False\n  Position = poScreenCenter\n  Scaled = False\n"
                             "  OnCreate = FormCreate\n  PixelsPerInch = 120\n  TextHeight = 16\n"
                             "  object OK: TButton\n    Left = 8\n    Caption = 'OK'\n    Default = True\n"
                             "    ModalResult = 1\n    ParentFont = False\n    TabOrder = 0\n"
                             "    Constraints.MinWidth = 75\n    Font.Charset = 204\n    OnClick = OKClick\n  end\n"
                             "  object Label1: TLabel\n    Alignment = taCenter\n    AutoSize = False\n"
                             "    Layout = tlCenter\n    ParentColor = False\n    WordWrap = True\n  end\n"
                             "end\n";
    const std::unique_ptr<TComponent> root = ReadComponentText(text);
    // An empty description means that no component and no property of this text was merely kept; a
    // property missing from the tables would be named here.
    EXPECT_EQ(DescribeKept(*root), "");
    EXPECT_EQ(Get(*root, "", "Font.Charset"), "RUSSIAN_CHARSET");
    // The button's text has the charset as the number 204, the root's has the name. Both read as
    // the same value, and the name is what is shown.
    EXPECT_EQ(Get(*root, "OK", "Font.Charset"), "RUSSIAN_CHARSET");
    EXPECT_EQ(Get(*root, "", "Position"), "poScreenCenter");
    EXPECT_EQ(Get(*root, "OK", "Constraints.MinWidth"), "75");
    EXPECT_EQ(Get(*root, "Label1", "Alignment"), "taCenter");
    EXPECT_EQ(Get(*root, "", "OnCreate"), "FormCreate");
    Set(*root, "", "TextHeight", "13");
    Set(*root, "OK", "Font.Charset", "GREEK_CHARSET");
    // Both edits come back in the order of the text, not of the Set calls alone, and the lines
    // between them stay as they were.
    EXPECT_EQ(ChangedLines(text, WriteComponentText(*root)),
        (std::vector<std::string> { "  TextHeight = 13\n", "    Font.Charset = GREEK_CHARSET\n" }));
    // A charset without a name is its number.
    Set(*root, "OK", "Font.Charset", "5");
    EXPECT_EQ(Get(*root, "OK", "Font.Charset"), "5");
}

// The user's class is not registered, so the reader has to choose among form, data module and
// frame from the values and children of the root, while the name in the header line has to
// survive.
TEST_F(FormKeepTest, TheRootOfTheUsersClassIsReadAsWhatItsContentShowsAndKeepsItsName)
{
    // The class is compared by address, which works because StaticClass returns the same object on
    // each call.
    struct TCase {
        std::string Text;
        const TClassInfo* Class;
    };
    // Where the root holds nothing but one child, the child decides: a TButton gives a form, an
    // unknown TFrame1 under `object` gives a data module, and the same class under `inline` gives
    // a form. An inherited root with no content at all is read as a form.
    const TCase cases[] = {
        { "object MainForm: TMainForm\n  Caption = 'Main'\n  ClientWidth = 300\nend\n", &TForm::StaticClass() },
        { "object dmGlobal: TdmGlobal\n  OldCreateOrder = False\n  Height = 150\n  Width = 215\n"
          "  object Timer1: TTimer\n    Left = 8\n    Top = 8\n  end\nend\n",
            &TDataModule::StaticClass() },
        { "object Frame1: TFrame1\n  Left = 0\n  Top = 0\n  Width = 320\n  TabOrder = 0\nend\n",
            &TFrame::StaticClass() },
        { "inherited Form2: TForm2\n  object Panel1: TPanel\n    Align = alTop\n  end\nend\n", &TForm::StaticClass() },
        { "object Module1: TModule1\n  object Button1: TButton\n  end\nend\n", &TForm::StaticClass() },
        { "object Module1: TModule1\n  object Frame1: TFrame1\n  end\nend\n", &TDataModule::StaticClass() },
        { "object Form1: TForm1\n  inline Frame11: TFrame1\n  end\nend\n", &TForm::StaticClass() },
        { "inherited Form2: TForm2\nend\n", &TForm::StaticClass() },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::unique_ptr<TComponent> root = ReadComponentText(c.Text);
        EXPECT_EQ(&root->ClassType(), c.Class);
        // Cuts the class name out of the header line: in "object MainForm: TMainForm" the colon is
        // at 15 and the line ends at 26, so 9 characters are taken from 17 on.
        EXPECT_EQ(FormClassName(*root), c.Text.substr(c.Text.find(": ") + 2, c.Text.find('\n') - c.Text.find(": ") - 2));
        // The root has one of the known classes behind it, so its unregistered name does not make
        // it an unknown component.
        EXPECT_FALSE(IsUnknownClass(*root));
        // Written anew, the root still names the user's class, and its
        // values, all of them written now, lead to the same class.
        const std::string anew = WriteComponentText(*root, TFormLayout::flOrdinary);
        // Compares the whole header line, so the keyword `inherited` has to survive as well as the
        // name and class.
        EXPECT_EQ(anew.substr(0, c.Text.find('\n')), c.Text.substr(0, c.Text.find('\n')));
        // The tree read here is gone at the end of the statement, but the address is that of a
        // class description, which outlives it.
        EXPECT_EQ(&ReadComponentText(anew)->ClassType(), c.Class);
    }
}

// Makes four kinds of change on one tree before writing it: a value on a child, a value on the
// root, a new component and a new name. The unknown Foo line and the unknown class must come
// through all of them.
TEST_F(FormKeepTest, WhatIsNewIsWrittenInTheOrdinaryLayoutWhereItBelongs)
{
    const std::string text = "object Form1: TForm\n"
                             "  Caption = 'x'\n"
                             "  object Button1: TMyButton\n"
                             "    Foo = 1\n"
                             "  end\n"
                             "  object Label1: TLabel\n"
                             "    Left = 2\n"
                             "  end\n"
                             "end\n";
    const std::unique_ptr<TComponent> root = ReadComponentText(text);
    // A value the text did not hold goes after the component's last one.
    Set(*root, "Label1", "Top", "7");
    // The root's values stand before its child objects, so this line belongs after Caption and not
    // at the end of the text.
    Set(*root, "", "Color", "clRed");
    // A new component goes after the root's last one.
    auto added = std::make_unique<TLabel>();
    // Named before it is handed over, because `added` is empty once it has been moved into the
    // root.
    added->SetName("Label2");
    root->InsertComponent(std::move(added));
    // A new name rewrites the header line.
    Find(*root, "Button1").SetName("Button9");
    const std::string written = WriteComponentText(*root);
    // The comparison stops where Label2 begins, which leaves open the values a new label writes
    // for itself.
    EXPECT_EQ(written.substr(0, written.find("  object Label2")),
        "object Form1: TForm\n"
        "  Caption = 'x'\n"
        "  Color = clRed\n"
        "  object Button9: TMyButton\n"
        "    Foo = 1\n"
        "  end\n"
        "  object Label1: TLabel\n"
        "    Left = 2\n"
        "    Top = 7\n"
        "  end\n");
    // These are the ends of Label2 and of the form, so the new component is the last thing in the
    // root.
    EXPECT_TRUE(written.ends_with("  end\nend\n")) << written;
    const std::unique_ptr<TComponent> again = ReadComponentText(written);
    EXPECT_EQ(Get(*again, "Label1", "Top"), "7");
    // The new name must not cost the component its class name or its kept value, although no class
    // of that name is registered.
    EXPECT_EQ(FormClassName(Find(*again, "Button9")), "TMyButton");
    EXPECT_EQ(Kept(Find(*again, "Button9"), "Foo"), "1");
    EXPECT_EQ(&Find(*again, "Label2").ClassType(), &TLabel::StaticClass());
}

// A, B and C make three components of two classes. Foo on the root and ExplicitLeft on two buttons
// make three properties. X is left out because its component is already counted as unknown, and so
// is the root's class, which was read as a known one. The names are expected in alphabetical
// order, not in that of the text.
TEST_F(FormKeepTest, TheNoticeCountsWhatWasKeptWithoutBeingKnown)
{
    const std::unique_ptr<TComponent> root = ReadComponentText("object Form1: TMainForm\n"
                                                               "  Foo = 1\n"
                                                               "  object A: TGrid\n    X = 1\n  end\n"
                                                               "  object B: TGrid\n  end\n"
                                                               "  object C: TChart\n  end\n"
                                                               "  object D: TButton\n"
                                                               "    ExplicitLeft = 1\n"
                                                               "  end\n"
                                                               "  object E: TButton\n"
                                                               "    ExplicitLeft = 2\n"
                                                               "  end\n"
                                                               "end\n");
    EXPECT_EQ(DescribeKept(*root),
        "Kept without knowing them: 3 components of 2 classes (TChart 1, TGrid 2); 3 properties (ExplicitLeft 2, Foo 1)");
    EXPECT_EQ(DescribeKept(*ReadComponentText("object Form1: TForm\nend\n")), "");
}

// A byte that is no UTF-8 is one replacement character in the value; the
// file keeps the byte while the value is not edited, and the value is the
// same after saving and opening again either way.
TEST_F(FormKeepTest, ABrokenUtf8ByteIsAReplacementCharacterThatStaysOne)
{
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, so \xDFe would be one escape. Neither byte is valid here: F6 starts no UTF-8
    // character, and DF needs a continuation byte where the e stands.
    const std::string text = "object Form1: TForm\n  Caption = 'Gr\xF6\xDF" "e'\n  Hint = 'h'\nend\n";
    const std::unique_ptr<TComponent> root = ReadComponentText(text);
    // One EF BF BD, the UTF-8 form of U+FFFD, for each broken byte: two bytes give two characters.
    const std::string value = "Gr\xEF\xBF\xBD\xEF\xBF\xBD" "e";
    EXPECT_EQ(ClassCast<TForm>(*root).GetCaption(), value);
    EXPECT_EQ(WriteComponentText(*root), text);
    // Edits another property on purpose, so the text is written with a change while the caption's
    // own bytes stay untouched.
    Set(*root, "", "Hint", "'g'");
    const std::unique_ptr<TComponent> again = ReadComponentText(WriteComponentText(*root));
    EXPECT_EQ(ClassCast<TForm>(*again).GetCaption(), value);
    // Written anew, the value keeps its replacement characters.
    const std::unique_ptr<TComponent> anew = ReadComponentText(WriteComponentText(*root, TFormLayout::flOrdinary));
    EXPECT_EQ(ClassCast<TForm>(*anew).GetCaption(), value);
}

// A file holding a zero byte is no form text: the error says where.
TEST_F(FormKeepTest, AZeroByteInAFileIsReportedWithItsLineAndColumn)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "formkeep-zero-byte.txt";
    {
        // Binary mode keeps the line ends as written on every platform. The inner block closes the
        // file, and so flushes it, before it is read.
        std::ofstream file(path, std::ios::binary);
        file << "object Form1: TForm\n  Cap"s + '\0' + "tion = 'x'\nend\n";
    }
    std::string message;
    try {
        ReadComponentFile(path.string());
    } catch (const EReadError& e) {
        message = e.Message();
    }
    // Removed before the check, so the file is gone whether or not the message matches. If nothing
    // was thrown, the message is empty and the check fails.
    std::filesystem::remove(path);
    EXPECT_EQ(message, "Cannot read file \"" + path.string() + "\": not a text file: a zero byte at line 2, column 6");
}

}

namespace {

// A placeholder in a panel stays there; the place a designer gives one is
// written into its own lines alone, in the text's spacing and line ends,
// and taking it back gives the text as it was read.
TEST_F(FormKeepTest, APlaceholdersPlaceIsWrittenInItsOwnLines)
{
    // Fancy1 already has a Left, written without spaces, while Gadget1 has neither Left nor Top
    // and holds a child. The two cover changing an existing line and adding new ones, in a text
    // with CR LF line ends.
    const std::string text = "object Form1: TForm\r\n"
                             "  object Panel1: TPanel\r\n"
                             "    Left = 10\r\n"
                             "    object Fancy1: TFancyWidget\r\n"
                             "      Left=5\r\n"
                             "      Knobs = (\r\n"
                             "        1\r\n"
                             "        2)\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "  object Gadget1: TGadget\r\n"
                             "    Mode = gmFast\r\n"
                             "    object Label1: TLabel\r\n"
                             "    end\r\n"
                             "  end\r\n"
                             "end\r\n";
    const std::unique_ptr<TComponent> root = ReadComponentText(text);
    EXPECT_EQ(WriteComponentText(*root), text);
    TComponent& fancy = Find(*root, "Fancy1");
    TComponent& gadget = Find(*root, "Gadget1");
    // The name is matched without regard to case, here and in the calls that set a value.
    EXPECT_EQ(KeptValue(fancy, "LEFT"), "5");
    EXPECT_EQ(KeptValue(fancy, "Knobs"), "( 1 2)");
    // No value is told apart from an empty one, so a caller can see that the text gives no place.
    EXPECT_EQ(KeptValue(gadget, "Left"), std::nullopt);

    // Given in lower case, yet the line keeps the spelling and spacing of the text and becomes
    // "Left=15".
    ASSERT_TRUE(SetKeptValue(fancy, "left", "15"));
    ASSERT_TRUE(SetKeptValue(gadget, "Left", "40"));
    ASSERT_TRUE(SetKeptValue(gadget, "Top", "-3"));
    std::string moved = text;
    // Replaces the six characters of "Left=5". The search cannot hit the panel's line, which reads
    // "Left = 10" with spaces.
    moved.replace(moved.find("Left=5"), 6, "Left=15");
    // New lines go after the component's last value and before its first child, in the order they
    // were set, with the indentation and CR LF of their surroundings.
    moved.insert(moved.find("    object Label1"), "    Left = 40\r\n    Top = -3\r\n");
    EXPECT_EQ(WriteComponentText(*root), moved);
    EXPECT_EQ(KeptValue(gadget, "Top"), "-3");

    // Read again, the places are the new ones, still in the panel.
    const std::unique_ptr<TComponent> again = ReadComponentText(moved);
    EXPECT_EQ(KeptValue(Find(*again, "Fancy1"), "Left"), "15");
    // Written back from a fresh read, the added lines count as ordinary text and stay as they are.
    EXPECT_EQ(WriteComponentText(*again), moved);

    ASSERT_TRUE(SetKeptValue(fancy, "Left", "5"));
    // Setting no value takes the line out again. Fancy1 gets its old value back instead, because
    // its line was in the text from the start.
    ASSERT_TRUE(SetKeptValue(gadget, "Top", std::nullopt));
    ASSERT_TRUE(SetKeptValue(gadget, "Left", std::nullopt));
    // Equal to the text as first read, so adding and removing leaves no blank line or changed
    // spacing behind.
    EXPECT_EQ(WriteComponentText(*root), text);

    // A component made since has no text to keep anything in.
    TLabel made;
    // The refusal comes back as false and not as an exception, so a caller has to look at the
    // result.
    EXPECT_FALSE(SetKeptValue(made, "Left", "1"));
}

}
