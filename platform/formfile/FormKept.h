#pragma once

// What a form keeps of the text it was read from: for every component read
// from a form file, its lines as they were, what no class of ours knows
// (components of classes nobody registered, properties a class does not
// publish), and the values as read, so that the writer gives back the very
// text for everything not edited since.

#include "platform/Classes.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vcl {

// A component of a class nobody registered: it keeps the class's name, its
// properties in the order of the text and its children.
class TUnknownComponent : public TComponent {
public:
    VCL_CLASS(TUnknownComponent)
};

enum class TFormObjectKind : uint8_t { okObject, okInherited, okInline };

// A property of a component that no published property took, as the text
// gave it; shown read-only, and written back as it was.
struct TKeptProperty {
    std::string Path;
    // The value's text as read, blanks and line ends between its tokens
    // made single blanks ("(\n 'a'\n 'b')" shows as "( 'a' 'b')").
    std::string Value;
};

// The text of one component as read. Line pieces are the item's leading
// blank lines and indentation, its text, and its trailing blanks with the
// line end.
class TFormText : public TFormKeep {
public:
    enum class TItemKind : uint8_t { ikKnown, ikKept, ikChild };
    struct TItem {
        TItemKind Kind = TItemKind::ikKnown;
        // Properties: the path as written.
        std::string Path;
        std::string Lead;
        std::string Body;
        std::string Tail;
        // Known properties: the value's text as the writer gives it, right
        // after reading.
        std::string ReadValue;
        // Children: the component read from the nested text.
        TComponent* Child = nullptr;
    };

    TFormObjectKind Kind = TFormObjectKind::okObject;
    // The class as the text names it, which may be one nobody registered.
    std::string ClassName;
    std::string IndexText;
    // The name the component had when read; a new one rewrites the header.
    std::string Name;
    std::string HeaderLead;
    std::string HeaderBody;
    std::string HeaderTail;
    std::vector<TItem> Items;
    std::string FooterLead;
    std::string FooterBody;
    std::string FooterTail;
    // The root's: what followed its last line, and the line end new lines
    // get.
    std::string Trailer;
    std::string LineEnd = "\n";
    // Every stored value as the writer gave it right after reading, by the
    // path in upper case: a value that differs now was edited.
    std::unordered_map<std::string, std::string> ReadValues;

    // The indentation of the header line.
    std::string Indent() const;
};

// The form file's text of the component, or nullptr.
const TFormText* FormTextOf(const TComponent& component);

// The class as the form file names it: the kept name for a component read
// as a stand-in (a placeholder, or the user's own form class read as a
// TForm), else the component's class name.
std::string FormClassName(const TComponent& component);

// True for a placeholder of a class nobody registered.
bool IsUnknownClass(const TComponent& component);

// Whether a component that has no parent of its own is still in the one
// whose text nested it: always, but for a control of ours nested in a
// control, which was taken out of it since (a control on the form has no
// parent).
bool NestedByText(const TComponent& textParent, const TComponent& child);

// The properties kept without being known, in the order of the text.
std::vector<TKeptProperty> KeptProperties(const TComponent& component);

// The value text of the kept property at `path` (any case), or nullopt.
std::optional<std::string> KeptValue(const TComponent& component, const std::string& path);
// Gives the kept property at `path` the value text, or adds it after the
// component's last property line; nullopt takes it away. What a designer
// places of a component it does not know (a placeholder's Left and Top)
// is written this way; the value is written as given, so the caller
// gives well-formed text. False for a component read from no form text.
bool SetKeptValue(TComponent& component, const std::string& path, const std::optional<std::string>& value);

// One line for the user, naming which classes and properties the form
// kept without knowing them, with their counts ("Kept without knowing
// them: 3 components of 2 classes (TGrid 2, TChart 1); 5 properties
// (ExplicitLeft 4, Flat 1)"); empty when everything was known.
std::string DescribeKept(const TComponent& root);

}
