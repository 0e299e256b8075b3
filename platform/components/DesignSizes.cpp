/*
 * Finds the starting size of a new control by comparing class names, from the control's own class
 * up through its ancestors, with a fixed table.
 */
#include "DesignSizes.h"

#include <string_view>

namespace vcl {

namespace {

struct TSizeEntry {
    std::string_view ClassName;
    TDesignSize Size;
};

// The names differ from row to row, so the order of the rows does not affect the result.
constexpr TSizeEntry Sizes[] {
    { "TButton", { 75, 25 } },
    { "TBitBtn", { 75, 25 } },
    { "TSpeedButton", { 23, 22 } },
    { "TLabel", { 65, 13 } },
    { "TEdit", { 121, 21 } },
    { "TMemo", { 185, 89 } },
    { "TCheckBox", { 97, 17 } },
    { "TRadioButton", { 113, 17 } },
    { "TRadioGroup", { 185, 105 } },
    { "TComboBox", { 145, 21 } },
    { "TListBox", { 121, 97 } },
    { "TPanel", { 185, 41 } },
    { "TGroupBox", { 185, 105 } },
    { "TScrollBox", { 185, 41 } },
    { "TSplitter", { 3, 100 } },
    { "TBevel", { 50, 50 } },
    { "TShape", { 65, 65 } },
    { "TImage", { 105, 105 } },
    { "TStringGrid", { 320, 120 } },
    { "TDrawGrid", { 320, 120 } },
    { "TPageControl", { 289, 193 } },
    { "TStatusBar", { 185, 19 } },
    { "TTrackBar", { 150, 45 } },
    { "TDateTimePicker", { 186, 21 } },
};

}

TDesignSize NewControlSize(const TClassInfo& classInfo)
{
    // The nearest class of the set the class comes from.
    for (const TClassInfo* each = &classInfo; each; each = each->ClassParent()) {
        // The whole table is searched for one class before its parent is tried, so the nearest
        // listed class wins: a class derived from TEdit without a row of its own gets 121 by 21.
        for (const TSizeEntry& entry : Sizes) {
            if (entry.ClassName == each->ClassName())
                return entry.Size;
        }
    }
    return { 75, 25 };
}

}
