#pragma once

// The commands that change which components a form holds: add, delete and
// paste, on the inspector model, with the selection following.

#include "inspector/core/InspectorModel.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace inspector {

// Adds a component of the class in the parent named (empty: on the form),
// prints its name and selects it.
void AddComponentCommand(TInspectorModel& model, std::ostream& out, const std::string& className,
    const std::string& parentName);
// Deletes the named components with all they hold; what is selected of
// them leaves the selection. Prints nothing.
void DeleteComponentsCommand(TInspectorModel& model, const std::vector<std::string>& names);
// Writes the named components with all they hold as form text to the
// file, or to `out` for "-"; prints nothing else.
void CopyComponentsCommand(
    TInspectorModel& model, std::ostream& out, const std::vector<std::string>& names, const std::string& file);
// Pastes the components of form text into the parent named (empty: on the
// form), prints their names, one a line, and selects the outermost.
void PasteComponentsCommand(
    TInspectorModel& model, std::ostream& out, const std::string& text, const std::string& parentName);

// The text of a file of form text: ECommandError for a file that cannot be
// read, is no regular file (a directory, a device, a pipe), holds a zero
// byte or is larger than 64 MB.
std::string ReadTextFile(const std::string& path);

// The text of `paste -`: lines read until the objects begun are ended,
// "object" (or "inherited", "inline", "item") opening and "end" closing
// one; ECommandError when the input ends first.
std::string ReadObjectLines(const std::function<bool(std::string& line)>& readLine);

}
