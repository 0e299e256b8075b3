#pragma once

// The grid's options, as grids publish them.

#include "TypInfo.h"

#include <cstdint>

namespace vcl {

enum class TGridOption : uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
// Bit n for the option with ordinal value n.
using TGridOptions = TSetValue;

PTypeInfo TypeInfo_TGridOption();
PTypeInfo TypeInfo_TGridOptions();

}
