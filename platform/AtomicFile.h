#pragma once

// Replacing a file so that a reader sees the old content or the new, never
// a part of either. Every file the program writes goes through here.

#include "Exceptions.h"

#include <string>

namespace vcl {

// "Cannot write file "PATH": REASON"; the reason (the system's text) alone
// is kept for writers that name the file in their own words.
class EFileWriteError : public EWriteError {
public:
    EFileWriteError(const std::string& path, std::string reason);
    const std::string& Reason() const { return FReason; }

private:
    std::string FReason;
};

// Writes `content` to a new file beside `path`, flushes it to the disk and
// renames it over `path`, keeping the permissions, owner and group of the
// file it replaces (owner and group where the system permits).
// - A symbolic link is followed: the file it points to is replaced and the
//   link stays.
// - A file with more than one hard link is written in place, so that every
//   name keeps seeing it: its old content is copied beside it first and put
//   back if the write fails.
// - What is no plain file (a device, a pipe) is written in place, never
//   replaced; a pipe that no program reads is refused instead of waited on.
// - A file the user may not write is refused as a plain write would refuse
//   it.
// - The new file is unnamed until it is complete where the file system
//   allows, so a process killed half way leaves nothing; elsewhere its name
//   carries the process number and the next save removes what a dead
//   process left.
// A new file gets `newFileMode` less the process's umask.
// EFileWriteError with the system's text on failure, which leaves an
// existing file as it was and no temporary file behind.
void WriteFileAtomically(const std::string& path, const std::string& content, unsigned newFileMode = 0666);

// The system's text for an errno value.
std::string SystemErrorText(int code);

}
