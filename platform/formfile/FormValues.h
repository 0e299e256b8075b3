#pragma once

// A value of the form text into its property: the checks of the value's
// form against the property's type, shared by the form reader and the
// reading of one value alone.

#include "FormSyntax.h"

#include "platform/Classes.h"

#include <string>
#include <vector>

namespace vcl::formtext {

// A reference to a component by name, set once the whole form is read
// because the component may come later in the text.
struct TFixup {
    TObject* Instance = nullptr;
    PPropInfo Prop = nullptr;
    std::string Name;
    TTextPos Pos;
    // The reader's number for the line, which it keeps should the name not
    // be found; 0 for none.
    size_t Line = 0;
};

struct TStoreContext {
    // Component names go here; nullptr for a value alone, which cannot
    // name components.
    std::vector<TFixup>* Fixups = nullptr;
    // Events name the root's published methods; nullptr for a value alone.
    TComponent* Root = nullptr;
    // A designer's form: an event naming a method the root does not
    // publish holds the handler's name.
    bool HoldHandlerNames = false;
    size_t Line = 0;
};

// ETextError at the value, or at the name for a read-only property.
void StoreProperty(TObject* target, PPropInfo prop, const TNamePart& name, const TValue& value,
    const TStoreContext& context);

// The strings of a list in parentheses, as a string list takes them;
// ETextError at the first item that is no string.
std::vector<std::string> StringListValue(const std::string& name, const TValue& value);

// A fault the property itself reports (a setter that refuses the value)
// is shown at the value, under the property's name as the text gives it.
template<typename Store>
void StoreGuarded(const TValue& value, const std::string& name, Store store)
{
    try {
        store();
    } catch (const EParserError&) {
        throw;
    } catch (const Exception& e) {
        Fail(value.Pos, "Invalid value for property '" + name + "': " + e.Message());
    }
}

}
