// Batch transcripts on the demo form with the stock editors: each script
// runs through the interpreter in-process, and its output and exit status
// are checked.

#include "BatchRunSupport.h"

#include "host/DsgnIntf.h"
#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace vcl;
using inspector::testing::SplitLines;
using inspector::testing::TTempPath;
using inspector::testing::TTranscript;

// The whole line has to match, so "Width = " finds only a row whose value is empty and not "Width
// = 100".
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// GoogleTest builds a new fixture for each test, so each starts from an untouched demo form.
// Within one test, the scripts share FDocument while each Run makes its own interpreter: what one
// script writes is there for the next one to read.
class BatchTest : public ::testing::Test {
protected:
    TTranscript Run(const std::string& script) { return inspector::testing::RunBatch(FDocument, script); }

    // The last line of a script that must succeed.
    std::string Line(const std::string& script)
    {
        const TTranscript result = Run(script);
        EXPECT_EQ(result.Status, 0) << script << "\n" << result.Output;
        const std::vector<std::string> lines = result.Lines();
        // A silent script yields a text that no expected value equals, so the comparison fails
        // readably; back() on an empty vector would be undefined behaviour.
        return lines.empty() ? std::string("<nothing>") : lines.back();
    }

    // The name must be that of a component on the form, because the pointer found is dereferenced
    // at once.
    TComponent& Component(const char* name) { return *FForm->FindComponent(name); }
    // Reads the stored value through the property info, past the interpreter, so a check of a
    // write does not rest on the get or prop command being right.
    int32_t Ord(const char* component, const char* property)
    {
        return GetOrdProp(&Component(component), GetPropInfo(&Component(component), property));
    }

    // The pointer and the reference below are taken from FDocument, and members are initialised in
    // the order of declaration, so FDocument has to stay first.
    inspector::TFormDocument FDocument { inspector::CreateDemoForm() };
    TComponent* FForm = &FDocument.Form();
    inspector::TInspectorModel& FModel = FDocument.Model();
};

// Asks the registry for the editor class of a TSampleComponent property. It gives the expected
// name for rows where the test wants agreement with the registry and not one particular editor.
std::string StockEditorName(const char* property)
{
    const TClassInfo& sample = inspector::TSampleComponent::StaticClass();
    return dsgn::GetEditorClass(GetPropInfo(sample, property), sample).Info->ClassName();
}

// Each script selects Sample1 afresh and prints one class name. The last case of the table is a
// sub-row, FontStyles.fsBold, which has an editor of its own, distinct from that of the set it
// belongs to.
TEST_F(BatchTest, EditorNamesTheStockEditorOfEveryRow)
{
    struct TCase {
        const char* Row;
        const char* Editor;
    };
    const TCase cases[] = {
        { "Left", "TIntegerProperty" },
        { "Top", "TIntegerProperty" },
        { "Width", "TIntegerProperty" },
        { "Height", "TIntegerProperty" },
        { "ByteProp", "TIntegerProperty" },
        { "WordProp", "TIntegerProperty" },
        { "CardinalProp", "TIntegerProperty" },
        { "SmallintProp", "TIntegerProperty" },
        { "ShortintProp", "TIntegerProperty" },
        { "Int64Prop", "TInt64Property" },
        { "SingleProp", "TFloatProperty" },
        { "DoubleProp", "TFloatProperty" },
        { "ExtendedProp", "TFloatProperty" },
        { "CharProp", "TCharProperty" },
        { "WideCharProp", "TCharProperty" },
        { "ShortStringProp", "TStringProperty" },
        { "StringProp", "TStringProperty" },
        { "WideStringProp", "TStringProperty" },
        { "VariantProp", "TVariantProperty" },
        { "Color", "TColorProperty" },
        { "Created", "TDateTimeProperty" },
        { "Font", "TFontProperty" },
        { "FontStyles", "TSetProperty" },
        { "Anchors", "TSetProperty" },
        { "BorderIcons", "TSetProperty" },
        { "Align", "TEnumProperty" },
        { "Shift", "TSetProperty" },
        { "FontStyles.fsBold", "TSetElementProperty" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Line(std::string("select Sample1\neditor ") + c.Row), c.Editor) << c.Row;

    // Booleans and the date-only and time-only rows: whichever stock editor
    // the registry picks, the row names it.
    for (const char* row : { "Visible", "ByteBoolProp", "WordBoolProp", "LongBoolProp", "Date", "Time" })
        EXPECT_EQ(Line(std::string("select Sample1\neditor ") + row), StockEditorName(row)) << row;

    // The same command on other classes, and on Font.Size, a row reached through another row's
    // object.
    const std::pair<const char*, const char*> controls[] = {
        { "select Button1\neditor Font", "TFontProperty" },
        { "select Label1\neditor Color", "TColorProperty" },
        { "select Form1\neditor Caption", "TStringProperty" },
        { "select Form1\neditor BorderIcons", "TSetProperty" },
        { "select Form1\neditor Font.Size", "TIntegerProperty" },
    };
    for (const auto& [script, editor] : controls)
        EXPECT_EQ(Line(script), editor) << script;
}

// rows prints one "NAME = VALUE" line for each property. Names and order are held against the
// class's own property list, so a property added to TSampleComponent is covered without a change
// here; values are checked for a chosen part.
TEST_F(BatchTest, RowsListEveryPropertyInOrderWithItsValue)
{
    const TTranscript result = Run("select Sample1\nrows\n");
    ASSERT_EQ(result.Status, 0) << result.Output;
    const std::vector<std::string> lines = result.Lines();
    const TClassInfo& sample = inspector::TSampleComponent::StaticClass();
    // Has to stop the test on a mismatch, because the loop below uses the line's index to look up
    // the property.
    ASSERT_EQ(lines.size(), sample.Properties().size()) << result.Output;
    // The name ends at the first " = ", so a value that contains the same characters does not
    // disturb the comparison.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(0, lines[i].find(" = ")), sample.Properties()[i]->Name);
    // Several values sit where a wrong type would show. 9007199254740993 is 2^53 + 1, which a
    // double would round to ...992; 4000000000 read as a signed 32-bit number would print as
    // -294967296, and 60000 as a signed 16-bit one as -5536.
    const std::vector<std::string> expected { "Left = 10", "Top = 20", "Width = 100", "Height = 50", "ByteProp = 200",
        "WordProp = 60000", "CardinalProp = 4000000000", "SmallintProp = -1234", "ShortintProp = -100",
        "Int64Prop = 9007199254740993", "SingleProp = 1.5", "DoubleProp = 3.14159" };
    // Compares just the first twelve lines, in order; the rows checked after it may stand anywhere
    // in the output.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    for (const char* line : { "StringProp = Hello, world", "Color = $00332211", "FontStyles = [fsBold]",
             "Font = (TFont)", "Align = alNone", "Shift = [ssShift,ssCtrl]" })
        EXPECT_TRUE(Contains(lines, line)) << line << "\n" << result.Output;
}

// With a row as argument, rows lists that row's children: the elements of a set, or the properties
// of an object. The scripts also spell names as font, FONT.STYLE and FSBOLD, since rows are found
// without regard to case.
TEST_F(BatchTest, RowsOfARowListItsSubRows)
{
    const TTranscript styles = Run("select Sample1\nrows FontStyles\n");
    EXPECT_EQ(styles.Status, 0);
    EXPECT_EQ(styles.Lines(),
        (std::vector<std::string> {
            "fsBold = True", "fsItalic = False", "fsUnderline = False", "fsStrikeOut = False" }));

    const TTranscript font = Run("select Sample1\nrows font\n");
    EXPECT_EQ(font.Status, 0);
    // Only the names are kept, so the test does not depend on the values of the font.
    std::vector<std::string> names;
    for (const std::string& line : font.Lines())
        names.push_back(line.substr(0, line.find(" = ")));
    // The sub-rows of the font are expected in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string> { "Charset", "Color", "Height", "Name", "Size", "Style" }));
    EXPECT_EQ(Line("select Sample1\nget Font.Name"), "Arial");
    EXPECT_EQ(Line("select Sample1\nget FONT.STYLE"), "[]");
    EXPECT_EQ(Line("select Sample1\nget font.style.FSBOLD"), "False");
    // A row without sub-rows has none to list.
    EXPECT_EQ(Run("select Sample1\nrows Width\n").Output, "");
}

TEST_F(BatchTest, GetShowsEachEditorsValueText)
{
    // The expected text of Created comes from DateTimeToStr, so the case follows that function's
    // format instead of fixing one; the .5 in 45350.5 is half a day, noon.
    const std::pair<const char*, std::string> cases[] = {
        { "Width", "100" },
        { "CardinalProp", "4000000000" },
        { "SmallintProp", "-1234" },
        { "Int64Prop", "9007199254740993" },
        { "SingleProp", "1.5" },
        { "CharProp", "A" },
        { "WideStringProp", "wide text" },
        { "VariantProp", "42" },
        { "Visible", "True" },
        { "WordBoolProp", "False" },
        { "Color", "$00332211" },
        { "Created", DateTimeToStr(45350.5) },
        { "Font", "(TFont)" },
        { "FontStyles", "[fsBold]" },
        { "BorderIcons", "[biSystemMenu,biMinimize]" },
        { "Align", "alNone" },
    };
    for (const auto& [row, value] : cases)
        EXPECT_EQ(Line(std::string("select Sample1\nget ") + row), value) << row;
    // A colour that has a name is shown by it, while Sample1's colour in the table above is shown
    // as the number $00332211.
    EXPECT_EQ(Line("select Sample2\nget Color"), "clRed");
    EXPECT_EQ(Line("select Form1\nget Color"), "clBtnFace");
}

// Every write of a script is one step of the document's history, whatever
// command made it; undo takes back one step, redo writes it again, and a
// write that changed nothing leaves no step.
TEST_F(BatchTest, UndoAndRedoTakeBackAndRepeatEachWriteOfTheScript)
{
    // Two steps are recorded: the width of both samples, then the font size. The second "set Width
    // 120" finds 120 already there and adds none. The first undo brings the size back to 10 and
    // leaves the width at 120; the second restores both widths, 100 and 80, as one step; the third
    // has nothing left. The two redos then write 120 and 20 again, in the original order.
    const TTranscript result = Run("select Sample1 Sample2\n"
                                   "set Width 120\n"
                                   "put Sample1.Font.Size 20\n"
                                   "set Width 120\n"
                                   "select Sample1\n"
                                   "undo\n"
                                   "prop Sample1.Font.Size\n"
                                   "get Width\n"
                                   "undo\n"
                                   "get Width\n"
                                   "prop Sample2.Width\n"
                                   "undo\n"
                                   "redo\n"
                                   "redo\n"
                                   "get Width\n"
                                   "prop Sample1.Font.Size\n"
                                   "redo\n");
    // The refused third undo and third redo each set the status to 1, yet the commands after the
    // failed undo still run.
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Lines(),
        (std::vector<std::string> { "10", "120", "100", "80", "error: nothing to undo", "120", "20",
            "error: nothing to redo" }));
}

// The first script writes through the row editors of the selected component; the separate prop
// scripts then read the stored values by component name.
TEST_F(BatchTest, SetWritesThroughTheEditor)
{
    const TTranscript result = Run("select Sample1\n"
                                   "set Width 120\n"
                                   "get Width\n"
                                   "set Align alClient\n"
                                   "set FontStyles.fsItalic True\n"
                                   "get FontStyles\n"
                                   "set Font.Size 14\n"
                                   "set StringProp \"two words\\tand a tab\"\n"
                                   "set Color clBlue\n"
                                   "set CardinalProp 4294967295\n");
    // The last write, 4294967295, is 2^32 - 1, the largest value a 32-bit unsigned property holds,
    // so it has to succeed.
    EXPECT_EQ(result.Status, 0) << result.Output;
    // A set that succeeds prints nothing, so the two get commands account for the whole output.
    EXPECT_EQ(result.Lines(), (std::vector<std::string> { "120", "[fsBold,fsItalic]" }));
    EXPECT_EQ(Line("prop Sample1.Width"), "120");
    EXPECT_EQ(Line("prop Sample1.Align"), "alClient");
    EXPECT_EQ(Line("prop Sample1.Font.Size"), "14");
    // The doubled backslash in the script reaches the interpreter as \t, which turns into a tab
    // inside the quotes. The form file text writes that tab as the code #9 between two quoted
    // pieces.
    EXPECT_EQ(Line("prop Sample1.StringProp"), "'two words'#9'and a tab'");
    EXPECT_EQ(Line("prop Sample1.Color"), "clBlue");
    EXPECT_EQ(Line("prop Sample1.CardinalProp"), "4294967295");
    // The other sample was not selected.
    EXPECT_EQ(Line("prop Sample2.Width"), "80");
}

// equal prints whether the selected components agree on a row. The samples start with widths 100
// and 80 but share the height 50, so the first two answers are false and true; after one set of
// Width to both, the last answer is true.
TEST_F(BatchTest, WritesReachEverySelectedComponent)
{
    const TTranscript result = Run("select Sample1 Sample2\n"
                                   "equal Width\n"
                                   "equal Height\n"
                                   "rows\n"
                                   "set Width 64\n"
                                   "set FontStyles.fsStrikeOut True\n"
                                   "set Font.Name Tahoma\n"
                                   "equal Width\n");
    EXPECT_EQ(result.Status, 0) << result.Output;
    const std::vector<std::string> lines = result.Lines();
    // The lines below are indexed directly, so a shorter transcript has to end the test here.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "false");
    EXPECT_EQ(lines[1], "true");
    // Values the two disagree on show empty, those they share as they are.
    EXPECT_TRUE(Contains(lines, "Width = ")) << result.Output;
    EXPECT_TRUE(Contains(lines, "Height = 50")) << result.Output;
    EXPECT_EQ(lines.back(), "true");
    // Both components are read directly, since get on a selection would not show which of them
    // holds the value.
    for (const char* sample : { "Sample1", "Sample2" }) {
        EXPECT_EQ(Ord(sample, "Width"), 64) << sample;
        const auto& typed = ClassCast<inspector::TSampleComponent>(Component(sample));
        EXPECT_EQ(typed.GetFont()->GetName(), "Tahoma") << sample;
    }
    // Setting one element of a set changes that element alone in each component: Sample1 keeps
    // fsBold and Sample2 keeps fsItalic and fsUnderline, while both gain fsStrikeOut. Neither
    // takes over the other's whole set.
    EXPECT_EQ(Line("prop Sample1.FontStyles"), "[fsBold, fsStrikeOut]");
    EXPECT_EQ(Line("prop Sample2.FontStyles"), "[fsItalic, fsUnderline, fsStrikeOut]");
    // Components of different classes share only their common properties.
    const TTranscript mixed = Run("select Button1 Sample1\nset Width 33\nget Width\neditor FontStyles\n");
    // Width is common to both classes and is written to both; FontStyles is not, so its row does
    // not exist for this selection and only that command fails.
    EXPECT_EQ(mixed.Status, 1);
    EXPECT_EQ(mixed.Lines(), (std::vector<std::string> { "33", "error: no row 'FontStyles'" }));
    EXPECT_EQ(Ord("Button1", "Width"), 33);
    EXPECT_EQ(Ord("Sample1", "Width"), 33);
}

// A refused set gives one error line, not one per selected component, and leaves the old value in
// place.
TEST_F(BatchTest, FailedSetPrintsTheExceptionAndLeavesTheValue)
{
    // Property names what is read back. It differs from Row only for a set element:
    // FontStyles.fsBold is a row but not a property, so the ordinal of the whole FontStyles set is
    // compared.
    struct TCase {
        const char* Row;
        const char* Text;
        const char* Property;
    };
    // The numeric cases lie outside their types: 300 is above 255, -129 is one below the smallest
    // signed byte, -1 is below zero for an unsigned type, and 99999999999 does not fit 32 bits.
    const TCase cases[] = {
        { "ByteProp", "300", "ByteProp" },
        { "ShortintProp", "-129", "ShortintProp" },
        { "CardinalProp", "-1", "CardinalProp" },
        { "Width", "abc", "Width" },
        { "Width", "99999999999", "Width" },
        { "Align", "alSideways", "Align" },
        { "Color", "clNoSuchColour", "Color" },
        { "Visible", "maybe", "Visible" },
        { "FontStyles.fsBold", "perhaps", "FontStyles" },
    };
    for (const TCase& c : cases) {
        // Taken anew for each case, so a case is judged against the value just before its own
        // write.
        const int32_t before = Ord("Sample1", c.Property);
        const TTranscript result = Run(std::string("select Sample1 Sample2\nset ") + c.Row + " " + c.Text + "\n");
        EXPECT_EQ(result.Status, 1) << c.Row;
        const std::vector<std::string> lines = result.Lines();
        ASSERT_EQ(lines.size(), 1u) << result.Output;
        // "error: CLASS: MESSAGE", the class an exception class's name.
        EXPECT_EQ(lines[0].rfind("error: E", 0), 0u) << lines[0];
        // The search starts at index 8, behind "error: " and the E of the class name, so it finds
        // the colon that ends the class name and not the one after "error".
        EXPECT_NE(lines[0].find(": ", 8), std::string::npos) << lines[0];
        EXPECT_EQ(Ord("Sample1", c.Property), before) << c.Row;
    }
    // 1e39 is a valid number but lies beyond the largest single, about 3.4e38. It has to be
    // refused and not stored as infinity, so the row still reads 1.5.
    const TTranscript floats = Run("select Sample1\nset DoubleProp x\nset SingleProp 1e39\nget SingleProp\n");
    EXPECT_EQ(floats.Status, 1);
    EXPECT_EQ(floats.Lines().back(), "1.5") << floats.Output;
}

// The order is part of the result: the alignments come in the order of the enumeration, not sorted
// by name, and False stands before True. A set element such as Shift.ssAlt offers the same two
// values as a Boolean.
TEST_F(BatchTest, ValuesListTheValueListInOrder)
{
    EXPECT_EQ(Run("select Sample1\nvalues Align\n").Lines(),
        (std::vector<std::string> { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient" }));
    EXPECT_EQ(Run("select Sample1\nvalues Visible\n").Lines(), (std::vector<std::string> { "False", "True" }));
    EXPECT_EQ(Run("select Sample1\nvalues Shift.ssAlt\n").Lines(), (std::vector<std::string> { "False", "True" }));
    const std::vector<std::string> colours = Run("select Sample1\nvalues Color\n").Lines();
    // front() below needs a list that is not empty.
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), "clBlack");
    EXPECT_TRUE(Contains(colours, "clBtnFace"));
    // A row without a value list is no error: the command prints nothing and succeeds.
    const TTranscript none = Run("select Sample1\nvalues Width\n");
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Output, "");
}

TEST_F(BatchTest, AttrsNameTheAttributesInBitOrder)
{
    const std::vector<std::string>& names = dsgn::AttributeNames();
    // The position of a name in this table is its bit number, from paValueList at 0 to
    // paRevertable at 7. The order check further down relies on that.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "paValueList");
    EXPECT_EQ(names[7], "paRevertable");
    // Present and Absent need not cover the eight attributes; one that is in neither list is left
    // open by the test.
    struct TCase {
        const char* Row;
        std::vector<const char*> Present;
        std::vector<const char*> Absent;
    };
    const TCase cases[] = {
        { "Align", { "paValueList" }, { "paSubProperties", "paDialog" } },
        { "Visible", { "paValueList" }, { "paSubProperties", "paDialog" } },
        { "FontStyles", { "paSubProperties" }, { "paValueList" } },
        { "Font", { "paSubProperties", "paDialog" }, { "paValueList" } },
        { "Color", { "paValueList" }, { "paSubProperties" } },
        { "Width", {}, { "paValueList", "paSubProperties", "paDialog" } },
    };
    for (const TCase& c : cases) {
        // The attributes are printed on one line, which SplitArguments cuts into words at the
        // blanks.
        const std::vector<std::string> words
            = inspector::SplitArguments(Line(std::string("select Sample1\nattrs ") + c.Row + "\n"));
        for (const char* name : c.Present)
            EXPECT_TRUE(Contains(words, name)) << c.Row << " " << name;
        for (const char* name : c.Absent)
            EXPECT_FALSE(Contains(words, name)) << c.Row << " " << name;
        // In bit order: each name stands later in the table than the one before.
        size_t last = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            // For a word that is not in the table, find returns the end, so the index equals
            // names.size() and the assertion below refuses it.
            const auto at = static_cast<size_t>(std::find(names.begin(), names.end(), words[i]) - names.begin());
            ASSERT_LT(at, names.size()) << words[i];
            // The first word has no predecessor to compare with. For the others the position must
            // grow strictly, which also rules out a name printed twice.
            if (i > 0) {
                EXPECT_GT(at, last) << c.Row;
            }
            last = at;
        }
    }
}

// put reads a value as a form file writes it, and prop prints it that way again, though not always
// in the same spelling: $10 comes back as 16, and a set gains a blank after each comma.
TEST_F(BatchTest, PropAndPutUseTheFormFileTexts)
{
    // In "'Courier New'" the command takes off the double quotes, and the single quotes left are
    // those of a form file string. A quote inside such a string is doubled, as in 'It''s'.
    // -9223372036854775808 is the smallest 64-bit integer; its digits without the sign would
    // already be too large for the type.
    const TTranscript result = Run("put Sample1.Color clRed\n"
                                   "put Sample1.FontStyles [fsItalic,fsUnderline]\n"
                                   "put Sample1.Font.Name \"'Courier New'\"\n"
                                   "put sample1.width $10\n"
                                   "put Sample1.VariantProp 2.5\n"
                                   "put Form1.Caption \"'It''s'\"\n"
                                   "put Sample1.CharProp #9\n"
                                   "put Sample1.Int64Prop -9223372036854775808\n"
                                   "prop Sample1.Color\n"
                                   "prop Sample1.FontStyles\n"
                                   "prop Sample1.Font.Name\n"
                                   "prop Sample1.Width\n"
                                   "prop Sample1.VariantProp\n"
                                   "prop Form1.Caption\n"
                                   "prop Sample1.CharProp\n"
                                   "prop Sample1.Int64Prop\n"
                                   "select Sample1\n"
                                   "get Width\n");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(result.Lines(),
        (std::vector<std::string> { "clRed", "[fsItalic, fsUnderline]", "'Courier New'", "16", "2.5", "'It''s'", "#9",
            "-9223372036854775808", "16" }));
}

// One put writes one value or nothing, and a refusal gives exactly one error line.
TEST_F(BatchTest, PutRefusesWhatDoesNotReadAsOneValue)
{
    // Besides bad values and names, several scripts start with a good value and go on with text
    // that would be a second property or a child object in a form file. Such a line must not get
    // through as a write of Width, let alone of Height.
    const char* const scripts[] = {
        "put Sample1.ByteProp 256",
        "put Sample1.Align alSideways",
        "put Sample1.Width 'text'",
        "put Sample1.Width \"5 Height = 7\"",
        "put Sample1.Width 5 Height = 7",
        "put Sample1.Width \"5 object X: TButton end\"",
        "put Sample1.Width \"5\\nHeight = 7\"",
        "put Sample1.FontStyles [fsBold,fsNothing]",
        "put Sample1.NoSuchProp 1",
        "put Sample1.Font 1",
        "put Sample1.Width.Sub 1",
        "put Nobody.Width 1",
        "put Width 1",
    };
    // The text of the whole form is kept, so a stray change to another property or an added child
    // would show as well as one to the named property.
    const std::string before = WriteComponentText(*FForm);
    for (const char* script : scripts) {
        const TTranscript result = Run(script);
        EXPECT_EQ(result.Status, 1) << script;
        ASSERT_EQ(result.Lines().size(), 1u) << script << "\n" << result.Output;
        EXPECT_EQ(result.Lines()[0].rfind("error: ", 0), 0u) << result.Output;
        // The reader's message, without a position inside the probe text.
        EXPECT_EQ(result.Output.find("Line "), std::string::npos) << result.Output;
    }
    EXPECT_EQ(WriteComponentText(*FForm), before);
}

// Each case writes with one command and reads back with another in the same script, so the
// selection made on its first line serves both.
TEST_F(BatchTest, SetAndPutTakeTheRestOfTheLineAsTheValue)
{
    struct TCase {
        const char* Command;
        const char* Read; // the command that reads the value back
        const char* Value;
    };
    // Without quotes, blanks inside the value stay and those at its end go: "two  words " is
    // stored as "two  words". A quote that does not open the value, as in 5" floppy, is an
    // ordinary character. The \r at the end of the last command, as a script with CRLF lines
    // leaves it, is not part of the value.
    const TCase cases[] = {
        { "set StringProp two  words ", "get StringProp", "two  words" },
        { "set Font.Name Courier New", "get Font.Name", "Courier New" },
        // One quoted token is unquoted and keeps its blanks and escapes.
        { "set StringProp \"  padded\\t \"", "get StringProp", "  padded\t " },
        // Quotes among other words are part of the value.
        { "set StringProp \"a\" + \"b\"", "get StringProp", "\"a\" + \"b\"" },
        { "set StringProp 5\" floppy", "get StringProp", "5\" floppy" },
        { "put Sample1.FontStyles [fsBold, fsItalic]", "prop Sample1.FontStyles", "[fsBold, fsItalic]" },
        { "put Form1.Caption 'It''s a form'\r", "prop Form1.Caption", "'It''s a form'" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Line(std::string("select Sample1\n") + c.Command + "\n" + c.Read + "\n"), c.Value) << c.Command;

    // A value that opens a quote must close it; a value must be there.
    for (const char* command : { "set StringProp \"open", "set StringProp   ", "put Sample1.Caption" }) {
        // StringProp gets a known text first, so the final get shows whether the failing command
        // touched it.
        const TTranscript result
            = Run(std::string("select Sample1\nset StringProp before\n") + command + "\nget StringProp\n");
        EXPECT_EQ(result.Status, 1) << command;
        // One line for the error and one from the get after it, which shows that the script went
        // on.
        ASSERT_EQ(result.Lines().size(), 2u) << command << "\n" << result.Output;
        EXPECT_EQ(result.Lines()[0].rfind("error: ", 0), 0u) << result.Output;
        EXPECT_EQ(result.Lines()[1], "before") << command;
    }
}

TEST_F(BatchTest, DrawWritesTheValueCellInTheInspectorsColours)
{
    struct TCase {
        const char* Options;
        TColor Background;
    };
    // The option decides the cell's background: the window colour by default, the highlight colour
    // for a selected row.
    const TCase cases[] = { { "", clWindow }, { " selected", clHighlight } };
    for (const TCase& c : cases) {
        TTempPath png("cell.png");
        // The path is quoted so that a blank in the temporary folder's name does not split it into
        // two arguments. 160 and 18 are the width and height in pixels.
        const TTranscript result
            = Run("select Sample1\ndraw StringProp \"" + png.Str() + "\" 160 18" + c.Options + "\n");
        ASSERT_EQ(result.Status, 0) << result.Output;
        EXPECT_EQ(result.Output, "");
        TBitmap bitmap;
        bitmap.LoadFromFile(png.Str());
        ASSERT_EQ(bitmap.GetWidth(), 160);
        ASSERT_EQ(bitmap.GetHeight(), 18);
        // clWindow and clHighlight are system colours, not RGB values, so they are resolved before
        // being compared with pixels.
        const TColor background = ColorToRGB(c.Background);
        // The bottom right corner is expected to stay clear of the text, so it shows the plain
        // background.
        EXPECT_EQ(bitmap.GetPixel(159, 17), background) << c.Options;
        // Counts the pixels that differ from the background. More than ten shows that text was
        // drawn, without tying the test to a font's exact shapes.
        int32_t drawn = 0;
        for (int32_t y = 0; y < 18; ++y) {
            for (int32_t x = 0; x < 160; ++x)
                drawn += bitmap.GetPixel(x, y) != background;
        }
        EXPECT_GT(drawn, 10) << "the value text is drawn" << c.Options;
    }
    TTempPath png("bad.png");
    // A width of zero, a negative height, a width that is no number, and an unknown option word.
    // Each has to be refused before a file is written.
    for (const std::string args : { " 0 10", " 10 -1", " w 10", " 10 10 chosen" }) {
        const TTranscript result = Run("select Sample1\ndraw StringProp \"" + png.Str() + "\"" + args + "\n");
        EXPECT_EQ(result.Status, 1) << args;
        EXPECT_EQ(result.Lines().size(), 1u) << result.Output;
        EXPECT_FALSE(std::filesystem::exists(png.Str())) << args;
    }
}

// The saved file is read into a second form and compared as text with the live one, which covers
// the form as a whole; the heights are then looked up in the form that was read, to show that the
// edit itself reached the file.
TEST_F(BatchTest, SaveWritesAFormThatReadsBack)
{
    TTempPath file("form.txt");
    const TTranscript result = Run("select Sample1 Sample2\nset Height 77\nsave \"" + file.Str() + "\"\n");
    ASSERT_EQ(result.Status, 0) << result.Output;
    const auto read = ReadComponentFile(file.Str());
    EXPECT_EQ(WriteComponentText(*read), WriteComponentText(*FForm));
    for (const char* sample : { "Sample1", "Sample2" }) {
        const TComponent* component = read->FindComponent(sample);
        // Stops the test when the component is not in the file, since the next line reads from the
        // pointer.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(GetOrdProp(component, GetPropInfo(component, "Height")), 77);
    }
    // The folder does not exist, so the save cannot open its file. The exception turns into an
    // ordinary error line with its class name, EWriteError.
    const TTranscript failed = Run("save /nonexistent-directory/form.txt\n");
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Output.rfind("error: EWriteError: ", 0), 0u) << failed.Output;
}

TEST_F(BatchTest, MalformedCommandsAndUnknownNamesPrintAnErrorAndTheBatchGoesOn)
{
    struct TCase {
        const char* Command;
        const char* Error;
    };
    // Mistakes in the command or its names print their message alone, while an exception from
    // writing a value puts its class in front, as EConvertError does. "set Width 1 2" is of the
    // second kind: the rest of the line is one value, so '1 2' reaches the editor whole.
    const TCase cases[] = {
        { "frobnicate", "error: unknown command 'frobnicate'" },
        { "select Nobody", "error: no component 'Nobody'" },
        { "get NoSuchRow", "error: no row 'NoSuchRow'" },
        { "get Font.NoSuchRow", "error: no row 'Font.NoSuchRow'" },
        { "get Width.Sub", "error: no row 'Width.Sub'" },
        { "get", "error: usage: get ROW" },
        { "set Width", "error: usage: set ROW TEXT" },
        { "set Width 1 2", "error: EConvertError: '1 2' is not a valid integer value" },
        { "select", "error: usage: select NAME..." },
        { "get \"Width", "error: unterminated quoted argument" },
        { "prop Sample1", "error: expected COMP.PROP, not 'Sample1'" },
        { "prop Nobody.Width", "error: no component 'Nobody'" },
        { "prop Sample1.Nothing", "error: TSampleComponent has no property 'Nothing'" },
    };
    for (const TCase& c : cases) {
        // The bad command stands between a select and a get. The 100 printed after the error shows
        // that the selection and the width have both outlived it.
        const TTranscript result = Run(std::string("select Sample1\n") + c.Command + "\nget Width\n");
        EXPECT_EQ(result.Status, 1) << c.Command;
        EXPECT_EQ(result.Lines(), (std::vector<std::string> { c.Error, "100" })) << c.Command;
    }
}

TEST_F(BatchTest, ErrorsQuoteAHugeArgumentByAShortPrefix)
{
    const std::string huge(1'000'000, '9');
    // A message quotes at most the first 40 characters of the argument and marks the cut with
    // three dots.
    const std::string prefix = std::string(40, '9') + "...";
    struct TCase {
        std::string Command;
        std::string Error;
    };
    // The long text is put in different places: as command, component, row, property and value.
    // The last two cases check that messages raised while a value is converted or parsed are cut
    // as well.
    const TCase cases[] = {
        { huge, "error: unknown command '" + prefix + "'" },
        { "select " + huge, "error: no component '" + prefix + "'" },
        { "get " + huge, "error: no row '" + prefix + "'" },
        { "prop Sample1." + huge, "error: TSampleComponent has no property '" + prefix + "'" },
        { "set Created " + huge + "x", "error: EConvertError: '" + prefix + "' is not a valid date and time" },
        { "put Sample1.Width " + huge, "error: EParserError: " + prefix + " is out of range for property 'Width'" },
    };
    for (const TCase& c : cases) {
        const TTranscript result = Run("select Sample1\n" + c.Command + "\n");
        EXPECT_EQ(result.Status, 1);
        ASSERT_FALSE(result.Lines().empty());
        // Only the start of the line is compared, and a failure prints 200 characters of it, so a
        // broken cut does not pour a million digits into the test log.
        EXPECT_EQ(result.Lines().front().rfind(c.Error, 0), 0u) << result.Lines().front().substr(0, 200);
        // Bounds the whole output, so the argument cannot turn up in full behind the expected
        // prefix either.
        EXPECT_LT(result.Output.size(), 200u);
    }
}

TEST_F(BatchTest, CommentsAndBlankLinesAreSkipped)
{
    // A # after blanks still starts a comment, and the last two lines end in CRLF: the \r must not
    // become part of the name Sample1 or the row Height.
    const TTranscript result = Run("# a comment\n\n   \n  # indented comment\nselect Sample1\r\nget Height\r\n");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(result.Output, "50\n");
}

// Nothing is selected in a new document, and these scripts leave out the select on purpose.
TEST_F(BatchTest, RowCommandsNeedASelection)
{
    for (const char* command : { "rows", "get Width", "editor Width" }) {
        const TTranscript result = Run(command);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Output, "error: nothing is selected\n") << command;
    }
    // An empty script has no command that could fail, so its status is 0.
    EXPECT_EQ(Run("").Status, 0);
}

// help and quit work in a script as at the prompt; quit ends the script
// with the status of the commands before it.
TEST_F(BatchTest, HelpAndQuitWorkInAScriptAsAtThePrompt)
{
    const TTranscript help = Run("help\nhelp get\n");
    EXPECT_EQ(help.Status, 0) << help.Output;
    EXPECT_NE(help.Output.find("  set ROW TEXT\n"), std::string::npos) << help.Output;
    EXPECT_NE(help.Output.find("  Example: get Font.Name\n"), std::string::npos) << help.Output;

    // frobnicate would print an error and make the status 1, so the clean result shows that
    // nothing after quit is run.
    const TTranscript clean = Run("select Sample1\nget Width\nquit\nget Height\nfrobnicate\n");
    EXPECT_EQ(clean.Status, 0);
    EXPECT_EQ(clean.Output, "100\n");
    // quit does not reset the status: the failed set before it still makes the script end with 1.
    const TTranscript failed = Run("select Sample1\nset ByteProp 256\nquit\nget Width\n");
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Lines().size(), 1u) << failed.Output;

    std::istringstream in("select Sample1\nget Width\nquit\nget Height\n");
    std::ostringstream out;
    std::ostringstream prompt;
    inspector::TBatchInterpreter interpreter(FDocument, out);
    // The prompt goes to a stream of its own, so the results in out are the same as those of a
    // script.
    EXPECT_EQ(interpreter.RunInteractive(in, prompt), 0);
    EXPECT_EQ(out.str(), "100\n");
    EXPECT_NE(prompt.str().find("> "), std::string::npos);
}

// Each error of a script also goes to the diagnostics with the script's
// name and the line, counting blank and comment lines; the transcript keeps
// its own error lines as they were.
TEST_F(BatchTest, ErrorsAreReportedWithTheScriptsNameAndLine)
{
    std::istringstream in("# set up\n\nselect Sample1\nset ByteProp 256\nget Width\nfrobnicate 1\n");
    std::ostringstream out;
    std::ostringstream diagnostics;
    inspector::TBatchInterpreter interpreter(FDocument, out);
    // The stream and the script's name are handed over before Run, which reports to them while it
    // reads the commands.
    interpreter.SetDiagnostics(diagnostics, "script.txt");
    EXPECT_EQ(interpreter.Run(in), 1);
    const std::vector<std::string> lines = SplitLines(out.str());
    ASSERT_EQ(lines.size(), 3u) << out.str();
    EXPECT_EQ(lines[0].rfind("error: ", 0), 0u);
    EXPECT_EQ(lines[1], "100");
    EXPECT_EQ(lines[2], "error: unknown command 'frobnicate'");
    EXPECT_EQ(diagnostics.str(),
        "script.txt:4: " + lines[0] + "\nscript.txt:6: error: unknown command 'frobnicate'\n");
}

// edit runs the row's edit command where it means something without the
// window (a value list steps to its next value) and says so where the
// editor would open a dialog.
TEST_F(BatchTest, EditStepsAValueListAndRefusesADialog)
{
    // A Boolean has two values, so the first edit moves from True to False and the second wraps
    // round to True. edit itself prints nothing; the three lines come from the get commands.
    const TTranscript stepped = Run("select Sample1\nget Visible\nedit Visible\nget Visible\nedit Visible\nget Visible\n");
    EXPECT_EQ(stepped.Status, 0) << stepped.Output;
    EXPECT_EQ(stepped.Output, "True\nFalse\nTrue\n");
    // Color offers a value list too, yet its edit is refused like that of Font: what counts is
    // that its editor opens a dialog, not whether it has a list.
    for (const char* row : { "Font", "Color" }) {
        const TTranscript dialog = Run(std::string("select Sample1\nedit ") + row + "\n");
        EXPECT_EQ(dialog.Status, 1);
        EXPECT_EQ(dialog.Output,
            std::string("error: the editor of '") + row
                + "' opens a dialog, which needs the window (run the inspector without --batch)\n");
    }
}

TEST_F(BatchTest, HelpWithACommandShowsItWithAnExample)
{
    // Covers the three outcomes of help with arguments: a known command, an unknown one, and more
    // than the one command it accepts.
    std::istringstream in("help put\nhelp frobnicate\nhelp set get\n");
    std::ostringstream out;
    std::ostringstream prompt;
    inspector::TBatchInterpreter interpreter(FDocument, out);
    // Errors count towards the status at the prompt too, so the two failing help lines make it 1.
    EXPECT_EQ(interpreter.RunInteractive(in, prompt), 1);
    EXPECT_EQ(SplitLines(out.str()),
        (std::vector<std::string> { "put COMP.PROP[.SUB] VALUE",
            "  Sets one component's property from VALUE, the rest of the line, written as a form file writes it.",
            "  Example: put Sample1.FontStyles [fsBold, fsItalic]", "error: unknown command 'frobnicate'",
            "error: usage: help [COMMAND]" }));
}

// Texts are UTF-8 from the command line to the form file and back: every
// character typed into a string, wide string or variant survives set, prop,
// save and reading the file again, and file names are the bytes typed.
TEST_F(BatchTest, EveryCharacterTypedSurvivesSetPropSaveAndReopening)
{
    // The process id keeps test runs at the same time apart. The folder is cleared before use,
    // because a file left by an earlier run would spoil the listing at the end.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("vantor-names-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The characters take two, three, three and four bytes in UTF-8. The last one lies beyond the
    // 16-bit range, so a single 16-bit unit cannot hold it, and its text also has single quotes,
    // which a form file string has to double.
    const std::string texts[] = { "Gr\xC3\xBCn", "5 \xE2\x82\xAC", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80 'q'" };
    const std::string names[] = { "f\xC3\xBCr.txt", "\xE2\x82\xAC.txt", "\xE4\xB8\xAD.txt", "\xF0\x9F\x98\x80.txt" };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const std::string& text = texts[i];
        SCOPED_TRACE(text);
        for (const char* prop : { "StringProp", "WideStringProp", "VariantProp" }) {
            EXPECT_EQ(Line(std::string("select Sample1\nset ") + prop + " \"" + text + "\"\nget " + prop + "\n"), text);
            // The form text is ASCII: other characters go by their codes.
            const std::string formText = Line(std::string("prop Sample1.") + prop + "\n");
            // Where char is signed, a byte of a UTF-8 sequence is negative; where it is unsigned,
            // it is above 127. The two bounds refuse it in both cases.
            EXPECT_TRUE(std::all_of(formText.begin(), formText.end(), [](char c) { return c > 0 && c < 127; }))
                << formText;
        }
        const std::filesystem::path file = folder / names[i];
        // Saved once the three properties hold the text, so one file serves to check them
        // together.
        ASSERT_EQ(Run("save \"" + file.string() + "\"\n").Status, 0);
        const auto read = ReadComponentFile(file.string());
        const TComponent* sample = read->FindComponent("Sample1");
        for (const char* prop : { "StringProp", "WideStringProp" })
            EXPECT_EQ(GetStrProp(sample, GetPropInfo(sample, prop)), text) << prop;
        // The variant is read with its own function and compared as a string, since GetStrProp
        // above serves only the two string properties.
        EXPECT_EQ(GetVariantProp(sample, GetPropInfo(sample, "VariantProp")).AsString(), text);
    }
    // Four files under the names typed, none written over another.
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        made.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so both lists are sorted before they are compared.
    std::sort(made.begin(), made.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    std::filesystem::remove_all(folder);
}

// A character property takes a typed character it can hold, and refuses
// one it cannot with a clear error, keeping its value.
TEST_F(BatchTest, ACharacterPropertyRefusesACharacterItCannotHold)
{
    // The euro sign has the code 8364, which fits 16 bits. get shows it as the character, and prop
    // writes it as #8364.
    EXPECT_EQ(Line("select Sample1\nset WideCharProp \xE2\x82\xAC\nget WideCharProp\n"), "\xE2\x82\xAC");
    EXPECT_EQ(Line("prop Sample1.WideCharProp\n"), "#8364");
    // A character can also be given by its code. 252 fits in one byte and is shown as a code
    // again.
    EXPECT_EQ(Line("select Sample1\nset CharProp #252\nget CharProp\n"), "#252");
    struct TCase {
        std::string Command;
        std::string Error;
    };
    // The first character is the one with code 252, but typed as text it is two UTF-8 bytes, which
    // a Char cannot take. The second has a code above 65535, too large for a WideChar.
    const TCase cases[] = {
        { "set CharProp \xC3\xBC", "error: EPropertyError: '\xC3\xBC' does not fit a Char property" },
        { "set WideCharProp \xF0\x9F\x98\x80",
            "error: EPropertyError: '\xF0\x9F\x98\x80' does not fit a WideChar property" },
    };
    for (const TCase& c : cases) {
        // The document still holds the values written above, so each refusal is followed by a look
        // at both properties, not just the one it was aimed at.
        const TTranscript result = Run("select Sample1\n" + c.Command + "\nget CharProp\nget WideCharProp\n");
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(result.Lines(), (std::vector<std::string> { c.Error, "#252", "\xE2\x82\xAC" }));
    }
}

}
