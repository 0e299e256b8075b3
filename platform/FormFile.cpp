#include "FormFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

// Deep enough for any form a designer makes; shallow enough for the stack.
constexpr int32_t MaxObjectDepth = 256;

struct TTextPos {
    int32_t Line = 1;
    int32_t Column = 1;
};

[[noreturn]] void Fail(TTextPos pos, const std::string& what)
{
    throw EParserError("Line " + std::to_string(pos.Line) + ", column " + std::to_string(pos.Column) + ": " + what);
}

std::string DescribeChar(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127)
        return std::string("'") + c + "'";
    return "#" + std::to_string(code);
}

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

enum class TTokenKind : uint8_t { tEnd, tIdent, tInteger, tFloat, tString, tBinary, tSymbol };

struct TToken {
    TTokenKind Kind = TTokenKind::tEnd;
    TTextPos Pos;
    // Identifiers, numbers and symbols as written.
    std::string Text;
    // Integers: the value without sign; TooLarge when beyond 64 bits.
    uint64_t Magnitude = 0;
    bool Hex = false;
    bool TooLarge = false;
    // Strings: character codes, which may exceed a byte (#nnn).
    std::u16string Chars;
    std::vector<uint8_t> Bytes;

    bool IsSymbol(char c) const { return Kind == TTokenKind::tSymbol && Text.size() == 1 && Text[0] == c; }
    bool IsKeyword(const char* word) const { return Kind == TTokenKind::tIdent && SameText(Text, word); }

    std::string Describe() const
    {
        switch (Kind) {
        case TTokenKind::tEnd:
            return "end of file";
        case TTokenKind::tString:
            return "a string";
        case TTokenKind::tBinary:
            return "binary data";
        case TTokenKind::tSymbol:
            return DescribeChar(Text[0]);
        default:
            return "'" + Text + "'";
        }
    }
};

class TLexer {
public:
    explicit TLexer(const std::string& text)
        : FText(text)
    {
        if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0)
            FIndex = 3;
    }

    const TToken& Current() const { return FToken; }

    void Next()
    {
        while (FIndex < FText.size() && IsBlank(FText[FIndex]))
            Advance();
        FToken = TToken {};
        FToken.Pos = FPos;
        if (FIndex >= FText.size())
            return;
        const char c = FText[FIndex];
        if (IsIdentStart(c)) {
            FToken.Kind = TTokenKind::tIdent;
            while (FIndex < FText.size() && IsIdentChar(FText[FIndex]))
                Take();
        } else if (IsDigit(c) || c == '$') {
            ReadNumber();
        } else if (c == '\'' || c == '#') {
            ReadString();
        } else if (c == '{') {
            ReadBinary();
        } else {
            FToken.Kind = TTokenKind::tSymbol;
            Take();
        }
    }

private:
    char Peek(size_t ahead = 0) const { return FIndex + ahead < FText.size() ? FText[FIndex + ahead] : '\0'; }
    bool AtEnd() const { return FIndex >= FText.size(); }

    void Advance()
    {
        if (FText[FIndex] == '\n') {
            ++FPos.Line;
            FPos.Column = 1;
        } else {
            ++FPos.Column;
        }
        ++FIndex;
    }

    void Take()
    {
        FToken.Text += FText[FIndex];
        Advance();
    }

    std::string DescribeHere() const { return AtEnd() ? "end of file" : DescribeChar(Peek()); }

    // Accumulates digits of the given base into `value`; false on overflow.
    static bool AddDigit(uint64_t& value, uint64_t base, int digit)
    {
        const auto d = static_cast<uint64_t>(digit);
        if (value > (std::numeric_limits<uint64_t>::max() - d) / base)
            return false;
        value = value * base + d;
        return true;
    }

    void ReadNumber()
    {
        FToken.Kind = TTokenKind::tInteger;
        if (Peek() == '$') {
            FToken.Hex = true;
            Take();
            if (HexDigitValue(Peek()) < 0)
                Fail(FPos, "expected hexadecimal digit but found " + DescribeHere());
            while (!AtEnd() && HexDigitValue(Peek()) >= 0) {
                if (!AddDigit(FToken.Magnitude, 16, HexDigitValue(Peek())))
                    FToken.TooLarge = true;
                Take();
            }
        } else {
            while (!AtEnd() && IsDigit(Peek())) {
                if (!AddDigit(FToken.Magnitude, 10, Peek() - '0'))
                    FToken.TooLarge = true;
                Take();
            }
            if (Peek() == '.' && IsDigit(Peek(1))) {
                FToken.Kind = TTokenKind::tFloat;
                Take();
                while (!AtEnd() && IsDigit(Peek()))
                    Take();
            }
            if (Peek() == 'e' || Peek() == 'E') {
                FToken.Kind = TTokenKind::tFloat;
                Take();
                if (Peek() == '+' || Peek() == '-')
                    Take();
                if (!IsDigit(Peek()))
                    Fail(FPos, "expected digit but found " + DescribeHere());
                while (!AtEnd() && IsDigit(Peek()))
                    Take();
            }
        }
        if (IsIdentChar(Peek()) || Peek() == '.')
            Fail(FPos, "expected end of number but found " + DescribeHere());
    }

    void ReadString()
    {
        FToken.Kind = TTokenKind::tString;
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '\'') {
                const TTextPos start = FPos;
                Advance();
                for (;;) {
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                        Fail(start, "unterminated string, expected ''' but found " + DescribeHere());
                    if (Peek() == '\'') {
                        Advance();
                        if (Peek() != '\'')
                            break;
                    }
                    FToken.Chars += static_cast<char16_t>(static_cast<unsigned char>(Peek()));
                    Advance();
                }
            } else {
                const TTextPos start = FPos;
                Advance();
                const bool hex = Peek() == '$';
                if (hex)
                    Advance();
                const uint64_t base = hex ? 16 : 10;
                auto digit = [&] { return hex ? HexDigitValue(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1); };
                if (digit() < 0)
                    Fail(FPos, "expected character code but found " + DescribeHere());
                uint64_t code = 0;
                bool tooLarge = false;
                while (!AtEnd() && digit() >= 0) {
                    tooLarge = !AddDigit(code, base, digit()) || tooLarge || code > 0xFFFF;
                    Advance();
                }
                if (tooLarge)
                    Fail(start, "character code out of range (0 to 65535)");
                FToken.Chars += static_cast<char16_t>(code);
            }
        }
    }

    void ReadBinary()
    {
        FToken.Kind = TTokenKind::tBinary;
        const TTextPos start = FPos;
        Advance();
        int high = -1;
        for (;;) {
            while (!AtEnd() && IsBlank(Peek()))
                Advance();
            if (AtEnd())
                Fail(start, "unterminated binary data, expected '}' but found end of file");
            if (Peek() == '}') {
                Advance();
                break;
            }
            const int digit = HexDigitValue(Peek());
            if (digit < 0)
                Fail(FPos, "expected hexadecimal digit or '}' but found " + DescribeHere());
            if (high < 0) {
                high = digit;
            } else {
                FToken.Bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
                high = -1;
            }
            Advance();
        }
        if (high >= 0)
            Fail(start, "binary data has an odd number of hexadecimal digits");
    }

    const std::string& FText;
    size_t FIndex = 0;
    TTextPos FPos;
    TToken FToken;
};

enum class TValueKind : uint8_t { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkBinary };

struct TSetElement {
    std::string Name;
    TTextPos Pos;
};

struct TValue {
    TValueKind Kind = TValueKind::vkInteger;
    TTextPos Pos;
    bool Negative = false;
    TToken Token;
    std::u16string Chars;
    std::vector<TSetElement> Elements;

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
            return "'" + Text() + "'";
        }
    }

    // The signed value of an integer; false when it does not fit 64 bits.
    bool AsInt64(int64_t& value) const
    {
        constexpr uint64_t limit = uint64_t { 1 } << 63;
        if (Token.TooLarge || Token.Magnitude > (Negative ? limit : limit - 1))
            return false;
        if (Negative)
            value = Token.Magnitude == limit ? std::numeric_limits<int64_t>::min()
                                             : -static_cast<int64_t>(Token.Magnitude);
        else
            value = static_cast<int64_t>(Token.Magnitude);
        return true;
    }
};

struct TNamePart {
    std::string Name;
    TTextPos Pos;
};

// A reference to a component by name, set once the whole form is read
// because the component may come later in the text.
struct TFixup {
    TObject* Instance = nullptr;
    PPropInfo Prop = nullptr;
    std::string Name;
    TTextPos Pos;
};

std::string TypeName(PPropInfo prop)
{
    return prop->PropType ? prop->PropType->Name : std::string("?");
}

class TFormReader {
public:
    explicit TFormReader(const std::string& text)
        : FLexer(text)
    {
        FLexer.Next();
    }

    std::unique_ptr<TComponent> Read()
    {
        Expect("object");
        const THeader header = ReadHeader();
        std::unique_ptr<TComponent> root = Create(header);
        FRoot = root.get();
        AssignName(*root, header);
        ReadBody(*root, 1);
        if (Current().Kind != TTokenKind::tEnd)
            Fail(Current().Pos, "expected end of file but found " + Current().Describe());
        ResolveFixups();
        return root;
    }

private:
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

    TNamePart ExpectIdent(const char* what)
    {
        if (Current().Kind != TTokenKind::tIdent)
            Fail(Current().Pos, std::string("expected ") + what + " but found " + Current().Describe());
        TNamePart part { Current().Text, Current().Pos };
        FLexer.Next();
        return part;
    }

    // "NAME: CLASS", or "CLASS" alone for a component without a name.
    THeader ReadHeader()
    {
        THeader header;
        TNamePart first = ExpectIdent("component name");
        TNamePart className = first;
        if (Current().IsSymbol(':')) {
            FLexer.Next();
            header.Name = first.Name;
            header.NamePos = first.Pos;
            className = ExpectIdent("class name");
        }
        header.ClassPos = className.Pos;
        header.ClassInfo = GetClass(className.Name);
        if (!header.ClassInfo)
            Fail(className.Pos, "Class " + className.Name + " not found");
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

    void ReadBody(TComponent& component, int32_t depth)
    {
        for (;;) {
            if (Current().IsKeyword("end")) {
                FLexer.Next();
                return;
            }
            if (Current().IsKeyword("object")) {
                const TTextPos pos = Current().Pos;
                FLexer.Next();
                if (depth >= MaxObjectDepth)
                    Fail(pos, "objects nested too deeply");
                const THeader header = ReadHeader();
                // Owned by the root at once, so an error further on frees it.
                TComponent* child = FRoot->InsertComponent(Create(header));
                AssignName(*child, header);
                ReadBody(*child, depth + 1);
            } else if (Current().Kind == TTokenKind::tIdent) {
                ReadProperty(component);
            } else {
                Fail(Current().Pos, "expected property name, 'object' or 'end' but found " + Current().Describe());
            }
        }
    }

    void ReadProperty(TComponent& component)
    {
        std::vector<TNamePart> parts { ExpectIdent("property name") };
        while (Current().IsSymbol('.')) {
            FLexer.Next();
            parts.push_back(ExpectIdent("property name"));
        }
        ExpectSymbol('=');
        const TValue value = ReadValue();
        ApplyProperty(component, parts, value);
    }

    TValue ReadValue()
    {
        TValue value;
        value.Pos = Current().Pos;
        if (Current().IsSymbol('-')) {
            value.Negative = true;
            FLexer.Next();
            if (Current().Kind != TTokenKind::tInteger && Current().Kind != TTokenKind::tFloat
                && Current().Kind != TTokenKind::tIdent)
                Fail(Current().Pos, "expected number but found " + Current().Describe());
        }
        const TToken& token = Current();
        switch (token.Kind) {
        case TTokenKind::tInteger:
        case TTokenKind::tFloat:
        case TTokenKind::tIdent:
            value.Kind = token.Kind == TTokenKind::tInteger ? TValueKind::vkInteger
                : token.Kind == TTokenKind::tFloat          ? TValueKind::vkFloat
                                                            : TValueKind::vkIdent;
            value.Token = token;
            FLexer.Next();
            break;
        case TTokenKind::tString:
            value.Kind = TValueKind::vkString;
            value.Chars = token.Chars;
            FLexer.Next();
            while (Current().IsSymbol('+')) {
                FLexer.Next();
                if (Current().Kind != TTokenKind::tString)
                    Fail(Current().Pos, "expected string but found " + Current().Describe());
                value.Chars += Current().Chars;
                FLexer.Next();
            }
            break;
        case TTokenKind::tBinary:
            value.Kind = TValueKind::vkBinary;
            value.Token = token;
            FLexer.Next();
            break;
        default:
            if (!token.IsSymbol('['))
                Fail(token.Pos, "expected property value but found " + token.Describe());
            value.Kind = TValueKind::vkSet;
            FLexer.Next();
            if (Current().IsSymbol(']')) {
                FLexer.Next();
                break;
            }
            for (;;) {
                const TNamePart element = ExpectIdent("set element");
                value.Elements.push_back({ element.Name, element.Pos });
                if (Current().IsSymbol(']')) {
                    FLexer.Next();
                    break;
                }
                if (!Current().IsSymbol(','))
                    Fail(Current().Pos, "expected ',' or ']' but found " + Current().Describe());
                FLexer.Next();
            }
            break;
        }
        return value;
    }

    [[noreturn]] static void NoSuchProperty(const TNamePart& part, const TObject& instance)
    {
        Fail(part.Pos, "Property '" + part.Name + "' does not exist in " + instance.ClassName());
    }

    void ApplyProperty(TComponent& component, const std::vector<TNamePart>& parts, const TValue& value)
    {
        TObject* target = &component;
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
        try {
            if (value.Kind == TValueKind::vkBinary) {
                auto* binary = dynamic_cast<IBinaryProperties*>(target);
                if (!binary || !binary->ReadBinaryProperty(last.Name, value.Token.Bytes))
                    Fail(last.Pos,
                        "Binary data for property '" + last.Name + "' is not taken by " + target->ClassName());
                return;
            }
            const PPropInfo prop = GetPropInfo(target, last.Name);
            if (!prop)
                NoSuchProperty(last, *target);
            if (!prop->IsWritable())
                Fail(last.Pos, "Property '" + prop->Name + "' of " + target->ClassName() + " is read-only");
            SetValue(target, prop, value);
        } catch (const EParserError&) {
            throw;
        } catch (const Exception& e) {
            Fail(value.Pos, "Invalid value for property '" + last.Name + "': " + e.Message());
        }
    }

    [[noreturn]] static void Mismatch(const TValue& value, PPropInfo prop, const char* expected)
    {
        Fail(value.Pos,
            std::string("expected ") + expected + " for property '" + prop->Name + "' but found " + value.Describe());
    }

    [[noreturn]] static void OutOfRange(const TValue& value, PPropInfo prop, const std::string& bounds)
    {
        Fail(value.Pos,
            value.Text() + " is out of range for property '" + prop->Name + "' of type " + TypeName(prop) + " ("
                + bounds + ")");
    }

    void SetValue(TObject* target, PPropInfo prop, const TValue& value)
    {
        const TTypeData& data = *GetTypeData(prop->PropType);
        switch (prop->PropType->Kind) {
        case TTypeKind::tkInteger:
            return SetInteger(target, prop, data, value);
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
            return SetChar(target, prop, data, value);
        case TTypeKind::tkEnumeration: {
            if (value.Kind != TValueKind::vkIdent || value.Negative)
                Mismatch(value, prop, "an identifier");
            const int32_t ordinal = GetEnumValue(prop->PropType, value.Token.Text);
            if (ordinal < 0)
                Fail(value.Pos,
                    "'" + value.Token.Text + "' is not a value of " + TypeName(prop) + " for property '" + prop->Name
                        + "'");
            return SetOrdProp(target, prop, ordinal);
        }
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
        case TTypeKind::tkInt64: {
            int64_t number = 0;
            if (value.Kind != TValueKind::vkInteger)
                Mismatch(value, prop, "an integer");
            if (!value.AsInt64(number) || number < data.MinInt64Value || number > data.MaxInt64Value)
                OutOfRange(value, prop, std::to_string(data.MinInt64Value) + ".." + std::to_string(data.MaxInt64Value));
            return SetInt64Prop(target, prop, number);
        }
        case TTypeKind::tkVariant:
            return SetVariantProp(target, prop, VariantValue(prop, value));
        case TTypeKind::tkClass:
            if (value.Kind != TValueKind::vkIdent || value.Negative)
                Mismatch(value, prop, "a component name");
            if (SameText(value.Token.Text, "nil"))
                return SetObjectProp(target, prop, nullptr);
            FFixups.push_back({ target, prop, value.Token.Text, value.Pos });
            return;
        default:
            Fail(value.Pos, "Property '" + prop->Name + "' of type " + TypeName(prop) + " cannot be read from a form");
        }
    }

    static void SetInteger(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
    {
        int32_t identValue = 0;
        if (value.Kind == TValueKind::vkIdent && !value.Negative && data.IdentToInt
            && data.IdentToInt(value.Token.Text, identValue))
            return SetOrdProp(target, prop, identValue);
        if (value.Kind != TValueKind::vkInteger)
            Mismatch(value, prop, "an integer");
        const bool isUnsigned = data.OrdType == TOrdType::otULong;
        const int64_t low = isUnsigned ? int64_t { static_cast<uint32_t>(data.MinValue) } : data.MinValue;
        const int64_t high = isUnsigned ? int64_t { static_cast<uint32_t>(data.MaxValue) } : data.MaxValue;
        int64_t number = 0;
        bool fits = value.AsInt64(number);
        // "$" numbers of eight digits are bit patterns ("$80000005" for a system colour).
        if (fits && value.Token.Hex && !value.Negative && data.OrdType == TOrdType::otSLong && number <= 0xFFFFFFFF)
            number = static_cast<int32_t>(static_cast<uint32_t>(number));
        if (!fits || number < low || number > high)
            OutOfRange(value, prop, std::to_string(low) + ".." + std::to_string(high));
        SetOrdProp(target, prop, static_cast<int32_t>(static_cast<uint32_t>(number)));
    }

    static void SetChar(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
    {
        if (value.Kind != TValueKind::vkString || value.Chars.size() != 1)
            Mismatch(value, prop, "a single character");
        const int32_t code = value.Chars[0];
        const int32_t high = prop->PropType->Kind == TTypeKind::tkChar ? 255 : 65535;
        if (code < data.MinValue || code > std::min(data.MaxValue, high))
            Fail(
                value.Pos, "character #" + std::to_string(code) + " is out of range for property '" + prop->Name + "'");
        SetOrdProp(target, prop, code);
    }

    static void SetSet(TObject* target, PPropInfo prop, const TTypeData& data, const TValue& value)
    {
        if (value.Kind != TValueKind::vkSet)
            Mismatch(value, prop, "a set");
        TSetValue bits = 0;
        for (const TSetElement& element : value.Elements) {
            const int32_t ordinal = data.CompType ? GetEnumValue(data.CompType, element.Name) : -1;
            if (ordinal < 0 || ordinal > 31)
                Fail(element.Pos,
                    "'" + element.Name + "' is not an element of " + TypeName(prop) + " for property '" + prop->Name
                        + "'");
            bits |= TSetValue { 1 } << ordinal;
        }
        SetOrdProp(target, prop, static_cast<int32_t>(bits));
    }

    static long double FloatValue(PPropInfo prop, const TValue& value)
    {
        long double number = 0;
        if (value.Kind == TValueKind::vkIdent && SameText(value.Token.Text, "INF"))
            number = std::numeric_limits<long double>::infinity();
        else if (value.Kind == TValueKind::vkIdent && !value.Negative && SameText(value.Token.Text, "NAN"))
            number = std::numeric_limits<long double>::quiet_NaN();
        else if (value.Kind == TValueKind::vkInteger && value.Token.Hex) {
            if (value.Token.TooLarge)
                OutOfRange(value, prop, "64 bits");
            number = static_cast<long double>(value.Token.Magnitude);
        } else if (value.Kind == TValueKind::vkInteger || value.Kind == TValueKind::vkFloat) {
            if (!TryStrToFloat(value.Token.Text, number) || !std::isfinite(number))
                OutOfRange(value, prop, "not a finite number");
        } else {
            Mismatch(value, prop, "a number");
        }
        return value.Negative ? -number : number;
    }

    static std::string ByteString(PPropInfo prop, const TValue& value)
    {
        std::string text;
        text.reserve(value.Chars.size());
        for (const char16_t c : value.Chars) {
            if (c > 255)
                Fail(value.Pos,
                    "character #" + std::to_string(static_cast<uint32_t>(c))
                        + " does not fit a single-byte string for property '" + prop->Name + "'");
            text += static_cast<char>(static_cast<unsigned char>(c));
        }
        return text;
    }

    static Variant VariantValue(PPropInfo prop, const TValue& value)
    {
        switch (value.Kind) {
        case TValueKind::vkInteger: {
            int64_t number = 0;
            if (value.Token.Hex || value.Token.TooLarge || !value.AsInt64(number))
                return Variant(FloatValue(prop, value));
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

    void ResolveFixups()
    {
        for (const TFixup& fixup : FFixups) {
            TComponent* component = !FRoot->Name().empty() && SameText(FRoot->Name(), fixup.Name)
                ? FRoot
                : FRoot->FindComponent(fixup.Name);
            if (!component)
                Fail(fixup.Pos, "Component '" + fixup.Name + "' not found for property '" + fixup.Prop->Name + "'");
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
    TComponent* FRoot = nullptr;
    std::vector<TFixup> FFixups;
};

// ---- Writing --------------------------------------------------------------

std::string QuoteString(const std::string& text)
{
    std::string out;
    bool quoted = false;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code < 127) {
            if (!quoted)
                out += '\'';
            quoted = true;
            out += c;
            if (c == '\'')
                out += '\'';
        } else {
            if (quoted)
                out += '\'';
            quoted = false;
            out += '#' + std::to_string(code);
        }
    }
    if (quoted || out.empty())
        out += '\'';
    if (out == "'")
        out = "''";
    return out;
}

std::string CharText(uint32_t code)
{
    if (code >= 32 && code < 127)
        return QuoteString(std::string(1, static_cast<char>(code)));
    return "#" + std::to_string(code);
}

std::string FloatText(long double value, TFloatType floatType)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    switch (floatType) {
    case TFloatType::ftSingle:
        return FloatToShortestStr(static_cast<float>(value));
    case TFloatType::ftDouble:
        return FloatToShortestStr(static_cast<double>(value));
    default:
        return FloatToShortestStr(value);
    }
}

std::string HexColor(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08" PRIX32, static_cast<uint32_t>(value));
    return buffer;
}

class TFormWriter {
public:
    explicit TFormWriter(const TComponent& root)
        : FRoot(root)
    {
    }

    std::string Write()
    {
        WriteObject(FRoot, 0);
        return std::move(FOut);
    }

private:
    void Line(int32_t level, const std::string& text)
    {
        FOut.append(static_cast<size_t>(level) * 2, ' ');
        FOut += text;
        FOut += '\n';
    }

    void WriteObject(const TComponent& component, int32_t level)
    {
        const std::string& name = component.Name();
        Line(level, "object " + (name.empty() ? component.ClassName() : name + ": " + component.ClassName()));
        WriteProperties(component, "", level + 1);
        if (&component == &FRoot) {
            for (int32_t i = 0; i < FRoot.ComponentCount(); ++i)
                WriteObject(*FRoot.Components(i), level + 1);
        }
        Line(level, "end");
    }

    void WriteProperties(const TObject& instance, const std::string& prefix, int32_t level)
    {
        FPath.push_back(&instance);
        for (const PPropInfo prop : GetPropList(&instance))
            WriteProperty(instance, prop, prefix, level);
        if (const auto* binary = dynamic_cast<const IBinaryProperties*>(&instance)) {
            binary->WriteBinaryProperties([&](const std::string& name, const std::vector<uint8_t>& data) {
                WriteBinary(prefix + name, data, level);
            });
        }
        FPath.pop_back();
    }

    void WriteBinary(const std::string& name, const std::vector<uint8_t>& data, int32_t level)
    {
        constexpr size_t bytesPerLine = 32;
        static constexpr char digits[] = "0123456789ABCDEF";
        if (data.empty()) {
            Line(level, name + " = {}");
            return;
        }
        Line(level, name + " = {");
        for (size_t start = 0; start < data.size(); start += bytesPerLine) {
            std::string hex;
            for (size_t i = start; i < std::min(data.size(), start + bytesPerLine); ++i) {
                hex += digits[data[i] >> 4];
                hex += digits[data[i] & 15];
            }
            if (start + bytesPerLine >= data.size())
                hex += '}';
            Line(level + 1, hex);
        }
    }

    void WriteProperty(const TObject& instance, PPropInfo prop, const std::string& prefix, int32_t level)
    {
        if (!prop->PropType)
            return;
        const std::string name = prefix + prop->Name;
        if (prop->PropType->Kind == TTypeKind::tkClass)
            return WriteObjectProperty(instance, prop, name, level);
        if (!prop->IsWritable())
            return;
        std::string text;
        if (!ValueText(instance, prop, text))
            return;
        Line(level, name + " = " + text);
    }

    // Components of the form are written as references by name; other
    // objects (fonts and the like) as their own properties under the
    // property's name. Anything else would not read back.
    void WriteObjectProperty(const TObject& instance, PPropInfo prop, const std::string& name, int32_t level)
    {
        const TObject* value = GetObjectProp(&instance, prop);
        if (!value)
            return;
        if (const auto* component = dynamic_cast<const TComponent*>(value)) {
            const bool inForm = component == &FRoot || component->Owner() == &FRoot;
            if (inForm && prop->IsWritable() && !component->Name().empty())
                Line(level, name + " = " + component->Name());
            return;
        }
        for (const TObject* outer : FPath) {
            if (outer == value)
                return;
        }
        WriteProperties(*value, name + ".", level);
    }

    static bool ValueText(const TObject& instance, PPropInfo prop, std::string& text)
    {
        const TTypeData& data = *GetTypeData(prop->PropType);
        switch (prop->PropType->Kind) {
        case TTypeKind::tkInteger: {
            const int32_t value = GetOrdProp(&instance, prop);
            if (data.IntToIdent) {
                if (!data.IntToIdent(value, text))
                    text = HexColor(value);
            } else if (data.OrdType == TOrdType::otULong) {
                text = std::to_string(static_cast<uint32_t>(value));
            } else {
                text = std::to_string(value);
            }
            return true;
        }
        case TTypeKind::tkChar:
            text = CharText(static_cast<uint32_t>(GetOrdProp(&instance, prop)) & 0xFF);
            return true;
        case TTypeKind::tkWChar:
            text = CharText(static_cast<uint32_t>(GetOrdProp(&instance, prop)) & 0xFFFF);
            return true;
        case TTypeKind::tkEnumeration:
            text = GetEnumName(prop->PropType, GetOrdProp(&instance, prop));
            return true;
        case TTypeKind::tkSet: {
            const auto bits = static_cast<TSetValue>(GetOrdProp(&instance, prop));
            text = "[";
            for (int32_t bit = 0; bit < 32; ++bit) {
                if (bits & (TSetValue { 1 } << bit)) {
                    if (text.size() > 1)
                        text += ", ";
                    text += data.CompType ? GetEnumName(data.CompType, bit) : std::to_string(bit);
                }
            }
            text += "]";
            return true;
        }
        case TTypeKind::tkFloat:
            text = FloatText(GetFloatProp(&instance, prop), data.FloatType);
            return true;
        case TTypeKind::tkString:
        case TTypeKind::tkLString:
        case TTypeKind::tkWString:
            text = QuoteString(GetStrProp(&instance, prop));
            return true;
        case TTypeKind::tkInt64:
            text = std::to_string(GetInt64Prop(&instance, prop));
            return true;
        case TTypeKind::tkVariant:
            return VariantText(GetVariantProp(&instance, prop), text);
        default:
            return false;
        }
    }

    // By the variant's content; an empty variant has no text and is left out.
    static bool VariantText(const Variant& value, std::string& text)
    {
        switch (value.VarType()) {
        case TVarType::varEmpty:
            return false;
        case TVarType::varNull:
            text = "Null";
            return true;
        case TVarType::varInteger:
        case TVarType::varInt64:
            text = std::to_string(value.AsInt64());
            return true;
        case TVarType::varDouble:
            text = FloatText(value.AsExtended(), TFloatType::ftExtended);
            // A whole number must still read back as a float.
            if (text.find_first_not_of("-0123456789") == std::string::npos)
                text += ".0";
            return true;
        case TVarType::varString:
            text = QuoteString(value.AsString());
            return true;
        case TVarType::varBoolean:
            text = BooleanIdents()[value.AsBoolean() ? 1 : 0];
            return true;
        }
        return false;
    }

    const TComponent& FRoot;
    std::string FOut;
    // The objects being written, outermost first, so a sub-object that
    // leads back to one of them is not written forever.
    std::vector<const TObject*> FPath;
};

std::string SystemErrorText(int code)
{
    return std::error_code(code, std::generic_category()).message();
}

[[noreturn]] void FailWrite(const std::string& path, int code)
{
    throw EWriteError("Cannot write file \"" + path + "\": " + SystemErrorText(code));
}

// The temporary file beside the target: removed unless it was renamed.
class TTempFile {
public:
    explicit TTempFile(const std::string& target)
    {
        static std::atomic<uint32_t> counter { 0 };
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            FHandle = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (FHandle >= 0 || errno != EEXIST)
                break;
        }
        if (FHandle < 0)
            FailWrite(target, errno);
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        if (FHandle >= 0)
            ::close(FHandle);
        if (!FRenamed)
            ::unlink(FPath.c_str());
    }

    int Handle() const { return FHandle; }
    // Closes the file; the result is 0 or the system error code.
    int Close()
    {
        const int result = ::close(FHandle);
        FHandle = -1;
        return result == 0 ? 0 : errno;
    }
    int RenameTo(const std::string& target)
    {
        if (::rename(FPath.c_str(), target.c_str()) != 0)
            return errno;
        FRenamed = true;
        return 0;
    }

private:
    std::string FPath;
    int FHandle = -1;
    bool FRenamed = false;
};

}

std::unique_ptr<TComponent> ReadComponentText(const std::string& text)
{
    TFormReader reader(text);
    return reader.Read();
}

std::string WriteComponentText(const TComponent& root)
{
    TFormWriter writer(root);
    return writer.Write();
}

std::unique_ptr<TComponent> ReadComponentFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EReadError("Cannot open file \"" + path + "\": " + SystemErrorText(errno));
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        throw EReadError("Cannot read file \"" + path + "\": " + SystemErrorText(errno));
    return ReadComponentText(content.str());
}

void WriteComponentFile(const std::string& path, const TComponent& root)
{
    const std::string text = WriteComponentText(root);
    TTempFile temp(path);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(temp.Handle(), data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FailWrite(path, errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // Keep the permissions of the file being replaced.
    struct stat existing { };
    if (::stat(path.c_str(), &existing) == 0 && ::fchmod(temp.Handle(), existing.st_mode & 07777) != 0)
        FailWrite(path, errno);
    if (::fsync(temp.Handle()) != 0)
        FailWrite(path, errno);
    if (const int error = temp.Close())
        FailWrite(path, error);
    if (const int error = temp.RenameTo(path))
        FailWrite(path, error);
}

}
