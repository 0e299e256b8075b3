/*
 * Turns form text into live components in one pass over the tokens, storing each property as soon
 * as its value is parsed. A value is first read into a neutral TValue, then converted by the
 * setter that fits the property's type. References to other components are the exception: they are
 * collected as fixups and set after the root's closing "end". Faults carry a text position up to
 * the public functions, which turn them into EParserError. A single property value can be read by
 * the same path, but without a root or fixups.
 */
#include "FormReader.h"

#include "FormFile.h"
#include "FormLexer.h"
#include "SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vcl {

using namespace formtext;

namespace {

// Deep enough for any form a designer makes; shallow enough for the stack.
constexpr int32_t MaxObjectDepth = 256;

enum class TValueKind : uint8_t { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkBinary };

// An identifier with the place it stood, so a fault found only when the value is stored can still
// point at the right part of a path such as Font.Size.
struct TNamePart {
    std::string Name;
    TTextPos Pos;
};

// A parsed value that does not yet know its property. Token holds a number, an identifier or
// binary data, Chars the codes of a string and Elements the names in a set; Kind tells which of
// them counts. The minus sign is kept apart in Negative because the lexer delivers it as a symbol
// of its own.
struct TValue {
    TValueKind Kind = TValueKind::vkInteger;
    TTextPos Pos;
    bool Negative = false;
    TToken Token;
    std::u16string Chars;
    std::vector<TNamePart> Elements;

    std::string Text() const { return (Negative ? "-" : "") + Token.Text; }

    std::string Describe() const
    {
        switch (Kind) {
        case TValueKind::vkString:
            return "a string";
        case TValueKind::vkSet:
            return "a set";
        case TValueKind::vkBinary:
            return "binary data";
        default:
            return "'" + MessageExcerpt(Text()) + "'";
        }
    }

    // The signed value of an integer; false when it does not fit 64 bits.
    bool AsInt64(int64_t& value) const
    {
        // The negative range reaches one further than the positive: 9223372036854775808 is
        // accepted with a minus sign and refused without one.
        constexpr uint64_t limit = uint64_t { 1 } << 63;
        if (Token.TooLarge || Token.Magnitude > (Negative ? limit : limit - 1))
            return false;
        // The magnitude 2^63 has no positive int64_t to negate, so the minimum is given directly.
        if (Negative)
            value = Token.Magnitude == limit ? std::numeric_limits<int64_t>::min()
                                             : -static_cast<int64_t>(Token.Magnitude);
        else
            value = static_cast<int64_t>(Token.Magnitude);
        return true;
    }
};

// A reference to a component by name, set once the whole form is read
// because the component may come later in the text.
struct TFixup {
    // Not owned; the object must stay alive until ResolveFixups has run.
    TObject* Instance = nullptr;
    PPropInfo Prop = nullptr;
    std::string Name;
    TTextPos Pos;
};

// ---- The value grammar ----------------------------------------------------

TNamePart ExpectIdent(TLexer& lexer, const char* what)
{
    // This is the lexer's current token, so its name and position are copied into the result
    // before Next moves on.
    const TToken& token = lexer.Current();
    if (token.Kind != TTokenKind::tIdent)
        Fail(token.Pos, std::string("expected ") + what + " but found " + token.Describe());
    TNamePart part { token.Text, token.Pos };
    lexer.Next();
    return part;
}

// set = "[" [ IDENT { "," IDENT } ] "]"
void ReadSet(TLexer& lexer, TValue& value)
{
    // Skips the "[". An empty set "[]" returns here with no elements; after a comma another
    // identifier is required, so "[a,]" fails.
    lexer.Next();
    if (lexer.Current().IsSymbol(']')) {
        lexer.Next();
        return;
    }
    for (;;) {
        value.Elements.push_back(ExpectIdent(lexer, "set element"));
        if (lexer.Current().IsSymbol(']')) {
            lexer.Next();
            return;
        }
        if (!lexer.Current().IsSymbol(','))
            Fail(lexer.Current().Pos, "expected ',' or ']' but found " + lexer.Current().Describe());
        lexer.Next();
    }
}

// value = [ "-" ] ( INTEGER | FLOAT | IDENT ) | STRING { "+" STRING } | BINARY | set
TValue ReadValue(TLexer& lexer)
{
    TValue value;
    value.Pos = lexer.Current().Pos;
    // An identifier may follow the minus sign for the sake of "-INF". Other negated names pass
    // here and are refused when the value is stored, where the property's type is known.
    if (lexer.Current().IsSymbol('-')) {
        value.Negative = true;
        lexer.Next();
        const TTokenKind kind = lexer.Current().Kind;
        if (kind != TTokenKind::tInteger && kind != TTokenKind::tFloat && kind != TTokenKind::tIdent)
            Fail(lexer.Current().Pos, "expected number but found " + lexer.Current().Describe());
    }
    const TToken& token = lexer.Current();
    switch (token.Kind) {
    case TTokenKind::tInteger:
    case TTokenKind::tFloat:
    case TTokenKind::tIdent:
        value.Kind = token.Kind == TTokenKind::tInteger ? TValueKind::vkInteger
            : token.Kind == TTokenKind::tFloat          ? TValueKind::vkFloat
                                                        : TValueKind::vkIdent;
        value.Token = token;
        lexer.Next();
        break;
    case TTokenKind::tString:
        value.Kind = TValueKind::vkString;
        value.Chars = token.Chars;
        lexer.Next();
        // Long strings may be split over several literals: 'ab' + 'cd' gives the four codes of
        // "abcd". A "+" with no string after it is a fault.
        while (lexer.Current().IsSymbol('+')) {
            lexer.Next();
            if (lexer.Current().Kind != TTokenKind::tString)
                Fail(lexer.Current().Pos, "expected string but found " + lexer.Current().Describe());
            value.Chars += lexer.Current().Chars;
            lexer.Next();
        }
        break;
    case TTokenKind::tBinary:
        value.Kind = TValueKind::vkBinary;
        value.Token = token;
        lexer.Next();
        break;
    default:
        // The set is the one value that starts with a symbol, so it is recognised here rather than
        // by token kind.
        if (!token.IsSymbol('['))
            Fail(token.Pos, "expected property value but found " + token.Describe());
        value.Kind = TValueKind::vkSet;
        ReadSet(lexer, value);
        break;
    }
    return value;
}

// ---- A value into its property --------------------------------------------

std::string TypeName(PPropInfo prop)
{
    return prop->PropType ? prop->PropType->Name : std::string("?");
}

// Reports a value of the wrong kind at the value's own position. Like OutOfRange it does not
// return, so the setters can go on after the call as if the check had passed.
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

// Accepts INF with either sign, but NAN only without one: "-NAN" falls through to the mismatch.
// Infinity can be had by name alone, since a written number that is not finite is refused.
long double FloatValue(PPropInfo prop, const TValue& value)
{
    long double number = 0;
    if (value.Kind == TValueKind::vkIdent && SameText(value.Token.Text, "INF"))
        number = std::numeric_limits<long double>::infinity();
    else if (value.Kind == TValueKind::vkIdent && !value.Negative && SameText(value.Token.Text, "NAN"))
        number = std::numeric_limits<long double>::quiet_NaN();
    else if (value.Kind == TValueKind::vkInteger && value.Token.Hex) {
        // Hex digits mean nothing to TryStrToFloat, so the lexer's binary magnitude is used, which
        // limits hex to 64 bits.
        if (value.Token.TooLarge)
            OutOfRange(value, prop, "64 bits");
        number = static_cast<long double>(value.Token.Magnitude);
    } else if (value.Kind == TValueKind::vkInteger || value.Kind == TValueKind::vkFloat) {
        // Decimal integers are converted from their text rather than their magnitude, so
        // 100000000000000000000, too large for 64 bits, is still a valid floating-point value.
        if (!TryStrToFloat(value.Token.Text, number) || !std::isfinite(number))
            OutOfRange(value, prop, "not a finite number");
    } else {
        Mismatch(value, prop, "a number");
    }
    return value.Negative ? -number : number;
}

// The string's character codes as UTF-8; a surrogate pair's two codes are
// one character, and half of a pair alone is none.
std::string ByteString(PPropInfo prop, const TValue& value)
{
    std::string text;
    text.reserve(value.Chars.size());
    for (size_t i = 0; i < value.Chars.size(); ++i) {
        char32_t c = value.Chars[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // The codes 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment
        // of i inside the expression consumes the second code, so the loop does not meet it again
        // as a lone half.
        if (high && i + 1 < value.Chars.size() && value.Chars[i + 1] >= 0xDC00 && value.Chars[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (value.Chars[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            Fail(value.Pos,
                "character #" + std::to_string(static_cast<uint32_t>(c))
                    + " is half of a surrogate pair, for property '" + prop->Name + "'");
        AppendCodePoint(text, c);
    }
    return text;
}

// With no declared type to follow, the form of the value picks the variant's type. The names for
// False, True and Null are tried first; other identifiers go to FloatValue, which takes INF and
// NAN and refuses the rest.
Variant VariantValue(PPropInfo prop, const TValue& value)
{
    switch (value.Kind) {
    case TValueKind::vkInteger: {
        int64_t number = 0;
        // Hex numbers and integers beyond the signed 64-bit range become floating-point:
        // 9223372036854775808 is stored as a float.
        if (value.Token.Hex || value.Token.TooLarge || !value.AsInt64(number))
            return Variant(FloatValue(prop, value));
        // The smallest fitting integer type is chosen: 100 becomes a 32-bit variant, 3000000000 a
        // 64-bit one.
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
        return Variant(FloatValue(prop, value));
    default:
        Mismatch(value, prop, "a number, a string or a Boolean");
    }
}

void SetInteger(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    // Types with named values, such as colours, may supply IdentToInt. A name it does not know
    // falls through to the mismatch below.
    int32_t identValue = 0;
    if (value.Kind == TValueKind::vkIdent && !value.Negative && data.IdentToInt
        && data.IdentToInt(value.Token.Text, identValue))
        return SetOrdProp(target, prop, identValue);
    if (value.Kind != TValueKind::vkInteger)
        Mismatch(value, prop, "an integer");
    const auto [low, high] = OrdinalBounds(data);
    int64_t number = 0;
    // Kept as a flag instead of failing at once, so that a number too large for 64 bits gets the
    // same message, with the type's bounds, as any other out of range.
    bool fits = value.AsInt64(number);
    // "$" numbers of eight digits are bit patterns ("$80000005" for a system colour).
    if (fits && value.Token.Hex && !value.Negative && data.OrdType == TOrdType::otSLong && number <= 0xFFFFFFFF)
        number = static_cast<int32_t>(static_cast<uint32_t>(number));
    // Checked after the bit pattern was reinterpreted: $80000005 is 2147483653 as written but is
    // compared with the bounds as -2147483643.
    if (!fits || number < low || number > high)
        OutOfRange(value, prop, std::to_string(low) + ".." + std::to_string(high));
    // Going through uint32_t keeps the low 32 bits, so where the bounds allow 4294967295 it is
    // handed on as -1.
    SetOrdProp(target, prop, static_cast<int32_t>(static_cast<uint32_t>(number)));
}

void SetChar(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    // Chars counts 16-bit codes, so a character written as a surrogate pair has size 2 and is
    // refused, as is the empty string.
    if (value.Kind != TValueKind::vkString || value.Chars.size() != 1)
        Mismatch(value, prop, "a single character");
    const int32_t code = value.Chars[0];
    // Caps the type's own maximum at what the character kind can hold: one byte for tkChar, 16
    // bits for tkWChar.
    const int32_t high = prop->PropType->Kind == TTypeKind::tkChar ? 255 : 65535;
    if (code < data.MinValue || code > std::min(data.MaxValue, high))
        Fail(value.Pos, "character #" + std::to_string(code) + " is out of range for property '" + prop->Name + "'");
    SetOrdProp(target, prop, code);
}

void SetEnumeration(TObject* target, PPropInfo prop, const TValue& value)
{
    if (value.Kind != TValueKind::vkIdent || value.Negative)
        Mismatch(value, prop, "an identifier");
    // A negative result means the name is unknown to the enumeration.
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
    TSetValue bits = 0;
    for (const TNamePart& element : value.Elements) {
        // A set type without an element type makes each element fail. Ordinals above 31 are
        // refused because the set is stored as 32 bits.
        const int32_t ordinal = data.CompType ? GetEnumValue(data.CompType, element.Name) : -1;
        if (ordinal < 0 || ordinal > 31)
            Fail(element.Pos,
                "'" + MessageExcerpt(element.Name) + "' is not an element of " + TypeName(prop) + " for property '"
                    + prop->Name + "'");
        // Elements with ordinals 0 and 2 give 1 | 4 = 5. Naming an element twice changes nothing,
        // and an empty list stores 0.
        bits |= TSetValue { 1 } << ordinal;
    }
    SetOrdProp(target, prop, static_cast<int32_t>(bits));
}

void SetInt64(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
{
    // The bounds come from the 64-bit fields of the type data, not from OrdinalBounds as in
    // SetInteger, and hex numbers get no reinterpretation here.
    int64_t number = 0;
    if (value.Kind != TValueKind::vkInteger)
        Mismatch(value, prop, "an integer");
    if (!value.AsInt64(number) || number < data.MinInt64Value || number > data.MaxInt64Value)
        OutOfRange(value, prop, std::to_string(data.MinInt64Value) + ".." + std::to_string(data.MaxInt64Value));
    SetInt64Prop(target, prop, number);
}

// An event names a published method of the form's root.
void SetMethod(TObject* target, PPropInfo prop, const TValue& value, TComponent* root)
{
    if (value.Kind != TValueKind::vkIdent || value.Negative)
        Mismatch(value, prop, "a method name");
    // "nil" clears the event and is tested before the root is needed, so it also works when a
    // value is read alone.
    if (SameText(value.Token.Text, "nil"))
        return SetMethodProp(target, prop, {});
    if (!root)
        Fail(value.Pos, "Property '" + prop->Name + "' names a method, which a value alone cannot do");
    const TMethodInfo* method = root->ClassType().MethodAddress(value.Token.Text);
    if (!method)
        Fail(value.Pos, "Method '" + value.Token.Text + "' does not exist in " + root->ClassName());
    // Method types are compared by the identity of their type information, so a method is accepted
    // only if it was published with the very type the property declares.
    if (method->MethodType != prop->PropType)
        Fail(value.Pos,
            "Method '" + method->Name + "' of " + root->ClassName() + " is a "
                + (method->MethodType ? method->MethodType->Name : std::string("?")) + ", not the " + TypeName(prop)
                + " property '" + prop->Name + "' needs");
    // The handler is bound to the root, even when the event belongs to a component deep inside the
    // form.
    SetMethodProp(target, prop, { method, root });
}

// A component name goes to `fixups`, to be set once the whole form is read;
// without them (a value alone) there are no components to name.
void SetValue(TObject* target, PPropInfo prop, const TValue& value, std::vector<TFixup>* fixups, TComponent* root)
{
    // The property's type kind, not the look of the value, picks the setter; each setter then
    // checks that the value's kind suits it.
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
        // Clearing a reference needs no lookup, so it is done at once instead of through a fixup.
        if (SameText(value.Token.Text, "nil"))
            return SetObjectProp(target, prop, nullptr);
        if (!fixups)
            Fail(value.Pos, "Property '" + prop->Name + "' names a component, which a value alone cannot do");
        fixups->push_back({ target, prop, value.Token.Text, value.Pos });
        return;
    case TTypeKind::tkMethod:
        return SetMethod(target, prop, value, root);
    default:
        Fail(value.Pos, "Property '" + prop->Name + "' of type " + TypeName(prop) + " cannot be read from a form");
    }
}

// A fault the property itself reports (a setter that refuses the value)
// is shown at the value, under the property's name as the text gives it.
template<typename Store>
void StoreGuarded(const TValue& value, const std::string& name, Store store)
{
    try {
        // Parser faults pass through as they are, so they are not wrapped in a second message.
        // Other library exceptions, such as one from a property setter, are given the value's
        // position here.
        store();
    } catch (const EParserError&) {
        throw;
    } catch (const Exception& e) {
        Fail(value.Pos, "Invalid value for property '" + name + "': " + e.Message());
    }
}

void StoreProperty(TObject* target, PPropInfo prop, const TNamePart& name, const TValue& value,
    std::vector<TFixup>* fixups, TComponent* root)
{
    // Reported at the name rather than the value, since no value would be accepted.
    if (!prop->IsWritable())
        Fail(name.Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " is read-only");
    StoreGuarded(value, name.Name, [&] { SetValue(target, prop, value, fixups, root); });
}

// ---- The form grammar -----------------------------------------------------

class TFormReader {
public:
    // Loads the first token, because the parsing methods look at Current before they advance.
    explicit TFormReader(const std::string& text)
        : FLexer(text)
    {
        FLexer.Next();
    }

    // form = object END
    std::unique_ptr<TComponent> Read()
    {
        Expect("object");
        const THeader header = ReadHeader();
        // The root is owned here while the body is read, so a fault on the way frees it together
        // with the components already inserted into it.
        std::unique_ptr<TComponent> root = Create(header);
        // Set before the body is read: events, fields, ownership and fixups all go through FRoot.
        FRoot = root.get();
        AssignName(*root, header);
        ReadRest(*root);
        return root;
    }

    // A form resource: the root exists and must be of the class the text
    // names; every named component fills the root's field of its name, and
    // every field must be filled.
    void ReadInto(TComponent& root)
    {
        // The caller keeps ownership of the root. What was read before a fault stays in it, as
        // nothing is undone here.
        Expect("object");
        const THeader header = ReadHeader(&root);
        FRoot = &root;
        // From here on a named component without a matching field is a fault. Together with the
        // loop below, this makes names and fields agree in both directions.
        FStrictFields = true;
        AssignName(root, header);
        ReadRest(root);
        for (const TFieldInfo* field : root.ClassType().Fields()) {
            if (!field->Get(root))
                Fail(Current().Pos, "Field '" + field->Name + "' of " + root.ClassName() + " is not in the resource");
        }
    }

private:
    // What stands after "object". Name stays empty for a component without one; both positions are
    // kept so naming and creation faults point at their own word.
    struct THeader {
        std::string Name;
        TTextPos NamePos;
        const TClassInfo* ClassInfo = nullptr;
        TTextPos ClassPos;
    };

    const TToken& Current() const { return FLexer.Current(); }

    void Expect(const char* keyword)
    {
        if (!Current().IsKeyword(keyword))
            Fail(Current().Pos, std::string("expected '") + keyword + "' but found " + Current().Describe());
        FLexer.Next();
    }

    void ExpectSymbol(char c)
    {
        if (!Current().IsSymbol(c))
            Fail(Current().Pos, "expected " + DescribeChar(c) + " but found " + Current().Describe());
        FLexer.Next();
    }

    void ReadRest(TComponent& root)
    {
        ReadBody(root, 1);
        // Trailing text is refused before any reference is set, so fixups run only on a form that
        // was read to its end.
        if (Current().Kind != TTokenKind::tEnd)
            Fail(Current().Pos, "expected end of file but found " + Current().Describe());
        ResolveFixups();
    }

    // header = [ NAME ":" ] CLASS
    // With an existing root, CLASS must be the root's own class.
    THeader ReadHeader(const TComponent* existing = nullptr)
    {
        THeader header;
        // Whether the first identifier is a name or a class shows only at the next token: "Form1:
        // TSampleForm" has both, while "TSampleForm" alone is a class and leaves the name empty.
        TNamePart first = ExpectIdent(FLexer, "component name");
        TNamePart className = first;
        if (Current().IsSymbol(':')) {
            FLexer.Next();
            header.Name = first.Name;
            header.NamePos = first.Pos;
            className = ExpectIdent(FLexer, "class name");
        }
        header.ClassPos = className.Pos;
        // The class comes from the existing object, without a lookup through GetClass or a check
        // that it can be created.
        if (existing) {
            if (!SameText(className.Name, existing->ClassName()))
                Fail(className.Pos, "The resource is for class " + className.Name + ", not " + existing->ClassName());
            header.ClassInfo = &existing->ClassType();
            return header;
        }
        header.ClassInfo = GetClass(className.Name);
        if (!header.ClassInfo)
            Fail(className.Pos, "Class " + MessageExcerpt(className.Name) + " not found");
        if (!header.ClassInfo->CanCreate())
            Fail(className.Pos, "Class " + className.Name + " cannot be created");
        return header;
    }

    std::unique_ptr<TComponent> Create(const THeader& header)
    {
        try {
            return header.ClassInfo->NewInstance();
        } catch (const Exception& e) {
            Fail(header.ClassPos, "Cannot create " + header.ClassInfo->ClassName() + ": " + e.Message());
        }
    }

    // Also turns a name refused by SetName, whatever the reason, into a fault at the name's
    // position.
    void AssignName(TComponent& component, const THeader& header)
    {
        if (header.Name.empty())
            return;
        try {
            component.SetName(header.Name);
        } catch (const Exception& e) {
            Fail(header.NamePos, e.Message());
        }
    }

    // The root's published field of the component's name takes it.
    void AssignField(TComponent& component, const THeader& header)
    {
        if (header.Name.empty())
            return;
        const TFieldInfo* field = FRoot->ClassType().FieldAddress(header.Name);
        if (!field) {
            // Outside strict mode a component without a matching field is simply left to its
            // owner. A field of the wrong type is a fault in both modes.
            if (FStrictFields)
                Fail(header.NamePos, "Field '" + header.Name + "' does not exist in " + FRoot->ClassName());
            return;
        }
        try {
            field->Set(*FRoot, &component);
        } catch (const Exception&) {
            Fail(header.ClassPos,
                "Field '" + field->Name + "' of " + FRoot->ClassName() + " cannot hold a " + component.ClassName());
        }
    }

    // body   = { property | object } "end"
    // object = "object" header body
    void ReadBody(TComponent& component, int32_t depth)
    {
        for (;;) {
            // "end" and "object" are tested before the identifier branch, so neither is read as
            // the start of a property.
            if (Current().IsKeyword("end")) {
                FLexer.Next();
                return;
            }
            if (Current().IsKeyword("object")) {
                // Saved before advancing, so a nesting fault points at the word "object". The
                // root's body has depth 1, so the root and 255 levels below it are allowed.
                const TTextPos pos = Current().Pos;
                FLexer.Next();
                if (depth >= MaxObjectDepth)
                    Fail(pos, "objects nested too deeply");
                const THeader header = ReadHeader();
                // Owned by the root at once, so an error further on frees it.
                TComponent* child = FRoot->InsertComponent(Create(header));
                AssignName(*child, header);
                AssignField(*child, header);
                // The root owns each component, but the parent is the enclosing object. It is set
                // before the body is read, so properties are stored with the parent already in
                // place.
                child->SetParentComponent(&component);
                ReadBody(*child, depth + 1);
            } else if (Current().Kind == TTokenKind::tIdent) {
                ReadProperty(component);
            } else {
                Fail(Current().Pos, "expected property name, 'object' or 'end' but found " + Current().Describe());
            }
        }
    }

    // property = NAME { "." NAME } "=" value
    void ReadProperty(TComponent& component)
    {
        std::vector<TNamePart> parts { ExpectIdent(FLexer, "property name") };
        while (Current().IsSymbol('.')) {
            FLexer.Next();
            parts.push_back(ExpectIdent(FLexer, "property name"));
        }
        // The whole value is parsed before the path is looked up, so a syntax fault in the value
        // is reported ahead of an unknown property name.
        ExpectSymbol('=');
        const TValue value = ReadValue(FLexer);
        ApplyProperty(component, parts, value);
    }

    [[noreturn]] static void NoSuchProperty(const TNamePart& part, const TObject& instance)
    {
        Fail(part.Pos, "Property '" + MessageExcerpt(part.Name) + "' does not exist in " + instance.ClassName());
    }

    void ApplyProperty(TComponent& component, const std::vector<TNamePart>& parts, const TValue& value)
    {
        TObject* target = &component;
        // Walks all parts but the last. For "Font.Size = 8" it replaces the component by its Font
        // object and leaves Size to be set on that; a single name skips the loop.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const PPropInfo prop = GetPropInfo(target, parts[i].Name);
            if (!prop)
                NoSuchProperty(parts[i], *target);
            if (!prop->PropType || prop->PropType->Kind != TTypeKind::tkClass)
                Fail(parts[i].Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " is not an object");
            TObject* sub = GetObjectProp(target, prop);
            if (!sub)
                Fail(parts[i].Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " holds no object");
            target = sub;
        }
        const TNamePart& last = parts.back();
        // Handled before the property lookup, because binary data need not belong to a published
        // property. The object reached by the path must implement IBinaryProperties and accept the
        // name.
        if (value.Kind == TValueKind::vkBinary) {
            auto* binary = dynamic_cast<IBinaryProperties*>(target);
            StoreGuarded(value, last.Name, [&] {
                if (!binary || !binary->ReadBinaryProperty(last.Name, value.Token.Bytes))
                    Fail(last.Pos,
                        "Binary data for property '" + last.Name + "' is not taken by " + target->ClassName());
            });
            return;
        }
        const PPropInfo prop = GetPropInfo(target, last.Name);
        if (!prop)
            NoSuchProperty(last, *target);
        // Passing the fixups and the root is what allows component and method names as values in a
        // form.
        StoreProperty(target, prop, last, value, &FFixups, FRoot);
    }

    void ResolveFixups()
    {
        for (const TFixup& fixup : FFixups) {
            // The root is compared by name before its components are searched, so a property can
            // refer to the form itself.
            TComponent* component = !FRoot->Name().empty() && SameText(FRoot->Name(), fixup.Name)
                ? FRoot
                : FRoot->FindComponent(fixup.Name);
            if (!component)
                Fail(fixup.Pos,
                    "Component '" + MessageExcerpt(fixup.Name) + "' not found for property '" + fixup.Prop->Name + "'");
            // The expected class is checked here because SetValue saw only a name. A property type
            // that states no class skips the check.
            const TClassInfo* wanted = GetTypeData(fixup.Prop->PropType)->ClassType;
            if (wanted && !component->InheritsFrom(*wanted))
                Fail(fixup.Pos,
                    "Component '" + fixup.Name + "' is a " + component->ClassName() + ", not a " + wanted->ClassName()
                        + ", for property '" + fixup.Prop->Name + "'");
            try {
                SetObjectProp(fixup.Instance, fixup.Prop, component);
            } catch (const Exception& e) {
                Fail(fixup.Pos, "Invalid value for property '" + fixup.Prop->Name + "': " + e.Message());
            }
        }
    }

    TLexer FLexer;
    // Not owned; null until Read or ReadInto sets it.
    TComponent* FRoot = nullptr;
    std::vector<TFixup> FFixups;
    bool FStrictFields = false;
};

template<typename Read>
auto WithPositions(Read read)
{
    try {
        return read();
    } catch (const ETextError& e) {
        throw EParserError(
            "Line " + std::to_string(e.Pos().Line) + ", column " + std::to_string(e.Pos().Column) + ": " + e.Message());
    }
}

}

std::unique_ptr<TComponent> ReadComponentText(const std::string& text)
{
    return WithPositions([&] {
        // Constructed inside the callable because the constructor already reads a token, and a
        // fault in it needs its position too.
        TFormReader reader(text);
        return reader.Read();
    });
}

// Fills an object that already exists and shares the position handling of ReadComponentText, but
// applies the strict field rules of ReadInto.
void ReadComponentResource(TComponent& root, const std::string& text)
{
    WithPositions([&] {
        TFormReader reader(text);
        reader.ReadInto(root);
    });
}

// one = value END
void ReadPropertyValue(TObject& instance, PPropInfo prop, const std::string& text)
{
    try {
        // The second argument names the end of input in messages, matching the wording of the
        // check below.
        TLexer lexer(text, "end of text");
        lexer.Next();
        const TValue value = ReadValue(lexer);
        // Only one value is allowed, so text such as "1 2" is refused before the property is
        // touched.
        if (lexer.Current().Kind != TTokenKind::tEnd)
            Fail(lexer.Current().Pos, "expected end of text but found " + lexer.Current().Describe());
        // The null fixups and root make component and method names faults, though "nil" still
        // works. As the text holds no property name, the value's position stands in for it.
        StoreProperty(&instance, prop, { prop->Name, value.Pos }, value, nullptr, nullptr);
    } catch (const ETextError& e) {
        // The position is left out, unlike in WithPositions: the text is a single value, not a
        // file to search.
        throw EParserError(e.Message());
    }
}

}
