/*
 * Converts parsed values to the types of the properties they are meant for and stores them.
 * StoreProperty refuses a read-only property, then SetValue picks a conversion by the property's
 * type kind. Each conversion checks the form and range of the whole value before its one store
 * call, so a refused value is never half stored. Names need the context: an event is looked up in
 * the class of its Root, and a component name is queued in its Fixups. StringListValue stands
 * apart and only returns the strings, leaving the storing to its caller.
 */
#include "FormValues.h"

#include "platform/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vcl::formtext {

namespace {


// For messages only; "?" stands in where there is no type information.
std::string TypeName(PPropInfo prop)
{
    return prop->PropType ? prop->PropType->Name : std::string("?");
}

// For a value of the wrong kind, where OutOfRange is for one of the right kind that does not fit.
// Neither returns, so callers go on without an else.
[[noreturn]] void Mismatch(const TValue& value, PPropInfo prop, const char* expected)
{
    Fail(value.Pos,
        std::string("expected ") + expected + " for property '" + prop->Name + "' but found " + value.Describe());
}

[[noreturn]] void OutOfRange(const TValue& value, PPropInfo prop, const std::string& bounds)
{
    Fail(value.Pos,
        MessageExcerpt(value.Text()) + " is out of range for property '" + prop->Name + "' of type " + TypeName(prop)
            + " (" + bounds + ")");
}

// `number` is built without its sign, which is applied once at the end; that is how "-INF" works.
// "-NAN" matches no branch and is refused as not a number.
long double FloatValue(PPropInfo prop, const TValue& value)
{
    long double number = 0;
    if (value.Kind == TValueKind::vkIdent && SameText(value.Token.Text, "INF"))
        number = std::numeric_limits<long double>::infinity();
    else if (value.Kind == TValueKind::vkIdent && !value.Negative && SameText(value.Token.Text, "NAN"))
        number = std::numeric_limits<long double>::quiet_NaN();
    else if (value.Kind == TValueKind::vkInteger && value.Token.Hex) {
        // Hexadecimal digits are taken from the 64-bit magnitude, so "$10" gives 16 and more than
        // 64 bits is an error.
        if (value.Token.TooLarge)
            OutOfRange(value, prop, "64 bits");
        number = static_cast<long double>(value.Token.Magnitude);
    } else if (value.Kind == TValueKind::vkInteger || value.Kind == TValueKind::vkFloat) {
        // Decimal integers are converted from their text, so one too large for 64 bits is still
        // accepted here. A result that overflows to infinity is refused; only the word INF gives
        // that.
        if (!TryStrToFloat(value.Token.Text, number) || !std::isfinite(number))
            OutOfRange(value, prop, "not a finite number");
    } else {
        Mismatch(value, prop, "a number");
    }
    return value.Negative ? -number : number;
}

// The string's character codes as UTF-8; a surrogate pair's two codes are
// one character, and half of a pair alone is none.
std::string ByteString(const std::string& name, const TValue& value)
{
    std::string text;
    text.reserve(value.Chars.size());
    for (size_t i = 0; i < value.Chars.size(); ++i) {
        char32_t c = value.Chars[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // Codes D83D and DE00 make 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal, and `++i`
        // skips the second half. A high half at the end of the string or before another character,
        // and a low half met first, fall to the error below.
        if (high && i + 1 < value.Chars.size() && value.Chars[i + 1] >= 0xDC00 && value.Chars[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (value.Chars[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            Fail(value.Pos,
                "character #" + std::to_string(static_cast<uint32_t>(c))
                    + " is half of a surrogate pair, for property '" + name + "'");
        AppendCodePoint(text, c);
    }
    return text;
}

// The overload taking a name serves StringListValue, which has no PPropInfo.
std::string ByteString(PPropInfo prop, const TValue& value)
{
    return ByteString(prop->Name, value);
}

Variant VariantValue(PPropInfo prop, const TValue& value)
{
    switch (value.Kind) {
    case TValueKind::vkInteger: {
        int64_t number = 0;
        // A decimal integer beyond the signed 64-bit range is kept as a floating-point number
        // instead of being refused.
        if (value.Token.Hex || value.Token.TooLarge || !value.AsInt64(number))
            return Variant(FloatValue(prop, value));
        // The narrowest type that fits is used: 5 becomes a 32-bit integer, 3000000000 a 64-bit
        // one.
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(number));
        return Variant(number);
    }
    case TValueKind::vkFloat:
        return Variant(FloatValue(prop, value));
    case TValueKind::vkString:
        return Variant(ByteString(prop, value));
    case TValueKind::vkIdent:
        if (!value.Negative && SameText(value.Token.Text, BooleanIdents()[0]))
            return Variant(false);
        if (!value.Negative && SameText(value.Token.Text, BooleanIdents()[1]))
            return Variant(true);
        if (!value.Negative && SameText(value.Token.Text, "Null"))
            return Variant::Null();
        // Takes INF, -INF and NAN; any other identifier raises the error there.
        return Variant(FloatValue(prop, value));
    default:
        Mismatch(value, prop, "a number, a string or a Boolean");
    }
}

void SetInteger(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    // Named constants are tried first. Where the type has no such names, or does not know this
    // one, the identifier falls through to the "an integer" error.
    int32_t identValue = 0;
    if (value.Kind == TValueKind::vkIdent && !value.Negative && data.IdentToInt
        && data.IdentToInt(value.Token.Text, identValue))
        return SetOrdProp(target, prop, identValue);
    if (value.Kind != TValueKind::vkInteger)
        Mismatch(value, prop, "an integer");
    const auto [low, high] = OrdinalBounds(data);
    int64_t number = 0;
    // The step below turns "$80000005", read as 2147483653, into -2147483643, so that it is
    // compared with signed bounds. A number written with a minus sign is not reinterpreted.
    bool fits = value.AsInt64(number);
    // "$" numbers of eight digits are bit patterns ("$80000005" for a system colour).
    if (fits && value.Token.Hex && !value.Negative && data.OrdType == TOrdType::otSLong && number <= 0xFFFFFFFF)
        number = static_cast<int32_t>(static_cast<uint32_t>(number));
    if (!fits || number < low || number > high)
        OutOfRange(value, prop, std::to_string(low) + ".." + std::to_string(high));
    // Going through uint32_t keeps the low 32 bits, so an unsigned 4294967295 is handed over as -1
    // with the same bit pattern.
    SetOrdProp(target, prop, static_cast<int32_t>(static_cast<uint32_t>(number)));
}

void SetChar(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    // Counts UTF-16 codes, so a character written as a surrogate pair has size 2 and is refused.
    if (value.Kind != TValueKind::vkString || value.Chars.size() != 1)
        Mismatch(value, prop, "a single character");
    const int32_t code = value.Chars[0];
    // The type's own bounds may narrow this further, as for a subrange of characters.
    const int32_t high = prop->PropType->Kind == TTypeKind::tkChar ? 255 : 65535;
    if (code < data.MinValue || code > std::min(data.MaxValue, high))
        Fail(value.Pos, "character #" + std::to_string(code) + " is out of range for property '" + prop->Name + "'");
    SetOrdProp(target, prop, code);
}

void SetEnumeration(TObject* target, PPropInfo prop, const TValue& value)
{
    if (value.Kind != TValueKind::vkIdent || value.Negative)
        Mismatch(value, prop, "an identifier");
    // A negative result means the type has no value of that name.
    const int32_t ordinal = GetEnumValue(prop->PropType, value.Token.Text);
    if (ordinal < 0)
        Fail(value.Pos,
            "'" + MessageExcerpt(value.Token.Text) + "' is not a value of " + TypeName(prop) + " for property '"
                + prop->Name + "'");
    SetOrdProp(target, prop, ordinal);
}

void SetSet(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    if (value.Kind != TValueKind::vkSet)
        Mismatch(value, prop, "a set");
    // Gathered locally, so a bad element late in the list leaves the property as it was. Ordinals
    // 0 and 2 give 5, a repeated element changes nothing, and an empty set stores 0.
    TSetValue bits = 0;
    for (const TNamePart& element : value.Elements) {
        const int32_t ordinal = data.CompType ? GetEnumValue(data.CompType, element.Name) : -1;
        // The set is stored as 32 bits, so ordinal 31 is the last that has one. Without an element
        // type every element is refused.
        if (ordinal < 0 || ordinal > 31)
            Fail(element.Pos,
                "'" + MessageExcerpt(element.Name) + "' is not an element of " + TypeName(prop) + " for property '"
                    + prop->Name + "'");
        bits |= TSetValue { 1 } << ordinal;
    }
    SetOrdProp(target, prop, static_cast<int32_t>(bits));
}

void SetInt64(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    int64_t number = 0;
    if (value.Kind != TValueKind::vkInteger)
        Mismatch(value, prop, "an integer");
    // AsInt64 comes first, because `number` holds the value only when it succeeds.
    if (!value.AsInt64(number) || number < data.MinInt64Value || number > data.MaxInt64Value)
        OutOfRange(value, prop, std::to_string(data.MinInt64Value) + ".." + std::to_string(data.MaxInt64Value));
    SetInt64Prop(target, prop, number);
}

// An event names a published method of the form's root.
void SetMethod(TObject* target, PPropInfo prop, const TValue& value, const TStoreContext& context)
{
    TComponent* root = context.Root;
    if (value.Kind != TValueKind::vkIdent || value.Negative)
        Mismatch(value, prop, "a method name");
    // Handled before the root is needed, so a value read alone can still clear an event.
    if (SameText(value.Token.Text, "nil"))
        return SetMethodProp(target, prop, {});
    if (!root)
        Fail(value.Pos, "Property '" + prop->Name + "' names a method, which a value alone cannot do");
    const TMethodInfo* method = root->ClassType().MethodAddress(value.Token.Text);
    // Only a name the class does not know is held this way: the stored method then has a name but
    // neither Code nor Data set here. A method that is found still goes through the type check
    // below.
    if (!method && context.HoldHandlerNames && IsIdentifier(value.Token.Text)) {
        TMethod named;
        named.Name = value.Token.Text;
        return SetMethodProp(target, prop, named);
    }
    if (!method)
        Fail(value.Pos, "Method '" + value.Token.Text + "' does not exist in " + root->ClassName());
    // Compares type information by address, so both sides must refer to the same object, not just
    // to types of the same name.
    if (method->MethodType != prop->PropType)
        Fail(value.Pos,
            "Method '" + method->Name + "' of " + root->ClassName() + " is a "
                + (method->MethodType ? method->MethodType->Name : std::string("?")) + ", not the " + TypeName(prop)
                + " property '" + prop->Name + "' needs");
    // Data is the root and not `target`, since the method belongs to the root's class.
    TMethod bound;
    bound.Code = method;
    bound.Data = root;
    SetMethodProp(target, prop, bound);
}

// A component name goes to `fixups`, to be set once the whole form is read;
// without them (a value alone) there are no components to name.
void SetValue(TObject* target, PPropInfo prop, const TValue& value, const TStoreContext& context)
{
    const TTypeData& data = *GetTypeData(prop->PropType);
    switch (prop->PropType->Kind) {
    case TTypeKind::tkInteger:
        return SetInteger(target, prop, data, value);
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
        return SetChar(target, prop, data, value);
    case TTypeKind::tkEnumeration:
        return SetEnumeration(target, prop, value);
    case TTypeKind::tkSet:
        return SetSet(target, prop, data, value);
    case TTypeKind::tkFloat:
        return SetFloatProp(target, prop, FloatValue(prop, value));
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        if (value.Kind != TValueKind::vkString)
            Mismatch(value, prop, "a string");
        return SetStrProp(target, prop, ByteString(prop, value));
    case TTypeKind::tkInt64:
        return SetInt64(target, prop, data, value);
    case TTypeKind::tkVariant:
        return SetVariantProp(target, prop, VariantValue(prop, value));
    case TTypeKind::tkClass:
        if (value.Kind != TValueKind::vkIdent || value.Negative)
            Mismatch(value, prop, "a component name");
        // "nil" needs no lookup and is stored at once, even without fixups.
        if (SameText(value.Token.Text, "nil"))
            return SetObjectProp(target, prop, nullptr);
        if (!context.Fixups)
            Fail(value.Pos, "Property '" + prop->Name + "' names a component, which a value alone cannot do");
        // The component may come later in the text, so only its name is noted, with the position
        // for a later error. `target` has to stay alive until the fixups are applied.
        context.Fixups->push_back({ target, prop, value.Token.Text, value.Pos, context.Line });
        return;
    case TTypeKind::tkMethod:
        return SetMethod(target, prop, value, context);
    default:
        Fail(value.Pos, "Property '" + prop->Name + "' of type " + TypeName(prop) + " cannot be read from a form");
    }
}

}

void StoreProperty(TObject* target, PPropInfo prop, const TNamePart& name, const TValue& value,
    const TStoreContext& context)
{
    // Reported at the property's name, while a value that does not fit is reported at the value.
    if (!prop->IsWritable())
        Fail(name.Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " is read-only");
    StoreGuarded(value, name.Name, [&] { SetValue(target, prop, value, context); });
}


// An empty list gives an empty vector. One item that is not a string fails the whole list, at that
// item's position, so the caller never gets part of it.
std::vector<std::string> StringListValue(const std::string& name, const TValue& value)
{
    if (value.Kind != TValueKind::vkList)
        Fail(value.Pos, "Property '" + name + "' takes a list of strings in parentheses, not " + value.Describe());
    std::vector<std::string> lines;
    lines.reserve(value.Items.size());
    for (const TValue& item : value.Items) {
        if (item.Kind != TValueKind::vkString)
            Fail(item.Pos, "Property '" + name + "' takes strings, not " + item.Describe());
        lines.push_back(ByteString(name, item));
    }
    return lines;
}

}
