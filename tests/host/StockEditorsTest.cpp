// The stock editors: value texts, typed values, value lists, attributes,
// set element rows and the rows of an object's properties.

#include "HostTestSupport.h"

#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace hosttest {
namespace {

using namespace dsgn;
using namespace vcl;

// Drives property editors over a pair of components and checks the texts they show, accept and
// refuse, then their attributes, value lists and sub-rows. The show, set and refusal tables make
// fresh components for each row and hand them to MakeEditor; other tests reach the fixture's
// FFirst and FSecond through Editor. GetValue reads the first component, so writes are also
// checked on the second, in its field or through another editor. FDesigner belongs to the fixture
// and its modified count runs on through a whole test, so expected counts depend on the order of
// calls.
class StockEditorsTest : public TTwoComponentTest { };

// Prepare is a plain function pointer, so the lambdas in the table can't capture anything;
// whatever a row needs has to come through the component it is given.
struct TShowCase {
    const char* Property;
    void (*Prepare)(TTestComponent&);
    const char* Expected;
};

// The second component keeps its constructed values, so a row whose expected text differs from
// those also shows that the editor did not read the wrong component.
TEST_F(StockEditorsTest, GetValueShowsTheFirstComponentsValue)
{
    // Several rows sit on the edge between two ways of showing a value. A space, 0 and 200 in
    // CharProp come out as # and the decimal code, while 'A' is shown as the character. A wide
    // character is returned as UTF-8: 0x263A becomes the three bytes E2 98 BA. A Null variant
    // gives a text, an empty one gives none.
    const TShowCase cases[] = {
        { "IntProp", [](TTestComponent& c) { c.FIntProp = std::numeric_limits<int32_t>::min(); }, "-2147483648" },
        { "CardinalProp", [](TTestComponent& c) { c.FCardinalProp = 0xFFFFFFFF; }, "4294967295" },
        { "ShortintProp", [](TTestComponent& c) { c.FShortintProp = -128; }, "-128" },
        { "Int64Prop", [](TTestComponent& c) { c.FInt64Prop = std::numeric_limits<int64_t>::min(); },
            "-9223372036854775808" },
        { "CharProp", [](TTestComponent& c) { c.FCharProp = 'A'; }, "A" },
        { "CharProp", [](TTestComponent& c) { c.FCharProp = ' '; }, "#32" },
        { "CharProp", [](TTestComponent& c) { c.FCharProp = 0; }, "#0" },
        { "CharProp", [](TTestComponent& c) { c.FCharProp = 200; }, "#200" },
        { "WideCharProp", [](TTestComponent& c) { c.FWideCharProp = u'~'; }, "~" },
        { "WideCharProp", [](TTestComponent& c) { c.FWideCharProp = 0x263A; }, "\xE2\x98\xBA" }, // shown as itself
        { "BoolProp", [](TTestComponent& c) { c.FBoolProp = true; }, "True" },
        { "ByteBoolProp", [](TTestComponent& c) { c.FByteBoolProp = 255; }, "True" },
        { "LongBoolProp", [](TTestComponent& c) { c.FLongBoolProp = -1; }, "True" },
        { "LongBoolProp", [](TTestComponent& c) { c.FLongBoolProp = 0; }, "False" },
        { "Align", [](TTestComponent& c) { c.FAlign = TAlign::alClient; }, "alClient" },
        { "Styles",
            [](TTestComponent& c) {
                // The set is stored as one bit per element, so two styles are joined with a
                // bitwise or; the text lists the names between brackets with a comma and no space.
                c.FStyles = FontStyleBit(TFontStyle::fsBold) | FontStyleBit(TFontStyle::fsItalic);
            },
            "[fsBold,fsItalic]" },
        { "Styles", [](TTestComponent& c) { c.FStyles = 0; }, "[]" },
        { "Color", [](TTestComponent& c) { c.FColor = clRed; }, "clRed" },
        { "Color", [](TTestComponent& c) { c.FColor = 0x123456; }, "$00123456" },
        { "Color", [](TTestComponent& c) { c.FColor = clBtnFace; }, "clBtnFace" },
        { "SingleProp", [](TTestComponent& c) { c.FSingleProp = 0.1f; }, "0.1" },
        { "DoubleProp", [](TTestComponent& c) { c.FDoubleProp = 0.1; }, "0.1" },
        { "ExtendedProp", [](TTestComponent& c) { c.FExtendedProp = 0.1L; }, "0.1" },
        { "DoubleProp", [](TTestComponent& c) { c.FDoubleProp = 1.0 / 3; }, "0.3333333333333333" },
        { "StringProp", [](TTestComponent& c) { c.FStringProp = "a b"; }, "a b" },
        { "WideStringProp", [](TTestComponent& c) { c.FWideStringProp = u"wide"; }, "wide" },
        { "VariantProp", [](TTestComponent& c) { c.FVariantProp = Variant(int32_t { 5 }); }, "5" },
        { "VariantProp", [](TTestComponent& c) { c.FVariantProp = Variant::Null(); }, "Null" },
        { "VariantProp", [](TTestComponent& c) { c.FVariantProp = Variant(); }, "" },
        { "Created", [](TTestComponent& c) { c.FCreated = EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 0); },
            "2024-01-02 03:04:05" },
        { "Created", [](TTestComponent& c) { c.FCreated = 0; }, "1899-12-30" },
        { "Font", [](TTestComponent&) {}, "(TFont)" },
        { "SubFont", [](TTestComponent&) {}, "(TTestFont)" },
        { "SubFont", [](TTestComponent& c) { c.FSubFont = nullptr; }, "" },
    };
    for (const TShowCase& c : cases) {
        // Names the row in a failure message, since all rows share the same EXPECT line.
        SCOPED_TRACE(std::string(c.Property) + " " + c.Expected);
        TTestComponent first;
        TTestComponent second;
        c.Prepare(first);
        auto editor = MakeEditor(FDesigner, { &first, &second }, c.Property);
        EXPECT_EQ(editor->GetValue(), c.Expected);
    }
}

// Shown is kept apart from Text because the editor normalizes what it is given: "$10" is read as
// hexadecimal and comes back as "16", and "ALRIGHT" comes back as "alRight".
struct TSetCase {
    const char* Property;
    const char* Text;
    const char* Shown;
};

TEST_F(StockEditorsTest, SetValueWritesWhatGetValueShows)
{
    // A lone "#" is the character itself, while "#65" is a code and gives "A". "255" for Color is
    // $000000FF, which has a name and so returns as "clRed". The numeric rows include both ends of
    // their ranges, and " -2147483648 " shows that surrounding blanks are ignored.
    const TSetCase cases[] = {
        { "IntProp", "42", "42" },
        { "IntProp", " -2147483648 ", "-2147483648" },
        { "IntProp", "$10", "16" },
        { "ByteProp", "255", "255" },
        { "ByteProp", "0", "0" },
        { "CardinalProp", "4294967295", "4294967295" },
        { "CardinalProp", "$FFFFFFFF", "4294967295" },
        { "ShortintProp", "-128", "-128" },
        { "Int64Prop", "9223372036854775807", "9223372036854775807" },
        { "Int64Prop", "-9223372036854775808", "-9223372036854775808" },
        { "CharProp", "x", "x" },
        { "CharProp", "#65", "A" },
        { "CharProp", "#", "#" },
        { "CharProp", "#255", "#255" },
        { "WideCharProp", "#9786", "\xE2\x98\xBA" },
        { "WideCharProp", "\xE2\x98\xBA", "\xE2\x98\xBA" },
        { "BoolProp", "true", "True" },
        { "BoolProp", "FALSE", "False" },
        { "ByteBoolProp", "True", "True" },
        { "LongBoolProp", "true", "True" },
        { "Align", "alTop", "alTop" },
        { "Align", "ALRIGHT", "alRight" },
        { "Color", "clBlue", "clBlue" },
        { "Color", "$00123456", "$00123456" },
        { "Color", "255", "clRed" },
        { "SingleProp", "0.1", "0.1" },
        { "DoubleProp", "1e3", "1000" },
        { "ExtendedProp", "0.1", "0.1" },
        { "StringProp", "hello", "hello" },
        { "StringProp", "", "" },
        { "VariantProp", "abc", "abc" },
        { "Created", "2024-01-02 03:04:05", "2024-01-02 03:04:05" },
        { "Created", "", "1899-12-30" },
    };
    for (const TSetCase& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " '" + c.Text + "'");
        TTestComponent first;
        TTestComponent second;
        // Starts both dates at day 1 so that the row with the empty text has something to change.
        // That text stores 0, shown as 1899-12-30; starting from 0, the row would pass even if
        // SetValue did nothing.
        first.FCreated = second.FCreated = 1;
        auto editor = MakeEditor(FDesigner, { &first, &second }, c.Property);
        editor->SetValue(c.Text);
        EXPECT_EQ(editor->GetValue(), c.Shown);
        // A second editor on the second component alone, because GetValue on the pair would not
        // notice if only the first had been written.
        EXPECT_EQ(MakeEditor(FDesigner, { &second }, c.Property)->GetValue(), c.Shown);
    }
}

// A LongBool reads as True for -1 as well, as the show table has it, but writing "True" stores 1.
// Comparing texts could not tell the two apart, so the fields are compared here.
TEST_F(StockEditorsTest, BooleansAreWrittenAsOne)
{
    FFirst.FLongBoolProp = 0;
    Editor("LongBoolProp")->SetValue("True");
    EXPECT_EQ(FFirst.FLongBoolProp, 1);
    EXPECT_EQ(FSecond.FLongBoolProp, 1);
}

// A null Message means that only the exception class is checked for that row.
struct TRefusedCase {
    const char* Property;
    const char* Text;
    const char* Error;
    const char* Message;
};

TEST_F(StockEditorsTest, RefusedTextsLeaveTheValue)
{
    // The class tells at which stage a text fails. "2147483648" is a readable number outside the
    // Integer range, so it gives ERangeError, but 9223372036854775808 does not fit even 64 bits
    // and gives EConvertError. "$FFFFFFFF" counts as 4294967295 and is refused, not wrapped to -1.
    // "#-1" is read as the code -1 and then fails the range 0 to 255. 1e39 is a valid number but
    // beyond the largest Single, about 3.4e38.
    const TRefusedCase cases[] = {
        { "ByteProp", "256", "ERangeError", "Value must be between 0 and 255" },
        { "ByteProp", "-1", "ERangeError", "Value must be between 0 and 255" },
        { "ShortintProp", "200", "ERangeError", "Value must be between -128 and 127" },
        { "CardinalProp", "-1", "ERangeError", "Value must be between 0 and 4294967295" },
        { "CardinalProp", "4294967296", "ERangeError", "Value must be between 0 and 4294967295" },
        { "IntProp", "2147483648", "ERangeError", "Value must be between -2147483648 and 2147483647" },
        { "IntProp", "$FFFFFFFF", "ERangeError", "Value must be between -2147483648 and 2147483647" },
        { "IntProp", "abc", "EConvertError", "'abc' is not a valid integer value" },
        { "IntProp", "", "EConvertError", nullptr },
        { "IntProp", "1.5", "EConvertError", nullptr },
        { "Int64Prop", "9223372036854775808", "EConvertError", nullptr },
        { "CharProp", "", "EPropertyError", "Invalid property value" },
        { "CharProp", "ab", "EPropertyError", "Invalid property value" },
        { "CharProp", "#256", "ERangeError", "Value must be between 0 and 255" },
        { "CharProp", "#-1", "ERangeError", "Value must be between 0 and 255" },
        { "CharProp", "#x", "EConvertError", nullptr },
        { "WideCharProp", "#65536", "ERangeError", "Value must be between 0 and 65535" },
        { "Align", "alFoo", "EPropertyError", "Invalid property value" },
        { "Align", "", "EPropertyError", "Invalid property value" },
        { "BoolProp", "yes", "EPropertyError", "Invalid property value" },
        { "LongBoolProp", "1", "EPropertyError", "Invalid property value" },
        { "Color", "clNothing", "EConvertError", nullptr },
        { "DoubleProp", "1.2.3", "EConvertError", nullptr },
        { "SingleProp", "1e39", "EOverflow", nullptr },
        { "Created", "garbage", "EConvertError", nullptr },
    };
    for (const TRefusedCase& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " '" + c.Text + "'");
        TTestComponent first;
        TTestComponent second;
        auto editor = MakeEditor(FDesigner, { &first, &second }, c.Property);
        // Taken from the same editor before the attempt, so the check after it needs no knowledge
        // of the component's initial values.
        const std::string before = editor->GetValue();
        try {
            editor->SetValue(c.Text);
            // Reached only when SetValue did not throw. The failure is not fatal, so the value and
            // count checks below still run and the loop goes on.
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.Error);
            if (c.Message) {
                EXPECT_EQ(e.Message(), c.Message);
            }
        }
        EXPECT_EQ(editor->GetValue(), before);
        // The designer is shared by all rows, so a single refused text that reported a change
        // would fail its own row and each one after it.
        EXPECT_EQ(FDesigner.ModifiedCount(), 0);
    }
}

// No stock row names Date or Time: those editors come from packages.
TEST_F(StockEditorsTest, DateAndTimeEditors)
{
    // The editors are made directly with room for two components and held by unique_ptr, so the
    // rows can't be copied and the loop has to take them by reference.
    const struct {
        std::unique_ptr<TPropertyEditor> Editor;
        const char* Text;
        const char* Shown;
        const char* Refused;
        // Dates count whole days and times are fractions of a day, so noon on a date is the date
        // plus 0.5. The refused texts are near misses: 2001 has no 29 February, hour 25 does not
        // exist, and "2000-02-29 12" has an hour without minutes.
        TDateTime Stored;
    } cases[] = {
        { std::make_unique<TDateProperty>(&FDesigner, 2), "2000-02-29", "2000-02-29", "2001-02-29",
            EncodeDate(2000, 2, 29) },
        { std::make_unique<TTimeProperty>(&FDesigner, 2), "12:34:56", "12:34:56", "25:00:00",
            EncodeTime(12, 34, 56, 0) },
        { std::make_unique<TDateTimeProperty>(&FDesigner, 2), "2000-02-29 12:00:00", "2000-02-29 12:00:00",
            "2000-02-29 12", EncodeDate(2000, 2, 29) + 0.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Fills both slots before the editor is used. FFirst goes into slot 0, the one GetValue
        // reads.
        for (TTestComponent* component : { &FFirst, &FSecond }) {
            // The value 1 differs from each Stored value, so the write that follows has to change
            // both components, whatever the previous row left behind.
            component->FCreated = 1;
            c.Editor->SetPropEntry(component == &FFirst ? 0 : 1, component, GetPropInfo(component, "Created"));
        }
        c.Editor->SetValue(c.Text);
        EXPECT_EQ(c.Editor->GetValue(), c.Shown);
        EXPECT_EQ(FSecond.FCreated, c.Stored);
        EXPECT_EQ(ThrownClass([&] { c.Editor->SetValue(c.Refused); }), "EConvertError");
        // The refused text came after a good one, so the component must still hold that good value
        // and not the 1 it started from.
        EXPECT_EQ(FFirst.FCreated, c.Stored);
        // An empty text is accepted by all three editors and stores 0; it does not count as a
        // conversion error.
        c.Editor->SetValue("");
        EXPECT_EQ(FSecond.FCreated, 0);
        EXPECT_EQ(c.Editor->GetAttributes(), paMultiSelect | paRevertable);
    }
}

TEST_F(StockEditorsTest, AttributesAndEditorClasses)
{
    // The attributes common to all rows; a row adds to them only what sets its editor apart. Color
    // has a value list but does not ask for sorting, unlike the enumerations, and Styles and
    // SubFont are read-only as text because their parts are edited in sub-rows.
    const TPropertyAttributes plain = paMultiSelect | paRevertable;
    const struct {
        const char* Property;
        const char* EditorClass;
        TPropertyAttributes Attributes;
        int32_t EditLimit;
    } cases[] = {
        { "IntProp", "TIntegerProperty", plain, 63 },
        { "CharProp", "TCharProperty", plain, 63 },
        { "Int64Prop", "TInt64Property", plain, 63 },
        { "DoubleProp", "TFloatProperty", plain, 255 },
        { "StringProp", "TStringProperty", plain, std::numeric_limits<int32_t>::max() },
        { "VariantProp", "TVariantProperty", plain, 255 },
        { "Align", "TEnumProperty", plain | paValueList | paSortList, 63 },
        { "BoolProp", "TEnumProperty", plain | paValueList | paSortList, 63 },
        { "ByteBoolProp", "TBoolProperty", plain | paValueList | paSortList, 63 },
        { "Styles", "TSetProperty", plain | paSubProperties | paReadOnly, 63 },
        { "Color", "TColorProperty", plain | paDialog | paValueList, 63 },
        { "Created", "TDateTimeProperty", plain, 255 },
        { "SubFont", "TFontProperty", plain | paSubProperties | paReadOnly | paDialog, 255 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        auto editor = Editor(c.Property);
        EXPECT_EQ(editor->ClassName(), c.EditorClass);
        EXPECT_EQ(editor->GetAttributes(), c.Attributes);
        EXPECT_EQ(editor->GetEditLimit(), c.EditLimit);
    }
    // Vectors compare element by element, so this pins the order of the names as well as their
    // spelling.
    EXPECT_EQ(AttributeNames(),
        (std::vector<std::string> { "paValueList", "paSubProperties", "paDialog", "paMultiSelect", "paAutoUpdate",
            "paSortList", "paReadOnly", "paRevertable" }));
}

TEST_F(StockEditorsTest, ValueLists)
{
    // The list comes in the order of the enumeration although the editor asks for sorting with
    // paSortList; sorted by name, alBottom would be first. Putting it in order is left to whoever
    // shows the list.
    EXPECT_EQ(ValueList(*Editor("Align")),
        (std::vector<std::string> { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient" }));
    const std::vector<std::string> booleans { "False", "True" };
    EXPECT_EQ(ValueList(*Editor("BoolProp")), booleans);
    EXPECT_EQ(ValueList(*Editor("LongBoolProp")), booleans);
    const std::vector<std::string> colors = ValueList(*Editor("Color"));
    // Has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(colors.empty());
    EXPECT_EQ(colors.front(), "clBlack");
    // Turns each listed name into a color and back, which fails if a name is unknown or if its
    // color is reported under another name.
    for (const std::string& name : colors)
        EXPECT_EQ(ColorToString(StringToColor(name)), name);
    EXPECT_TRUE(ValueList(*Editor("IntProp")).empty());
}

// Edit steps a value list editor through the list as it is shown (sorted
// when the editor asks for that), from the last entry back to the first.
TEST_F(StockEditorsTest, EditStepsThroughTheValueList)
{
    auto align = Editor("Align");
    std::vector<std::string> seen;
    // Sorted, the list is alBottom, alClient, alLeft, alNone, alRight, alTop. Starting at alNone,
    // the steps go to alRight and alTop, wrap to alBottom and pass through the rest. Six steps
    // visit all six entries and return to alNone; the seventh shows that the cycle repeats.
    for (int i = 0; i < 7; ++i) {
        align->Edit();
        seen.push_back(align->GetValue());
    }
    EXPECT_EQ(
        seen, (std::vector<std::string> { "alRight", "alTop", "alBottom", "alClient", "alLeft", "alNone", "alRight" }));
    EXPECT_EQ(FSecond.FAlign, TAlign::alRight);

    // With two entries each Edit flips the value, and the field must hold exactly 1 for True.
    auto flag = Editor("ByteBoolProp");
    flag->Edit();
    EXPECT_EQ(FFirst.FByteBoolProp, 1);
    flag->Edit();
    EXPECT_EQ(FFirst.FByteBoolProp, 0);

    // Without a display the dialogs stay shut and nothing changes.
    const int32_t before = FDesigner.ModifiedCount();
    // Written straight to the field, so the designer does not hear of it and the count taken above
    // still holds.
    FFirst.FIntProp = 4;
    Editor("IntProp")->Edit();
    Editor("Color")->Edit();
    Editor("Font")->Edit();
    EXPECT_EQ(FFirst.FIntProp, 4);
    // Color has a value list besides its dialog, but Edit must not step through it the way it does
    // for Align; a step would have moved the color away from clBlack.
    EXPECT_EQ(FFirst.FColor, clBlack);
    EXPECT_EQ(FDesigner.ModifiedCount(), before);
}

TEST_F(StockEditorsTest, SetElementRows)
{
    const TFontStyles bold = FontStyleBit(TFontStyle::fsBold);
    const TFontStyles italic = FontStyleBit(TFontStyle::fsItalic);
    const TFontStyles underline = FontStyleBit(TFontStyle::fsUnderline);
    // Chosen so that the components agree on bold, disagree on italic and both lack underline,
    // which gives the rows below one case of each kind.
    FFirst.FStyles = bold;
    FSecond.FStyles = bold | italic;
    auto set = Editor("Styles");
    auto rows = SubProperties(*set);
    EXPECT_EQ(Names(rows), (std::vector<std::string> { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" }));
    for (const auto& row : rows) {
        EXPECT_EQ(row->ClassName(), "TSetElementProperty");
        // Each element row covers both components, not just the first.
        EXPECT_EQ(row->PropCount(), 2);
        EXPECT_EQ(row->GetAttributes(), paMultiSelect | paRevertable | paValueList | paSortList);
        EXPECT_EQ(ValueList(*row), (std::vector<std::string> { "False", "True" }));
    }
    TPropertyEditor& boldRow = *rows[0];
    TPropertyEditor& italicRow = *rows[1];
    TPropertyEditor& underlineRow = *rows[2];
    EXPECT_EQ(boldRow.GetValue(), "True");
    EXPECT_TRUE(boldRow.AllEqual());
    // The row still reads the first component, where italic is off, while the visual value is
    // empty because the second has it on.
    EXPECT_EQ(italicRow.GetValue(), "False");
    EXPECT_FALSE(italicRow.AllEqual());
    EXPECT_EQ(italicRow.GetVisualValue(), "");
    EXPECT_FALSE(set->AllEqual());

    // Each component keeps its other elements.
    underlineRow.SetValue("true");
    // The row changes its own bit in each component separately. Copying the first component's
    // whole set to the second would have cleared italic there.
    EXPECT_EQ(FFirst.FStyles, bold | underline);
    EXPECT_EQ(FSecond.FStyles, bold | italic | underline);
    EXPECT_EQ(FDesigner.ModifiedCount(), 1);
    boldRow.SetValue("False");
    EXPECT_EQ(FFirst.FStyles, underline);
    EXPECT_EQ(FSecond.FStyles, italic | underline);
    // Underline is already on in both components, so this writes nothing; the count of 2 comes
    // from the underline write and the bold write before it.
    underlineRow.SetValue("True");
    EXPECT_EQ(FDesigner.ModifiedCount(), 2);

    EXPECT_EQ(ThrownClass([&] { italicRow.SetValue("maybe"); }), "EPropertyError");
    EXPECT_EQ(FSecond.FStyles, italic | underline);
    // The constructor itself checks the element index, so no row object comes into being for -1 or
    // 32.
    for (int32_t element : { -1, 32 })
        EXPECT_EQ(ThrownClass([&] { TSetElementProperty row(set.get(), element); }), "ERangeError") << element;
}

TEST_F(StockEditorsTest, ClassPropertyRowsEditTheSubObjects)
{
    auto font = Editor("Font");
    auto rows = SubProperties(*font);
    EXPECT_EQ(Names(rows), (std::vector<std::string> { "Charset", "Color", "Height", "Name", "Size", "Style" }));
    // Stops the test here if the count is wrong, since the erase and the fixed indexes below rely
    // on six rows.
    ASSERT_EQ(rows.size(), 6U);
    // Dropping Charset shifts the others down, leaving Color at 0, Height at 1, Name at 2, Size at
    // 3 and Style at 4.
    rows.erase(rows.begin());
    EXPECT_EQ(rows[0]->ClassName(), "TColorProperty");
    EXPECT_EQ(rows[4]->ClassName(), "TSetProperty");
    for (const auto& row : rows) {
        ASSERT_EQ(row->PropCount(), 2);
        // The rows work on the font objects, not on the components that own them, and keep the
        // order of the selection.
        EXPECT_EQ(row->GetComponent(0), FFirst.FFont.get());
        EXPECT_EQ(row->GetComponent(1), FSecond.FFont.get());
    }
    rows[3]->SetValue("14");
    EXPECT_EQ(FFirst.FFont->GetSize(), 14);
    EXPECT_EQ(FSecond.FFont->GetSize(), 14);
    EXPECT_EQ(FDesigner.ModifiedCount(), 1);
    // Sub-rows can be nested: the Style row of the font opens into its four set elements.
    EXPECT_EQ(Names(SubProperties(*rows[4])).size(), 4U);

    // The rows are looked up for the sub-object's class.
    FSecond.FSubFont = nullptr;
    // One missing sub-object in the selection is enough to leave no rows, even though the first
    // component still has its own.
    EXPECT_TRUE(SubProperties(*Editor("SubFont")).empty());
    // FOwnedSubFont kept the object alive while FSubFont was null, so the same font can be put
    // back.
    FSecond.FSubFont = FSecond.FOwnedSubFont.get();
    EXPECT_EQ(Names(SubProperties(*Editor("SubFont"))).size(), 6U);
}

}
}
