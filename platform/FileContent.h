#pragma once

// Reading a whole file from outside the program (an image, a script, a
// catalog, a history) without trusting what it says of itself: only a
// plain file is read, and only up to a limit on the bytes actually read,
// so that a device, a pipe or a file that grows cannot fill the memory.

#include "Exceptions.h"

#include <cstdint>
#include <string>

namespace vcl {

// "Cannot read file "PATH": REASON"; the reason alone is kept for readers
// that name the file in their own words.
class EFileReadError : public EReadError {
public:
    EFileReadError(const std::string& path, std::string reason);
    const std::string& Reason() const { return FReason; }

private:
    std::string FReason;
};

// What a file that is no plain file is, for messages: "a folder", "a
// device", "a pipe", "a socket"; empty for a plain file.
std::string NonRegularKind(unsigned mode);

// The whole content of the plain file `path`, at most `limit` bytes.
// EFileReadError with the system's text when it cannot be opened or read,
// "it is a folder" (a device, a pipe, a socket: "..., not a file"), or
// "the file is larger than LIMIT bytes" as soon as more than `limit`
// bytes have come. Never blocks on a pipe without a writer.
std::string ReadFileContent(const std::string& path, uint64_t limit);

}
