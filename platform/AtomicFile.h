#pragma once

// Replacing a file so that a reader sees the old content or the new, never
// a part of either.

#include <string>

namespace vcl {

// Writes `content` to a new file beside `path`, flushes it to the disk and
// renames it over `path`, keeping the permissions of the file it replaces.
// EWriteError "Cannot write file ..." on failure, which leaves an existing
// file as it was and no temporary file behind.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The system's text for an errno value.
std::string SystemErrorText(int code);

}
