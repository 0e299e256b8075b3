#pragma once

// The batch interpreter's own: what a command works on and its row of the
// command table, shared by the files that hold the commands' handlers.

#include "inspector/core/CommandError.h"
#include "inspector/core/FormDocument.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace inspector {
class TPackageSet;
}

namespace inspector::batch {

// A text of the command language in the user's language (the texts are
// marked with QT_TRANSLATE_NOOP where they are written), with %1 as `arg`.
std::string Translated(const char* text, const std::string& arg = {});

struct TCommand;

// What a command works on. Args[0] is the command's name; the arguments
// have been counted against the command's bounds.
struct TCommandContext {
    // Every write goes through the document. It is made the first time a
    // command asks for it, so a command that needs no form (packages, help)
    // never makes one.
    const std::function<TFormDocument&()>& GetDocument;
    // The command's output.
    std::ostream& Out;
    const std::vector<std::string>& Args;
    const TCommand& Command;
    const std::function<bool(std::string& line)>& ReadLine;
    // The inspector's packages; null where it has none to manage.
    TPackageSet* Packages = nullptr;
    bool Quit = false;

    TPackageSet& PackageSet() const
    {
        if (Packages == nullptr)
            throw ECommandError(
                Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "packages cannot be loaded or unloaded here")));
        return *Packages;
    }

    TFormDocument& Document() const { return GetDocument(); }
    TInspectorModel& Model() const { return GetDocument().Model(); }

    size_t Count() const { return Args.size() - 1; }

    TInspectorRow& Row(const std::string& path) const
    {
        TInspectorModel& model = Model();
        if (model.Selection().empty())
            throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "nothing is selected")));
        TInspectorRow* row = model.FindRow(path);
        if (!row)
            throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "no row '%1'"), vcl::MessageExcerpt(path)));
        return *row;
    }

    vcl::TComponent& Component(const std::string& name) const
    {
        vcl::TComponent* component = Model().FindComponent(name);
        if (!component)
            throw ECommandError(
                Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "no component '%1'"), vcl::MessageExcerpt(name)));
        return *component;
    }
};

// A command is its row in Commands below and its handler: nothing else
// names it.
struct TCommand {
    const char* Name;
    // Arguments after the command's name.
    size_t MinArgs;
    size_t MaxArgs;
    const char* Usage;
    // What `help COMMAND` says of it, and a line to show it at work.
    const char* Summary;
    const char* Example;
    void (*Run)(TCommandContext& context);
    // The last argument is the rest of the line, blanks and all: a value
    // such as "[fsBold, fsItalic]" or "Width div 2 + 4" needs no quotes.
    bool LastIsRest = false;
};

// A number above zero, for a size: ECommandError naming `what` otherwise.
int32_t ReadSize(const std::string& text, const char* what);
// "COMP.PROP[.SUB]" in the first argument: the component and the property
// path after it.
std::pair<vcl::TComponent*, std::string> PropertyArgument(const TCommandContext& context);

// Pictures and drawings (PictureCommands.cpp).
void RunLoad(TCommandContext& context);
void RunClear(TCommandContext& context);
void RunDraw(TCommandContext& context);
void RunList(TCommandContext& context);

// The components themselves (ComponentCommands.cpp).
void RunClasses(TCommandContext& context);
void RunTree(TCommandContext& context);
void RunAdd(TCommandContext& context);
void RunDelete(TCommandContext& context);
void RunCopy(TCommandContext& context);
void RunPaste(TCommandContext& context);

}
