#pragma once

// The form document's undo steps and the values a write is about to
// change: private to the document's own files.

#include "inspector/core/DocumentStructure.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/PropertyValues.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vcl::forms {
class TForm;
}

namespace inspector {

struct TValueChange {
    TStoredProperty Property;
    TStoredValue After;
    // The component and the top-level property the value belongs to.
    vcl::TPersistent* Component = nullptr;
    vcl::PPropInfo Top = nullptr;
};

// A value by the object and the property that hold it.
struct TValueKey {
    const vcl::TObject* Instance = nullptr;
    vcl::PPropInfo Prop = nullptr;
    bool operator==(const TValueKey&) const = default;
};

struct THashValueKey {
    size_t operator()(const TValueKey& key) const
    {
        return std::hash<const void*>()(key.Instance) ^ (std::hash<const void*>()(key.Prop) << 1);
    }
};

// The components and properties of the changes, each once, in order.
TDocumentChange DescribeChanges(const std::vector<TValueChange>& changes);

class TFormDocument::TStep {
public:
    std::vector<TValueChange> Changes;
    // Components added, deleted, moved or renamed, in the order made.
    std::vector<std::unique_ptr<TStructureEdit>> Edits;

    // A later change of a value already in the step keeps the first old
    // value and takes the new one.
    void Add(std::vector<TValueChange> changes);
    // Drops what a group wrote and then took back.
    void DropUnchanged();
    TDocumentChange Describe(bool back = false) const;
    void WriteBack(bool before) const;
    std::string Caption() const;

private:
    std::unordered_map<TValueKey, size_t, THashValueKey> FIndex;
};

// The values a write may change, read before it.
struct TFormDocument::TPending {
    std::vector<vcl::TPersistent*> Components;
    std::vector<std::string> Properties;
    std::vector<TValueChange> Before;
    // The pop-up forms of a session.
    std::vector<vcl::forms::TForm*> Forms;
    bool Wrote = false;

    void Read();
    // Whether anything differs now from what was read.
    bool Changed() const;
    // What differs now from what was read, made of what was read in its
    // place.
    std::vector<TValueChange> TakeChanges();
    // What differs now from what was read.
    std::vector<TValueChange> Changes() const;
};

}
