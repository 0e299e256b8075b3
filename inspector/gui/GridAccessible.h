#pragma once

// The grid as a screen reader sees it (Qt's accessibility interface): a
// tree whose items are the grid's lines, each with the row's name and its
// value text, its state (current, expandable, read-only) and where it is.

namespace inspector {
struct TDocumentChange;
}

namespace inspector::gui {

class TPropertyGrid;

// Makes Qt ask this file for the grid's interface; once is enough.
void InstallGridAccessibility();
// Tells an active screen reader which line is current now.
void NotifyCurrentLine(TPropertyGrid& grid);
// Tells an active screen reader the new values of the lines whose property
// `change` wrote, after the grid has read them anew.
void NotifyChangedValues(TPropertyGrid& grid, const TDocumentChange& change);
}
