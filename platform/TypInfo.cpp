/*
 * Describes types at run time and uses the descriptions to reach an object's properties and to
 * turn enumerations and sets into text and back. The Make functions fill a TTypeInfo, and the
 * TypeInfo functions each hold one such object for the life of the process. A property access
 * starts with GetPropInfo; the Get and Set functions then go through Read and Write, which check
 * the property's accessors before calling them. The set conversions build on the enumeration ones,
 * element by element.
 */
#include "TypInfo.h"

#include "Classes.h"
#include "Variants.h"

#include <cmath>
#include <limits>

namespace vcl {

// The result points into `typeInfo` itself and is valid only as long as that is.
const TTypeData* GetTypeData(PTypeInfo typeInfo)
{
    return typeInfo ? &typeInfo->Data : nullptr;
}

TOrdinalBounds OrdinalBounds(const TTypeData& data)
{
    // The bounds are stored as signed 32-bit numbers, so an unsigned type holds its maximum as a
    // bit pattern: Cardinal's 0 and -1 are read here as 0 and 4294967295.
    if (data.OrdType == TOrdType::otULong)
        return { static_cast<uint32_t>(data.MinValue), static_cast<uint32_t>(data.MaxValue) };
    return { data.MinValue, data.MaxValue };
}

// Gives the value as a property of that type would hold it, by rounding through the narrower type;
// SetFloatProp uses this to find values that do not fit.
long double StoredFloat(long double value, TFloatType type)
{
    switch (type) {
    case TFloatType::ftSingle:
        return static_cast<float>(value);
    case TFloatType::ftDouble:
        return static_cast<double>(value);
    case TFloatType::ftExtended:
        break;
    }
    return value;
}

std::string FloatToShortestStr(long double value, TFloatType type)
{
    // The value is narrowed before the overload is chosen, because the shortest text depends on
    // the precision: the Single nearest to 0.1 gives "0.1", but taken as a Double it would need
    // "0.10000000149011612".
    switch (type) {
    case TFloatType::ftSingle:
        return FloatToShortestStr(static_cast<float>(value));
    case TFloatType::ftDouble:
        return FloatToShortestStr(static_cast<double>(value));
    case TFloatType::ftExtended:
        break;
    }
    return FloatToShortestStr(value);
}

// For otULong a maximum above INT32_MAX is passed as its bit pattern, -1 for 4294967295;
// OrdinalBounds turns it back.
TTypeInfo MakeIntegerType(std::string name, TOrdType ordType, int32_t minValue, int32_t maxValue)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkInteger;
    info.Name = std::move(name);
    info.Data.OrdType = ordType;
    info.Data.MinValue = minValue;
    info.Data.MaxValue = maxValue;
    return info;
}

TTypeInfo MakeCharType(std::string name, bool wide)
{
    TTypeInfo info;
    info.Kind = wide ? TTypeKind::tkWChar : TTypeKind::tkChar;
    info.Name = std::move(name);
    info.Data.OrdType = wide ? TOrdType::otUWord : TOrdType::otUByte;
    info.Data.MinValue = 0;
    info.Data.MaxValue = wide ? 0xFFFF : 0xFF;
    return info;
}

TTypeInfo MakeEnumType(std::string name, std::vector<std::string> names)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkEnumeration;
    info.Name = std::move(name);
    // Ordinals count from 0, so 256 names end at 255 and still fit a byte; one more needs a word.
    info.Data.OrdType = names.size() <= 256 ? TOrdType::otUByte : TOrdType::otUWord;
    info.Data.MinValue = 0;
    // An empty list gives a maximum of -1, below the minimum, so that no value is in range.
    info.Data.MaxValue = static_cast<int32_t>(names.size()) - 1;
    // Moved last, because the lines above still need the number of names.
    info.Data.NameList = std::move(names);
    return info;
}

// Only the pointer to the element type is kept, so that type must outlive this one. The set itself
// is a mask with one bit for each ordinal.
TTypeInfo MakeSetType(std::string name, PTypeInfo elementType)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkSet;
    info.Name = std::move(name);
    info.Data.OrdType = TOrdType::otULong;
    info.Data.CompType = elementType;
    return info;
}

TTypeInfo MakeMethodType(std::string name, std::vector<TParamInfo> params)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkMethod;
    info.Name = std::move(name);
    info.Data.ParamList = std::move(params);
    return info;
}

TTypeInfo MakeFloatType(std::string name, TFloatType floatType)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkFloat;
    info.Name = std::move(name);
    info.Data.FloatType = floatType;
    return info;
}

// These bounds have fields of their own, as MinValue and MaxValue take only 32 bits.
TTypeInfo MakeInt64Type(std::string name, int64_t minValue, int64_t maxValue)
{
    TTypeInfo info;
    info.Kind = TTypeKind::tkInt64;
    info.Name = std::move(name);
    info.Data.MinInt64Value = minValue;
    info.Data.MaxInt64Value = maxValue;
    return info;
}

// For kinds described by kind and name alone; the rest of the data keeps its defaults.
static TTypeInfo MakeKindOnly(TTypeKind kind, std::string name)
{
    TTypeInfo info;
    info.Kind = kind;
    info.Name = std::move(name);
    return info;
}

// Boolean-like enumerations: the two Boolean identifiers over ordinal types
// of their own size.
static TTypeInfo MakeBooleanType(std::string name, TOrdType ordType)
{
    // MakeEnumType picks a byte for two names, so the storage type is replaced afterwards;
    // LongBool, for one, needs otSLong. The bounds stay 0 and 1.
    TTypeInfo info = MakeEnumType(std::move(name), { BooleanIdents()[0], BooleanIdents()[1] });
    info.Data.OrdType = ordType;
    return info;
}

// The object is built on the first call and its address never changes, so a PTypeInfo can serve as
// the type's identity; SetMethodProp compares types in that way.
#define VCL_TYPEINFO(Function, Maker)                                                                                  \
    PTypeInfo Function()                                                                                               \
    {                                                                                                                  \
        static const TTypeInfo info = Maker;                                                                           \
        return &info;                                                                                                  \
    }

// Types of equal layout still get separate objects: Boolean and ByteBool are both one byte wide
// and Double and TDateTime share ftDouble, yet their pointers differ.
VCL_TYPEINFO(TypeInfo_Integer, MakeIntegerType("Integer", TOrdType::otSLong, INT32_MIN, INT32_MAX))
VCL_TYPEINFO(TypeInfo_Byte, MakeIntegerType("Byte", TOrdType::otUByte, 0, 255))
VCL_TYPEINFO(TypeInfo_Word, MakeIntegerType("Word", TOrdType::otUWord, 0, 65535))
VCL_TYPEINFO(TypeInfo_Cardinal, MakeIntegerType("Cardinal", TOrdType::otULong, 0, -1))
VCL_TYPEINFO(TypeInfo_Smallint, MakeIntegerType("Smallint", TOrdType::otSWord, -32768, 32767))
VCL_TYPEINFO(TypeInfo_Shortint, MakeIntegerType("Shortint", TOrdType::otSByte, -128, 127))
VCL_TYPEINFO(TypeInfo_Int64, MakeInt64Type("Int64", INT64_MIN, INT64_MAX))
VCL_TYPEINFO(TypeInfo_Char, MakeCharType("Char", false))
VCL_TYPEINFO(TypeInfo_WideChar, MakeCharType("WideChar", true))
VCL_TYPEINFO(TypeInfo_ShortString, MakeKindOnly(TTypeKind::tkString, "ShortString"))
VCL_TYPEINFO(TypeInfo_String, MakeKindOnly(TTypeKind::tkLString, "string"))
VCL_TYPEINFO(TypeInfo_WideString, MakeKindOnly(TTypeKind::tkWString, "WideString"))
VCL_TYPEINFO(TypeInfo_Variant, MakeKindOnly(TTypeKind::tkVariant, "Variant"))
VCL_TYPEINFO(TypeInfo_Single, MakeFloatType("Single", TFloatType::ftSingle))
VCL_TYPEINFO(TypeInfo_Double, MakeFloatType("Double", TFloatType::ftDouble))
VCL_TYPEINFO(TypeInfo_Extended, MakeFloatType("Extended", TFloatType::ftExtended))
VCL_TYPEINFO(TypeInfo_TDateTime, MakeFloatType("TDateTime", TFloatType::ftDouble))
VCL_TYPEINFO(TypeInfo_Boolean, MakeBooleanType("Boolean", TOrdType::otUByte))
VCL_TYPEINFO(TypeInfo_ByteBool, MakeBooleanType("ByteBool", TOrdType::otUByte))
VCL_TYPEINFO(TypeInfo_WordBool, MakeBooleanType("WordBool", TOrdType::otUWord))
VCL_TYPEINFO(TypeInfo_LongBool, MakeBooleanType("LongBool", TOrdType::otSLong))

#undef VCL_TYPEINFO

const std::array<std::string, 2>& BooleanIdents()
{
    // Built on first use, so that a Boolean type made while other statics are being initialised
    // finds the names ready.
    static const std::array<std::string, 2> idents { "False", "True" };
    return idents;
}

// ---- Properties ----------------------------------------------------------

bool TPropInfo::IsWritable() const
{
    // One setter of whatever kind is enough; a property with getters alone is read-only.
    return SetOrd || SetInt64 || SetFloat || SetStr || SetVariant || SetObject || SetMethod;
}

PPropInfo GetPropInfo(const TClassInfo& classInfo, const std::string& name, TTypeKinds kinds)
{
    PPropInfo info = classInfo.FindProperty(name);
    // `kinds` is a mask with a bit for each kind, and 0 accepts every kind. A property of another
    // kind is reported as not found, not as an error.
    if (info && kinds != 0 && (kinds & KindBit(info->PropType->Kind)) == 0)
        return nullptr;
    return info;
}

PPropInfo GetPropInfo(const TObject* instance, const std::string& name, TTypeKinds kinds)
{
    return instance ? GetPropInfo(instance->ClassType(), name, kinds) : nullptr;
}

const std::vector<PPropInfo>& GetPropList(const TObject* instance)
{
    // A reference is returned, so the empty list has to outlive the call.
    static const std::vector<PPropInfo> none;
    return instance ? instance->ClassType().Properties() : none;
}

namespace {

[[noreturn]] void WrongKind(PPropInfo propInfo, const char* what)
{
    throw EPropertyError("Property " + propInfo->Name + " cannot be accessed as " + what);
}

[[noreturn]] void ReadOnly(PPropInfo propInfo)
{
    throw EPropertyError("Property " + propInfo->Name + " is read-only");
}

// The accessors are named by member, so that a call reaches the stored
// function itself and never a copy of it.
template<typename Getter>
auto Read(const TObject* instance, PPropInfo propInfo, Getter TPropInfo::*getter, const char* what)
{
    if (!instance || !propInfo)
        throw EPropertyError("No property to read");
    const Getter& get = propInfo->*getter;
    // An empty getter means that the property is of another kind; this check, not PropType,
    // decides whether an access fits.
    if (!get)
        WrongKind(propInfo, what);
    return get(*instance);
}

// The getter is checked before the setter so that the error names the right cause: without a
// getter of this kind the access is of the wrong kind, and with one but no setter the property is
// read-only. Looking at the setter first would call a string property read-only when it is written
// as an ordinal.
template<typename Setter, typename Getter, typename Value>
void Write(TObject* instance, PPropInfo propInfo, Setter TPropInfo::*setter, Getter TPropInfo::*getter,
    const Value& value, const char* what)
{
    if (!instance || !propInfo)
        throw EPropertyError("No property to write");
    if (!(propInfo->*getter))
        WrongKind(propInfo, what);
    const Setter& set = propInfo->*setter;
    if (!set)
        ReadOnly(propInfo);
    set(*instance, value);
}

}

int32_t GetOrdProp(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetOrd, "ordinal");
}

// The value reaches the setter as given; the type's bounds are not consulted here and are to be
// had from OrdinalBounds.
void SetOrdProp(TObject* instance, PPropInfo propInfo, int32_t value)
{
    Write(instance, propInfo, &TPropInfo::SetOrd, &TPropInfo::GetOrd, value, "ordinal");
}

int64_t GetInt64Prop(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetInt64, "Int64");
}

void SetInt64Prop(TObject* instance, PPropInfo propInfo, int64_t value)
{
    Write(instance, propInfo, &TPropInfo::SetInt64, &TPropInfo::GetInt64, value, "Int64");
}

long double GetFloatProp(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetFloat, "float");
}

void SetFloatProp(TObject* instance, PPropInfo propInfo, long double value)
{
    // A finite value that rounds to infinity in the property's type does not
    // fit; one just above the type's maximum that rounds to it does.
    if (propInfo && propInfo->GetFloat && std::isfinite(value)) {
        // 1E39 overflows a Single and raises EOverflow, but is fine for a Double. An infinity or
        // NAN given as such skips this test and is passed on.
        if (std::isinf(StoredFloat(value, propInfo->PropType->Data.FloatType)))
            throw EOverflow();
    }
    // The setter receives the value unrounded, as the rounding above serves the test alone. Write
    // also reports a null property, which the test lets through.
    Write(instance, propInfo, &TPropInfo::SetFloat, &TPropInfo::GetFloat, value, "float");
}

std::string GetStrProp(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetStr, "string");
}

void SetStrProp(TObject* instance, PPropInfo propInfo, const std::string& value)
{
    Write(instance, propInfo, &TPropInfo::SetStr, &TPropInfo::GetStr, value, "string");
}

Variant GetVariantProp(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetVariant, "variant");
}

void SetVariantProp(TObject* instance, PPropInfo propInfo, const Variant& value)
{
    Write(instance, propInfo, &TPropInfo::SetVariant, &TPropInfo::GetVariant, value, "variant");
}

TObject* GetObjectProp(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetObject, "object");
}

// The pointer is handed on as it is; neither the object's class nor its ownership is dealt with
// here.
void SetObjectProp(TObject* instance, PPropInfo propInfo, TObject* value)
{
    Write(instance, propInfo, &TPropInfo::SetObject, &TPropInfo::GetObject, value, "object");
}

const std::string& TMethod::HandlerName() const
{
    // The name of the attached code wins; the method's own Name counts only while no code is
    // attached.
    return Code ? Code->Name : Name;
}

TMethod GetMethodProp(const TObject* instance, PPropInfo propInfo)
{
    return Read(instance, propInfo, &TPropInfo::GetMethod, "method");
}

void SetMethodProp(TObject* instance, PPropInfo propInfo, const TMethod& value)
{
    // Types match only if they are the same TTypeInfo object, not merely equal in content. A value
    // without Code is not checked, so a method can be cleared or set by name alone.
    if (propInfo && value.Code && value.Code->MethodType != propInfo->PropType)
        throw EPropertyError("Method " + value.Code->Name + " cannot handle property " + propInfo->Name + " of type "
            + (propInfo->PropType ? propInfo->PropType->Name : std::string("?")));
    Write(instance, propInfo, &TPropInfo::SetMethod, &TPropInfo::GetMethod, value, "method");
}

// ---- Enumerations and sets -----------------------------------------------

std::string GetEnumName(PTypeInfo typeInfo, int32_t value)
{
    if (typeInfo && typeInfo->Kind == TTypeKind::tkEnumeration) {
        const TTypeData& data = typeInfo->Data;
        if (value >= data.MinValue && value <= data.MaxValue) {
            // Subtracted in 64 bits, as the distance between two 32-bit numbers can exceed 32
            // bits.
            const auto index = static_cast<size_t>(int64_t { value } - data.MinValue);
            if (index < data.NameList.size())
                return data.NameList[index];
        }
    }
    // Reached for a null type, another kind, or a value without a name: 7 in an enumeration of
    // three names gives "7".
    return IntToStr(value);
}

// The result -1 means not found. It cannot be mistaken for an ordinal of a type from MakeEnumType,
// since those start at 0.
int32_t GetEnumValue(PTypeInfo typeInfo, const std::string& name)
{
    if (!typeInfo || typeInfo->Kind != TTypeKind::tkEnumeration)
        return -1;
    const TTypeData& data = typeInfo->Data;
    for (size_t i = 0; i < data.NameList.size(); ++i) {
        // Case is ignored, and of two names that differ only in case the first one wins.
        if (SameText(data.NameList[i], name))
            return data.MinValue + static_cast<int32_t>(i);
    }
    return -1;
}

std::string SetToString(PTypeInfo setType, TSetValue value, bool brackets)
{
    std::string result;
    PTypeInfo element = setType ? setType->Data.CompType : nullptr;
    // Elements come out in rising order of their ordinals, whatever order they were set in. The
    // value 5 has bits 0 and 2 and gives those two names, or "[0,2]" with brackets when the
    // element type is null.
    for (int32_t bit = 0; bit < 32; ++bit) {
        if ((value & (TSetValue { 1 } << bit)) == 0)
            continue;
        if (!result.empty())
            result += ',';
        result += GetEnumName(element, bit);
    }
    return brackets ? "[" + result + "]" : result;
}

TSetValue StringToSet(PTypeInfo setType, const std::string& text)
{
    PTypeInfo element = setType ? setType->Data.CompType : nullptr;
    std::string body = Trim(text);
    if (!body.empty() && body.front() == '[') {
        // A lone "[" fails here too, as it is its own last character; so the text has at least two
        // characters when the brackets are cut off.
        if (body.back() != ']')
            throw EConvertError("Invalid set text '" + MessageExcerpt(text) + "'");
        body = body.substr(1, body.size() - 2);
    }
    TSetValue result = 0;
    size_t start = 0;
    // Equality is allowed so that an empty body, or the end after a last comma, still makes one
    // pass, which then leaves through the break.
    while (start <= body.size()) {
        const size_t comma = body.find(',', start);
        const std::string name
            = Trim(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // An empty last piece is skipped, so "", "[]" and a trailing comma are accepted. An empty
        // piece before a comma is looked up like any other name.
        if (!name.empty() || comma != std::string::npos) {
            const int32_t ordinal = GetEnumValue(element, name);
            // Catches both the -1 of an unknown name and ordinals that have no bit in a 32-bit
            // set. With a null set type every lookup gives -1, so only a text without elements
            // passes.
            if (ordinal < 0 || ordinal > 31)
                throw EConvertError("Invalid property element: " + name);
            // Naming an element twice does no harm, as its bit is simply set again.
            result |= TSetValue { 1 } << ordinal;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return result;
}

}
