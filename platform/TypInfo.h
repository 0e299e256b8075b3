#pragma once

// Run-time type information: what a property's type is (its kind and type
// data) and how a class publishes its properties.

#include "SysUtils.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TObject;
class TClassInfo;
class Variant;

enum class TTypeKind : uint8_t {
    tkUnknown = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,
    tkSet = 6,
    tkClass = 7,
    tkMethod = 8,
    tkWChar = 9,
    tkLString = 10,
    tkWString = 11,
    tkVariant = 12,
    tkArray = 13,
    tkRecord = 14,
    tkInterface = 15,
    tkInt64 = 16,
    tkDynArray = 17,
};

// A set of kinds, bit n for the kind numbered n; empty means any kind.
using TTypeKinds = uint32_t;
constexpr TTypeKinds KindBit(TTypeKind kind)
{
    return TTypeKinds { 1 } << static_cast<uint8_t>(kind);
}

enum class TOrdType : uint8_t { otSByte = 0, otUByte = 1, otSWord = 2, otUWord = 3, otSLong = 4, otULong = 5 };
enum class TFloatType : uint8_t { ftSingle = 0, ftDouble = 1, ftExtended = 2 };

// A set value: bit n stands for the element with ordinal value n.
using TSetValue = uint32_t;

struct TTypeInfo;
using PTypeInfo = const TTypeInfo*;
struct TMethodInfo;

// One parameter of a method type, as its handlers declare it.
struct TParamInfo {
    std::string Name;
    std::string TypeName;
    // Passed by reference: the handler may change it.
    bool ByRef = false;
};

// Integer types whose values may also be written as identifiers (colour
// names): both give false when they have no mapping for the argument.
using TIdentToInt = bool (*)(const std::string& ident, int32_t& value);
using TIntToIdent = bool (*)(int32_t value, std::string& ident);

struct TTypeData {
    // Ordinal types (integer, char, enumeration, set): bounds as 32-bit
    // values; for otULong they are the unsigned bounds' bit patterns.
    TOrdType OrdType = TOrdType::otSLong;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    // Enumerations: the element names, MinValue first.
    std::vector<std::string> NameList;
    // Sets: the element type.
    PTypeInfo CompType = nullptr;
    // Floats.
    TFloatType FloatType = TFloatType::ftDouble;
    // Int64 types.
    int64_t MinInt64Value = 0;
    int64_t MaxInt64Value = 0;
    // Class types.
    const TClassInfo* ClassType = nullptr;
    // Integer types with identifiers for some values.
    TIdentToInt IdentToInt = nullptr;
    TIntToIdent IntToIdent = nullptr;
    // Method types (events): the parameters of their handlers, in order.
    std::vector<TParamInfo> ParamList;
};

struct TTypeInfo {
    TTypeKind Kind = TTypeKind::tkUnknown;
    std::string Name;
    TTypeData Data;
};

const TTypeData* GetTypeData(PTypeInfo typeInfo);

// An ordinal type's bounds as numbers: those of an unsigned 32-bit type,
// kept as bit patterns, widened to their unsigned values.
struct TOrdinalBounds {
    int64_t Min = 0;
    int64_t Max = 0;
};
TOrdinalBounds OrdinalBounds(const TTypeData& data);

// `value` as a float property of `type` holds it: rounded to single or
// double precision, or kept as it is for extended. A finite value beyond
// the type's range becomes an infinity.
long double StoredFloat(long double value, TFloatType type);
// The shortest text that reads back as `value` held in `type`.
std::string FloatToShortestStr(long double value, TFloatType type);

// Makers for the type information of new types; keep the result in a
// function-local static and hand out its address.
TTypeInfo MakeIntegerType(std::string name, TOrdType ordType, int32_t minValue, int32_t maxValue);
TTypeInfo MakeCharType(std::string name, bool wide);
TTypeInfo MakeEnumType(std::string name, std::vector<std::string> names);
TTypeInfo MakeSetType(std::string name, PTypeInfo elementType);
TTypeInfo MakeFloatType(std::string name, TFloatType floatType);
TTypeInfo MakeInt64Type(std::string name, int64_t minValue, int64_t maxValue);
TTypeInfo MakeMethodType(std::string name, std::vector<TParamInfo> params);

// The platform's own types.
PTypeInfo TypeInfo_Integer();
PTypeInfo TypeInfo_Byte();
PTypeInfo TypeInfo_Word();
PTypeInfo TypeInfo_Cardinal();
PTypeInfo TypeInfo_Smallint();
PTypeInfo TypeInfo_Shortint();
PTypeInfo TypeInfo_Int64();
PTypeInfo TypeInfo_Char();
PTypeInfo TypeInfo_WideChar();
PTypeInfo TypeInfo_ShortString();
PTypeInfo TypeInfo_String();
PTypeInfo TypeInfo_WideString();
PTypeInfo TypeInfo_Variant();
PTypeInfo TypeInfo_Single();
PTypeInfo TypeInfo_Double();
PTypeInfo TypeInfo_Extended();
PTypeInfo TypeInfo_Boolean();
PTypeInfo TypeInfo_ByteBool();
PTypeInfo TypeInfo_WordBool();
PTypeInfo TypeInfo_LongBool();
PTypeInfo TypeInfo_TDateTime();

// The identifiers of False and True, in that order.
const std::array<std::string, 2>& BooleanIdents();

// ---- Published methods ---------------------------------------------------

// A method a class publishes, so that a form resource can bind an event to
// it by name. It can handle events of exactly one method type.
struct TMethodInfo {
    std::string Name;
    PTypeInfo MethodType = nullptr;
    // A std::function<void(TObject& self, Args...)> for the method type's
    // parameters; it checks that `self` is of the publishing class.
    std::any Invoker;
};

// A published method together with the object it runs on, as an event
// property holds it. A designer may also hold a handler by its name alone,
// as a form names it, while the code it names is not there: then Code is
// nullptr and Name is set. Neither: no method.
struct TMethod {
    const TMethodInfo* Code = nullptr;
    TObject* Data = nullptr;
    std::string Name;

    explicit operator bool() const { return Code != nullptr || !Name.empty(); }
    // The handler's name: the published method's, or the one held.
    const std::string& HandlerName() const;
};

// ---- Published properties ----------------------------------------------

// One published property: its name, its type and how to read and write it.
// Exactly the accessor pair that fits the type's kind is set; a property
// without a writer is read-only.
struct TPropInfo {
    PTypeInfo PropType = nullptr;
    std::string Name;
    std::function<int32_t(const TObject&)> GetOrd;
    std::function<void(TObject&, int32_t)> SetOrd;
    std::function<int64_t(const TObject&)> GetInt64;
    std::function<void(TObject&, int64_t)> SetInt64;
    std::function<long double(const TObject&)> GetFloat;
    std::function<void(TObject&, long double)> SetFloat;
    std::function<std::string(const TObject&)> GetStr;
    std::function<void(TObject&, const std::string&)> SetStr;
    std::function<Variant(const TObject&)> GetVariant;
    std::function<void(TObject&, const Variant&)> SetVariant;
    std::function<TObject*(const TObject&)> GetObject;
    std::function<void(TObject&, TObject*)> SetObject;
    std::function<TMethod(const TObject&)> GetMethod;
    std::function<void(TObject&, const TMethod&)> SetMethod;
    // False for a property that follows from others (a font's size from its
    // height): a form leaves it out, so that reading it back cannot round
    // the property it follows from.
    bool Stored = true;

    bool IsWritable() const;
};
using PPropInfo = const TPropInfo*;

// The property of that name (ASCII case ignored) whose kind is in `kinds`
// (0: any kind); nullptr when there is none.
PPropInfo GetPropInfo(const TObject* instance, const std::string& name, TTypeKinds kinds = 0);
PPropInfo GetPropInfo(const TClassInfo& classInfo, const std::string& name, TTypeKinds kinds = 0);
// The published properties, inherited ones first, each in declaration order.
const std::vector<PPropInfo>& GetPropList(const TObject* instance);

// Reading and writing by property information. A property of another kind
// than the routine serves, or a write to a read-only property, raises
// EPropertyError naming the property.
int32_t GetOrdProp(const TObject* instance, PPropInfo propInfo);
void SetOrdProp(TObject* instance, PPropInfo propInfo, int32_t value);
int64_t GetInt64Prop(const TObject* instance, PPropInfo propInfo);
void SetInt64Prop(TObject* instance, PPropInfo propInfo, int64_t value);
// Read as extended; written after conversion to the property's float type
// (EOverflow when the value does not fit a Single or Double).
long double GetFloatProp(const TObject* instance, PPropInfo propInfo);
void SetFloatProp(TObject* instance, PPropInfo propInfo, long double value);
std::string GetStrProp(const TObject* instance, PPropInfo propInfo);
void SetStrProp(TObject* instance, PPropInfo propInfo, const std::string& value);
Variant GetVariantProp(const TObject* instance, PPropInfo propInfo);
void SetVariantProp(TObject* instance, PPropInfo propInfo, const Variant& value);
TObject* GetObjectProp(const TObject* instance, PPropInfo propInfo);
void SetObjectProp(TObject* instance, PPropInfo propInfo, TObject* value);
// Events: EPropertyError also for a method of another method type than the
// property's.
TMethod GetMethodProp(const TObject* instance, PPropInfo propInfo);
void SetMethodProp(TObject* instance, PPropInfo propInfo, const TMethod& value);

// The element's identifier; for a value outside the type, its decimal text.
std::string GetEnumName(PTypeInfo typeInfo, int32_t value);
// The ordinal of the element of that name (ASCII case ignored); -1 when none.
int32_t GetEnumValue(PTypeInfo typeInfo, const std::string& name);

// Set values as text: "[fsBold,fsItalic]" (brackets optional when reading);
// EConvertError for a name that is no element.
std::string SetToString(PTypeInfo setType, TSetValue value, bool brackets = true);
TSetValue StringToSet(PTypeInfo setType, const std::string& text);

}
