#pragma once

// What a text typed into a row would give, found without writing anything:
// the row's own SetValue applied to a copy of the selected components,
// made through the form writer and reader, and the row's value read there.

#include "inspector/core/InspectorModel.h"

#include <exception>
#include <string>

namespace inspector::gui {

struct TPreview {
    // The value text the row would show, or the error's class and message.
    std::string Text;
    bool Failed = false;
};

TPreview PreviewValue(const TInspectorModel& model, const std::string& path, const std::string& text);

// "EConvertError: 'x' is not a valid integer value", as the window shows
// a failure.
std::string DescribeError(const std::exception& error);

}
