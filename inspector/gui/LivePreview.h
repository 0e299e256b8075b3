#pragma once

// What a text typed into a row would give, found without writing anything:
// the row's own SetValue applied to a copy of the selected components,
// made through the form writer and reader, and the row's value read there.

#include "inspector/core/InspectorModel.h"

#include <exception>
#include <string>
#include <vector>

namespace inspector::gui {

struct TPreview {
    // The value text the row would show, or the error's message.
    std::string Text;
    bool Failed = false;
    // The failure's exception class, for a tooltip.
    std::string ErrorClass;
};

TPreview PreviewValue(const TInspectorModel& model, const std::string& path, const std::string& text);
// The same on some of the model's components, as if only they were selected.
TPreview PreviewValue(const TInspectorModel& model, const std::vector<vcl::TPersistent*>& selection,
    const std::string& path, const std::string& text);

// The message a person reads, as the window shows a failure: "'x' is not
// a valid integer value". The exception's class ("EConvertError") is only
// for a tooltip.
std::string DescribeError(const std::exception& error);
std::string ErrorClassOf(const std::exception& error);

}
