/*
 * Reads and writes one property of a component, addressed by a dotted path, by way of the form
 * writer and reader. Resolve follows the path to the object that owns the last property.
 * GetPropertyText then picks that property's line out of the component's written text, while
 * SetPropertyText has the reader build a throwaway component from a text that sets just that
 * property, and copies the value across with CopyValue. The real component is thus not written
 * until the text has been read without error.
 */
#include "inspector/PropertyText.h"

#include "platform/FormFile.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <array>
#include <cctype>
#include <memory>
#include <vector>

namespace inspector {

using namespace vcl;

namespace {

struct TPropertyTarget {
    TObject* Instance = nullptr;
    PPropInfo Prop = nullptr;
    // The path with each part spelt as its class publishes it.
    std::string Path;
};

std::vector<std::string> SplitPath(const std::string& path)
{
    // Font.Size gives Font and Size; an empty path or a doubled dot gives an empty part, so the
    // result has at least one element.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

bool IsObjectProperty(PPropInfo prop)
{
    return prop->PropType && prop->PropType->Kind == TTypeKind::tkClass;
}

// Walks one object deeper per part: for Font.Size it steps from the component into its Font object
// and ends at Size there. All parts but the last must hold an object, and the last must not.
// SplitPath yields at least one part, so the loop itself returns or throws.
TPropertyTarget Resolve(const TComponent& component, const std::string& path)
{
    const std::vector<std::string> parts = SplitPath(path);
    TPropertyTarget target;
    // The properties are reached by reading only; writing them is the caller's choice.
    target.Instance = const_cast<TComponent*>(&component);
    for (size_t i = 0; i < parts.size(); ++i) {
        const PPropInfo prop = GetPropInfo(target.Instance, parts[i]);
        if (!prop)
            throw ECommandError(target.Instance->ClassName() + " has no property '" + parts[i] + "'");
        // Taken from the type information rather than the input, because GetPropertyText compares
        // the path with the written text letter by letter.
        target.Path += (i ? "." : "") + prop->Name;
        if (i + 1 == parts.size()) {
            if (IsObjectProperty(prop))
                throw ECommandError(
                    component.Name() + "." + target.Path + " holds an object; name one of its properties");
            target.Prop = prop;
            return target;
        }
        if (!IsObjectProperty(prop))
            throw ECommandError(component.Name() + "." + target.Path + " has no sub-properties");
        TObject* sub = GetObjectProp(target.Instance, prop);
        if (!sub)
            throw ECommandError(component.Name() + "." + target.Path + " holds no object");
        target.Instance = sub;
    }
    return target;
}

// A value text that could make the form reader read more than one value:
// a line break, or outside quotes an "=" or a keyword that opens or closes
// an object.
bool IsSingleValue(const std::string& text)
{
    static const std::array<const char*, 4> keywords { "object", "inherited", "inline", "end" };
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r')
            return false;
        if (c == '\'') {
            // A doubled quote inside a string, as in 'it''s', flips this twice and leaves the text
            // quoted.
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '=')
            return false;
        const auto isWordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
        // Tested at a word's first character and on the whole word: 1 end is refused, Friend is
        // not.
        if (isWordChar(c) && (i == 0 || !isWordChar(text[i - 1]))) {
            size_t end = i;
            while (end < text.size() && isWordChar(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            for (const char* keyword : keywords) {
                if (SameText(word, keyword))
                    return false;
            }
        }
    }
    return true;
}

// The reader's message without its position, which would point into the
// probe text rather than into anything the user typed.
std::string WithoutPosition(const std::string& message)
{
    if (message.rfind("Line ", 0) == 0) {
        const size_t colon = message.find(": ");
        if (colon != std::string::npos)
            return message.substr(colon + 2);
    }
    return message;
}

void CopyValue(const TPropertyTarget& from, const TPropertyTarget& to)
{
    // The target's kind picks the accessors for both sides; that works because the source is read
    // as the same class and resolved by the same path.
    switch (to.Prop->PropType->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
    case TTypeKind::tkWChar:
        return SetOrdProp(to.Instance, to.Prop, GetOrdProp(from.Instance, from.Prop));
    case TTypeKind::tkInt64:
        return SetInt64Prop(to.Instance, to.Prop, GetInt64Prop(from.Instance, from.Prop));
    case TTypeKind::tkFloat:
        return SetFloatProp(to.Instance, to.Prop, GetFloatProp(from.Instance, from.Prop));
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
        return SetStrProp(to.Instance, to.Prop, GetStrProp(from.Instance, from.Prop));
    case TTypeKind::tkVariant:
        return SetVariantProp(to.Instance, to.Prop, GetVariantProp(from.Instance, from.Prop));
    default:
        throw ECommandError("Property '" + to.Path + "' cannot be written from a value text");
    }
}

}

std::string GetPropertyText(const TComponent& component, const std::string& path)
{
    const TPropertyTarget target = Resolve(component, path);
    // The writer puts the component's own properties one level in.
    const std::string prefix = "  " + target.Path + " = ";
    const std::string text = WriteComponentText(component);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Properties of child components are indented deeper, so the two-blank prefix does not
        // match them: after two blanks it expects the property name and finds another blank.
        if (text.compare(start, prefix.size(), prefix) == 0)
            return text.substr(start + prefix.size(), end - start - prefix.size());
        start = end + 1;
    }
    return {};
}

void SetPropertyText(TComponent& component, const std::string& path, const std::string& text)
{
    const TPropertyTarget target = Resolve(component, path);
    if (text.find_first_of("\r\n") != std::string::npos)
        throw ECommandError("a value must stand on one line");
    // The text is pasted into a small form below, so anything that could add a second property or
    // close the object early must be stopped here.
    if (!IsSingleValue(text))
        throw ECommandError("'" + text + "' is not a single value");
    // For Font.Size on a TButton with the text 12, this gives the lines object TButton, Font.Size
    // = 12 and end.
    const std::string probe = "object " + component.ClassName() + "\n  " + target.Path + " = " + text + "\nend\n";
    std::unique_ptr<TComponent> read;
    try {
        read = ReadComponentText(probe);
    } catch (const EParserError& e) {
        throw EParserError(WithoutPosition(e.Message()));
    }
    CopyValue(Resolve(*read, target.Path), target);
}

}
