#pragma once

// Writing the text form format: a whole form, or one property's value as a
// form stores it.

#include "platform/Classes.h"
#include "platform/TypInfo.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

enum class TFormLayout : uint8_t {
    // A form read from a text gives that text back, byte for byte, except
    // for the lines of what was edited since: those, and values that were
    // not in the text and are edited now, are written in the ordinary
    // layout, with the text's indentation and line ends.
    flAsRead,
    // Every stored value and every component anew, two blanks a level.
    flOrdinary
};

// Writes the root's published properties and, nested one level, every
// component it owns (an embedded frame's own components nested in it), so
// that ReadComponentText gives back the same values. What the form kept
// without knowing it (see FormKept.h) is written back as it was read.
std::string WriteComponentText(const TComponent& root, TFormLayout layout = TFormLayout::flAsRead);
// Told, before each component it writes, how many it has written of about
// how many (the root's own and those it owns); what it raises passes on.
using TWriteProgress = std::function<void(size_t done, size_t total)>;
std::string WriteComponentText(
    const TComponent& root, const TWriteProgress& progress, TFormLayout layout = TFormLayout::flAsRead);

// Components of the root's form, each with what it holds, as form text in
// the ordinary layout, one "object ... end" after another, as the
// clipboard holds them; what the form kept without knowing it goes along.
std::string WriteComponentsText(const TComponent& root, const std::vector<const TComponent*>& components);

// The text a form gives the value of `prop` ("clRed", "[fsBold, fsItalic]",
// "'It''s'"), which ReadPropertyValue reads back to the same value. Empty
// for a value a form leaves out: an empty variant, an object, a property of
// a kind the form has no text for.
std::string PropertyValueText(const TObject& instance, PPropInfo prop);

namespace formtext {

// One value a form stores for a component, by its path ("Font.Height").
// Binary data's Text is its digits in braces; Bytes holds it.
struct TStoredValue {
    std::string Path;
    std::string Text;
    bool Binary = false;
    std::vector<uint8_t> Bytes;
    // A string list's items, each as the form quotes it; Text is them
    // in parentheses on one line.
    std::vector<std::string> Items;
};

// Every value the writer stores for the component of the form `root`, in
// the order it writes them.
std::vector<TStoredValue> StoredValues(const TComponent& component, const TComponent& root);

// The value at the path as the writer gives it, stored or not; nullopt
// when no property of the component has that path.
std::optional<TStoredValue> ValueAt(const TComponent& component, const std::string& path, const TComponent& root);

}

}
