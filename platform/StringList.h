#pragma once

// A list of strings as components publish one: the lines of a memo, the
// items of a list or combo box. A form file keeps it as a list of string
// values in parentheses.

#include "Classes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

class TStrings : public TPersistent {
public:
    VCL_CLASS(TStrings)

    int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
    // EListError for an index outside 0 .. Count - 1.
    const std::string& Strings(int32_t index) const;
    const std::vector<std::string>& Lines() const { return FLines; }
    void SetLines(std::vector<std::string> lines) { FLines = std::move(lines); }
    void Add(std::string line) { FLines.push_back(std::move(line)); }
    void Clear() { FLines.clear(); }

    // The lines, each ended with a line feed.
    std::string GetText() const;
    // Splits at each line feed (a carriage return before it is dropped); a
    // last line without one is a line too, so "a\nb" and "a\nb\n" are both
    // two lines and "" none.
    void SetText(const std::string& text);

    // Another TStrings' lines.
    void Assign(const TPersistent& source) override;

private:
    std::vector<std::string> FLines;
};

// Copies `source` into `strings`, as a published string list's writer does:
// EConvertError for nil or for an object that is no string list.
void AssignStringsFrom(TStrings& strings, TObject* source);

}
