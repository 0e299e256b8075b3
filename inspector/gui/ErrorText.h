#pragma once

// How the window shows a failure.

#include <exception>
#include <string>

namespace inspector::gui {

// The message a person reads, as the window shows a failure: "'x' is not
// a valid integer value". The exception's class ("EConvertError") is only
// for a tooltip.
std::string DescribeError(const std::exception& error);
std::string ErrorClassOf(const std::exception& error);

}
