#pragma once

// The text form format: a root component with its published properties and
// the components it owns, as the designer stores a form.
//
//   object Form1: TSampleForm
//     Caption = 'Demo'
//     object Sample1: TSampleComponent
//       Width = 100
//       Font.Size = 8
//     end
//   end

#include "Classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// Reads a form text; every component in it, however deeply nested in the
// text, is owned by the root, in the order the text lists them. A malformed
// text, an unknown class or property, or a value that does not fit its
// property raises EParserError "Line L, column C: ..."; nothing of the
// partly read form survives.
std::unique_ptr<TComponent> ReadComponentText(const std::string& text);

// Writes the root's published properties and, nested one level, every
// component it owns, so that ReadComponentText gives back the same values.
std::string WriteComponentText(const TComponent& root);

// EReadError when the file cannot be read; EParserError as above.
std::unique_ptr<TComponent> ReadComponentFile(const std::string& path);
// Writes to a new file beside `path` and renames it over `path`, so a
// failure leaves an existing file as it was; EWriteError on failure.
void WriteComponentFile(const std::string& path, const TComponent& root);

// Binary data in braces ("Data = {0A1B...}") belongs to classes that store
// something no published property describes. A class takes such data by
// also deriving from this interface.
class IBinaryProperties {
public:
    using TBinaryWriter = std::function<void(const std::string& name, const std::vector<uint8_t>& data)>;

    virtual ~IBinaryProperties() = default;

    // False when the class takes no binary data of that name.
    virtual bool ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data) = 0;
    // Calls `write` once for every binary property to store.
    virtual void WriteBinaryProperties(const TBinaryWriter& write) const = 0;
};

}
