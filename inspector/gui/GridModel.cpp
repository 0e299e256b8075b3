/*
 * Flattens the tree of inspector rows into the list of lines the grid shows. A change of filter,
 * favourites or expansion stores its state and then runs Reload, which builds the whole list
 * again: pinned rows first, then the rest, with AddLine and AddLines calling each other to go down
 * the tree. The state is kept by upper-cased path and not by row, so it still holds once the rows
 * have been remade.
 */
#include "inspector/gui/GridModel.h"

#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

namespace inspector::gui {

namespace {

// How deep a filter looks below the top rows; nested objects may refer to
// each other, so the search has to stop somewhere.
constexpr int FilterDepth = 4;

bool ContainsText(const std::string& text, const std::string& part)
{
    return vcl::UpperCase(text).find(vcl::UpperCase(part)) != std::string::npos;
}

// Sub-rows as the editor gives them; an editor that cannot give them has
// none.
const std::vector<std::unique_ptr<TInspectorRow>>& SubRowsOf(TInspectorRow& row)
{
    // Callers get a reference, so the empty list has to outlive the call.
    static const std::vector<std::unique_ptr<TInspectorRow>> none;
    try {
        return row.SubRows();
    } catch (const std::exception&) {
        return none;
    }
}

// An editor that cannot tell its attributes has no sub-rows.
bool HasSubRowsOf(const TInspectorRow& row)
{
    return (AttributesOf(row.Editor()) & dsgn::paSubProperties) != 0;
}

}

std::string PathKey(const std::string& path)
{
    return vcl::UpperCase(path);
}

bool IsNumeric(dsgn::TPropertyEditor& editor)
{
    const vcl::PTypeInfo type = editor.GetPropType();
    return type
        && (type->Kind == vcl::TTypeKind::tkInteger || type->Kind == vcl::TTypeKind::tkInt64
            || type->Kind == vcl::TTypeKind::tkFloat);
}

// The attributes are asked first, so the values are only fetched from a writable list. Two values
// are not enough: they must be the Boolean identifiers in their own order, so another enumeration
// of two values stays a plain list.
bool IsCheckBox(dsgn::TPropertyEditor& editor)
{
    const dsgn::TPropertyAttributes attributes = AttributesOf(editor);
    if (!(attributes & dsgn::paValueList) || (attributes & dsgn::paReadOnly))
        return false;
    std::vector<std::string> values;
    try {
        editor.GetValues([&](const std::string& value) { values.push_back(value); });
    } catch (const std::exception&) {
        return false;
    }
    const auto& idents = vcl::BooleanIdents();
    return values.size() == 2 && values[0] == idents[0] && values[1] == idents[1];
}

std::string NameOf(const vcl::TPersistent& object)
{
    const auto* component = dynamic_cast<const vcl::TComponent*>(&object);
    return component && !component->Name().empty() ? component->Name() : object.ClassName();
}

dsgn::TPropertyAttributes AttributesOf(dsgn::TPropertyEditor& editor)
{
    try {
        return editor.GetAttributes();
    } catch (const std::exception&) {
        return dsgn::paReadOnly;
    }
}

TGridModel::TGridModel(TInspectorModel& model)
    : FModel(model)
{
}

void TGridModel::Reload()
{
    FLines.clear();
    for (const std::string& path : FFavourites) {
        TInspectorRow* row = nullptr;
        // A pinned path that the present selection lacks is passed over but stays in FFavourites,
        // so its line comes back with a selection that has it.
        try {
            row = FModel.FindRow(path);
        } catch (const std::exception&) {
        }
        if (row && (FFilter.empty() || Matches(*row, 0)))
            AddLine(*row, 0, true);
    }
    // Counted before the other rows are added, and nested lines count too: two pinned rows, one
    // open with three sub-rows, give 5.
    FFavouriteLines = static_cast<int>(FLines.size());
    AddLines(FModel.Rows(), 0);
}

void TGridModel::AddLines(const std::vector<std::unique_ptr<TInspectorRow>>& rows, int depth)
{
    for (const auto& row : rows) {
        if (!FFilter.empty() && !Matches(*row, depth))
            continue;
        if (!FFavouriteKeys.empty() && FFavouriteKeys.count(PathKey(row->Path())))
            continue;
        AddLine(*row, depth, false);
    }
}

// Adds the row, then what lies below it, so a parent comes right before its nested lines. With the
// filter "size", a Font row opens to show its Size although nobody expanded it; FExpanded is not
// touched, so clearing the filter brings back the user's own state.
void TGridModel::AddLine(TInspectorRow& row, int depth, bool favourite)
{
    TGridLine line;
    line.Row = &row;
    line.Path = row.Path();
    line.Depth = depth;
    line.Expandable = HasSubRowsOf(row);
    line.Favourite = favourite;
    // While filtering, rows open to show what matched below them.
    line.Expanded = line.Expandable
        && (IsExpanded(line.Path) || (!FFilter.empty() && !ContainsText(row.Name(), FFilter) && depth < FilterDepth));
    FLines.push_back(line);
    if (!line.Expanded)
        return;
    if (favourite) {
        for (const auto& sub : SubRowsOf(row)) {
            // A row pinned on its own shows once, at the top.
            if (FFavouriteKeys.count(PathKey(sub->Path())))
                continue;
            if (FFilter.empty() || Matches(*sub, depth + 1))
                AddLine(*sub, depth + 1, true);
        }
    } else {
        AddLines(SubRowsOf(row), depth + 1);
    }
}

void TGridModel::SetFavourites(const std::vector<std::string>& paths)
{
    FFavourites = paths;
    FFavouriteKeys.clear();
    for (const std::string& path : paths)
        FFavouriteKeys.insert(PathKey(path));
    Reload();
}

// True when the row's name or one below it contains the filter. At depth 4 only the row's own name
// is still tested, which ends the search when objects refer to each other in a circle.
bool TGridModel::Matches(TInspectorRow& row, int depth) const
{
    if (ContainsText(row.Name(), FFilter))
        return true;
    if (depth >= FilterDepth || !HasSubRowsOf(row))
        return false;
    for (const auto& sub : SubRowsOf(row)) {
        if (Matches(*sub, depth + 1))
            return true;
    }
    return false;
}

int TGridModel::IndexOf(const std::string& path) const
{
    const std::string key = PathKey(path);
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (PathKey(FLines[i].Path) == key)
            return static_cast<int>(i);
    }
    return -1;
}

bool TGridModel::IsExpanded(const std::string& path) const
{
    return FExpanded.count(PathKey(path)) != 0;
}

void TGridModel::SetExpanded(const std::string& path, bool expanded)
{
    if (expanded)
        FExpanded.insert(PathKey(path));
    else
        FExpanded.erase(PathKey(path));
    Reload();
}

void TGridModel::SetFilter(const std::string& text)
{
    if (text == FFilter)
        return;
    FFilter = text;
    Reload();
}

}
