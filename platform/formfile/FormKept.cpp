/*
 * Answers questions about the form text a component carries and edits the property lines kept in
 * it. Everything goes through the TFormText that FormKeep() returns: FormTextOf finds it, the
 * reading functions walk its Items, and SetKeptValue changes, removes or inserts one item. A
 * component without such a record counts as an ordinary one, so the readers fall back to its class
 * name or an empty result and the setter returns false. DescribeKept walks the whole tree to sum
 * up what was kept.
 */
#include "FormKept.h"

#include "platform/Controls.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace vcl {

const TClassInfo& TUnknownComponent::StaticClass()
{
    // Built once, on the first call. Creatable matters: the form reader makes its placeholders
    // with NewInstance and refuses a class that cannot be created.
    static const auto info
        = TClassBuilder<TUnknownComponent>("TUnknownComponent", &TComponent::StaticClass()).Creatable().Build();
    return *info;
}

std::string TFormText::Indent() const
{
    // The lead may hold blank lines before the header, so the scan runs backwards and stops at the
    // first character that is no blank or tab: "\n\n  " gives just the two blanks.
    size_t begin = HeaderLead.size();
    while (begin > 0 && (HeaderLead[begin - 1] == ' ' || HeaderLead[begin - 1] == '\t'))
        --begin;
    return HeaderLead.substr(begin);
}

const TFormText* FormTextOf(const TComponent& component)
{
    return dynamic_cast<const TFormText*>(component.FormKeep());
}

std::string FormClassName(const TComponent& component)
{
    const TFormText* text = FormTextOf(component);
    return text ? text->ClassName : component.ClassName();
}

bool IsUnknownClass(const TComponent& component)
{
    return component.Is<TUnknownComponent>();
}

bool NestedByText(const TComponent& textParent, const TComponent& child)
{
    return !textParent.Is<TControl>() || !child.Is<TControl>();
}

namespace {

// Blanks and line ends between the tokens as one blank; quoted text as it is.
std::string OneLine(const std::string& text)
{
    std::string out;
    bool quoted = false;
    bool blank = false;
    for (const char c : text) {
        const bool isBlank = !quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
        if (isBlank) {
            blank = true;
            continue;
        }
        // A pending blank is written only once another character follows, so blanks at either end
        // vanish.
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        // A doubled quote inside a string flips the flag twice, so the blanks after it still count
        // as quoted.
        if (c == '\'')
            quoted = !quoted;
        out += c;
    }
    return out;
}

void CountKept(const TComponent& component, std::map<std::string, int32_t>& classes,
    std::map<std::string, int32_t>& properties)
{
    if (const TFormText* text = FormTextOf(component)) {
        // A placeholder counts once under the class its text names, and its kept lines are left
        // out of the property counts.
        if (IsUnknownClass(component))
            ++classes[text->ClassName];
        for (const TFormText::TItem& item : text->Items) {
            if (item.Kind == TFormText::TItemKind::ikKept && !IsUnknownClass(component))
                ++properties[item.Path];
        }
    }
    for (int32_t i = 0; i < component.ComponentCount(); ++i)
        CountKept(*component.Components(i), classes, properties);
}

std::string Counts(const std::map<std::string, int32_t>& counts)
{
    std::string text;
    for (const auto& [name, count] : counts) {
        if (!text.empty())
            text += ", ";
        text += name + " " + std::to_string(count);
    }
    return text;
}

int32_t Total(const std::map<std::string, int32_t>& counts)
{
    int32_t total = 0;
    for (const auto& entry : counts)
        total += entry.second;
    return total;
}

}

std::vector<TKeptProperty> KeptProperties(const TComponent& component)
{
    std::vector<TKeptProperty> kept;
    const TFormText* text = FormTextOf(component);
    if (!text)
        return kept;
    for (const TFormText::TItem& item : text->Items) {
        if (item.Kind != TFormText::TItemKind::ikKept)
            continue;
        // The first equals sign ends the path; later ones belong to the value. A body without one
        // shows an empty value.
        const size_t equals = item.Body.find('=');
        kept.push_back({ item.Path, OneLine(equals == std::string::npos ? std::string() : item.Body.substr(equals + 1)) });
    }
    return kept;
}

namespace {

// A property line up to its value: the path, the equals sign and the
// blanks after it, as the text spaced them.
std::string ValueLead(const std::string& body)
{
    size_t end = body.find('=');
    if (end == std::string::npos)
        return body + " = ";
    // "Flat  =  True" gives "Flat  =  ", so a new value takes the place of the old one in the same
    // spacing.
    ++end;
    while (end < body.size() && (body[end] == ' ' || body[end] == '\t'))
        ++end;
    return body.substr(0, end);
}

// The line end of the component's header, which its new lines take.
std::string LineEndOf(const TFormText& text)
{
    return text.HeaderTail.ends_with("\r\n") ? "\r\n" : "\n";
}

}

std::optional<std::string> KeptValue(const TComponent& component, const std::string& path)
{
    for (const TKeptProperty& kept : KeptProperties(component)) {
        if (SameText(kept.Path, path))
            return kept.Value;
    }
    return std::nullopt;
}

bool SetKeptValue(TComponent& component, const std::string& path, const std::optional<std::string>& value)
{
    auto* text = dynamic_cast<TFormText*>(component.FormKeep());
    if (!text)
        return false;
    auto& items = text->Items;
    const auto found = std::find_if(items.begin(), items.end(), [&](const TFormText::TItem& item) {
        return item.Kind == TFormText::TItemKind::ikKept && SameText(item.Path, path);
    });
    if (found != items.end()) {
        // A value equal to the shown one leaves the body alone. KeptValue joins line ends into
        // blanks, so writing it back would flatten a value spread over several lines.
        if (!value)
            items.erase(found);
        else if (KeptValue(component, path) != value)
            found->Body = ValueLead(found->Body) + *value;
        return true;
    }
    // Taking away a property that is not there counts as done.
    if (!value)
        return true;
    // After the last property line, before the children nested below.
    auto at = items.end();
    while (at != items.begin() && std::prev(at)->Kind == TFormText::TItemKind::ikChild)
        --at;
    TFormText::TItem item;
    item.Kind = TFormText::TItemKind::ikKept;
    item.Path = path;
    // One step of two blanks deeper than the header: a header indented by two gives a line
    // indented by four.
    item.Lead = text->Indent() + "  ";
    item.Body = path + " = " + *value;
    item.Tail = LineEndOf(*text);
    items.insert(at, std::move(item));
    return true;
}

std::string DescribeKept(const TComponent& root)
{
    std::map<std::string, int32_t> classes;
    std::map<std::string, int32_t> properties;
    CountKept(root, classes, properties);
    if (classes.empty() && properties.empty())
        return {};
    std::string text = "Kept without knowing them:";
    if (!classes.empty())
        text += " " + std::to_string(Total(classes)) + " components of " + std::to_string(classes.size())
            + " classes (" + Counts(classes) + ")";
    if (!properties.empty())
        text += std::string(classes.empty() ? "" : ";") + " " + std::to_string(Total(properties)) + " properties ("
            + Counts(properties) + ")";
    return text;
}

}
