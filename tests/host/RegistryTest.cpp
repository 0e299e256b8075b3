// Which editor class the registry picks for a property.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace hosttest {
namespace {

using namespace dsgn;
using namespace vcl;

// TEditorA and TEditorB behave alike and differ in class name, which is how a test tells which of
// two rows was picked.
class TEditorA : public TIntegerProperty {
public:
    VCL_CLASS(TEditorA)
    using TIntegerProperty::TIntegerProperty;
};

class TEditorB : public TIntegerProperty {
public:
    VCL_CLASS(TEditorB)
    using TIntegerProperty::TIntegerProperty;
};

VCL_CLASS_INFO(TEditorA, TIntegerProperty)

VCL_CLASS_INFO(TEditorB, TIntegerProperty)

// Each test registers into a group of its own, freed afterwards.
class RegistryTest : public testing::Test {
protected:
    // Opened with the fixture, before the test body runs, so a plain call of
    // RegisterPropertyEditor in the body lands in this group.
    TRegistrationGroup FRegistrations;

    static std::string EditorFor(const TClassInfo& componentClass, const std::string& property)
    {
        PPropInfo info = GetPropInfo(componentClass, property);
        EXPECT_NE(info, nullptr) << property;
        // The EXPECT above does not leave the function, so a missing property is caught again here
        // and gives an empty name.
        return info ? GetEditorClass(info, componentClass).Info->ClassName() : std::string();
    }
};

// One row to register. Type and ComponentClass are functions, called only when the row is
// registered; a null ComponentClass stands for any class, and A picks TEditorA over TEditorB.
struct TRow {
    PTypeInfo (*Type)();
    const TClassInfo& (*ComponentClass)();
    const char* PropertyName;
    bool A;
};

PTypeInfo IntegerType()
{
    return TypeInfo_Integer();
}
// A class type is reached through two calls, so it needs a function of its own to fit TRow's Type.
PTypeInfo FontType()
{
    return TFont::StaticClass().ClassTypeInfo();
}
PTypeInfo TestFontType()
{
    return TTestFont::StaticClass().ClassTypeInfo();
}
PTypeInfo ColorType()
{
    return TypeInfo_TColor();
}

// Rows are registered in the order given; then the editor for Property on ComponentClass must have
// the class name Expected.
struct TPrecedenceCase {
    const char* Title;
    std::vector<TRow> Rows;
    const TClassInfo& (*ComponentClass)();
    const char* Property;
    const char* Expected;
};

// A row must first match by type, name and component class. Among those that match, a property
// name beats an exact type, a nearer class beats a farther one, and the later row wins when
// nothing else separates them. In "named over an exact type" both rows match SubFont, and the
// first wins by its name although the second is later and names TTestFont itself.
TEST_F(RegistryTest, MostSpecificRowWins)
{
    // The three classes form one line: TDerivedComponent descends from TTestComponent, which
    // descends from TComponent. Seen from derived, base is therefore the nearer ancestor.
    const auto base = &TTestComponent::StaticClass;
    const auto derived = &TDerivedComponent::StaticClass;
    const auto component = &TComponent::StaticClass;
    const TPrecedenceCase cases[] = {
        { "no row: the stock editor", {}, base, "IntProp", "TIntegerProperty" },
        { "an unnamed row for any class", { { IntegerType, nullptr, "", true } }, base, "IntProp", "TEditorA" },
        { "later over earlier", { { IntegerType, nullptr, "", true }, { IntegerType, nullptr, "", false } }, base,
            "IntProp", "TEditorB" },
        { "named over a later unnamed",
            { { IntegerType, nullptr, "IntProp", true }, { IntegerType, nullptr, "", false } }, base, "IntProp",
            "TEditorA" },
        { "names ignore case", { { IntegerType, nullptr, "iNTpROP", true } }, base, "IntProp", "TEditorA" },
        { "another name does not match", { { IntegerType, nullptr, "Limited", true } }, base, "IntProp",
            "TIntegerProperty" },
        { "a given component class over a later none",
            { { IntegerType, base, "", true }, { IntegerType, nullptr, "", false } }, base, "IntProp", "TEditorA" },
        { "nearer ancestor over a later farther one",
            { { IntegerType, base, "", true }, { IntegerType, component, "", false } }, derived, "IntProp",
            "TEditorA" },
        { "nearer ancestor over an earlier farther one",
            { { IntegerType, component, "", false }, { IntegerType, base, "", true } }, derived, "IntProp",
            "TEditorA" },
        { "a descendant class row does not match its ancestor", { { IntegerType, derived, "", true } }, base, "IntProp",
            "TIntegerProperty" },
        { "the type must be the property's", { { IntegerType, nullptr, "", true } }, base, "ByteProp",
            "TIntegerProperty" },
        { "a class type matches its descendants", { { FontType, nullptr, "", true } }, base, "SubFont", "TEditorA" },
        { "exact type over a later ancestor type",
            { { TestFontType, nullptr, "", true }, { FontType, nullptr, "", false } }, base, "SubFont", "TEditorA" },
        { "a descendant type does not match its ancestor", { { TestFontType, nullptr, "", true } }, base, "Font",
            "TFontProperty" },
        { "named over an exact type", { { FontType, nullptr, "SubFont", true }, { TestFontType, nullptr, "", false } },
            base, "SubFont", "TEditorA" },
        { "a package row over the stock row", { { ColorType, nullptr, "", true } }, base, "Color", "TEditorA" },
    };
    for (const TPrecedenceCase& c : cases) {
        SCOPED_TRACE(c.Title);
        for (const TRow& row : c.Rows) {
            RegisterPropertyEditor(row.Type(), row.ComponentClass ? &row.ComponentClass() : nullptr, row.PropertyName,
                row.A ? EditorClass<TEditorA>() : EditorClass<TEditorB>());
        }
        EXPECT_EQ(EditorFor(c.ComponentClass(), c.Property), c.Expected);
        // Without this, rows would pile up from case to case: the unnamed Integer row of the
        // second case would still answer where "another name does not match" expects the stock
        // editor. The group stays current, so the next case registers into it again.
        FreeEditorGroup(FRegistrations.Group());
    }
}

TEST_F(RegistryTest, StockEditorsByKindAndType)
{
    // The test registers nothing, so the stock rows answer. Boolean is edited as an enumeration,
    // while ByteBool and LongBool have an editor of their own. SubFont's type is known only to
    // these tests and gets its editor through its ancestor TFont.
    const struct {
        const char* Property;
        const char* Expected;
    } cases[] = {
        { "IntProp", "TIntegerProperty" },
        { "CardinalProp", "TIntegerProperty" },
        { "Int64Prop", "TInt64Property" },
        { "SingleProp", "TFloatProperty" },
        { "ExtendedProp", "TFloatProperty" },
        { "CharProp", "TCharProperty" },
        { "WideCharProp", "TCharProperty" },
        { "StringProp", "TStringProperty" },
        { "WideStringProp", "TStringProperty" },
        { "VariantProp", "TVariantProperty" },
        { "BoolProp", "TEnumProperty" },
        { "ByteBoolProp", "TBoolProperty" },
        { "LongBoolProp", "TBoolProperty" },
        { "Align", "TEnumProperty" },
        { "Styles", "TSetProperty" },
        { "Color", "TColorProperty" },
        { "Created", "TDateTimeProperty" },
        { "Font", "TFontProperty" },
        { "SubFont", "TFontProperty" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), c.Property), c.Expected) << c.Property;
}

TEST_F(RegistryTest, FreeingAGroupRemovesOnlyItsRows)
{
    RegisterPropertyEditor(TypeInfo_Integer(), nullptr, "", EditorClass<TEditorA>());
    // Held in an optional so that it can be ended before the fixture's group, inside which it was
    // opened.
    auto other = std::make_optional<TRegistrationGroup>();
    EXPECT_NE(other->Group(), FRegistrations.Group());
    RegisterPropertyEditor(TypeInfo_Integer(), nullptr, "", EditorClass<TEditorB>());
    RegisterPropertyEditor(TypeInfo_TColor(), nullptr, "", EditorClass<TEditorB>());
    // Both groups now have an equal row for Integer, and the later one wins whichever group it is
    // in.
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "IntProp"), "TEditorB");

    // Takes away both of the second group's rows, so the fixture's own row for Integer shows
    // again.
    FreeEditorGroup(other->Group());
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "IntProp"), "TEditorA");
    // The framework's own rows belong to no package.
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "Color"), "TColorProperty");
    other.reset();

    FreeEditorGroup(FRegistrations.Group());
    // Group 0 must remove nothing: the stock editors checked below are still found.
    FreeEditorGroup(0);
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "IntProp"), "TIntegerProperty");
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "Created"), "TDateTimeProperty");
}

TEST_F(RegistryTest, AnOwnedGroupFreesItsRowsHoweverItsScopeIsLeft)
{
    // The lambda leaves by an exception, so only the destructor of inner is there to free its row.
    const auto registerInner = [] {
        TRegistrationGroup inner;
        RegisterPropertyEditor(TypeInfo_Integer(), nullptr, "", EditorClass<TEditorA>());
        // Close stops the group from taking new rows but keeps those it has, so IntProp still gets
        // TEditorA below.
        inner.Close();
        // After Close, rows go to the group that was current before.
        RegisterPropertyEditor(TypeInfo_TColor(), nullptr, "", EditorClass<TEditorB>());
        EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "IntProp"), "TEditorA");
        throw EPropertyError("leaving by an exception");
    };
    EXPECT_THROW(registerInner(), EPropertyError);
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "IntProp"), "TIntegerProperty");
    // This row was registered after Close and belongs to the fixture's group, so it outlives
    // inner.
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "Color"), "TEditorB");

    // A group that ends still open makes the one before current again.
    {
        // Never closed and ended at once. Were it still current afterwards, the Int64 row below
        // would not be in the fixture's group, and freeing that group would leave the row behind.
        const TRegistrationGroup unclosed;
    }
    RegisterPropertyEditor(TypeInfo_Int64(), nullptr, "", EditorClass<TEditorA>());
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "Int64Prop"), "TEditorA");
    FreeEditorGroup(FRegistrations.Group());
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "Color"), "TColorProperty");
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "Int64Prop"), "TInt64Property");
}

TEST_F(RegistryTest, RefusesIncompleteRows)
{
    // A row without a type is refused, and so is one whose editor class is empty.
    EXPECT_EQ(
        ThrownClass([] { RegisterPropertyEditor(nullptr, nullptr, "", EditorClass<TEditorA>()); }), "EPropertyError");
    EXPECT_EQ(ThrownClass([] { RegisterPropertyEditor(TypeInfo_Integer(), nullptr, "", TPropertyEditorClass {}); }),
        "EPropertyError");
    // The second refused row named the Integer type, so the stock answer shows that nothing of it
    // was kept.
    EXPECT_EQ(EditorFor(TTestComponent::StaticClass(), "IntProp"), "TIntegerProperty");
}

// The common properties of a selection, in the first component's order.
TEST(GetComponentProperties, CommonWritablePropertiesOfTheSelection)
{
    // The components and the designer are declared before the editors, which point to them; locals
    // end in reverse order, so the editors go first.
    TTestComponent first;
    TOtherComponent second;
    TFormDesigner designer;
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    GetComponentProperties(designer, { &first, &second },
        [&](std::unique_ptr<TPropertyEditor> editor) { editors.push_back(std::move(editor)); });

    // Color differs in type; ReadOnlyProp has no writer and is left out alone.
    EXPECT_EQ(Names(editors), (std::vector<std::string> { "IntProp", "StringProp" }));
    // TOtherComponent publishes StringProp before IntProp, so the order just checked can only be
    // the first component's. The entries of each editor must follow the order of the selection
    // too.
    for (const auto& editor : editors) {
        ASSERT_EQ(editor->PropCount(), 2);
        EXPECT_EQ(editor->GetComponent(0), &first);
        EXPECT_EQ(editor->GetComponent(1), &second);
        EXPECT_EQ(editor->Designer(), &designer);
    }

    // The callback appends, so the editors of the first call have to go before the second.
    editors.clear();
    GetComponentProperties(
        designer, { &first }, [&](std::unique_ptr<TPropertyEditor> editor) { editors.push_back(std::move(editor)); });
    std::vector<std::string> expected;
    // Taken from the class info and not written out, so a writable property added to
    // TTestComponent needs no change here, while another read-only one would have to be left out
    // by name as well.
    for (PPropInfo info : TTestComponent::StaticClass().Properties()) {
        if (info->Name != "ReadOnlyProp")
            expected.push_back(info->Name);
    }
    EXPECT_EQ(Names(editors), expected);
    EXPECT_EQ(editors.front()->ClassName(), "TIntegerProperty");
}

}
}
