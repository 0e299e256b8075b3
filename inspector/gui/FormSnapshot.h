#pragma once

// What undo needs: the published values of a form and of every component it
// owns, read exactly through type information, and the changes between two
// such readings, which can be written back either way.

#include "platform/Classes.h"
#include "platform/TypInfo.h"
#include "platform/Variants.h"

#include <cstdint>
#include <string>
#include <vector>

namespace inspector::gui {

// One property's value in the accessor its type uses.
struct TStoredValue {
    int64_t Integer = 0;
    long double Float = 0;
    std::string String;
    vcl::Variant Var;
    vcl::TObject* Object = nullptr;

    bool operator==(const TStoredValue& other) const;
};

struct TStoredProperty {
    vcl::TObject* Instance = nullptr;
    vcl::PPropInfo Prop = nullptr;
    TStoredValue Value;
};

// Objects that a component owns and publishes (its font) are read property
// by property; references to other components are kept as references.
class TFormSnapshot {
public:
    static TFormSnapshot Take(vcl::TComponent& form);

    const std::vector<TStoredProperty>& Properties() const { return FProperties; }

private:
    void AddObject(vcl::TObject& instance, int depth);

    std::vector<TStoredProperty> FProperties;
};

struct TPropertyChange {
    vcl::TObject* Instance = nullptr;
    vcl::PPropInfo Prop = nullptr;
    TStoredValue Before;
    TStoredValue After;
};

// The properties whose values differ between the two readings of one form,
// in reading order.
std::vector<TPropertyChange> GetChanges(const TFormSnapshot& before, const TFormSnapshot& after);

// Writes each change's value before (or after) it, the last change first
// when going back.
void WriteChanges(const std::vector<TPropertyChange>& changes, bool before);

}
