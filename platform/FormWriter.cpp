/*
 * Turns a component and the components it owns into the text form format. WriteComponentText runs
 * a TFormWriter over the root, which writes an object block: first the properties found through
 * type information, then, for the root, a nested block per owned component. Plain values pass
 * through PropertyValueText, where an empty result means the property gets no line. Objects that
 * are not components are walked recursively under a dotted prefix. The lines collect in FOut,
 * while FPath holds the chain of objects currently open.
 */
#include "FormWriter.h"

#include "FormFile.h"
#include "SysUtils.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vcl {

namespace {

// Printable ASCII runs in quotes (a quote doubled), every other character
// as "#n" with its code, one beyond 16 bits as the two codes of its
// surrogate pair: a form file is ASCII, whatever its texts hold.
std::string QuoteString(const std::string& text)
{
    std::string out;
    bool quoted = false;
    // A code stands outside quotes, so an open run is closed first: a, line feed, b becomes
    // 'a'#10'b'.
    auto code = [&](uint32_t value) {
        if (quoted)
            out += '\'';
        quoted = false;
        out += '#' + std::to_string(value);
    };
    for (size_t at = 0; at < text.size();) {
        // The loop has no step of its own; it relies on NextCodePoint moving `at` past the
        // character it returns.
        const char32_t c = NextCodePoint(text, at);
        if (c >= 32 && c < 127) {
            if (!quoted)
                out += '\'';
            quoted = true;
            out += static_cast<char>(c);
            if (c == '\'')
                out += '\'';
        } else if (c < 0x10000) {
            code(c);
        } else {
            // For example 0x1F600 leaves 0xF600 after the subtraction: the upper bits give 0xD83D
            // and the low ten 0xDE00, written as #55357#56832.
            code(0xD800 + ((c - 0x10000) >> 10));
            code(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    // Closes a run still open at the end. Empty input gets one quote here and its second just
    // below, so it yields '' and not an empty text, which would drop the property.
    if (quoted || out.empty())
        out += '\'';
    if (out == "'")
        out = "''";
    return out;
}

// A printable character goes through QuoteString so that a quote is doubled, giving ''''; other
// codes become "#n", so 0 gives #0.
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
    // The reader negates what follows a minus, so -0 reads back with its sign.
    if (value == 0 && std::signbit(value))
        return "-0";
    return FloatToShortestStr(value, floatType);
}

// The cast to unsigned keeps negative values at eight digits: -16777211 gives $FF000005.
std::string HexColor(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08" PRIX32, static_cast<uint32_t>(value));
    return buffer;
}

// Bit n stands for the element with ordinal n. Without an element type the numbers themselves are
// listed, so bits 0 and 2 give [0, 2]. An empty set gives [], which is not an empty text and is
// therefore still written.
std::string SetText(const TTypeData& data, TSetValue bits)
{
    std::string text = "[";
    for (int32_t bit = 0; bit < 32; ++bit) {
        if (bits & (TSetValue { 1 } << bit)) {
            // The opening bracket is already in the text, so a length above 1 means an element
            // precedes this one.
            if (text.size() > 1)
                text += ", ";
            text += data.CompType ? GetEnumName(data.CompType, bit) : std::to_string(bit);
        }
    }
    return text + "]";
}

// By the variant's content; an empty variant has no text and is left out.
std::string VariantText(const Variant& value)
{
    switch (value.VarType()) {
    case TVarType::varEmpty:
        return {};
    case TVarType::varNull:
        return "Null";
    case TVarType::varInteger:
    case TVarType::varInt64:
        return std::to_string(value.AsInt64());
    case TVarType::varDouble: {
        std::string text = FloatText(value.AsExtended(), TFloatType::ftExtended);
        // A whole number must still read back as a float.
        if (text.find_first_not_of("-0123456789") == std::string::npos)
            text += ".0";
        return text;
    }
    case TVarType::varString:
        return QuoteString(value.AsString());
    case TVarType::varBoolean:
        return BooleanIdents()[value.AsBoolean() ? 1 : 0];
    }
    return {};
}

// Holds the root by reference, so the root must outlive the writer. Write moves the collected text
// out, so a writer serves for one call.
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
        // Components are listed for the root alone, so blocks nest one level deep and the text
        // order is the root's own component order.
        if (&component == &FRoot) {
            for (int32_t i = 0; i < FRoot.ComponentCount(); ++i)
                WriteObject(*FRoot.Components(i), level + 1);
        }
        Line(level, "end");
    }

    // The prefix carries the path to a sub-object: with "Font." a property Size is written as
    // Font.Size. The instance stays on FPath until its properties are done, and the push and pop
    // must remain paired for the cycle test in WriteObjectProperty.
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
            // The brace closes the last row rather than taking its own line: 40 bytes give rows of
            // 64 and 16 digits, and exactly 32 bytes give one row ending in the brace.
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
        // Objects and events branch off before the writable test, because a read-only object
        // property can still have sub-properties worth writing.
        if (prop->PropType->Kind == TTypeKind::tkClass)
            return WriteObjectProperty(instance, prop, name, level);
        if (prop->PropType->Kind == TTypeKind::tkMethod)
            return WriteMethodProperty(instance, prop, name, level);
        if (!prop->IsWritable() || !prop->Stored)
            return;
        const std::string text = PropertyValueText(instance, prop);
        if (!text.empty())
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
        // A component returns here even when no reference was written; falling through would
        // expand it as if it were a sub-object.
        if (const auto* component = dynamic_cast<const TComponent*>(value)) {
            const bool inForm = component == &FRoot || component->Owner() == &FRoot;
            if (inForm && prop->IsWritable() && !component->Name().empty())
                Line(level, name + " = " + component->Name());
            return;
        }
        // Compares identity with the open objects only, so an object reachable through two
        // separate properties is written under both.
        for (const TObject* outer : FPath) {
            if (outer == value)
                return;
        }
        WriteProperties(*value, name + ".", level);
    }

    // An event is written by the name of the root's method it is bound to;
    // a handler attached by code, or another object's, has no name.
    void WriteMethodProperty(const TObject& instance, PPropInfo prop, const std::string& name, int32_t level)
    {
        const TMethod method = GetMethodProp(&instance, prop);
        if (method && method.Data == &FRoot && prop->IsWritable())
            Line(level, name + " = " + method.Code->Name);
    }

    const TComponent& FRoot;
    std::string FOut;
    // The objects being written, outermost first, so a sub-object that
    // leads back to one of them is not written forever.
    std::vector<const TObject*> FPath;
};

}

std::string WriteComponentText(const TComponent& root)
{
    TFormWriter writer(root);
    return writer.Write();
}

// Does not look at whether the property is stored or writable; WriteProperty tests that before
// calling. Kinds without a case, such as classes and methods, give an empty text.
std::string PropertyValueText(const TObject& instance, PPropInfo prop)
{
    if (!prop->PropType)
        return {};
    const TTypeData& data = *GetTypeData(prop->PropType);
    switch (prop->PropType->Kind) {
    case TTypeKind::tkInteger: {
        const int32_t value = GetOrdProp(&instance, prop);
        std::string text;
        // A named value wins; an unnamed one of a type that has names is written in hex, and types
        // without names fall through to decimal.
        if (data.IntToIdent && data.IntToIdent(value, text))
            return text;
        if (data.IntToIdent)
            return HexColor(value);
        // The ordinal arrives as a signed 32-bit value, so an unsigned 4294967295 would otherwise
        // be written as -1.
        if (data.OrdType == TOrdType::otULong)
            return std::to_string(static_cast<uint32_t>(value));
        return std::to_string(value);
    }
    case TTypeKind::tkChar:
        // The mask drops any sign extension: -23 becomes 233 and is written as #233.
        return CharText(static_cast<uint32_t>(GetOrdProp(&instance, prop)) & 0xFF);
    case TTypeKind::tkWChar:
        return CharText(static_cast<uint32_t>(GetOrdProp(&instance, prop)) & 0xFFFF);
    case TTypeKind::tkEnumeration:
        return GetEnumName(prop->PropType, GetOrdProp(&instance, prop));
    case TTypeKind::tkSet:
        return SetText(data, static_cast<TSetValue>(GetOrdProp(&instance, prop)));
    case TTypeKind::tkFloat:
        return FloatText(GetFloatProp(&instance, prop), data.FloatType);
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        return QuoteString(GetStrProp(&instance, prop));
    case TTypeKind::tkInt64:
        return std::to_string(GetInt64Prop(&instance, prop));
    case TTypeKind::tkVariant:
        return VariantText(GetVariantProp(&instance, prop));
    default:
        return {};
    }
}

}
