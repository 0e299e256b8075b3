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
// binary data a class stores itself (platform/BinaryProperties.h).

#include "platform/BinaryProperties.h"
#include "platform/Classes.h"
#include "FormKept.h"
#include "FormReader.h"
#include "FormWriter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vcl {

// The most of a form file that is read: a pipe that brings text without
// end stops there.
constexpr uint64_t FormFileLimit = uint64_t { 256 } << 20;

// EReadError when the file cannot be read or is larger than `limit` bytes;
// EParserError as ReadComponentText. `progress`, if given, is told the
// bytes read of the file, then those the reader has read of its text, out
// of twice the file's size.
std::unique_ptr<TComponent> ReadComponentFile(
    const std::string& path, const TReadProgress& progress = {}, uint64_t limit = FormFileLimit);
// Writes to a new file beside `path` and renames it over `path`, so a
// failure leaves an existing file as it was; EWriteError on failure.
// `progress` as WriteComponentText's.
void WriteComponentFile(const std::string& path, const TComponent& root, const TWriteProgress& progress = {});

}
