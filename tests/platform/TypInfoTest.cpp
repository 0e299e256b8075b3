/*
 * Checks the run-time type information and the published properties built on it. The first tests
 * compare the platform's own type records with fixed kinds, bounds and names, and then convert
 * enumeration and set values to text and back. The rest use small probe classes that publish their
 * fields through TClassBuilder: properties are looked up by name and kind, then read and written
 * through the Get and Set functions, while the public fields show what really arrived. A property
 * has to be looked up first, as the access functions take the PPropInfo and not the name.
 */
#include "platform/TypInfo.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

using namespace vcl;

namespace {

// ---- The platform's type information ----------------------------------

struct TOrdinalTypeCase {
    PTypeInfo Info;
    const char* Name;
    // Kind and OrdType are plain numbers rather than enumerators, so renumbering the enumerators
    // makes the test fail.
    int32_t Kind;
    int32_t OrdType;
    int32_t MinValue;
    int32_t MaxValue;
};

TEST(PlatformTypeInfo, OrdinalTypesHaveTheirKindsOrdTypesAndBounds)
{
    const TOrdinalTypeCase cases[] = {
        { TypeInfo_Integer(), "Integer", 1, 4, std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max() },
        { TypeInfo_Shortint(), "Shortint", 1, 0, -128, 127 },
        { TypeInfo_Byte(), "Byte", 1, 1, 0, 255 },
        { TypeInfo_Smallint(), "Smallint", 1, 2, -32768, 32767 },
        { TypeInfo_Word(), "Word", 1, 3, 0, 65535 },
        // Cardinal's upper bound is the bit pattern of 4294967295.
        { TypeInfo_Cardinal(), "Cardinal", 1, 5, 0, -1 },
        { TypeInfo_TColor(), "TColor", 1, 4, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() },
        { TypeInfo_Char(), "Char", 2, 1, 0, 255 },
        { TypeInfo_WideChar(), "WideChar", 9, 3, 0, 65535 },
        { TypeInfo_Boolean(), "Boolean", 3, 1, 0, 1 },
        { TypeInfo_ByteBool(), "ByteBool", 3, 1, 0, 1 },
        { TypeInfo_WordBool(), "WordBool", 3, 3, 0, 1 },
        { TypeInfo_LongBool(), "LongBool", 3, 4, 0, 1 },
        { TypeInfo_TFontStyle(), "TFontStyle", 3, 1, 0, 3 },
    };
    for (const TOrdinalTypeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Must be an ASSERT, because the next lines read through the pointer.
        ASSERT_NE(c.Info, nullptr);
        EXPECT_EQ(c.Info->Name, c.Name);
        EXPECT_EQ(static_cast<int32_t>(c.Info->Kind), c.Kind);
        const TTypeData* data = GetTypeData(c.Info);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(static_cast<int32_t>(data->OrdType), c.OrdType);
        EXPECT_EQ(data->MinValue, c.MinValue);
        EXPECT_EQ(data->MaxValue, c.MaxValue);
    }
}

// For types checked by name and kind alone. Float types, Int64 and classes have their further data
// checked in the test after this one.
struct TOtherTypeCase {
    PTypeInfo Info;
    const char* Name;
    int32_t Kind;
};

TEST(PlatformTypeInfo, OtherTypesHaveTheirKinds)
{
    const TOtherTypeCase cases[] = {
        { TypeInfo_Single(), "Single", 4 },
        { TypeInfo_Double(), "Double", 4 },
        { TypeInfo_Extended(), "Extended", 4 },
        { TypeInfo_TDateTime(), "TDateTime", 4 },
        { TypeInfo_ShortString(), "ShortString", 5 },
        { TypeInfo_TFontStyles(), "TFontStyles", 6 },
        { TObject::StaticClass().ClassTypeInfo(), "TObject", 7 },
        { TFont::StaticClass().ClassTypeInfo(), "TFont", 7 },
        { TypeInfo_String(), "string", 10 },
        { TypeInfo_WideString(), "WideString", 11 },
        { TypeInfo_Variant(), "Variant", 12 },
        { TypeInfo_Int64(), "Int64", 16 },
    };
    for (const TOtherTypeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Info, nullptr);
        EXPECT_EQ(c.Info->Name, c.Name);
        EXPECT_EQ(static_cast<int32_t>(c.Info->Kind), c.Kind);
    }
}

TEST(PlatformTypeInfo, FloatTypesAndTheirData)
{
    struct Case {
        PTypeInfo Info;
        // A plain number again. TDateTime shares 1 with Double, so the float type alone does not
        // tell the two apart.
        int32_t FloatType;
    };
    const Case cases[] = {
        { TypeInfo_Single(), 0 },
        { TypeInfo_Double(), 1 },
        { TypeInfo_Extended(), 2 },
        { TypeInfo_TDateTime(), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Info->Name);
        EXPECT_EQ(static_cast<int32_t>(GetTypeData(c.Info)->FloatType), c.FloatType);
    }
    // TDateTime is a type of its own, not another name for Double.
    EXPECT_NE(TypeInfo_TDateTime(), TypeInfo_Double());
    // TColor has the same kind, OrdType and bounds as Integer, so code that must tell a colour
    // from a number has to compare the type record or its name.
    EXPECT_NE(TypeInfo_TColor(), TypeInfo_Integer());
    // Int64 keeps its bounds in fields of their own, apart from the MinValue and MaxValue of the
    // ordinal types.
    EXPECT_EQ(GetTypeData(TypeInfo_Int64())->MinInt64Value, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(GetTypeData(TypeInfo_Int64())->MaxInt64Value, std::numeric_limits<int64_t>::max());
    // The way from a class to its type record and back must end at the same object; the comparison
    // is by address.
    EXPECT_EQ(GetTypeData(TFont::StaticClass().ClassTypeInfo())->ClassType, &TFont::StaticClass());
    EXPECT_EQ(GetTypeData(nullptr), nullptr);
}

TEST(PlatformTypeInfo, BooleanTypesNameFalseAndTrue)
{
    EXPECT_EQ(BooleanIdents()[0], "False");
    EXPECT_EQ(BooleanIdents()[1], "True");
    // The four types differ in storage (their OrdType is 1, 1, 3 and 4) but must share the same
    // two names.
    for (PTypeInfo info : { TypeInfo_Boolean(), TypeInfo_ByteBool(), TypeInfo_WordBool(), TypeInfo_LongBool() }) {
        SCOPED_TRACE(info->Name);
        EXPECT_EQ(GetEnumName(info, 0), "False");
        EXPECT_EQ(GetEnumName(info, 1), "True");
        // Looking up a value ignores case, while the names given back above keep their own
        // spelling.
        EXPECT_EQ(GetEnumValue(info, "TRUE"), 1);
        EXPECT_EQ(GetEnumValue(info, "false"), 0);
    }
}

// ---- Enumeration names and values -------------------------------------

enum class TProbeKind : uint8_t { pkNone, pkFirst, pkSecond };

// The record is a local static, built on the first call and kept, so repeated calls return the
// same address. An element's place in the list is its ordinal, so the names must follow the order
// of TProbeKind: pkSecond stands third and gives 2.
PTypeInfo TypeInfo_TProbeKind()
{
    static const TTypeInfo info = MakeEnumType("TProbeKind", { "pkNone", "pkFirst", "pkSecond" });
    return &info;
}

TEST(EnumerationNames, NamesAndValuesBothWays)
{
    struct Case {
        const char* Text;
        int32_t Value;
    };
    // Only case is forgiven. A trailing space is not trimmed and a number is not taken as an
    // ordinal, so "pkFirst " and "1" both give -1, the answer for an unknown name.
    const Case byName[] = {
        { "pkNone", 0 },
        { "pkFirst", 1 },
        { "PKSECOND", 2 },
        { "pksecond", 2 },
        { "pkThird", -1 },
        { "", -1 },
        { "pkFirst ", -1 },
        { "1", -1 },
    };
    for (const Case& c : byName) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(GetEnumValue(TypeInfo_TProbeKind(), c.Text), c.Value);
    }
    // A value outside the enumeration comes back as decimal text. That text does not convert back:
    // GetEnumValue would give -1 for "3", as it does for "1" above.
    const Case byValue[] = {
        { "pkNone", 0 },
        { "pkFirst", 1 },
        { "pkSecond", 2 },
        { "3", 3 },
        { "-1", -1 },
    };
    for (const Case& c : byValue) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(GetEnumName(TypeInfo_TProbeKind(), c.Value), c.Text);
    }
    // Types that are no enumeration name no elements.
    EXPECT_EQ(GetEnumValue(TypeInfo_Integer(), "pkFirst"), -1);
    // A null type is treated like a type without elements, with no exception.
    EXPECT_EQ(GetEnumValue(nullptr, "pkFirst"), -1);
    EXPECT_EQ(GetEnumName(TypeInfo_Integer(), 7), "7");
}

TEST(EnumerationNames, SetsAsText)
{
    const TFontStyles boldItalic = FontStyleBit(TFontStyle::fsBold) | FontStyleBit(TFontStyle::fsItalic);
    EXPECT_EQ(SetToString(TypeInfo_TFontStyles(), boldItalic), "[fsBold,fsItalic]");
    EXPECT_EQ(SetToString(TypeInfo_TFontStyles(), 0), "[]");
    // The last argument leaves out the brackets; without it they are written, even for an empty
    // set.
    EXPECT_EQ(SetToString(TypeInfo_TFontStyles(), boldItalic, false), "fsBold,fsItalic");
    // Reading is looser than writing: a space after the comma, another case and missing brackets
    // are accepted.
    EXPECT_EQ(StringToSet(TypeInfo_TFontStyles(), "[fsItalic, FSBOLD]"), boldItalic);
    EXPECT_EQ(StringToSet(TypeInfo_TFontStyles(), "fsStrikeOut"), FontStyleBit(TFontStyle::fsStrikeOut));
    EXPECT_EQ(StringToSet(TypeInfo_TFontStyles(), "[]"), 0u);
    // An unknown element, a missing closing bracket and an empty element between two commas each
    // raise EConvertError instead of giving a partial set.
    for (const char* bad : { "[fsHeavy]", "[fsBold", "[fsBold,,fsItalic]" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StringToSet(TypeInfo_TFontStyles(), bad), EConvertError);
    }
}

// ---- Published properties ---------------------------------------------

class TProbeBase : public TComponent {
public:
    // Declares the StaticClass that is defined below the class.
    VCL_CLASS(TProbeBase)
    int32_t GetCount() const { return FCount; }
    // Turns a negative count into 0. This makes a write through the setter visible: -5 would stay
    // -5 if the property wrote straight to FCount.
    void SetCount(int32_t count) { FCount = count < 0 ? 0 : count; }

    int32_t FCount = 0;
    std::string FCaption;
    // Published without a writer. The non-zero start value lets a test see that a refused write
    // has left it alone.
    int32_t FVersion = 3;
};

// Publishes one property in each of three ways: through a getter and setter, as a plain field, and
// as a field that can only be read. The class information is built on the first call and kept for
// the whole run. Asking for the parent's StaticClass inside the builder call makes sure that the
// parent's information exists first. The order of the builder calls is the order in which
// GetPropList returns the properties.
const TClassInfo& TProbeBase::StaticClass()
{
    using T = TProbeBase;
    static const auto info = TClassBuilder<T>("TProbeBase", &TComponent::StaticClass())
                                 .Accessors("Count", TypeInfo_Integer(), &T::GetCount, &T::SetCount)
                                 .Field("Caption", TypeInfo_String(), &T::FCaption)
                                 .ReadOnlyField("Version", TypeInfo_Integer(), &T::FVersion)
                                 .Build();
    return *info;
}

class TProbe : public TProbeBase {
public:
    VCL_CLASS(TProbe)
    bool FEnabled = false;
    // Stored in one byte, as TProbeKind is based on uint8_t, while GetOrdProp and SetOrdProp pass
    // its value as an ordinal.
    TProbeKind FKind = TProbeKind::pkNone;
    uint32_t FMask = 0;
    int64_t FBig = 0;
    float FSingle = 0;
    double FDouble = 0;
    long double FExtended = 0;
    TDateTime FWhen = 0;
    std::u16string FWide;
    char FLetter = 'A';
    Variant FValue;
    TFontStyles FStyles = 0;
    TColor FColor = clBlack;
    // A plain pointer that the probe never frees; the test that sets it points it to a local font.
    TFont* FFont = nullptr;
};

// Pairs each type record with a field of the matching C++ type, so that the access functions meet
// nearly every kind of property. A new field needs its line here to become visible, and its place
// among these lines sets its place in the expected list of names below.
const TClassInfo& TProbe::StaticClass()
{
    using T = TProbe;
    static const auto info = TClassBuilder<T>("TProbe", &TProbeBase::StaticClass())
                                 .Field("Enabled", TypeInfo_Boolean(), &T::FEnabled)
                                 .Field("Kind", TypeInfo_TProbeKind(), &T::FKind)
                                 .Field("Mask", TypeInfo_Cardinal(), &T::FMask)
                                 .Field("Big", TypeInfo_Int64(), &T::FBig)
                                 .Field("SingleValue", TypeInfo_Single(), &T::FSingle)
                                 .Field("DoubleValue", TypeInfo_Double(), &T::FDouble)
                                 .Field("ExtendedValue", TypeInfo_Extended(), &T::FExtended)
                                 .Field("When", TypeInfo_TDateTime(), &T::FWhen)
                                 .Field("Wide", TypeInfo_WideString(), &T::FWide)
                                 .Field("Letter", TypeInfo_Char(), &T::FLetter)
                                 .Field("Value", TypeInfo_Variant(), &T::FValue)
                                 .Field("Styles", TypeInfo_TFontStyles(), &T::FStyles)
                                 .Field("Color", TypeInfo_TColor(), &T::FColor)
                                 .Field("Font", TFont::StaticClass().ClassTypeInfo(), &T::FFont)
                                 .Build();
    return *info;
}

// A class that redeclares an inherited property with another type.
class TProbeRedeclared : public TProbe {
public:
    VCL_CLASS(TProbeRedeclared)
    std::string FCountText;
};

const TClassInfo& TProbeRedeclared::StaticClass()
{
    using T = TProbeRedeclared;
    // Uses the name Count again with a string type. This replaces the inherited integer property
    // rather than adding a second one, so the list of names stays the same length.
    static const auto info = TClassBuilder<T>("TProbeRedeclared", &TProbe::StaticClass())
                                 .Field("Count", TypeInfo_String(), &T::FCountText)
                                 .Build();
    return *info;
}

// Keeps the order of GetPropList, so comparing the result with a vector checks the order as well
// as the names.
std::vector<std::string> PropertyNames(const TObject& object)
{
    std::vector<std::string> names;
    for (PPropInfo info : GetPropList(&object))
        names.push_back(info->Name);
    return names;
}

TEST(PublishedProperties, InheritedOnesFirstInDeclarationOrder)
{
    TProbe probe;
    const std::vector<std::string> expected = { "Count", "Caption", "Version", "Enabled", "Kind", "Mask", "Big",
        "SingleValue", "DoubleValue", "ExtendedValue", "When", "Wide", "Letter", "Value", "Styles", "Color", "Font" };
    EXPECT_EQ(PropertyNames(probe), expected);
    TProbeBase base;
    EXPECT_EQ(PropertyNames(base), (std::vector<std::string> { "Count", "Caption", "Version" }));
    // A redeclared property keeps its place and takes its new type.
    TProbeRedeclared redeclared;
    EXPECT_EQ(PropertyNames(redeclared), expected);
    // Looking up the name finds the string type of the redeclared property, not the integer type
    // of TProbeBase.
    EXPECT_EQ(GetPropInfo(&redeclared, "Count")->PropType, TypeInfo_String());
    // A null object gives an empty list, so a caller can loop over the result without a check.
    EXPECT_TRUE(GetPropList(nullptr).empty());
}

struct TLookupCase {
    const char* Name;
    // A set of KindBit values, one of which must match the property's kind; 0 means no filter.
    TTypeKinds Kinds;
    const char* Found; // nullptr: no property
};

TEST(PublishedProperties, GetPropInfoIgnoresCaseAndFiltersByKind)
{
    // With tkLString and tkInteger together, Count is found because one match is enough. The
    // filter is exact about kinds: the enumeration Kind is not found as tkInteger, although
    // SetOrdProp can write it. Names must match in full apart from case, so "Coun" and "Count "
    // find nothing.
    const TLookupCase cases[] = {
        { "Count", 0, "Count" },
        { "count", 0, "Count" },
        { "CAPTION", 0, "Caption" },
        { "Count", KindBit(TTypeKind::tkInteger), "Count" },
        { "Count", KindBit(TTypeKind::tkLString), nullptr },
        { "Count", KindBit(TTypeKind::tkLString) | KindBit(TTypeKind::tkInteger), "Count" },
        { "Kind", KindBit(TTypeKind::tkEnumeration), "Kind" },
        { "Kind", KindBit(TTypeKind::tkInteger), nullptr },
        { "Big", KindBit(TTypeKind::tkInt64), "Big" },
        { "When", KindBit(TTypeKind::tkFloat), "When" },
        { "Font", KindBit(TTypeKind::tkClass), "Font" },
        { "Styles", KindBit(TTypeKind::tkSet), "Styles" },
        { "Value", KindBit(TTypeKind::tkVariant), "Value" },
        { "Wide", KindBit(TTypeKind::tkWString), "Wide" },
        { "Letter", KindBit(TTypeKind::tkChar), "Letter" },
        { "Missing", 0, nullptr },
        { "", 0, nullptr },
        { "Coun", 0, nullptr },
        { "Count ", 0, nullptr },
    };
    TProbe probe;
    for (const TLookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " kinds " + std::to_string(c.Kinds));
        const PPropInfo byObject = GetPropInfo(&probe, c.Name, c.Kinds);
        // Looking up by object and by class must give the same pointer, not just equal contents,
        // so a PPropInfo can be compared by address.
        EXPECT_EQ(byObject, GetPropInfo(TProbe::StaticClass(), c.Name, c.Kinds));
        if (c.Found == nullptr) {
            EXPECT_EQ(byObject, nullptr);
        } else {
            ASSERT_NE(byObject, nullptr);
            EXPECT_EQ(byObject->Name, c.Found);
        }
    }
    // The cast selects the overload that takes an object.
    EXPECT_EQ(GetPropInfo(static_cast<const TObject*>(nullptr), "Count"), nullptr);
}

// Gives each test a fresh probe with its default field values, so that writes in one test do not
// show in another.
class PublishedPropertyAccess : public testing::Test {
protected:
    // Looks up a property of FProbe without a kind filter. A missing name is recorded as a
    // failure, but null is still returned, as EXPECT does not leave the function.
    PPropInfo Prop(const char* name) const
    {
        const PPropInfo info = GetPropInfo(&FProbe, name);
        EXPECT_NE(info, nullptr) << name;
        return info;
    }

    TProbe FProbe;
};

TEST_F(PublishedPropertyAccess, OrdinalsThroughFieldsAndAccessors)
{
    SetOrdProp(&FProbe, Prop("Count"), 12);
    EXPECT_EQ(FProbe.FCount, 12);
    // The writer's own rules apply.
    SetOrdProp(&FProbe, Prop("Count"), -5);
    // The write of -5 went through SetCount, which stored 0.
    EXPECT_EQ(GetOrdProp(&FProbe, Prop("Count")), 0);
    SetOrdProp(&FProbe, Prop("Enabled"), 1);
    EXPECT_TRUE(FProbe.FEnabled);
    EXPECT_EQ(GetOrdProp(&FProbe, Prop("Enabled")), 1);
    SetOrdProp(&FProbe, Prop("Kind"), 2);
    EXPECT_EQ(FProbe.FKind, TProbeKind::pkSecond);
    // Ordinals travel as signed 32-bit values, so the top half of Cardinal appears negative: -1
    // has the bits of 4294967295 and reads back as -1.
    SetOrdProp(&FProbe, Prop("Mask"), -1);
    EXPECT_EQ(FProbe.FMask, 4294967295u);
    EXPECT_EQ(GetOrdProp(&FProbe, Prop("Mask")), -1);
    SetOrdProp(&FProbe, Prop("Letter"), 'z');
    EXPECT_EQ(FProbe.FLetter, 'z');
    // Sets are accessed as ordinals too, one bit per element: 5 is 1 + 4, the elements with
    // ordinals 0 and 2.
    SetOrdProp(&FProbe, Prop("Styles"), 5);
    EXPECT_EQ(FProbe.FStyles, 5u);
    // A system colour is stored as its own constant and not resolved to an RGB value, so it reads
    // back unchanged.
    SetOrdProp(&FProbe, Prop("Color"), clBtnFace);
    EXPECT_EQ(GetOrdProp(&FProbe, Prop("Color")), clBtnFace);
    EXPECT_EQ(GetOrdProp(&FProbe, Prop("Version")), 3);
}

TEST_F(PublishedPropertyAccess, Int64StringsAndVariants)
{
    // The lowest value needs all 64 bits, so any narrowing on the way would show.
    SetInt64Prop(&FProbe, Prop("Big"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(GetInt64Prop(&FProbe, Prop("Big")), std::numeric_limits<int64_t>::min());
    SetStrProp(&FProbe, Prop("Caption"), "Hello");
    EXPECT_EQ(FProbe.FCaption, "Hello");
    EXPECT_EQ(GetStrProp(&FProbe, Prop("Caption")), "Hello");
    // Text goes in as UTF-8 and is stored as UTF-16. The ten bytes become seven units: the
    // accented letter shrinks from two bytes to one unit, and the last character from four bytes
    // to a surrogate pair.
    SetStrProp(&FProbe, Prop("Wide"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(FProbe.FWide, u"caf\u00E9 \U0001F600");
    EXPECT_EQ(GetStrProp(&FProbe, Prop("Wide")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    SetVariantProp(&FProbe, Prop("Value"), Variant("text"));
    EXPECT_EQ(GetVariantProp(&FProbe, Prop("Value")).AsString(), "text");
    // The variant keeps its type: 42 would fit in 32 bits but stays varInt64.
    SetVariantProp(&FProbe, Prop("Value"), Variant(int64_t { 42 }));
    EXPECT_EQ(FProbe.FValue.VarType(), TVarType::varInt64);
}

TEST_F(PublishedPropertyAccess, FloatsConvertToThePropertysFloatType)
{
    struct Case {
        const char* Name;
        long double Value;
        // What must be read back after rounding to the property's own precision. For SingleValue,
        // 0.1 returns as the nearest float, which differs from 0.1L; 45350.5 has an exact binary
        // form and returns unchanged.
        long double Stored;
    };
    const Case cases[] = {
        { "SingleValue", 0.1L, static_cast<long double>(0.1f) },
        { "DoubleValue", 0.1L, static_cast<long double>(0.1) },
        { "ExtendedValue", 0.1L, 0.1L },
        { "When", 45350.5L, 45350.5L },
        { "SingleValue", -3.0e38L, static_cast<long double>(-3.0e38f) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetFloatProp(&FProbe, Prop(c.Name), c.Value);
        EXPECT_EQ(GetFloatProp(&FProbe, Prop(c.Name)), c.Stored);
    }
    // A known value, so that the check at the end shows that a refused write leaves the field as
    // it was.
    FProbe.FSingle = 1.5f;
    // The largest float is about 3.4e38 and the largest double about 1.8e308, so both values are
    // just out of range and raise EOverflow rather than being stored as infinity.
    EXPECT_THROW(SetFloatProp(&FProbe, Prop("SingleValue"), 1e39L), EOverflow);
    EXPECT_THROW(SetFloatProp(&FProbe, Prop("DoubleValue"), 1e309L), EOverflow);
    EXPECT_EQ(FProbe.FSingle, 1.5f);
}

TEST_F(PublishedPropertyAccess, ObjectsOfThePropertysClassOnly)
{
    TFont font;
    SetObjectProp(&FProbe, Prop("Font"), &font);
    EXPECT_EQ(FProbe.FFont, &font);
    EXPECT_EQ(GetObjectProp(&FProbe, Prop("Font")), &font);
    TBrush brush;
    // A brush is no TFont, so the write is refused and the earlier font stays in place.
    EXPECT_THROW(SetObjectProp(&FProbe, Prop("Font"), &brush), EInvalidCast);
    EXPECT_EQ(FProbe.FFont, &font);
    // Null is accepted for any class and clears the property, here before the local font goes out
    // of scope.
    SetObjectProp(&FProbe, Prop("Font"), nullptr);
    EXPECT_EQ(FProbe.FFont, nullptr);
}

TEST_F(PublishedPropertyAccess, WrongKindsAndReadOnlyPropertiesAreRefusedByName)
{
    struct Case {
        const char* Name;
        // Wraps one getter or setter call, so the same loop can run both kinds of access.
        std::function<void(TProbe&, PPropInfo)> Access;
        const char* Message;
    };
    // Accessors do not convert between kinds. Ordinal and Int64 are kept apart both ways: Count is
    // refused as Int64 and Big as ordinal, although both hold whole numbers. Version has the right
    // kind and fails only because it has no writer.
    const Case cases[] = {
        { "Caption", [](TProbe& p, PPropInfo i) { GetOrdProp(&p, i); },
            "Property Caption cannot be accessed as ordinal" },
        { "Count", [](TProbe& p, PPropInfo i) { SetStrProp(&p, i, "1"); },
            "Property Count cannot be accessed as string" },
        { "Count", [](TProbe& p, PPropInfo i) { GetInt64Prop(&p, i); }, "Property Count cannot be accessed as Int64" },
        { "Big", [](TProbe& p, PPropInfo i) { SetOrdProp(&p, i, 1); }, "Property Big cannot be accessed as ordinal" },
        { "Font", [](TProbe& p, PPropInfo i) { GetFloatProp(&p, i); }, "Property Font cannot be accessed as float" },
        { "Value", [](TProbe& p, PPropInfo i) { GetStrProp(&p, i); }, "Property Value cannot be accessed as string" },
        { "Caption", [](TProbe& p, PPropInfo i) { GetVariantProp(&p, i); },
            "Property Caption cannot be accessed as variant" },
        { "Count", [](TProbe& p, PPropInfo i) { GetObjectProp(&p, i); },
            "Property Count cannot be accessed as object" },
        { "Version", [](TProbe& p, PPropInfo i) { SetOrdProp(&p, i, 4); }, "Property Version is read-only" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Access(FProbe, Prop(c.Name));
            // Reached only if the access did not throw; without this line such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const EPropertyError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_EQ(FProbe.FVersion, 3);
    EXPECT_FALSE(Prop("Version")->IsWritable());
    EXPECT_TRUE(Prop("Count")->IsWritable());
    // A null property and a null object raise the same exception class as a wrong kind.
    EXPECT_THROW(GetOrdProp(&FProbe, nullptr), EPropertyError);
    EXPECT_THROW(SetOrdProp(nullptr, Prop("Count"), 1), EPropertyError);
}

}
