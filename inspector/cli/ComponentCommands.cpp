#include "inspector/cli/ComponentCommands.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormEditing.h"
#include "platform/AtomicFile.h"
#include "platform/CharClasses.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace inspector {

using namespace vcl;

namespace {

TComponent& Named(TInspectorModel& model, const std::string& name)
{
    TComponent* component = model.FindComponent(name);
    if (!component)
        throw ECommandError("no component '" + MessageExcerpt(name) + "'");
    return *component;
}

TComponent* Parent(TInspectorModel& model, const std::string& name)
{
    return name.empty() ? nullptr : &Named(model, name);
}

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

}

void AddComponentCommand(
    TInspectorModel& model, std::ostream& out, const std::string& className, const std::string& parentName)
{
    TComponent& added = AddComponent(model.Form(), ComponentClass(className), Parent(model, parentName));
    model.Select({ &added });
    out << added.Name() << '\n';
}

void DeleteComponentsCommand(TInspectorModel& model, const std::vector<std::string>& names)
{
    std::vector<TComponent*> components;
    for (const std::string& name : names)
        components.push_back(&Named(model, name));
    const std::vector<TComponent*> going = ComponentsWithDescendants(model.Form(), components);
    std::vector<TPersistent*> staying;
    for (TPersistent* selected : model.Selection()) {
        if (std::find(going.begin(), going.end(), selected) == going.end())
            staying.push_back(selected);
    }
    // The rows of what goes are dropped before it does.
    model.Select(std::move(staying));
    RemoveComponents(model.Form(), components);
}

void CopyComponentsCommand(
    TInspectorModel& model, std::ostream& out, const std::vector<std::string>& names, const std::string& file)
{
    std::vector<TComponent*> components;
    for (const std::string& name : names)
        components.push_back(&Named(model, name));
    const std::string text = CopyComponents(model.Form(), components);
    if (file == "-")
        out << text;
    else
        WriteFileAtomically(file, text);
}

void PasteComponentsCommand(
    TInspectorModel& model, std::ostream& out, const std::string& text, const std::string& parentName)
{
    const std::vector<TComponent*> pasted = PasteComponents(model.Form(), text, Parent(model, parentName));
    std::vector<TPersistent*> outermost;
    for (TComponent* component : pasted) {
        out << component->Name() << '\n';
        if (std::find(pasted.begin(), pasted.end(), TreeParent(model.Form(), *component)) == pasted.end())
            outermost.push_back(component);
    }
    model.Select(std::move(outermost));
}

std::string ReadTextFile(const std::string& path)
{
    const std::string quoted = "\"" + MessageExcerpt(path) + "\"";
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error)
        throw ECommandError("cannot open " + quoted + ": " + error.message());
    if (!std::filesystem::is_regular_file(status))
        throw ECommandError("cannot read " + quoted + ": not a regular file");
    constexpr uintmax_t limit = 64u << 20;
    if (std::filesystem::file_size(path, error) > limit)
        throw ECommandError("cannot read " + quoted + ": larger than 64 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ECommandError("cannot open " + quoted);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ECommandError("cannot read " + quoted);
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
    while (!begun || depth > 0) {
        if (!readLine(line))
            throw ECommandError(begun ? "the input ended inside an object" : "the input ended before any object");
        text += line;
        text += '\n';
        const std::string word = FirstWord(line);
        if (SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline")
            || (begun && SameText(word, "item"))) {
            ++depth;
            begun = true;
        } else if (SameText(word, "end") && begun) {
            --depth;
        } else if (!begun && !word.empty()) {
            throw ECommandError("expected 'object' to begin the components, not '" + MessageExcerpt(word) + "'");
        }
    }
    return text;
}

}
