#pragma once

// The grid's lines: the inspector model's rows flattened in display order,
// nested rows under their parents while these are expanded, and only the
// rows a filter lets through. Rows are known by their path, so what is
// expanded and which row is current survive every remaking of the rows.

#include "inspector/core/InspectorModel.h"

#include <set>
#include <string>
#include <vector>

namespace inspector::gui {

struct TGridLine {
    TInspectorRow* Row = nullptr;
    std::string Path;
    int Depth = 0;
    bool Expandable = false;
    bool Expanded = false;
    // In the favourites section at the top, or nested under a row there.
    bool Favourite = false;
};

class TGridModel {
public:
    // The model is not owned; it must outlive the grid model.
    explicit TGridModel(TInspectorModel& model);

    TInspectorModel& Model() const { return FModel; }

    // Makes the lines anew from the model's rows; call after each change of
    // the rows (selection, write, rebuild). Every line reference is stale
    // afterwards.
    void Reload();
    const std::vector<TGridLine>& Lines() const { return FLines; }
    // The line of the row at `path` (case ignored); -1 when none shows.
    int IndexOf(const std::string& path) const;

    bool IsExpanded(const std::string& path) const;
    // Expands or collapses the row at `path`, and reloads.
    void SetExpanded(const std::string& path, bool expanded);

    // Only rows whose names contain the text (case ignored) show, with
    // the rows above them; empty shows every row.
    void SetFilter(const std::string& text);
    const std::string& Filter() const { return FFilter; }

    // Pinned rows come first, in the order given, each with its nested
    // rows; they do not show again below. Reloads.
    void SetFavourites(const std::vector<std::string>& paths);
    // How many lines the favourites section has (the first ones).
    int FavouriteLines() const { return FFavouriteLines; }

private:
    void AddLines(const std::vector<std::unique_ptr<TInspectorRow>>& rows, int depth);
    void AddLine(TInspectorRow& row, int depth, bool favourite);
    bool Matches(TInspectorRow& row, int depth) const;

    TInspectorModel& FModel;
    // Upper-cased paths.
    std::set<std::string> FExpanded;
    std::string FFilter;
    std::vector<std::string> FFavourites;
    // Upper-cased, for the rows below the section.
    std::set<std::string> FFavouriteKeys;
    int FFavouriteLines = 0;
    std::vector<TGridLine> FLines;
};

// The path as the grid compares it.
std::string PathKey(const std::string& path);

// Rows whose text is a number: an expression is worth previewing there,
// and a drag on the name changes it.
bool IsNumeric(dsgn::TPropertyEditor& editor);

// Rows of a Boolean value, or of one element of a set: their values are
// the two Boolean identifiers, and a click on the box at the value's left
// (or Space) toggles them. False for a read-only row.
bool IsCheckBox(dsgn::TPropertyEditor& editor);

// A selected object as the window names it: a component by its name, else
// by its class.
std::string NameOf(const vcl::TPersistent& object);

// The editor's attributes; an editor that cannot tell them is taken as
// read-only, so that no event handler lets its exception out.
dsgn::TPropertyAttributes AttributesOf(dsgn::TPropertyEditor& editor);

}
