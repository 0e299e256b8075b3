/*
 * Runs the batch commands that list classes and show, add, delete, copy and paste components, and
 * reads the form text that paste needs. Args[0] is the command itself, so the arguments start at
 * 1. Changes go through the context's document, while tree and copy only read the model's form.
 * Paste reads its whole text before it touches the document, so input that fails to read changes
 * nothing.
 */
#include "inspector/cli/ComponentCommands.h"

#include "inspector/cli/CommandContext.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormEditing.h"
#include "platform/AtomicFile.h"
#include "platform/CharClasses.h"
#include "platform/FileContent.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <ostream>

namespace inspector {

using namespace vcl;

namespace {

// The word ends at the first character that cannot be part of an identifier, so "end>", which
// closes the last item of a collection, counts as "end".
std::string FirstWord(const std::string& line)
{
    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    size_t end = pos;
    while (end < line.size() && IsIdentChar(line[end]))
        ++end;
    return line.substr(pos, end - pos);
}

// Takes the arguments from `first` up to but not including `last`; RunCopy uses this to leave out
// its last argument, the file.
std::vector<TComponent*> NamedComponents(const batch::TCommandContext& context, size_t first, size_t last)
{
    std::vector<TComponent*> components;
    for (size_t i = first; i < last; ++i)
        components.push_back(&context.Component(context.Args[i]));
    return components;
}

// Count leaves out the command, so Count() >= index means that Args[index] exists. Null stands for
// no parent given.
TComponent* ParentArgument(const batch::TCommandContext& context, size_t index)
{
    return context.Count() >= index ? &context.Component(context.Args[index]) : nullptr;
}

}

namespace batch {

void RunClasses(TCommandContext& context)
{
    for (const TClassInfo* info : RegisteredClasses()) {
        if (info->CanCreate())
            context.Out << info->ClassName() << '\n';
    }
}

void RunTree(TCommandContext& context)
{
    context.Out << ComponentTreeText(context.Model().Form());
}

// Adding, deleting and pasting are steps of the document, which selects
// what came and drops what went from the selection.
void RunAdd(TCommandContext& context)
{
    const TComponent& added = context.Document().AddComponent(ComponentClass(context.Args[1]), ParentArgument(context, 2));
    context.Out << added.Name() << '\n';
}

void RunDelete(TCommandContext& context)
{
    context.Document().DeleteComponents(NamedComponents(context, 1, context.Args.size()));
}

void RunCopy(TCommandContext& context)
{
    // The text is complete before the file is written, so a copy that fails leaves an existing
    // file alone.
    const std::string text = CopyComponents(context.Model().Form(), NamedComponents(context, 1, context.Args.size() - 1));
    if (context.Args.back() == "-")
        context.Out << text;
    else
        WriteFileAtomically(context.Args.back(), text);
}

void RunPaste(TCommandContext& context)
{
    const std::string& file = context.Args[1];
    std::string text;
    if (file == "-") {
        // ReadLine may be unset, and calling an empty function would raise an error that says
        // nothing about the input.
        if (!context.ReadLine)
            throw ECommandError("no input to paste from");
        text = ReadObjectLines(context.ReadLine);
    } else {
        text = ReadTextFile(file);
    }
    for (const TComponent* component : context.Document().PasteComponents(text, ParentArgument(context, 2)))
        context.Out << component->Name() << '\n';
}

}

std::string ReadTextFile(const std::string& path)
{
    const std::string quoted = "\"" + MessageExcerpt(path) + "\"";
    constexpr uint64_t limit = uint64_t { 64 } << 20;
    std::string text;
    try {
        text = ReadFileContent(path, limit);
    } catch (const EFileReadError& e) {
        throw ECommandError("cannot read " + quoted + ": " + e.Reason());
    }
    if (text.find('\0') != std::string::npos)
        throw ECommandError("cannot read " + quoted + ": not a text file");
    return text;
}

std::string ReadObjectLines(const std::function<bool(std::string& line)>& readLine)
{
    std::string text;
    int32_t depth = 0;
    bool begun = false;
    std::string line;
    // Stops right at the "end" that closes the first outer object and leaves the lines after it
    // unread. For object, object, end, end the depth goes 1, 2, 1, 0.
    while (!begun || depth > 0) {
        if (!readLine(line))
            throw ECommandError(begun ? "the input ended inside an object" : "the input ended before any object");
        text += line;
        text += '\n';
        const std::string word = FirstWord(line);
        // Collection items are closed by "end" too, so they must be counted, or their "end" would
        // close the object around them. An "item" before any object is refused below.
        if (SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline")
            || (begun && SameText(word, "item"))) {
            ++depth;
            begun = true;
        } else if (SameText(word, "end") && begun) {
            --depth;
        } else if (!begun && !word.empty()) {
            // Lines without a leading word, such as blank ones, may come before the first object.
            throw ECommandError("expected 'object' to begin the components, not '" + MessageExcerpt(word) + "'");
        }
    }
    return text;
}

}
