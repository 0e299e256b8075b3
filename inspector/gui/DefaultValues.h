#pragma once

// The values a new component has: for each class, a component made fresh
// through the class registry and its rows read through the same editors
// the grid uses, so a default compares with a row's value as text. A row
// whose value differs from its default is drawn with its name in bold,
// and resetting writes the default back through the row's SetValue.

#include "inspector/core/FormDocument.h"
#include "inspector/core/InspectorModel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace inspector::gui {

class TDefaultValues {
public:
    TDefaultValues();
    ~TDefaultValues();
    TDefaultValues(const TDefaultValues&) = delete;
    TDefaultValues& operator=(const TDefaultValues&) = delete;

    // The text the row at `path` shows on a new component of the class;
    // none when the class cannot be made or has no such row.
    std::optional<std::string> DefaultOf(const vcl::TClassInfo& classInfo, const std::string& path);
    // The default of the row's first component.
    std::optional<std::string> DefaultOf(TInspectorRow& row);
    // Whether any selected component's value differs from the default of
    // its class; components that differ from one another count as changed.
    bool IsChanged(TInspectorRow& row) { return IsChanged(row, row.Path()); }
    // The same with the row's path known, as the grid's lines keep it.
    bool IsChanged(TInspectorRow& row, const std::string& path);
    // Forgets every default and frees the fresh components with their
    // editors, as before the package that made the editors goes; they are
    // made again when next asked for.
    void Clear();
    // Whether Reset can write the row: it is writable and has a default.
    bool CanReset(TInspectorRow& row);
    // Writes to each selected component the default of its class. One
    // class: through the row itself; several: through a row of each
    // component's own, so that each gets its own class's default. Either
    // way through the document, as one undo step.
    void Reset(TFormDocument& document, TInspectorRow& row);

private:
    struct TFresh {
        std::unique_ptr<vcl::TComponent> Instance;
        std::unique_ptr<TInspectorModel> Model;
    };
    TFresh* FreshOf(const vcl::TClassInfo& classInfo);
    // The cached text, valid while the cache lives.
    const std::optional<std::string>& Lookup(const vcl::TClassInfo& classInfo, const std::string& path);

    // Declared before the cache; a class that cannot be made has a null entry.
    std::map<const vcl::TClassInfo*, std::unique_ptr<TFresh>> FFresh;
    // By class, then by the path as the rows spell it; looked up on every
    // paint of every line, so without making a key.
    std::map<const vcl::TClassInfo*, std::map<std::string, std::optional<std::string>, std::less<>>> FTexts;
};

// The row name's tooltip: its type, its editor class and its default.
std::string DescribeRow(TInspectorRow& row, TDefaultValues& defaults);

}
