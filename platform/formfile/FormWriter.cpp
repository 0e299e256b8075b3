#include "FormWriter.h"

#include "FormKept.h"
#include "FormSyntax.h"

#include "platform/BinaryProperties.h"
#include "platform/Controls.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vcl {

using namespace formtext;

namespace {

// Printable ASCII runs in quotes (a quote doubled), every other character
// as "#n" with its code, one beyond 16 bits as the two codes of its
// surrogate pair: a form file is ASCII, whatever its texts hold.
std::string QuoteString(const std::string& text)
{
    std::string out;
    bool quoted = false;
    auto code = [&](uint32_t value) {
        if (quoted)
            out += '\'';
        quoted = false;
        out += '#' + std::to_string(value);
    };
    for (size_t at = 0; at < text.size();) {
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
            code(0xD800 + ((c - 0x10000) >> 10));
            code(0xDC00 + ((c - 0x10000) & 0x3FF));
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
    // The reader negates what follows a minus, so -0 reads back with its sign.
    if (value == 0 && std::signbit(value))
        return "-0";
    return FloatToShortestStr(value, floatType);
}

std::string HexColor(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08" PRIX32, static_cast<uint32_t>(value));
    return buffer;
}

std::string SetText(const TTypeData& data, TSetValue bits)
{
    std::string text = "[";
    for (int32_t bit = 0; bit < 32; ++bit) {
        if (bits & (TSetValue { 1 } << bit)) {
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

std::string BinaryText(const std::vector<uint8_t>& data)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Sized once and filled in place: a picture's data is most of a form.
    std::string hex(data.size() * 2 + 2, '}');
    hex.front() = '{';
    char* out = hex.data() + 1;
    for (const uint8_t byte : data) {
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 15];
    }
    return hex;
}

// A component of the form by the name a form refers to it with: its own,
// or for a component of an embedded frame, the frame's and its own.
std::string ReferenceText(const TComponent& component, const TComponent& root)
{
    if (component.Name().empty())
        return {};
    if (&component == &root || component.Owner() == &root)
        return component.Name();
    const TComponent* frame = component.Owner();
    if (frame && frame->Owner() == &root && !frame->Name().empty())
        return frame->Name() + "." + component.Name();
    return {};
}

// The value of one property, whether stored or not; false when it has
// none a form could give.
bool OneValue(const TObject& instance, PPropInfo prop, const std::string& path, const TComponent& root, TStoredValue& value)
{
    value.Path = path;
    if (!prop->PropType)
        return false;
    if (prop->PropType->Kind == TTypeKind::tkClass) {
        const TObject* object = GetObjectProp(&instance, prop);
        const auto* component = dynamic_cast<const TComponent*>(object);
        value.Text = component ? ReferenceText(*component, root) : std::string();
        return component != nullptr || !object;
    }
    if (prop->PropType->Kind == TTypeKind::tkMethod) {
        const TMethod method = GetMethodProp(&instance, prop);
        // A handler attached by code, or another object's, has no name.
        if (method.Code && method.Data == &root)
            value.Text = method.Code->Name;
        else if (!method.Code)
            value.Text = method.Name;
        return true;
    }
    value.Text = PropertyValueText(instance, prop);
    return true;
}


// A string list's lines, "Lines.Strings = ('one' 'two')"; no text for no
// lines, which a form leaves out.
TStoredValue StringsValue(const std::string& path, const TStrings& strings)
{
    TStoredValue value;
    value.Path = path;
    for (const std::string& line : strings.Lines())
        value.Items.push_back(QuoteString(line));
    for (const std::string& item : value.Items)
        value.Text += (value.Text.empty() ? "(" : " ") + item;
    if (!value.Text.empty())
        value.Text += ')';
    return value;
}

// The values of one object, as the writer stores them.
class TValueCollector {
public:
    TValueCollector(const TComponent& root, std::vector<TStoredValue>& out)
        : FRoot(root)
        , FOut(out)
    {
    }

    void Collect(const TObject& instance, const std::string& prefix)
    {
        FPath.push_back(&instance);
        for (const PPropInfo prop : GetPropList(&instance))
            CollectProperty(instance, prop, prefix);
        if (const auto* binary = dynamic_cast<const IBinaryProperties*>(&instance)) {
            binary->WriteBinaryProperties([&](const std::string& name, const std::vector<uint8_t>& data) {
                FOut.push_back({ prefix + name, BinaryText(data), true, data, {} });
            });
        }
        if (const auto* strings = dynamic_cast<const TStrings*>(&instance); strings && strings->Count() > 0)
            FOut.push_back(StringsValue(prefix + "Strings", *strings));
        FPath.pop_back();
    }

private:
    // Components of the form are written as references by name; other
    // objects (fonts and the like) as their own properties under the
    // property's name. Anything else would not read back.
    void CollectProperty(const TObject& instance, PPropInfo prop, const std::string& prefix)
    {
        if (!prop->PropType || (!prop->IsWritable() && prop->PropType->Kind != TTypeKind::tkClass))
            return;
        const std::string name = prefix + prop->Name;
        if (prop->PropType->Kind == TTypeKind::tkClass) {
            const TObject* value = GetObjectProp(&instance, prop);
            if (!value || dynamic_cast<const TComponent*>(value)) {
                TStoredValue stored;
                if (prop->IsWritable() && OneValue(instance, prop, name, FRoot, stored) && !stored.Text.empty())
                    FOut.push_back(std::move(stored));
                return;
            }
            if (std::find(FPath.begin(), FPath.end(), value) == FPath.end())
                Collect(*value, name + ".");
            return;
        }
        if (!prop->Stored)
            return;
        TStoredValue stored;
        if (OneValue(instance, prop, name, FRoot, stored) && !stored.Text.empty())
            FOut.push_back(std::move(stored));
    }

    const TComponent& FRoot;
    std::vector<TStoredValue>& FOut;
    // The objects being collected, outermost first, so a sub-object that
    // leads back to one of them is not collected forever.
    std::vector<const TObject*> FPath;
};

std::string UpperPath(const std::string& path)
{
    return UpperCase(path);
}

class TFormWriter {
public:
    TFormWriter(const TComponent& root, TFormLayout layout, TWriteProgress progress)
        : FRoot(root)
        , FLayout(layout)
        , FProgress(std::move(progress))
    {
        const TFormText* text = FormTextOf(root);
        if (text && layout == TFormLayout::flAsRead)
            FLineEnd = text->LineEnd;
    }

    std::string Write()
    {
        const TFormText* text = FormTextOf(FRoot);
        CollectLive(FRoot);
        NestByParent(FRoot);
        if (text && FLayout == TFormLayout::flAsRead) {
            WriteAsRead(FRoot, *text);
            FOut += text->Trailer;
        } else {
            WriteOrdinary(FRoot, "");
        }
        return std::move(FOut);
    }

    // The components alone, each with what it holds, in the ordinary
    // layout.
    std::string WriteComponents(const std::vector<const TComponent*>& components)
    {
        CollectLive(FRoot);
        NestByParent(FRoot);
        for (const TComponent* component : components)
            WriteOrdinary(*component, "");
        return std::move(FOut);
    }

private:
    void Line(const std::string& indent, const std::string& text)
    {
        FOut += indent;
        FOut += text;
        FOut += FLineEnd;
    }

    // The components a form owns, an embedded frame's included: the only
    // ones a kept child may still be.
    void CollectLive(const TComponent& owner)
    {
        for (int32_t i = 0; i < owner.ComponentCount(); ++i) {
            const TComponent* component = owner.Components(i);
            FLive.insert(component);
            CollectLive(*component);
        }
    }

    // Where each component is written: inside the component it is in (a
    // control in its panel, an item in its menu), else inside the one the
    // text nested it in, as it was read (in a component nobody registered;
    // what is no control also in a control, as another program may write
    // it), else inside its owner (the root, or an embedded frame).
    void NestByParent(const TComponent& owner)
    {
        for (int32_t i = 0; i < owner.ComponentCount(); ++i) {
            if (const TFormText* text = FormTextOf(*owner.Components(i))) {
                for (const TFormText::TItem& item : text->Items) {
                    if (item.Kind == TFormText::TItemKind::ikChild)
                        FTextParent[item.Child] = owner.Components(i);
                }
            }
        }
        for (int32_t i = 0; i < owner.ComponentCount(); ++i) {
            const TComponent* component = owner.Components(i);
            FChildren[WrittenParent(*component)].push_back(component);
            if (ChildOwner(*component, FRoot))
                NestByParent(*component);
        }
    }

    const TComponent* WrittenParent(const TComponent& component) const
    {
        const TComponent* parent = component.GetParentComponent();
        if (parent && parent != component.Owner() && FLive.contains(parent))
            return parent;
        // A control without a parent is on the form, though the text had it
        // in another control: it was moved there.
        if (const auto it = FTextParent.find(&component); !parent && it != FTextParent.end()
            && FLive.contains(it->second) && NestedByText(*it->second, component))
            return it->second;
        return component.Owner();
    }

    const std::vector<const TComponent*>& ChildrenOf(const TComponent& component) const
    {
        static const std::vector<const TComponent*> none;
        const auto it = FChildren.find(&component);
        return it == FChildren.end() ? none : it->second;
    }

    // The components written nested in this one's text: the root's own,
    // and an embedded frame's.
    static const TComponent* ChildOwner(const TComponent& component, const TComponent& root)
    {
        const TFormText* text = FormTextOf(component);
        if (&component == &root || (text && text->Kind == TFormObjectKind::okInline))
            return &component;
        return nullptr;
    }

    static std::string Header(const TComponent& component)
    {
        const TFormText* text = FormTextOf(component);
        std::string header = KeywordOf(static_cast<TObjectKind>(text ? text->Kind : TFormObjectKind::okObject));
        header += ' ';
        if (!component.Name().empty())
            header += component.Name() + ": ";
        header += FormClassName(component);
        if (text)
            header += text->IndexText;
        return header;
    }

    // "Path = value": binary data over lines of its own below the path.
    void WriteValue(const std::string& lead, const std::string& indent, const TStoredValue& value,
        const std::string& tail)
    {
        constexpr size_t bytesPerLine = 32;
        FOut += lead;
        FOut += value.Path;
        FOut += " = ";
        if (!value.Items.empty()) {
            // One item a line below the path, as the platform writes lists.
            FOut += '(';
            for (size_t i = 0; i < value.Items.size(); ++i) {
                FOut += FLineEnd;
                FOut += indent + "  " + value.Items[i];
            }
            FOut += ')';
            FOut += tail;
            return;
        }
        if (!value.Binary || value.Bytes.empty()) {
            FOut += value.Text;
            FOut += tail;
            return;
        }
        FOut += '{';
        FOut += FLineEnd;
        for (size_t start = 0; start < value.Bytes.size(); start += bytesPerLine) {
            const size_t end = std::min(value.Bytes.size(), start + bytesPerLine);
            std::string hex = BinaryText({ value.Bytes.begin() + static_cast<ptrdiff_t>(start),
                value.Bytes.begin() + static_cast<ptrdiff_t>(end) });
            hex.erase(0, 1);
            if (end < value.Bytes.size())
                hex.pop_back();
            FOut += indent + "  " + hex;
            if (end < value.Bytes.size())
                FOut += FLineEnd;
        }
        FOut += tail;
    }

    // Tells the progress of one more component.
    void Step()
    {
        if (FProgress)
            FProgress(FWritten++, static_cast<size_t>(FRoot.ComponentCount()) + 1);
    }

    void WriteOrdinary(const TComponent& component, const std::string& indent)
    {
        Step();
        Line(indent, Header(component));
        const std::string inner = indent + "  ";
        for (const TStoredValue& value : StoredValues(component, FRoot))
            WriteValue(inner, inner, value, FLineEnd);
        if (const TFormText* text = FormTextOf(component)) {
            for (const TFormText::TItem& item : text->Items) {
                if (item.Kind == TFormText::TItemKind::ikKept)
                    Line(inner, item.Body);
            }
        }
        for (const TComponent* child : ChildrenOf(component))
            WriteOrdinary(*child, inner);
        Line(indent, "end");
    }

    void WriteAsRead(const TComponent& component, const TFormText& text)
    {
        Step();
        FOut += text.HeaderLead;
        FOut += component.Name() == text.Name ? text.HeaderBody : Header(component);
        FOut += text.HeaderTail;
        const std::string inner = text.Indent() + "  ";
        // New values go after the last property of the text.
        size_t insertAt = 0;
        std::unordered_set<std::string> inText;
        for (size_t i = 0; i < text.Items.size(); ++i) {
            const TFormText::TItem& item = text.Items[i];
            if (item.Kind != TFormText::TItemKind::ikChild)
                insertAt = i + 1;
            if (item.Kind == TFormText::TItemKind::ikKnown)
                inText.insert(UpperPath(item.Path));
        }
        for (size_t i = 0; i <= text.Items.size(); ++i) {
            if (i == insertAt)
                WriteEdited(component, text, inText, inner);
            if (i == text.Items.size())
                break;
            const TFormText::TItem& item = text.Items[i];
            switch (item.Kind) {
            case TFormText::TItemKind::ikKept:
                FOut += item.Lead + item.Body + item.Tail;
                break;
            case TFormText::TItemKind::ikKnown:
                WriteKnown(component, item, inner);
                break;
            case TFormText::TItemKind::ikChild:
                if (FLive.contains(item.Child) && WrittenParent(*item.Child) == &component) {
                    if (const TFormText* childText = FormTextOf(*item.Child)) {
                        WriteAsRead(*item.Child, *childText);
                        FDone.insert(item.Child);
                    }
                }
                break;
            }
        }
        // Components made since, or moved here, of those nested in this one.
        for (const TComponent* child : ChildrenOf(component)) {
            if (FDone.contains(child))
                continue;
            if (const TFormText* childText = FormTextOf(*child))
                WriteAsRead(*child, *childText);
            else
                WriteOrdinary(*child, inner);
            FDone.insert(child);
        }
        FOut += text.FooterLead + text.FooterBody + text.FooterTail;
    }

    // A property line of the text: as it was unless its value changed.
    void WriteKnown(const TComponent& component, const TFormText::TItem& item, const std::string& inner)
    {
        const std::optional<TStoredValue> value = ValueAt(component, item.Path, FRoot);
        if (value && value->Text == item.ReadValue) {
            FOut += item.Lead + item.Body + item.Tail;
            return;
        }
        if (!value || value->Text.empty())
            return;
        TStoredValue written = *value;
        written.Path = item.Path;
        WriteValue(item.Lead, inner, written, item.Tail.empty() ? FLineEnd : item.Tail);
    }

    // The values the text did not hold that differ from what they were
    // when it was read.
    void WriteEdited(const TComponent& component, const TFormText& text,
        const std::unordered_set<std::string>& inText, const std::string& inner)
    {
        for (const TStoredValue& value : StoredValues(component, FRoot)) {
            const std::string key = UpperPath(value.Path);
            if (inText.contains(key))
                continue;
            const auto read = text.ReadValues.find(key);
            if (read == text.ReadValues.end() || read->second != value.Text)
                WriteValue(inner, inner, value, FLineEnd);
        }
    }

    const TComponent& FRoot;
    const TFormLayout FLayout;
    TWriteProgress FProgress;
    size_t FWritten = 0;
    std::string FLineEnd = "\n";
    std::string FOut;
    std::unordered_set<const TComponent*> FLive;
    std::unordered_map<const TComponent*, const TComponent*> FTextParent;
    std::unordered_map<const TComponent*, std::vector<const TComponent*>> FChildren;
    // The components written so far where they are nested.
    std::unordered_set<const TComponent*> FDone;
};

}

std::string WriteComponentText(const TComponent& root, TFormLayout layout)
{
    return WriteComponentText(root, {}, layout);
}

std::string WriteComponentText(const TComponent& root, const TWriteProgress& progress, TFormLayout layout)
{
    TFormWriter writer(root, layout, progress);
    return writer.Write();
}

std::string WriteComponentsText(const TComponent& root, const std::vector<const TComponent*>& components)
{
    TFormWriter writer(root, TFormLayout::flOrdinary, {});
    return writer.WriteComponents(components);
}

namespace formtext {

std::vector<TStoredValue> StoredValues(const TComponent& component, const TComponent& root)
{
    std::vector<TStoredValue> values;
    TValueCollector collector(root, values);
    collector.Collect(component, "");
    return values;
}

std::optional<TStoredValue> ValueAt(const TComponent& component, const std::string& path, const TComponent& root)
{
    const TObject* target = &component;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        const PPropInfo prop = GetPropInfo(target, path.substr(start, dot - start));
        if (!prop || !prop->PropType || prop->PropType->Kind != TTypeKind::tkClass)
            return std::nullopt;
        target = GetObjectProp(target, prop);
        if (!target)
            return std::nullopt;
        start = dot + 1;
    }
    const std::string name = path.substr(start);
    TStoredValue value;
    if (const PPropInfo prop = GetPropInfo(target, name)) {
        if (!OneValue(*target, prop, path, root, value))
            return std::nullopt;
        return value;
    }
    if (const auto* strings = dynamic_cast<const TStrings*>(target); strings && SameText(name, "Strings"))
        return StringsValue(path, *strings);
    std::optional<TStoredValue> found;
    if (const auto* binary = dynamic_cast<const IBinaryProperties*>(target)) {
        binary->WriteBinaryProperties([&](const std::string& binaryName, const std::vector<uint8_t>& data) {
            if (!found && SameText(binaryName, name))
                found = TStoredValue { path, BinaryText(data), true, data, {} };
        });
    }
    return found;
}

}

std::string PropertyValueText(const TObject& instance, PPropInfo prop)
{
    if (!prop->PropType)
        return {};
    const TTypeData& data = *GetTypeData(prop->PropType);
    switch (prop->PropType->Kind) {
    case TTypeKind::tkInteger: {
        const int32_t value = GetOrdProp(&instance, prop);
        std::string text;
        if (data.IntToIdent && data.IntToIdent(value, text))
            return text;
        // A colour without a name is its bit pattern.
        if (data.IntToIdent && data.MinValue == std::numeric_limits<int32_t>::min())
            return HexColor(value);
        if (data.OrdType == TOrdType::otULong)
            return std::to_string(static_cast<uint32_t>(value));
        return std::to_string(value);
    }
    case TTypeKind::tkChar:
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
