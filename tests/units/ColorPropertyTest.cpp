// The colour editor and its Red, Green and Blue rows.

#include "units/ColorProperty.h"

#include "SubpropertyTestSupport.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ColorProperty;
using subproptest::MakeEditor;
using subproptest::TSubpropertySample;

// Names a channel as data, so that test tables can pick the row class MakeChannel builds.
enum class TChannel { Red, Green, Blue };

// Blue leaves the switch by break and shares the final return, so every path yields a row. The row
// is built on the raw parent pointer, and callers declare it after the editor, so it is destroyed
// before its parent.
std::unique_ptr<TColorElementProperty> MakeChannel(TChannel channel, dsgn::TPropertyEditor* parent)
{
    switch (channel) {
    case TChannel::Red:
        return std::make_unique<TRedElementProperty>(parent);
    case TChannel::Green:
        return std::make_unique<TGreenElementProperty>(parent);
    case TChannel::Blue:
        break;
    }
    return std::make_unique<TBlueElementProperty>(parent);
}

// Both components start at 0x00332211, which holds red $11 in the lowest byte, green $22 in the
// next and blue $33 above that. The three bytes differ, so a swapped or shifted channel changes
// the result.
class ColorPropertyTest : public testing::Test {
protected:
    ColorPropertyTest()
    {
        FFirst.FColor = 0x00332211;
        FSecond.FColor = 0x00332211;
    }

    // The colour editor on the first component, or on both.
    std::unique_ptr<TColorSubproperty> Editor(bool both = false)
    {
        // FFirst leads the selection because a write through a row takes the untouched channels
        // from the first component.
        std::vector<TSubpropertySample*> selection { &FFirst };
        if (both)
            selection.push_back(&FSecond);
        return MakeEditor<TColorSubproperty>(FDesigner, selection, "Color");
    }

    // Tests keep editors and rows in local variables, so the designer and the components outlive
    // them.
    dsgn::TFormDesigner FDesigner;
    TSubpropertySample FFirst;
    TSubpropertySample FSecond;
};

TEST_F(ColorPropertyTest, ExpandsIntoRedGreenBlueInOrder)
{
    auto editor = Editor();
    // The expected set is derived from the plain colour editor, so the test pins just the one
    // added flag.
    EXPECT_EQ(editor->GetAttributes(), dsgn::TColorProperty(&FDesigner, 1).GetAttributes() | dsgn::paSubProperties);

    const auto rows = subproptest::SubProperties(*editor);
    // A fatal check is needed here, since the loop below uses rows.size() to index arrays of
    // three.
    ASSERT_EQ(rows.size(), 3u);
    const std::array<const vcl::TClassInfo*, 3> classes { &TRedElementProperty::StaticClass(),
        &TGreenElementProperty::StaticClass(), &TBlueElementProperty::StaticClass() };
    const std::array<std::string, 3> names { "Red", "Green", "Blue" };
    const std::array<std::string, 3> values { "$11", "$22", "$33" };
    const dsgn::TPropertyAttributes plain = dsgn::TPropertyEditor(&FDesigner, 1).GetAttributes();
    for (size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(names[index]);
        // Comparing the addresses of the class objects demands the exact class; a row of a derived
        // or base class would fail.
        EXPECT_EQ(&rows[index]->ClassType(), classes[index]);
        EXPECT_EQ(rows[index]->GetName(), names[index]);
        EXPECT_EQ(rows[index]->GetValue(), values[index]);
        EXPECT_EQ(rows[index]->GetAttributes(), plain);
    }
}

// Text is written to one channel of 0x00332211; Expected is the whole colour afterwards and Shown
// is what the row then displays.
struct TWriteCase {
    TChannel Channel;
    const char* Text;
    vcl::TColor Expected;
    const char* Shown;
};

TEST_F(ColorPropertyTest, WritesReplaceOneChannelAndKeepTheOthers)
{
    // Texts may be decimal or $ hexadecimal in either letter case, with blanks around them. "10"
    // is therefore decimal ten and shows as "$0A", with two upper-case digits. "$C4" in green
    // replaces the second byte: 0x00332211 becomes 0x0033C411.
    const TWriteCase cases[] = {
        { TChannel::Red, "255", 0x003322FF, "$FF" },
        { TChannel::Red, "$FF", 0x003322FF, "$FF" },
        { TChannel::Red, "$ff", 0x003322FF, "$FF" },
        { TChannel::Red, "0", 0x00332200, "$00" },
        { TChannel::Red, "10", 0x0033220A, "$0A" },
        { TChannel::Green, "0", 0x00330011, "$00" },
        { TChannel::Green, "$C4", 0x0033C411, "$C4" },
        { TChannel::Blue, "255", 0x00FF2211, "$FF" },
        { TChannel::Blue, " 1 ", 0x00012211, "$01" },
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // The previous round's write is still in the component, so each case must start from the
        // known colour again.
        FFirst.FColor = 0x00332211;
        auto editor = Editor();
        auto channel = MakeChannel(c.Channel, editor.get());
        channel->SetValue(c.Text);
        EXPECT_EQ(FFirst.FColor, c.Expected);
        EXPECT_EQ(channel->GetValue(), c.Shown);
    }
}

TEST_F(ColorPropertyTest, RefusedTextsLeaveTheColour)
{
    // RangeError separates a number outside 0 to 255 from a text that gives no 32-bit integer at
    // all. "$FFFFFFFF" still fits 32 bits and is out of range, while "4294967296" is one more than
    // fits and fails as a conversion.
    struct TRefusal {
        const char* Text;
        bool RangeError;
    };
    const TRefusal refusals[] = {
        { "256", true },
        { "-1", true },
        { "$100", true },
        { "$FFFFFFFF", true },
        { "2147483647", true },
        { "abc", false },
        { "", false },
        { "4294967296", false },
        { "1.5", false },
    };
    for (TChannel which : { TChannel::Red, TChannel::Green, TChannel::Blue })
        for (const TRefusal& r : refusals) {
            SCOPED_TRACE(r.Text);
            auto editor = Editor();
            auto channel = MakeChannel(which, editor.get());
            // The count is taken before the attempt because an unchanged colour alone would not
            // reveal a modification reported to the designer.
            const int32_t modified = FDesigner.ModifiedCount();
            if (r.RangeError)
                EXPECT_THROW(channel->SetValue(r.Text), vcl::ERangeError);
            else
                EXPECT_THROW(channel->SetValue(r.Text), vcl::EConvertError);
            EXPECT_EQ(FFirst.FColor, 0x00332211);
            EXPECT_EQ(FDesigner.ModifiedCount(), modified);
        }
}

TEST_F(ColorPropertyTest, HighByteIsIgnoredOnReadAndClearedOnWrite)
{
    for (vcl::TColor color : { 0x01332211, 0x7F332211, 0x10332211 }) {
        SCOPED_TRACE(color);
        FFirst.FColor = color;
        auto editor = Editor();
        const auto rows = subproptest::SubProperties(*editor);
        EXPECT_EQ(rows[0]->GetValue(), "$11");
        EXPECT_EQ(rows[1]->GetValue(), "$22");
        EXPECT_EQ(rows[2]->GetValue(), "$33");
        // Green already is $22, yet the write must go through: 0x7F332211 becomes 0x00332211.
        // Skipping writes that leave the channel as it was would keep the high byte.
        rows[1]->SetValue("$22");
        EXPECT_EQ(FFirst.FColor, 0x00332211);
    }
}

// clNone and clDefault stand for white and black.
TEST_F(ColorPropertyTest, SpecialColoursShowWhatTheyStandFor)
{
    // White has $FF in all three channels and black $00, so one text serves for the three rows.
    const std::pair<vcl::TColor, const char*> cases[] = { { vcl::clNone, "$FF" }, { vcl::clDefault, "$00" } };
    for (const auto& [color, shown] : cases) {
        FFirst.FColor = color;
        auto editor = Editor();
        for (const auto& row : subproptest::SubProperties(*editor))
            EXPECT_EQ(row->GetValue(), shown);
    }
}

// The application palette is shared by the whole process. It is saved before the constructor body
// changes it and put back in the destructor, so tests that run later see the original colours.
class ColorPropertySystemColourTest : public ColorPropertyTest {
protected:
    ColorPropertySystemColourTest()
        : FSaved(QApplication::palette())
    {
        QPalette palette = FSaved;
        palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
        QApplication::setPalette(palette);
    }
    ~ColorPropertySystemColourTest() override { QApplication::setPalette(FSaved); }

    QPalette FSaved;
};

TEST_F(ColorPropertySystemColourTest, ChannelsOfTheCurrentPaletteAndAPlainColourWritten)
{
    // The value stored here refers to the button colour of the palette, so the rows show the $12,
    // $34 and $56 set by the fixture.
    FFirst.FColor = vcl::clBtnFace;
    auto editor = Editor();
    const auto rows = subproptest::SubProperties(*editor);
    EXPECT_EQ(rows[0]->GetValue(), "$12");
    EXPECT_EQ(rows[1]->GetValue(), "$34");
    EXPECT_EQ(rows[2]->GetValue(), "$56");

    // The colour is resolved at each call, not when the row was made.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0xA0, 0xB0, 0xC0));
    QApplication::setPalette(palette);
    EXPECT_EQ(rows[0]->GetValue(), "$A0");

    // The untouched channels come from the resolved colour: red $A0 and blue $C0 join the new
    // green $01 as 0x00C001A0. The reference to the system colour is gone after this write.
    rows[1]->SetValue("$01");
    EXPECT_EQ(FFirst.FColor, 0x00C001A0);
}

TEST_F(ColorPropertyTest, SeveralComponentsCompareOneChannelAndGetTheFirstColour)
{
    // Green alone differs, $55 against $22, so the middle row is the one that must report a
    // difference.
    FSecond.FColor = 0x00335511;
    auto editor = Editor(true);
    const auto rows = subproptest::SubProperties(*editor);
    EXPECT_TRUE(rows[0]->AllEqual());
    EXPECT_FALSE(rows[1]->AllEqual());
    EXPECT_TRUE(rows[2]->AllEqual());

    // One colour is built from the first component and given to both. The second component thus
    // loses its green $55 and takes $22, which is why the green row compares equal afterwards.
    rows[2]->SetValue("$44");
    EXPECT_EQ(FFirst.FColor, 0x00442211);
    EXPECT_EQ(FSecond.FColor, 0x00442211);
    EXPECT_TRUE(rows[1]->AllEqual());

    // The component is changed directly, behind the rows, and red is now $12 against $11. The
    // existing row must notice, so the comparison cannot rest on a stored result.
    FSecond.FColor = 0x00442212;
    EXPECT_FALSE(rows[0]->AllEqual());
}

TEST_F(ColorPropertyTest, OneComponentIsAllEqual)
{
    auto editor = Editor();
    for (const auto& row : subproptest::SubProperties(*editor))
        EXPECT_TRUE(row->AllEqual());
}

// The two channel conversions are left to the derived rows. GetValue and SetValue depend on them,
// so they fail with the same exception, and SetValue does so before anything is stored.
TEST_F(ColorPropertyTest, TheBaseKnowsNoChannel)
{
    auto editor = Editor();
    TColorElementProperty base(editor.get());
    EXPECT_THROW(base.GetColorValue(0x00332211), vcl::EAbstractError);
    EXPECT_THROW(base.SetColorValue(1, 0x00332211), vcl::EAbstractError);
    EXPECT_THROW(base.GetValue(), vcl::EAbstractError);
    EXPECT_THROW(base.SetValue("1"), vcl::EAbstractError);
    EXPECT_EQ(FFirst.FColor, 0x00332211);
}

TEST(ColorPropertyRoutines, BuildAndReadChannels)
{
    EXPECT_EQ(BuildRGB(0x11, 0x22, 0x33), 0x00332211u);
    EXPECT_EQ(BuildRGB(0xFF, 0xFF, 0xFF), 0x00FFFFFFu);
    struct TCase {
        TRGB Value;
        TColorElement Red, Green, Blue;
    };
    // The getters take one byte each and ignore the top one: 0xFF332211 gives the same three
    // channels as 0x00332211.
    const TCase cases[] = {
        { 0x00332211, 0x11, 0x22, 0x33 },
        { 0xFF332211, 0x11, 0x22, 0x33 },
        { 0xFFFFFFFF, 0xFF, 0xFF, 0xFF },
        { 0x00000000, 0, 0, 0 },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GetRed(c.Value), c.Red);
        EXPECT_EQ(GetGreen(c.Value), c.Green);
        EXPECT_EQ(GetBlue(c.Value), c.Blue);
    }
}

TEST(ColorPropertyRoutines, TypeInformation)
{
    const vcl::TTypeData* rgb = vcl::GetTypeData(TypeInfo_TRGB());
    EXPECT_EQ(TypeInfo_TRGB()->Kind, vcl::TTypeKind::tkInteger);
    EXPECT_EQ(TypeInfo_TRGB()->Name, "TRGB");
    EXPECT_EQ(rgb->OrdType, vcl::TOrdType::otULong);
    // The bounds are compared as unsigned, as otULong requires; 4294967295 has the same 32 bits as
    // a signed -1.
    EXPECT_EQ(static_cast<uint32_t>(rgb->MinValue), 0u);
    EXPECT_EQ(static_cast<uint32_t>(rgb->MaxValue), 4294967295u);

    const vcl::TTypeData* element = vcl::GetTypeData(TypeInfo_TColorElement());
    EXPECT_EQ(TypeInfo_TColorElement()->Kind, vcl::TTypeKind::tkInteger);
    EXPECT_EQ(TypeInfo_TColorElement()->Name, "TColorElement");
    EXPECT_EQ(element->OrdType, vcl::TOrdType::otUByte);
    EXPECT_EQ(element->MinValue, 0);
    EXPECT_EQ(element->MaxValue, 255);
}

TEST_F(ColorPropertyTest, RegisteredForEveryColourProperty)
{
    // The lookup runs anew at each call, so the same lambda serves before and after registration.
    // The first check matters: without it, a registration already in force would let the second
    // pass even if Register did nothing.
    const auto editorClass = [] {
        return dsgn::GetEditorClass(subproptest::SampleProperty("Color"), TSubpropertySample::StaticClass()).Info;
    };
    EXPECT_NE(editorClass(), &TColorSubproperty::StaticClass());
    const dsgn::TRegistrationGroup registrations;
    ColorProperty::Register();
    EXPECT_EQ(editorClass(), &TColorSubproperty::StaticClass());
}

TEST_F(ColorPropertyTest, ChannelNamesFollowTheLanguage)
{
    // The rows are made while English is in force and then asked under German, so a name fixed at
    // construction would fail.
    auto editor = Editor();
    const auto rows = subproptest::SubProperties(*editor);
    {
        // The inner block limits the German messages; the check after it shows that the same rows
        // return to English.
        subproptest::TGermanMessages german;
        EXPECT_EQ(rows[0]->GetName(), "Rot");
        EXPECT_EQ(rows[1]->GetName(), "Gr\xC3\xBCn");
        EXPECT_EQ(rows[2]->GetName(), "Blau");
    }
    EXPECT_EQ(rows[0]->GetName(), "Red");
}

}
