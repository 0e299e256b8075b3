#pragma once

// Replacing a file so that a reader sees the old content or the new, never
// a part of either.

#include <string>

namespace vcl {

// Writes `content` to a new file beside `path`, flushes it to the disk and
// renames it over `path`, keeping the permissions of the file it replaces.
// A symbolic link is followed: the file it points to is replaced and the
// link stays. A file the user may not write is refused as a plain write
// would refuse it; what is no plain file (a device, a pipe) is written in
// place. EWriteError "Cannot write file ..." on failure, which leaves an
// existing file as it was and no temporary file behind.
void WriteFileAtomically(const std::string& path, const std::string& content);

// The system's text for an errno value.
std::string SystemErrorText(int code);

}
