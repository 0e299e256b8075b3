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
//
// The reader (FormReader.h) and the writer (FormWriter.h) also read and
// write one property's value text; this header adds the files and the
// binary data a class stores itself.

#include "Classes.h"
#include "FormReader.h"
#include "FormWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

// EReadError when the file cannot be read; EParserError as ReadComponentText.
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
