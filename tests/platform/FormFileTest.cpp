/*
 * Checks reading and writing of form text held in strings: round trips, the forms a value may
 * take, exact error messages and what a failed read leaves behind. ReadComponentText builds a
 * component tree owned by the root it returns, and WriteComponentText turns a tree back into text,
 * in the layout it was read from unless flOrdinary is asked for. ReadPropertyValue and
 * PropertyValueText do the same for a single property. The error tests pair a text with the
 * message expected from ParserMessage or ResourceMessage, where the second also refuses unknown
 * names. References taken from a tree are good only while its root lives, so each test keeps the
 * root in scope.
 */
#include "FormFileTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace vcl;
using namespace formfile_test;
using namespace std::string_literals;

namespace {

TEST_F(FormFileTest, ReadsTheSampleForm)
{
    const auto root = ReadComponentText(SampleText);
    const auto& form = ClassCast<TSampleForm>(*root);
    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.FCaption, "Demo");
    // An assertion rather than an expectation: the child at index 0 is fetched next, and without
    // it the test has to stop here.
    ASSERT_EQ(form.ComponentCount(), 1);
    const auto& sample = Child<TSampleComponent>(form, 0);
    EXPECT_EQ(sample.Name(), "Sample1");
    EXPECT_EQ(sample.Owner(), &form);
    EXPECT_EQ(sample.FWidth, 100);
    EXPECT_EQ(sample.FColor, clBtnFace);
    // A set property is held as a bit mask, so the two styles are expected as their bits joined by
    // OR, whatever their order in the text.
    EXPECT_EQ(sample.FFontStyles, FontStyleBit(TFontStyle::fsBold) | FontStyleBit(TFontStyle::fsItalic));
    EXPECT_EQ(sample.FCreated, 45350.5);
    EXPECT_EQ(sample.FFont->GetName(), "MS Sans Serif");
    // Size 8 here and Font.Height = -11 in the writing test describe the same font: at 96 pixels
    // per inch, 8 * 96 / 72 = 10.67, which rounds to 11 and is negative in Height.
    EXPECT_EQ(sample.FFont->GetSize(), 8);
}

// The two layouts are checked differently. The default one must give back the text that was read,
// byte for byte, while flOrdinary lays the form out by its own rules, so only its beginning and
// selected lines are compared.
TEST_F(FormFileTest, WritesTheSampleFormInItsOwnLayout)
{
    const auto root = ReadComponentText(SampleText);
    EXPECT_EQ(WriteComponentText(*root), SampleText);
    const std::string text = WriteComponentText(*root, TFormLayout::flOrdinary);
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    // This fixes the order at the top: the form's own property first, then the child with Width
    // before its other properties.
    EXPECT_EQ(text.rfind("object Form1: TSampleForm\n  Caption = 'Demo'\n  object Sample1: TSampleComponent\n"
                         "    Width = 100\n",
                  0),
        0u)
        << text;
    // Each fragment starts with a line break and its full indent and ends with a line break, so it
    // matches whole lines at the right depth and not part of a longer value. The order of these
    // lines among themselves is not checked.
    for (const char* line : { "\n    Color = clBtnFace\n", "\n    FontStyles = [fsBold, fsItalic]\n",
             "\n    Created = 45350.5\n", "\n    Font.Name = 'MS Sans Serif'\n", "\n    Font.Height = -11\n",
             "\n    Enabled = False\n", "\n    Kind = skNone\n", "\n    Letter = 'A'\n", "\n  end\nend\n" })
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing in\n" << text;
}

// Builds a form in code, with values at the edges of their types, and sends it through text and
// back. Nothing here was read from text first, so the writer has no earlier layout to lean on.
TEST_F(FormFileTest, WriteThenReadGivesTheSameValues)
{
    auto form = std::make_unique<TSampleForm>();
    form->SetName("Form1");
    form->FCaption = "It's #1";
    // Insert takes over the component and returns a plain pointer to it, which stays good as long
    // as the form does.
    auto* sample = form->Insert(std::make_unique<TSampleChild>());
    sample->SetName("Sample1");
    // The smallest 32-bit integer is spelled as a subtraction because 2147483648 does not fit an
    // int, so a minus sign before it would negate a wider type.
    sample->FWidth = -2147483647 - 1;
    sample->FByteValue = 255;
    sample->FCardinalValue = 4294967295u;
    sample->FBig = std::numeric_limits<int64_t>::min();
    sample->FSingle = 0.1f;
    sample->FDouble = -1e-300;
    sample->FExtended = 1.0L / 3.0L;
    // The length of 21 counts bytes: 9 up to the first blank, one control byte, two bytes for one
    // UTF-8 character, another blank and the 8 of the quoted word. It has to be changed together
    // with the literal, or the string is cut short or read past its end.
    sample->FCaption = std::string("tab\there \x01\xC3\xA9 'quoted'", 21);
    sample->FWide = u"wide";
    sample->FChar = '\'';
    sample->FEnabled = true;
    sample->FKind = TSampleKind::skSecond;
    sample->FFontStyles = FontStyleBit(TFontStyle::fsUnderline) | FontStyleBit(TFontStyle::fsStrikeOut);
    // This colour has no name to be written by, so it must come out as eight hexadecimal digits,
    // $00123456.
    sample->FColor = 0x00123456;
    sample->FCreated = 45327.75;
    sample->FFont->SetName("Courier");
    sample->FFont->SetSize(12);
    sample->FFont->SetColor(clRed);
    sample->FFont->SetStyle(FontStyleBit(TFontStyle::fsBold));
    sample->FExtra = 7;
    auto* other = form->Insert(std::make_unique<TSampleChild>());
    other->SetName("Sample2");
    // A system colour without a name also falls back to hexadecimal: index 40 is $28, and with the
    // top bit that marks system colours it becomes $80000028.
    other->FColor = SystemColor(40);
    other->FChar = '\n';
    // The two components refer to each other, so whichever comes first in the text names one that
    // has not been made yet. Reading has to settle such references after the later component
    // exists.
    other->FBuddy = sample;
    sample->FBuddy = other;
    auto* blob = form->Insert(std::make_unique<TBlobComponent>());
    blob->SetName("Blob1");
    // The cast keeps the low eight bits, so i = 7 gives 259 - 256 = 3. As 37 is odd, the 70 bytes
    // all differ, and a lost or swapped byte shows in the comparison.
    for (int i = 0; i < 70; ++i)
        blob->FData.push_back(static_cast<uint8_t>(i * 37));

    const std::string text = WriteComponentText(*form);
    EXPECT_NE(text.find("Color = $00123456\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Color = $80000028\n"), std::string::npos) << text;
    const auto copy = ReadComponentText(text);
    // Equal texts alone prove too little: a value the writer left out would be missing from both.
    // That is why the fields are compared one by one below.
    EXPECT_EQ(WriteComponentText(*copy), text);

    const auto& read = ClassCast<TSampleForm>(*copy);
    EXPECT_EQ(read.FCaption, form->FCaption);
    ASSERT_EQ(read.ComponentCount(), 3);
    const auto& s = Child<TSampleChild>(read, 0);
    const auto& o = Child<TSampleChild>(read, 1);
    EXPECT_EQ(s.FWidth, sample->FWidth);
    EXPECT_EQ(s.FByteValue, sample->FByteValue);
    EXPECT_EQ(s.FCardinalValue, sample->FCardinalValue);
    EXPECT_EQ(s.FBig, sample->FBig);
    EXPECT_EQ(s.FSingle, sample->FSingle);
    EXPECT_EQ(s.FDouble, sample->FDouble);
    EXPECT_EQ(s.FExtended, sample->FExtended);
    EXPECT_EQ(s.FCaption, sample->FCaption);
    EXPECT_EQ(s.FWide, sample->FWide);
    EXPECT_EQ(s.FChar, sample->FChar);
    EXPECT_EQ(s.FEnabled, sample->FEnabled);
    EXPECT_EQ(s.FKind, sample->FKind);
    EXPECT_EQ(s.FFontStyles, sample->FFontStyles);
    EXPECT_EQ(s.FColor, sample->FColor);
    EXPECT_EQ(s.FCreated, sample->FCreated);
    EXPECT_EQ(s.FFont->GetName(), "Courier");
    EXPECT_EQ(s.FFont->GetSize(), 12);
    EXPECT_EQ(s.FFont->GetColor(), clRed);
    EXPECT_EQ(s.FFont->GetStyle(), FontStyleBit(TFontStyle::fsBold));
    EXPECT_EQ(s.FExtra, 7);
    // The references must lead to components of the copy. Pointing at the original form's
    // components would give the same names in the text but the wrong addresses here.
    EXPECT_EQ(s.FBuddy, &o);
    EXPECT_EQ(o.FBuddy, &s);
    EXPECT_EQ(o.FColor, other->FColor);
    EXPECT_EQ(o.FChar, '\n');
    EXPECT_EQ(Child<TBlobComponent>(read, 2).FData, blob->FData);
}

// Nesting in the text does not make an owner: B stands inside A, yet the root owns both.
// Components are numbered in the order their object lines appear, so A is 0, B is 1 and the
// unnamed one is 2.
TEST_F(FormFileTest, ComponentsNestedInTheTextAreOwnedByTheRootInOrder)
{
    const auto root = ReadComponentText("object Form1: TSampleForm\n"
                                        "  object A: TSampleComponent\n"
                                        "    object B: TSampleChild\n"
                                        "      Extra = 3\n"
                                        "    end\n"
                                        "    Width = 1\n"
                                        "  end\n"
                                        "  object TSampleComponent\n"
                                        "  end\n"
                                        "end");
    ASSERT_EQ(root->ComponentCount(), 3);
    EXPECT_EQ(root->Components(0)->Name(), "A");
    EXPECT_EQ(root->Components(1)->Name(), "B");
    EXPECT_EQ(root->Components(2)->Name(), "");
    // Width comes after the nested object B has ended, so this shows that the reader returns to A
    // and does not give the property to B or the form.
    EXPECT_EQ(Child<TSampleComponent>(*root, 0).FWidth, 1);
    EXPECT_EQ(Child<TSampleChild>(*root, 1).FExtra, 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(root->Components(i)->Owner(), root.get());
    // A component without a name is written with its class alone and no colon, which is also the
    // form it was read from.
    EXPECT_NE(WriteComponentText(*root).find("\n  object TSampleComponent\n"), std::string::npos);
}

TEST_F(FormFileTest, ReadsEveryValueForm)
{
    // Declared before the reference to the sample, which leads into the tree that this pointer
    // keeps alive.
    std::unique_ptr<TComponent> root;
    const auto& s = ReadSample("Width = -$10\n"
                               "CardinalValue = $FFFFFFFE\n"
                               "Big = -9223372036854775808\n"
                               "DoubleValue = -2.5E-3\n"
                               "SingleValue = 7\n"
                               "ExtendedValue = $10\n"
                               "Caption = 'one ' +\n   'two'#13#10 + #$41'''s'\n"
                               "Letter = #9\n"
                               "Enabled = true\n"
                               "Kind = SKFIRST\n"
                               "FontStyles = []\n"
                               "Color = $80000005\n"
                               "font.size = 10",
        root);
    // A sign may stand before a hexadecimal number: $10 is 16, so -$10 is -16.
    EXPECT_EQ(s.FWidth, -16);
    EXPECT_EQ(s.FCardinalValue, 4294967294u);
    EXPECT_EQ(s.FBig, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(s.FDouble, -2.5e-3);
    // Whole numbers are accepted for floating-point properties, in decimal as here and in
    // hexadecimal on the next line, where $10 gives 16.
    EXPECT_EQ(s.FSingle, 7.0f);
    EXPECT_EQ(s.FExtended, 16.0L);
    // Quoted parts and character codes run together, and a plus sign carries the string on, even
    // over a line break. #13#10 is the line end, #$41 is 'A', and in '''s' the doubled quote
    // stands for one, which gives A's.
    EXPECT_EQ(s.FCaption, "one two\r\nA's");
    EXPECT_EQ(s.FChar, '\t');
    EXPECT_TRUE(s.FEnabled);
    // SKFIRST in the text matches skFirst, and font.size below finds Font.Size: names of values
    // and properties are compared without regard to case.
    EXPECT_EQ(s.FKind, TSampleKind::skFirst);
    EXPECT_EQ(s.FFontStyles, 0u);
    EXPECT_EQ(s.FColor, clWindow);
    EXPECT_EQ(s.FFont->GetSize(), 10);
}

// The text of a single value follows the rules of a whole form but may have blanks around it. What
// is written back is the usual spelling, not the one that was read: $80000005 becomes clWindow,
// and [fsItalic,fsBold] comes back in the order of the type, with fsBold first.
TEST_F(FormFileTest, OneValueIsReadAndWrittenAsAFormGivesIt)
{
    struct TCase {
        const char* Property;
        const char* Text;
        const char* Written;
    };
    const TCase cases[] = {
        { "Width", " -$10 ", "-16" },
        { "CardinalValue", "$FFFFFFFE", "4294967294" },
        { "Big", "-9223372036854775808", "-9223372036854775808" },
        { "Color", "$80000005", "clWindow" },
        { "Color", "$00123456", "$00123456" },
        { "Caption", "'one ' + 'two'#13#10", "'one two'#13#10" },
        { "Letter", "#9", "#9" },
        { "Kind", "SKFIRST", "skFirst" },
        { "FontStyles", "[fsItalic,fsBold]", "[fsBold, fsItalic]" },
        { "DoubleValue", "2.5", "2.5" },
    };
    // One component serves every case, so a case starts with the values that earlier ones left.
    // Each case sets its property before looking at it, which keeps them independent.
    TSampleComponent sample;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const PPropInfo prop = GetPropInfo(&sample, c.Property);
        // The property information is used right after this, so a misspelled name in the table
        // must end the test here.
        ASSERT_NE(prop, nullptr);
        ReadPropertyValue(sample, prop, c.Text);
        EXPECT_EQ(PropertyValueText(sample, prop), c.Written);
    }
    // A sub-object's property is reached through the sub-object itself.
    const PPropInfo size = GetPropInfo(sample.GetFont(), "Size");
    ReadPropertyValue(*sample.GetFont(), size, "14");
    EXPECT_EQ(sample.GetFont()->GetSize(), 14);
    EXPECT_EQ(PropertyValueText(*sample.GetFont(), size), "14");
}

// A value is stored only once the whole text has been accepted. In the case "5 Height = 7" the 5
// is a good Width by itself, but the text goes on after it, so Width must still be 3 afterwards.
TEST_F(FormFileTest, OneValueThatDoesNotReadLeavesThePropertyAsItWas)
{
    struct TCase {
        const char* Property;
        const char* Text;
        const char* Message;
    };
    // These messages carry no line or column, unlike those for a whole form, and call the end of
    // the input "end of text" rather than "end of file".
    const TCase cases[] = {
        { "Width", "5 Height = 7", "expected end of text but found 'Height'" },
        { "Width", "5\nend", "expected end of text but found 'end'" },
        { "Width", "", "expected property value but found end of text" },
        { "Width", "'abc'", "expected an integer for property 'Width' but found a string" },
        { "ByteValue", "256", "256 is out of range for property 'ByteValue' of type Byte (0..255)" },
        { "FontStyles", "[fsBold,", "expected set element but found end of text" },
        { "Caption", "'open", "unterminated string, expected ''' but found end of text" },
        { "SingleValue", "1E39", "Invalid value for property 'SingleValue': Floating point overflow" },
        { "Buddy", "Sample1", "Property 'Buddy' names a component, which a value alone cannot do" },
    };
    // The starting values are set by hand so that a property which a failed read had reset to zero
    // or emptied would differ from its text taken before.
    TSampleChild sample;
    sample.FWidth = 3;
    sample.FByteValue = 4;
    sample.FFontStyles = 1;
    sample.FCaption = "kept";
    sample.FSingle = 1.5f;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const PPropInfo prop = GetPropInfo(&sample, c.Property);
        ASSERT_NE(prop, nullptr);
        const std::string before = PropertyValueText(sample, prop);
        try {
            ReadPropertyValue(sample, prop, c.Text);
            // Reached only when a bad value was accepted. ADD_FAILURE records that and lets the
            // remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "read";
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(PropertyValueText(sample, prop), before);
    }
}

// Value is a long double so that one table can hold float, double and extended values: widening is
// exact, and 0.1f keeps the value it has as a float.
struct TFloatCase {
    const char* Property;
    long double Value;
    const char* Text;
};

// The text must be the shortest one that gives the same value in the property's own type. The
// float nearest to 0.1 is therefore written 0.1, and not with the further digits it shows as a
// double.
TEST_F(FormFileTest, FloatsAreWrittenShortestAndReadBackExactly)
{
    // The cases mark where the exponent form begins: 0.00001 is still written out but 1E-7 is not,
    // and 123456789012345.5 with 15 digits before the point stays plain while 1E15 does not.
    const TFloatCase cases[] = {
        { "SingleValue", 0.1f, "0.1" },
        { "SingleValue", 1e20f, "1E20" },
        { "SingleValue", std::numeric_limits<float>::max(), "3.4028235E38" },
        { "SingleValue", -std::numeric_limits<float>::max(), "-3.4028235E38" },
        { "DoubleValue", std::numeric_limits<double>::max(), "1.7976931348623157E308" },
        { "DoubleValue", 0.1, "0.1" },
        { "DoubleValue", 1500, "1500" },
        { "DoubleValue", 2.5, "2.5" },
        { "DoubleValue", 1e20, "1E20" },
        { "DoubleValue", 1e-7, "1E-7" },
        { "DoubleValue", 1e-5, "0.00001" },
        { "DoubleValue", -0.3, "-0.3" },
        { "Created", 45327.5, "45327.5" },
        { "ExtendedValue", 0.1L, "0.1" },
        { "ExtendedValue", 1e15L, "1E15" },
        { "ExtendedValue", 123456789012345.5L, "123456789012345.5" },
    };
    for (const TFloatCase& c : cases) {
        SCOPED_TRACE(std::string(c.Property) + " " + c.Text);
        TSampleComponent component;
        const PPropInfo prop = GetPropInfo(&component, c.Property);
        ASSERT_NE(prop, nullptr);
        SetFloatProp(&component, prop, c.Value);
        // The value is taken back from the property because storing may narrow it, and what was
        // stored is what the text has to bring back, exactly and without a tolerance.
        const long double stored = GetFloatProp(&component, prop);
        const std::string text = WriteComponentText(component);
        // The line break at the end matters: without it, a longer number that merely begins with
        // the expected digits would pass as well.
        const std::string line = "  " + std::string(c.Property) + " = " + c.Text + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << text;
        const auto copy = ReadComponentText(text);
        EXPECT_EQ(GetFloatProp(copy.get(), GetPropInfo(copy.get(), c.Property)), stored);
    }
}

// Value is a std::string because one case holds a zero byte, which would end a plain character
// pointer early.
struct TStringCase {
    std::string Value;
    const char* Text;
};

// Codes stand for characters and not for the bytes of their UTF-8 form: the two bytes C3 A9 become
// the single #233. A code has at most 16 bits, so a character beyond that takes two: $1F600 less
// $10000 is $F600, whose upper ten bits give $D83D, or 55357, and whose lower ten give $DE00, or
// 56832.
TEST_F(FormFileTest, StringsAreQuotedWithCharacterCodesForOtherBytes)
{
    const TStringCase cases[] = {
        { "", "''" },
        { "plain", "'plain'" },
        { "it's", "'it''s'" },
        { "'", "''''" },
        { "a\r\nb", "'a'#13#10'b'" },
        { "\x01", "#1" },
        { "caf\xC3\xA9", "'caf'#233" },
        { "\xE2\x82\xAC \xF0\x9F\x98\x80", "#8364' '#55357#56832" }, // beyond 16 bits: a surrogate pair
        { std::string("\0x", 2), "#0'x'" },
    };
    for (const TStringCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TSampleComponent component;
        component.FCaption = c.Value;
        const std::string text = WriteComponentText(component);
        EXPECT_NE(text.find("  Caption = " + std::string(c.Text) + "\n"), std::string::npos) << text;
        const auto copy = ReadComponentText(text);
        EXPECT_EQ(ClassCast<TSampleComponent>(*copy).FCaption, c.Value);
    }
}

// Both members are std::string, so that a text may contain zero bytes and either may be put
// together with SampleWith.
struct TErrorCase {
    std::string Text;
    std::string Message;
};

// Lines and columns count from 1, and the position is that of the token or character that did not
// fit. For an unterminated string or binary value it is the place where the value opens, as the
// end of the line or file would not lead the reader to it.
TEST_F(FormFileTest, MalformedTextNamesLineColumnAndWhatWasExpected)
{
    const TErrorCase cases[] = {
        { "", "Line 1, column 1: expected 'object' but found end of file" },
        { "obj Form1: TSampleForm", "Line 1, column 1: expected 'object' but found 'obj'" },
        { "object Form1: TSampleForm\n  Caption 'x'\nend", "Line 2, column 11: expected '=' but found a string" },
        { "object Form1: TSampleForm\n  object S: TSampleComponent\n    Width Color = 1\n",
            "Line 3, column 11: expected '=' but found 'Color'" },
        { "object Form1: TSampleForm\n  Caption = 'x'\n",
            "Line 3, column 1: expected property name, 'object' or 'end' but found end of file" },
        { "object Form1: TSampleForm\n  Caption = 'abc\nend",
            "Line 2, column 13: unterminated string, expected ''' but found #10" },
        { "object Form1: TSampleForm\n  Caption = )\nend", "Line 2, column 13: expected property value but found ')'" },
        { "object Form1: TSampleForm\n  Caption = 'a' +\nend", "Line 3, column 1: expected string but found 'end'" },
        { "object Form1: TSampleForm\nend\nend", "Line 3, column 1: expected end of file but found 'end'" },
        { "object Form1: TSampleForm\n  = 1\nend",
            "Line 2, column 3: expected property name, 'object' or 'end' but found '='" },
        { "object Form1 TSampleForm\nend", "Line 2, column 1: expected '=' but found 'end'" },
        { "object Form1: \nend", "Line 2, column 4: expected property name, 'object' or 'end' but found end of file" },
        { "object Form1: TSampleForm [x]\nend", "Line 1, column 28: expected index but found 'x'" },
        { SampleWith("Items = ('a'"), "Line 6, column 1: expected value or ')' but found end of file" },
        { SampleWith("Items = < Width = 1 >"), "Line 3, column 11: expected 'item' or '>' but found 'Width'" },
        { SampleWith("Items = < item 1 end >"), "Line 3, column 16: expected property name or 'end' but found '1'" },
        { SampleWith("Width = 12d5"), "Line 3, column 11: expected end of number but found 'd'" },
        { SampleWith("Caption = 'a\0b'"s), "Line 3, column 13: found a zero byte (#0), which is not form text" },
        { "object Form1: TSampleForm\n\0"s, "Line 2, column 1: found a zero byte (#0), which is not form text" },
        { "object Form1: 12\nend", "Line 1, column 15: expected class name but found '12'" },
        { SampleWith("Width = 12px"), "Line 3, column 11: expected end of number but found 'p'" },
        { SampleWith("Width = $"), "Line 3, column 10: expected hexadecimal digit but found #10" },
        { SampleWith("DoubleValue = 1E"), "Line 3, column 17: expected digit but found #10" },
        { SampleWith("FontStyles = [fsBold fsItalic]"), "Line 3, column 22: expected ',' or ']' but found 'fsItalic'" },
        { SampleWith("FontStyles = [fsBold,]"), "Line 3, column 22: expected set element but found ']'" },
        { SampleWith("Caption = #"), "Line 3, column 12: expected character code but found #10" },
        { SampleWith("Caption = #70000"), "Line 3, column 11: character code out of range (0 to 65535)" },
        { SampleWith("Width = -'x'"), "Line 3, column 10: expected number but found a string" },
        { SampleWith("Font. = 1"), "Line 3, column 7: expected property name but found '='" },
        { SampleWith("Caption = {0G}"), "Line 3, column 13: expected hexadecimal digit or '}' but found 'G'" },
        { SampleWith("Caption = {ABC}"), "Line 3, column 11: binary data has an odd number of hexadecimal digits" },
        { "object Form1: TSampleForm\n  Caption = {AB\n    CD 0x}",
            "Line 3, column 9: expected hexadecimal digit or '}' but found 'x'" },
        { "object Form1: TSampleForm\n  Caption = {AB",
            "Line 2, column 13: unterminated binary data, expected '}' but found end of file" },
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // The whole message is compared, so any change to its wording or to how positions are
        // counted has to be made here too.
        EXPECT_EQ(ParserMessage(c.Text), c.Message);
    }
}

TEST_F(FormFileTest, UnknownClassesPropertiesAndComponentsAreNamed)
{
    // Component names are compared without regard to case, so "a" clashes with "A", and the
    // message quotes the later spelling. A reference to a component that exists but has the wrong
    // class is refused at the position of the value.
    const TErrorCase cases[] = {
        { SampleWith("Buddy = Form1", "TSampleChild"),
            "Line 3, column 9: Component 'Form1' is a TSampleForm, not a TSampleComponent, for property 'Buddy'" },
        { "object Form1: TSampleForm\n  object A: TSampleComponent\n  end\n  object a: TSampleComponent\n  end\nend",
            "Line 4, column 10: A component named a already exists" },
        { "object 1x: TSampleForm\nend", "Line 1, column 9: expected end of number but found 'x'" },
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParserMessage(c.Text), c.Message);
    }
    // A form resource is made for classes that exist: there, what is not
    // known is an error.
    const TErrorCase resourceCases[] = {
        { "object Form1: TSampleForm\n  object TFoo\n  end\nend", "Line 2, column 10: Class TFoo not found" },
        { "object Form1: TSampleForm\n  object TSampleComponent\n    Widht = 1\n  end\nend",
            "Line 3, column 5: Property 'Widht' does not exist in TSampleComponent" },
        { "object Form1: TSampleForm\n  object TSampleComponent\n    Font.Sise = 1\n  end\nend",
            "Line 3, column 10: Property 'Sise' does not exist in TFont" },
        { "object Form1: TSampleForm\n  object TSampleComponent\n    Width.Size = 1\n  end\nend",
            "Line 3, column 5: Property 'Width' of TSampleComponent is not an object" },
        { "object Form1: TSampleForm\n  object TSampleChild\n    Buddy.Width = 1\n  end\nend",
            "Line 3, column 5: Property 'Buddy' of TSampleChild holds no object" },
        { "object Form1: TSampleForm\n  object TSampleChild\n    Buddy = Nobody\n  end\nend",
            "Line 3, column 13: Component 'Nobody' not found for property 'Buddy'" },
        { "object Form1: TSampleForm\n  object TSampleComponent\n    Data = {00}\n  end\nend",
            "Line 3, column 5: Binary data for property 'Data' is not taken by TSampleComponent" },
        { "object Form1: TFoo\nend", "Line 1, column 15: The resource is for class TFoo, not TSampleForm" },
    };
    // The column shows which part of a dotted name failed: in Font.Sise the object Font was found,
    // so the position is that of Sise at column 10, while in Width.Size it is Width itself that
    // cannot be entered, at column 5.
    for (const TErrorCase& c : resourceCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ResourceMessage(c.Text), c.Message);
    }
}

// Here the text is well formed but the value does not suit its property. Numbers are quoted as
// they were written, hexadecimal included, and one too large even for 64 bits is reported in full
// instead of being wrapped or cut.
TEST_F(FormFileTest, ValuesOfTheWrongFormForTheirPropertyAreRejected)
{
    // The last digit of -3.4028236E38 decides: it lies beyond the point where rounding still gives
    // the largest float, while 3.4028235E38 in the round-trip test reads as exactly that float.
    // #55296 is $D800, the first half of a surrogate pair, and the 'x' after it cannot complete
    // the pair.
    const TErrorCase cases[] = {
        { "Width = 'abc'", "Line 3, column 9: expected an integer for property 'Width' but found a string" },
        { "Width = 1.5", "Line 3, column 9: expected an integer for property 'Width' but found '1.5'" },
        { "Width = clRed", "Line 3, column 9: expected an integer for property 'Width' but found 'clRed'" },
        { "Width = 2147483648",
            "Line 3, column 9: 2147483648 is out of range for property 'Width' of type Integer "
            "(-2147483648..2147483647)" },
        { "Width = $100000000",
            "Line 3, column 9: $100000000 is out of range for property 'Width' of type Integer "
            "(-2147483648..2147483647)" },
        { "ByteValue = 256", "Line 3, column 13: 256 is out of range for property 'ByteValue' of type Byte (0..255)" },
        { "ByteValue = -1", "Line 3, column 13: -1 is out of range for property 'ByteValue' of type Byte (0..255)" },
        { "CardinalValue = -1",
            "Line 3, column 17: -1 is out of range for property 'CardinalValue' of type Cardinal (0..4294967295)" },
        { "Big = 9223372036854775808",
            "Line 3, column 7: 9223372036854775808 is out of range for property 'Big' of type Int64 "
            "(-9223372036854775808..9223372036854775807)" },
        { "Big = 99999999999999999999999",
            "Line 3, column 7: 99999999999999999999999 is out of range for property 'Big' of type Int64 "
            "(-9223372036854775808..9223372036854775807)" },
        { "Kind = skThird", "Line 3, column 8: 'skThird' is not a value of TSampleKind for property 'Kind'" },
        { "Kind = 1", "Line 3, column 8: expected an identifier for property 'Kind' but found '1'" },
        { "Enabled = Yes", "Line 3, column 11: 'Yes' is not a value of Boolean for property 'Enabled'" },
        { "FontStyles = [fsBold, fsHeavy]",
            "Line 3, column 23: 'fsHeavy' is not an element of TFontStyles for property 'FontStyles'" },
        { "FontStyles = fsBold", "Line 3, column 14: expected a set for property 'FontStyles' but found 'fsBold'" },
        { "Color = clPink", "Line 3, column 9: expected an integer for property 'Color' but found 'clPink'" },
        { "Caption = 12", "Line 3, column 11: expected a string for property 'Caption' but found '12'" },
        { "Caption = #55296'x'",
            "Line 3, column 11: character #55296 is half of a surrogate pair, for property 'Caption'" },
        { "Letter = 'ab'", "Line 3, column 10: expected a single character for property 'Letter' but found a string" },
        { "Letter = #256", "Line 3, column 10: character #256 is out of range for property 'Letter'" },
        { "DoubleValue = 'x'", "Line 3, column 15: expected a number for property 'DoubleValue' but found a string" },
        { "SingleValue = 1E39",
            "Line 3, column 15: Invalid value for property 'SingleValue': Floating point overflow" },
        { "SingleValue = -3.4028236E38",
            "Line 3, column 15: Invalid value for property 'SingleValue': Floating point overflow" },
        { "Font = 1", "Line 3, column 8: expected a component name for property 'Font' but found '1'" },
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParserMessage(SampleWith(c.Text)), c.Message);
    }
}

TEST_F(FormFileTest, AFailedReadFreesEverythingItMade)
{
    // The count has to start at zero, or the checks after the failed reads would say nothing about
    // those reads.
    ASSERT_EQ(LiveSamples, 0);
    const std::string text = "object Form1: TSampleForm\n"
                             "  object A: TSampleComponent\n"
                             "  end\n"
                             "  object B: TSampleComponent\n"
                             "    object C: TSampleChild\n"
                             "      Buddy = A\n"
                             "      Width = 'wrong'\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    EXPECT_EQ(ParserMessage(text), "Line 7, column 15: expected an integer for property 'Width' but found a string");
    EXPECT_EQ(LiveSamples, 0);
    // Here the root itself is the sample and its closing end is missing, so the component that
    // would have been returned must be freed too. Only the fact that there is an error matters,
    // not its wording.
    EXPECT_NE(ParserMessage("object S: TSampleComponent\n  Width = 1\n"), "");
    EXPECT_EQ(LiveSamples, 0);
}

// A message quotes at most 40 characters of a token and then adds three dots, so its length does
// not grow with the input.
TEST_F(FormFileTest, AHugeTokenIsQuotedByAShortPrefixInTheMessage)
{
    const std::string huge(10'000'000, '7');
    const std::string hugeName(10'000'000, 'x');
    const std::string prefix = std::string(40, '7') + "...";
    const std::string namePrefix = std::string(40, 'x') + "...";
    struct TCase {
        std::string Text;
        std::string Message;
    };
    const TCase cases[] = {
        { SampleWith("Width = " + huge), "Line 3, column 9: " + prefix + " is out of range for property 'Width'" },
        { SampleWith("Caption = " + huge),
            "Line 3, column 11: expected a string for property 'Caption' but found '" + prefix + "'" },
        { SampleWith("Kind = " + hugeName), "Line 3, column 8: '" + namePrefix + "' is not a value of TSampleKind" },

        { "object Form1: TSampleForm\n" + huge,
            "Line 2, column 1: expected property name, 'object' or 'end' but found '" + prefix + "'" },
    };
    // Unlike the other loops, this one does not trace the case's text, since a failure would then
    // print ten million characters. The expected messages are only beginnings, hence the prefix
    // test, and the limit of 200 catches a long token quoted further on.
    for (const TCase& c : cases) {
        const std::string message = ParserMessage(c.Text);
        EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message.substr(0, 200);
        EXPECT_LT(message.size(), 200u);
    }
    // An unknown property or class is an error only when reading as a resource, so these two cases
    // need ResourceMessage to get a message at all.
    const TCase resourceCases[] = {
        { "object Form1: TSampleForm\n  object TSampleComponent\n    " + hugeName + " = 1\n  end\nend",
            "Line 3, column 5: Property '" + namePrefix + "' does not exist" },
        { "object Form1: TSampleForm\n  object " + hugeName + "\n  end\nend",
            "Line 2, column 10: Class " + namePrefix + " not found" },
    };
    for (const TCase& c : resourceCases) {
        const std::string message = ResourceMessage(c.Text);
        EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message.substr(0, 200);
        EXPECT_LT(message.size(), 200u);
    }
}

TEST_F(FormFileTest, DeeplyNestedObjectsAreAnErrorNotACrash)
{
    std::string text = "object Form1: TSampleForm\n";
    for (int i = 0; i < 10000; ++i)
        text += "object TSampleComponent\n";
    EXPECT_EQ(ParserMessage(text).rfind("Line 257, column 1: objects nested too deeply", 0), 0u);
    EXPECT_EQ(LiveSamples, 0);
}

// Blanks, line breaks and the case of the digits do not count inside the braces, so "00 1f" and
// "FF" on separate lines are the three bytes 00, 1F and FF. The ordinary layout joins them in
// capitals as 001FFF.
TEST_F(FormFileTest, BinaryDataGoesToTheClassThatTakesIt)
{
    const auto root = ReadComponentText("object Form1: TSampleForm\n"
                                        "  object Blob1: TBlobComponent\n"
                                        "    Data = {\n      00 1f\n      FF}\n"
                                        "  end\n"
                                        "end\n");
    EXPECT_EQ(Child<TBlobComponent>(*root, 0).FData, (std::vector<uint8_t> { 0x00, 0x1F, 0xFF }));
    EXPECT_NE(WriteComponentText(*root, TFormLayout::flOrdinary).find("    Data = {\n      001FFF}\n"),
        std::string::npos);
    // Edited, the data is written anew where it was.
    Child<TBlobComponent>(*root, 0).FData = { 0xAB };
    // The default layout keeps the text that was read only where the value is unchanged. The old
    // digits must not come back for the edited data, while the lines around it stay as they were.
    EXPECT_EQ(WriteComponentText(*root),
        "object Form1: TSampleForm\n  object Blob1: TBlobComponent\n    Data = {\n      AB}\n  end\nend\n");
    // An empty message means that the text was read without an error. Read as plain form text,
    // binary data under the name Other is let through, whereas the resource cases above refuse
    // data that the class does not take.
    EXPECT_EQ(ParserMessage("object B: TBlobComponent\n  Other = {00}\nend"), "");
}

}
