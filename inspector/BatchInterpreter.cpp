/*
 * Runs text commands against an inspector model, one per line, and turns failures into printed
 * errors. RunLine converts the line to the ANSI charset, SplitArguments cuts it into arguments,
 * and Execute finds the command in the Commands table, checks the argument count and calls the
 * handler with a TCommandContext. Handlers write to the FText buffer, which RunLine sends on as
 * UTF-8 and empties; they report failure by throwing. FQuit ends the reading loops of Run and
 * RunInteractive, and FHadError, once set, makes their result 1.
 */
#include "inspector/BatchInterpreter.h"

#include "inspector/PropertyText.h"
#include "platform/CharClasses.h"
#include "platform/FormFile.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <sstream>
#include <utility>

namespace inspector {

using namespace vcl;

namespace {

// Reads the escape after a backslash at `pos`; moves `pos` past it.
char ReadEscape(const std::string& line, size_t& pos)
{
    if (pos >= line.size())
        throw ECommandError("unterminated quoted argument");
    const char c = line[pos++];
    switch (c) {
    case '\\':
    case '"':
        return c;
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'x': {
        // Gives -1 past the end of the line, so a cut-off \x4 ends in the error below instead of
        // an out-of-range read.
        const auto digit = [&](size_t at) { return at < line.size() ? HexDigitValue(line[at]) : -1; };
        const int high = digit(pos);
        const int low = digit(pos + 1);
        if (high < 0 || low < 0)
            throw ECommandError("\\x must be followed by two hexadecimal digits");
        // pos moves on once both digits are accepted. \x41 gives 4 * 16 + 1 = 65, the letter A.
        pos += 2;
        return static_cast<char>(high * 16 + low);
    }
    default:
        throw ECommandError(std::string("unknown escape \\") + c);
    }
}

struct TCommand;

// What a command works on. Args[0] is the command's name; the arguments
// have been counted against the command's bounds.
struct TCommandContext {
    TInspectorModel& Model;
    // The command's output, in Latin-1.
    std::ostream& Out;
    const std::vector<std::string>& Args;
    const TCommand& Command;
    bool Quit = false;

    size_t Count() const { return Args.size() - 1; }

    TInspectorRow& Row(const std::string& path) const
    {
        // Checked first so that an empty selection is reported as such rather than as a missing
        // row.
        if (Model.Selection().empty())
            throw ECommandError("nothing is selected");
        TInspectorRow* row = Model.FindRow(path);
        if (!row)
            throw ECommandError("no row '" + path + "'");
        return *row;
    }

    TComponent& Component(const std::string& name) const
    {
        TComponent* component = Model.FindComponent(name);
        if (!component)
            throw ECommandError("no component '" + name + "'");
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
    void (*Run)(TCommandContext& context);
    // Only at the prompt: help and quit.
    bool PromptOnly = false;
};

// Declared ahead because RunHelp walks the table, while the table itself needs the handlers'
// addresses and so comes after them.
std::span<const TCommand> CommandTable();

int32_t ReadSize(const std::string& text, const char* what)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value) || value <= 0)
        throw ECommandError(std::string(what) + " must be a positive number, not '" + text + "'");
    return value;
}

// "COMP.PROP[.SUB]": the component and the property path after it.
std::pair<TComponent*, std::string> PropertyArgument(const TCommandContext& context)
{
    const std::string& arg = context.Args[1];
    // The first dot splits, so Sample1.Font.Size gives the component Sample1 and the path
    // Font.Size; later dots belong to the path. A leading dot, or nothing after the first one, is
    // refused.
    const size_t dot = arg.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == arg.size())
        throw ECommandError("expected COMP.PROP, not '" + arg + "'");
    return { &context.Component(arg.substr(0, dot)), arg.substr(dot + 1) };
}

void RunSelect(TCommandContext& context)
{
    // Each name is looked up before Select runs, so one unknown name leaves the old selection in
    // place.
    std::vector<TPersistent*> selection;
    for (size_t i = 1; i < context.Args.size(); ++i)
        selection.push_back(&context.Component(context.Args[i]));
    context.Model.Select(std::move(selection));
}

void RunRows(TCommandContext& context)
{
    if (context.Count() == 0 && context.Model.Selection().empty())
        throw ECommandError("nothing is selected");
    const auto& rows = context.Count() == 0 ? context.Model.Rows() : context.Row(context.Args[1]).SubRows();
    for (const auto& row : rows)
        context.Out << row->Name() << " = " << row->Editor().GetVisualValue() << '\n';
}

void RunGet(TCommandContext& context)
{
    context.Out << context.Row(context.Args[1]).Editor().GetValue() << '\n';
}

void RunSet(TCommandContext& context)
{
    context.Model.SetValue(context.Row(context.Args[1]), context.Args[2]);
}

void RunEdit(TCommandContext& context)
{
    context.Model.Edit(context.Row(context.Args[1]));
}

void RunValues(TCommandContext& context)
{
    for (const std::string& value : TInspectorModel::GetValues(context.Row(context.Args[1])))
        context.Out << value << '\n';
}

void RunAttrs(TCommandContext& context)
{
    const std::vector<std::string> names = TInspectorModel::GetAttributeNames(context.Row(context.Args[1]));
    for (size_t i = 0; i < names.size(); ++i)
        context.Out << (i ? " " : "") << names[i];
    context.Out << '\n';
}

void RunEqual(TCommandContext& context)
{
    context.Out << (context.Row(context.Args[1]).Editor().AllEqual() ? "true" : "false") << '\n';
}

void RunEditor(TCommandContext& context)
{
    context.Out << TInspectorModel::GetEditorClassName(context.Row(context.Args[1])) << '\n';
}

void RunProp(TCommandContext& context)
{
    const auto [component, path] = PropertyArgument(context);
    context.Out << GetPropertyText(*component, path) << '\n';
}

void RunPut(TCommandContext& context)
{
    const auto [component, path] = PropertyArgument(context);
    SetPropertyText(*component, path, context.Args[2]);
    // The write goes past the model, so its rows are rebuilt to take up the new value. A failed
    // write throws before this line.
    context.Model.Rebuild();
}

void RunDraw(TCommandContext& context)
{
    // After ROW FILE W H, a fifth argument can be nothing but the word selected. That word and
    // both sizes are checked before anything is drawn.
    const bool selected = context.Count() == 5;
    if (selected && context.Args[5] != "selected")
        throw ECommandError(
            std::string("expected 'selected', not '") + context.Args[5] + "'; usage: " + context.Command.Usage);
    TInspectorRow& row = context.Row(context.Args[1]);
    const int32_t width = ReadSize(context.Args[3], "W");
    const int32_t height = ReadSize(context.Args[4], "H");
    TInspectorModel::DrawValueBitmap(row, width, height, selected)->SaveToFile(context.Args[2]);
}

void RunList(TCommandContext& context)
{
    // 0 means that no W was given; a typed 0 cannot be mistaken for it, since ReadSize refuses it.
    const int32_t width = context.Count() == 3 ? ReadSize(context.Args[3], "W") : 0;
    TInspectorModel::DrawValueListBitmap(context.Row(context.Args[1]), width)->SaveToFile(context.Args[2]);
}

void RunSave(TCommandContext& context)
{
    WriteComponentFile(context.Args[1], context.Model.Form());
}

void RunHelp(TCommandContext& context)
{
    context.Out << "Commands (ROW is a property name, then sub-row names joined with \".\"):\n";
    for (const TCommand& command : CommandTable())
        context.Out << "  " << command.Usage << '\n';
}

void RunQuit(TCommandContext& context)
{
    context.Quit = true;
}

// Every command, in the order help lists them.
constexpr TCommand Commands[] = {
    { "select", 1, SIZE_MAX, "select NAME...", RunSelect },
    { "rows", 0, 1, "rows [ROW]", RunRows },
    { "get", 1, 1, "get ROW", RunGet },
    { "set", 2, 2, "set ROW TEXT", RunSet },
    { "edit", 1, 1, "edit ROW", RunEdit },
    { "values", 1, 1, "values ROW", RunValues },
    { "attrs", 1, 1, "attrs ROW", RunAttrs },
    { "equal", 1, 1, "equal ROW", RunEqual },
    { "editor", 1, 1, "editor ROW", RunEditor },
    { "prop", 1, 1, "prop COMP.PROP[.SUB]", RunProp },
    { "put", 2, 2, "put COMP.PROP[.SUB] VALUE", RunPut },
    { "draw", 4, 5, "draw ROW FILE W H [selected]", RunDraw },
    { "list", 2, 3, "list ROW FILE [W]", RunList },
    { "save", 1, 1, "save FILE", RunSave },
    { "help", 0, SIZE_MAX, "help", RunHelp, true },
    { "quit", 0, SIZE_MAX, "quit", RunQuit, true },
};

std::span<const TCommand> CommandTable()
{
    return Commands;
}

// A prompt-only command outside the prompt is unknown.
const TCommand* FindCommand(const std::string& name, bool interactive)
{
    // Names match exactly, case included. The returned pointer stays valid because the table is
    // static.
    for (const TCommand& command : Commands) {
        if (name == command.Name && (interactive || !command.PromptOnly))
            return &command;
    }
    return nullptr;
}

}

std::vector<std::string> SplitArguments(const std::string& line)
{
    // Blanks separate arguments, except inside double quotes, and quotes may open in the middle of
    // one: a"b c"d is the single argument ab cd. Backslash escapes count only inside quotes, so a
    // path such as C:\forms needs no doubling outside them. An empty pair of quotes yields an
    // empty argument.
    std::vector<std::string> args;
    size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            return args;
        std::string arg;
        while (pos < line.size() && !IsBlank(line[pos])) {
            if (line[pos] != '"') {
                arg += line[pos++];
                continue;
            }
            ++pos;
            for (;;) {
                if (pos >= line.size())
                    throw ECommandError("unterminated quoted argument");
                const char c = line[pos++];
                if (c == '"')
                    break;
                arg += c == '\\' ? ReadEscape(line, pos) : c;
            }
        }
        args.push_back(std::move(arg));
    }
}

TBatchInterpreter::TBatchInterpreter(TInspectorModel& model, std::ostream& out)
    : FModel(model)
    , FOut(out)
{
}

bool TBatchInterpreter::RunLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t\r\n\f\v");
    // Blank lines and lines starting with # succeed without running. Execute relies on the skip,
    // since it takes the first argument without checking that there is one.
    if (first == std::string::npos || line[first] == '#')
        return true;
    bool succeeded = false;
    // ECommandError derives from Exception and is shown without its class name, so it must be
    // caught first; bad_alloc likewise comes before std::exception.
    try {
        // The conversion comes before the splitting, so a \x escape is added as an ANSI byte and
        // is not read as UTF-8.
        Execute(SplitArguments(Utf8ToAnsi(line)));
        succeeded = true;
    } catch (const ECommandError& e) {
        FText << "error: " << e.Message() << '\n';
    } catch (const Exception& e) {
        FText << "error: " << e.ClassName() << ": " << e.Message() << '\n';
    } catch (const std::bad_alloc&) {
        FText << "error: EOutOfMemory: Out of memory\n";
    } catch (const std::exception& e) {
        FText << "error: " << e.what() << '\n';
    }
    // What a command printed before it failed is still sent, ahead of its error line.
    FOut << AnsiToUtf8(FText.str());
    FText.str({});
    if (!succeeded)
        FHadError = true;
    return succeeded;
}

int TBatchInterpreter::Run(std::istream& in)
{
    std::string line;
    // A failed line does not stop the script; it shows in the exit status, which is 1 after one or
    // more failures.
    while (!FQuit && std::getline(in, line))
        RunLine(line);
    FOut.flush();
    return FHadError ? 1 : 0;
}

int TBatchInterpreter::RunInteractive(std::istream& in, std::ostream& prompt)
{
    return RunInteractive(
        [&](std::string& line) {
            prompt << "> " << std::flush;
            return static_cast<bool>(std::getline(in, line));
        },
        prompt);
}

int TBatchInterpreter::RunInteractive(const std::function<bool(std::string& line)>& readLine, std::ostream& prompt)
{
    // Makes FindCommand accept help and quit, which are unknown commands in a script.
    FInteractive = true;
    prompt << "Type help for the commands, quit to leave.\n" << std::flush;
    std::string line;
    while (!FQuit && readLine(line)) {
        RunLine(line);
        // Flushed per line so the output is out before readLine waits for the next command.
        FOut.flush();
    }
    FInteractive = false;
    return FHadError ? 1 : 0;
}

std::vector<std::string> TBatchInterpreter::Usages()
{
    std::vector<std::string> usages;
    for (const TCommand& command : CommandTable())
        usages.emplace_back(command.Usage);
    return usages;
}

void TBatchInterpreter::Execute(const std::vector<std::string>& args)
{
    const TCommand* command = FindCommand(args.front(), FInteractive);
    if (!command)
        throw ECommandError("unknown command '" + args.front() + "'");
    const size_t count = args.size() - 1;
    // For draw, the bounds 4 and 5 accept ROW FILE W H with or without selected; SIZE_MAX leaves a
    // command unbounded. Handlers index Args up to their minimum without a check of their own
    // because of this test.
    if (count < command->MinArgs || count > command->MaxArgs)
        throw ECommandError(std::string("usage: ") + command->Usage);
    TCommandContext context { FModel, FText, args, *command };
    command->Run(context);
    // Latched: a later command cannot clear an earlier quit.
    FQuit = FQuit || context.Quit;
}

}
