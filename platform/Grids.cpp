/*
 * Builds the grid options' type information on first call, then returns the same static objects.
 */
#include "Grids.h"

namespace vcl {

PTypeInfo TypeInfo_TGridOption()
{
    // The names follow the enum's order: goEditing, at index 10, has ordinal 10.
    static const TTypeInfo info = MakeEnumType("TGridOption",
        { "goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect", "goDrawFocusSelected",
            "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
            "goAlwaysShowEditor", "goThumbTracking" });
    return &info;
}

PTypeInfo TypeInfo_TGridOptions()
{
    static const TTypeInfo info = MakeSetType("TGridOptions", TypeInfo_TGridOption());
    return &info;
}

}
