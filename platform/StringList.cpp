/*
 * Holds lines of text in a vector, converts them to and from a single text, and copies them
 * between lists, with an object of unsuitable type refused by an exception.
 */
#include "StringList.h"

namespace vcl {

VCL_CLASS_INFO(TStrings, TPersistent)

const std::string& TStrings::Strings(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FLines[static_cast<size_t>(index)];
}

std::string TStrings::GetText() const
{
    std::string text;
    for (const std::string& line : FLines) {
        text += line;
        text += '\n';
    }
    return text;
}

void TStrings::SetText(const std::string& text)
{
    // Built apart and moved in at the end, so a failure midway keeps the old lines.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        size_t last = end;
        // The bound keeps an empty first line from reading before the text. "a\r\n\nb" gives "a",
        // "" and "b".
        if (last > start && text[last - 1] == '\r')
            --last;
        lines.push_back(text.substr(start, last - start));
        start = next;
    }
    FLines = std::move(lines);
}

void TStrings::Assign(const TPersistent& source)
{
    if (const auto* strings = dynamic_cast<const TStrings*>(&source)) {
        FLines = strings->FLines;
        return;
    }
    TPersistent::Assign(source);
}

void AssignStringsFrom(TStrings& strings, TObject* source)
{
    if (!source)
        throw EConvertError("Cannot assign a nil to a TStrings");
    // This test is what makes the static_cast below valid, and the nil test has to precede it.
    if (!source->Is<TPersistent>())
        throw EConvertError("Cannot assign a " + source->ClassName() + " to a TStrings");
    strings.Assign(static_cast<const TPersistent&>(*source));
}

}
