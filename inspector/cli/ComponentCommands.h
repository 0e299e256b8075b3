#pragma once

// What the commands that copy and paste components read: form text from a
// file, or from the lines that follow the command.

#include <functional>
#include <string>

namespace inspector {

// The text of a file of form text: ECommandError for a file that cannot be
// read, is no regular file (a directory, a device, a pipe), holds a zero
// byte or brings more than 64 MB.
std::string ReadTextFile(const std::string& path);

// The text of `paste -`: lines read until the objects begun are ended,
// "object" (or "inherited", "inline", "item") opening and "end" closing
// one; ECommandError when the input ends first.
std::string ReadObjectLines(const std::function<bool(std::string& line)>& readLine);

}
