/*
 * Interprets inspector commands, one per line, against a form document, from a script or at a
 * prompt. RunLine counts the line, lets Execute pick the command from the Commands table and split
 * its arguments, and turns exceptions into an error text. Handlers write into FText, which RunLine
 * passes to the output and empties. While Run or RunInteractive is reading, FReadLine lets a
 * command take the following lines of the same input for itself and keeps FLineNumber in step.
 * FQuit stops the loops, and FHadError, once set, makes the exit status 1.
 */
#include "inspector/cli/BatchInterpreter.h"

#include "inspector/cli/CommandContext.h"
#include "inspector/cli/PackageCommands.h"
#include "inspector/cli/PopupDriver.h"
#include "inspector/cli/PropertyText.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/PackageSet.h"
#include "inspector/core/Texts.h"
#include "platform/CharClasses.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"
#include "platform/formfile/FormFile.h"
#include "platform/forms/Forms.h"

#include <QCoreApplication>

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <utility>

namespace inspector {

using namespace vcl;

namespace batch {

// The context name must match the one in the QT_TRANSLATE_NOOP marks. Those flag a literal for
// extraction and leave it as it is; the lookup happens here, at the time of use.
std::string Translated(const char* text, const std::string& arg)
{
    return TranslateText("BatchInterpreter", text, { arg });
}

int32_t ReadSize(const std::string& text, const char* what)
{
    int32_t value = 0;
    // Zero and negative numbers fail too, since callers use the result as a width or height.
    if (!TryStrToInt(text, value) || value <= 0)
        throw ECommandError(std::string(what) + " must be a positive number, not '" + vcl::MessageExcerpt(text) + "'");
    return value;
}

// "COMP.PROP[.SUB]": the component and the property path after it.
std::pair<TComponent*, std::string> PropertyArgument(const TCommandContext& context)
{
    const std::string& arg = context.Args[1];
    // The first dot divides the two: Sample2.Font.Name gives the component Sample2 and the path
    // Font.Name. A leading dot or an empty path is refused here; wrong names are left to the
    // lookups.
    const size_t dot = arg.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == arg.size())
        throw ECommandError(Translated(
            QT_TRANSLATE_NOOP("BatchInterpreter", "expected COMP.PROP, not '%1'"), vcl::MessageExcerpt(arg)));
    return { &context.Component(arg.substr(0, dot)), arg.substr(dot + 1) };
}

namespace {

// Reads the escape after a backslash at `pos`; moves `pos` past it.
char ReadEscape(const std::string& line, size_t& pos)
{
    if (pos >= line.size())
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "unterminated quoted argument")));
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
        // Yields -1 past the end of the line, which keeps a cut-off \x4 from reading beyond it.
        const auto digit = [&](size_t at) { return at < line.size() ? HexDigitValue(line[at]) : -1; };
        const int high = digit(pos);
        const int low = digit(pos + 1);
        if (high < 0 || low < 0)
            throw ECommandError(
                Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "\\x must be followed by two hexadecimal digits")));
        // \x makes one byte from two digits: \x41 is 4 * 16 + 1 = 65, the letter A. pos passes the
        // digits once both are known to be good.
        pos += 2;
        return static_cast<char>(high * 16 + low);
    }
    default:
        throw ECommandError(
            Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "unknown escape \\%1"), std::string(1, c)));
    }
}

// argument := ( char | '"' { char | escape } '"' )+, up to a blank
// Reads the argument after the blanks at `pos` and moves `pos` past it;
// false when only blanks are left.
bool ReadArgument(const std::string& line, size_t& pos, std::string& arg)
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos >= line.size())
        return false;
    arg.clear();
    // Quoted and plain stretches join into one argument until an unquoted blank: a"b c"d gives ab
    // cd, and "" gives an argument that is empty but present. A backslash outside quotes is an
    // ordinary character, so C:\forms needs no escaping.
    while (pos < line.size() && !IsBlank(line[pos])) {
        if (line[pos] != '"') {
            arg += line[pos++];
            continue;
        }
        ++pos;
        for (;;) {
            if (pos >= line.size())
                throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "unterminated quoted argument")));
            const char c = line[pos++];
            if (c == '"')
                break;
            arg += c == '\\' ? ReadEscape(line, pos) : c;
        }
    }
    return true;
}

// The rest of the line from `pos` as one value, without the blanks around
// it; none when nothing is left. A value that reads as one argument is
// that argument, so one quoted token is unquoted and keeps blanks at its
// ends, and what was one argument before values took the rest of the line
// is still read the same. A value that opens with a quote must close it.
std::optional<std::string> ReadRestOfLine(const std::string& line, size_t pos)
{
    size_t end = line.size();
    while (pos < end && IsBlank(line[pos]))
        ++pos;
    while (end > pos && IsBlank(line[end - 1]))
        --end;
    // None differs from an empty value: set Caption "" yields an empty string, while set Caption
    // yields none and fails the argument count in Execute.
    if (pos == end)
        return std::nullopt;
    std::string rest = line.substr(pos, end - pos);
    std::vector<std::string> args;
    try {
        // The splitting is a trial. An unpaired quote inside plain text, as in 5" wide, makes it
        // throw, and the text is then taken as typed; with a quote in front the error goes on to
        // the user.
        args = SplitArguments(rest);
    } catch (const ECommandError&) {
        if (rest.front() == '"')
            throw;
        return rest;
    }
    // Two words split into two arguments, so the raw text is returned with the blanks between them
    // as typed; "  x " is one argument and comes back without its quotes.
    return args.size() == 1 ? args.front() : rest;
}

// Declared ahead, like CommandTable, because RunHelp needs both, while the table they use has to
// follow the handlers it points to.
const TCommand* FindCommand(const std::string& name);

std::span<const TCommand> CommandTable();

void RunSelect(TCommandContext& context)
{
    // All names are resolved before the selection changes, so an unknown one leaves it as it was.
    std::vector<TPersistent*> selection;
    for (size_t i = 1; i < context.Args.size(); ++i)
        selection.push_back(&context.Component(context.Args[i]));
    context.Document().Select(std::move(selection));
}

void RunRows(TCommandContext& context)
{
    if (context.Count() == 0 && context.Model().Selection().empty())
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "nothing is selected")));
    const auto& rows = context.Count() == 0 ? context.Model().Rows() : context.Row(context.Args[1]).SubRows();
    for (const auto& row : rows)
        context.Out << row->Name() << " = " << row->Editor().GetVisualValue() << '\n';
}

void RunEvents(TCommandContext& context)
{
    if (context.Model().Selection().empty())
        throw ECommandError("nothing is selected");
    for (const auto& row : context.Model().EventRows())
        context.Out << row->Name() << " = " << row->Editor().GetVisualValue() << '\n';
}

void RunGet(TCommandContext& context)
{
    context.Out << context.Row(context.Args[1]).Editor().GetValue() << '\n';
}

void RunSet(TCommandContext& context)
{
    // Written through the document, the object that undo and redo also act on, and not on the
    // model directly.
    context.Document().SetValue(context.Row(context.Args[1]), context.Args[2]);
}

// The row's edit command, as its ellipsis button runs it: a value list
// steps to its next value, a date/time element by one, a set opens its
// pop-up (for the popup- commands). Where the editor would open a dialog
// and none can open, as in a script, the command says so.
void RunEdit(TCommandContext& context)
{
    const std::string& path = context.Args[1];
    TInspectorRow& row = context.Row(path);
    // A refused dialog shows up as a changed count, so the count is taken before the edit and
    // compared after it; earlier refusals do not matter. The message names the row by path, so row
    // itself is not used again once the editor has run.
    const int32_t refused = context.Model().Designer().RefusedDialogCount();
    popup::RunReporting([&] { context.Document().Edit(row); });
    if (context.Model().Designer().RefusedDialogCount() != refused)
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter",
                                           "the editor of '%1' opens a dialog, which needs the window (run the "
                                           "inspector without --batch)"),
            vcl::MessageExcerpt(path)));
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
    const TInspectorRow& row = context.Row(context.Args[1]);
    const std::string package = TInspectorModel::GetEditorPackageName(row);
    context.Out << TInspectorModel::GetEditorClassName(row) << (package.empty() ? "" : " (" + package + ")") << '\n';
}

void RunPackages(TCommandContext& context)
{
    ListPackages(context.PackageSet(), context.Out);
}

void RunPackage(TCommandContext& context)
{
    RunPackageAction(context.Model(), context.PackageSet(), context.Args[1], context.Args[2], context.Out);
}

void RunProp(TCommandContext& context)
{
    const auto [component, path] = PropertyArgument(context);
    context.Out << GetPropertyText(*component, path) << '\n';
}

void RunPut(TCommandContext& context)
{
    const auto [target, targetPath] = PropertyArgument(context);
    // Named copies: a lambda may not capture a structured binding.
    vcl::TComponent* component = target;
    const std::string path = targetPath;
    try {
        // The document is told which component and which top-level property the write touches:
        // Font.Size is passed as Font, and for Color, which has no dot, find returns npos and
        // substr keeps the whole name.
        context.Document().Write({ component }, { path.substr(0, path.find('.')) },
            [&] { SetPropertyText(*component, path, context.Args[2]); });
    } catch (...) {
        // The rows are rebuilt after a failure too, so they show whatever state the write left.
        // The bare throw passes the original exception on, so RunLine still sees its type.
        context.Model().Rebuild();
        throw;
    }
    context.Model().Rebuild();
}
void RunSave(TCommandContext& context)
{
    WriteComponentFile(context.Args[1], context.Model().Form());
    // Comes after the write: if that throws, the document is not marked clean.
    context.Document().SetClean();
}

void RunHelp(TCommandContext& context)
{
    if (context.Count() == 1) {
        const TCommand* command = FindCommand(context.Args[1]);
        if (!command)
            throw ECommandError(
                Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "unknown command '%1'"), vcl::MessageExcerpt(context.Args[1])));
        // Summary is stored untranslated in the table and translated here; Usage and Example are
        // printed as stored.
        context.Out << command->Usage << '\n'
                    << "  " << Translated(command->Summary) << '\n'
                    << "  " << Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "Example: %1"), command->Example) << '\n';
        return;
    }
    context.Out << Translated(QT_TRANSLATE_NOOP(
        "BatchInterpreter", "Commands (ROW is a property name, then sub-row names joined with \".\"):"))
                << '\n';
    for (const TCommand& command : CommandTable())
        context.Out << "  " << command.Usage << '\n';
    context.Out << Translated(QT_TRANSLATE_NOOP("BatchInterpreter",
        "The value of set and put is the rest of the line; in double quotes it keeps blanks at its ends."))
                << '\n'
                << Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "help COMMAND shows one command with an example."))
                << '\n';
}

// ---- The pop-up of a row's editor ------------------------------------------

void RunPopup(TCommandContext& context)
{
    // The row's own editor opens it and stays, until the rows are made anew.
    TInspectorRow& row = context.Row(context.Args[1]);
    popup::RunReporting([&] { context.Document().Edit(row); });
    // An editor may run without opening anything, for instance by stepping to the next value. The
    // command then fails, but what the editor did is not taken back here.
    if (!popup::IsOpen())
        throw ECommandError(
            Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "the editor of '%1' opened no pop-up"), context.Args[1]));
}

void RunPopupState(TCommandContext& context)
{
    context.Out << popup::State();
}

void RunPopupClick(TCommandContext& context)
{
    int32_t index = 0;
    // Any whole number passes this test, a negative one too; the range is left to ClickCheckBox.
    if (!TryStrToInt(context.Args[1], index))
        throw ECommandError(
            Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "N must be a number, not '%1'"), context.Args[1]));
    popup::RunReporting([&] { popup::ClickCheckBox(index); });
}

void RunPopupMenu(TCommandContext& context)
{
    // The caption is the rest of the line, so Select All needs no quotes.
    popup::RunReporting([&] { popup::RunMenuItem(context.Args[1]); });
}

void RunPopupKey(TCommandContext& context)
{
    popup::RunReporting([&] { popup::PressKey(context.Args[1]); });
}

void RunPopupDeactivate(TCommandContext& context)
{
    popup::RunReporting([] { popup::Deactivate(); });
}

void RunPopupDestroyEditor(TCommandContext& context)
{
    // Runs no edit: Rebuild alone replaces the rows and their editors, so a row reference taken
    // earlier must not be used afterwards.
    popup::RunReporting([&] { context.Model().Rebuild(); });
}

int32_t ReadCoordinate(const std::string& text, const char* what)
{
    int32_t value = 0;
    // Unlike ReadSize, this lets zero and negative numbers through, since a position can be
    // either.
    if (!TryStrToInt(text, value))
        throw ECommandError(std::string(what) + " must be a number, not '" + text + "'");
    return value;
}

void RunCursor(TCommandContext& context)
{
    // A braced list is evaluated from left to right, so when both numbers are bad, X is the one
    // reported.
    forms::SetStandInCursorPos(TPoint { ReadCoordinate(context.Args[1], "X"), ReadCoordinate(context.Args[2], "Y") });
}

void RunScreen(TCommandContext& context)
{
    forms::Screen().SetStandInSize(TPoint { ReadSize(context.Args[1], "W"), ReadSize(context.Args[2], "H") });
}

void RunUndo(TCommandContext& context)
{
    // False means there was nothing to take back. Raising it as an error makes the line count as
    // failed, so a script with a surplus undo ends with status 1.
    if (!context.Document().Undo())
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "nothing to undo")));
}

void RunRedo(TCommandContext& context)
{
    if (!context.Document().Redo())
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "nothing to redo")));
}

void RunQuit(TCommandContext& context)
{
    // Ends nothing by itself: Execute carries the flag over to FQuit, which the reading loops test
    // before the next line.
    context.Quit = true;
}

// Every command, in the order help lists them.
constexpr TCommand Commands[] = {
    { "select", 1, SIZE_MAX, "select NAME...",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Selects the named components; the rows are the properties they all have."), "select Sample1 Sample2",
        RunSelect },
    { "rows", 0, 1, "rows [ROW]", QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the rows, or a row's sub-rows, with the values they show."), "rows Font",
        RunRows },
    { "events", 0, 0, "events",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the events of the selection with their handlers, as rows lists properties."),
        "events", RunEvents },
    { "get", 1, 1, "get ROW", QT_TRANSLATE_NOOP("BatchInterpreter", "Prints the row's value."), "get Font.Name", RunGet },
    { "set", 2, 2, "set ROW TEXT", QT_TRANSLATE_NOOP("BatchInterpreter", "Sets the row's value from TEXT, the rest of the line, as the value cell takes it."),
        "set Height Width div 2 + 4", RunSet, true },
    { "edit", 1, 1, "edit ROW", QT_TRANSLATE_NOOP("BatchInterpreter", "Runs the row's editor, as its ellipsis button does."), "edit Font", RunEdit },
    { "values", 1, 1, "values ROW", QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the values the row's drop-down list offers."), "values Color", RunValues },
    { "attrs", 1, 1, "attrs ROW", QT_TRANSLATE_NOOP("BatchInterpreter", "Prints the attributes of the row's editor."), "attrs Font", RunAttrs },
    { "equal", 1, 1, "equal ROW", QT_TRANSLATE_NOOP("BatchInterpreter", "Prints true when every selected component has the same value."), "equal Width",
        RunEqual },
    { "editor", 1, 1, "editor ROW",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Prints the class name of the row's editor, and in parentheses the package it comes from."), "editor Color",
        RunEditor },
    { "prop", 1, 1, "prop COMP.PROP[.SUB]", QT_TRANSLATE_NOOP("BatchInterpreter", "Prints one component's property as a form file writes it."),
        "prop Sample2.Font.Name", RunProp },
    { "put", 2, 2, "put COMP.PROP[.SUB] VALUE",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Sets one component's property from VALUE, the rest of the line, written as a form file writes it."),
        "put Sample1.FontStyles [fsBold, fsItalic]", RunPut, true },
    { "load", 2, 2, "load ROW FILE",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Reads an image file, the rest of the line, into a graphic or picture row on every selected component; "
        "COMP.PROP in place of ROW names one component's property."),
        "load Picture photo.png", RunLoad, true },
    { "clear", 1, 1, "clear ROW",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Empties a graphic row, or leaves a picture row without a graphic; COMP.PROP names one component's."),
        "clear Sample2.Glyph", RunClear },
    { "draw", 4, 5, "draw ROW FILE W H [selected]",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Draws the row's value cell, W by H pixels, into an image file; selected draws it as the current row."),
        "draw Color color.png 120 16", RunDraw },
    { "list", 2, 3, "list ROW FILE [W]", QT_TRANSLATE_NOOP("BatchInterpreter", "Draws the row's drop-down list into an image file, W pixels wide."),
        "list Color colors.png 150", RunList },
    { "save", 1, 1, "save FILE", QT_TRANSLATE_NOOP("BatchInterpreter", "Writes the form to a form file."), "save form.txt", RunSave },
    { "undo", 0, 0, "undo", QT_TRANSLATE_NOOP("BatchInterpreter", "Takes back the last write, as Ctrl+Z does in the window."), "undo", RunUndo },
    { "redo", 0, 0, "redo", QT_TRANSLATE_NOOP("BatchInterpreter", "Writes again what undo took back."), "redo", RunRedo },
    { "classes", 0, 0, "classes", QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the component classes a form can hold, one a line."),
        "classes", RunClasses },
    { "add", 1, 2, "add CLASS [PARENT]",
        QT_TRANSLATE_NOOP("BatchInterpreter",
            "Adds a component of the class, in PARENT or on the form, with the first free name; prints it and selects it."),
        "add TButton Panel1", RunAdd },
    { "delete", 1, SIZE_MAX, "delete NAME...",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Deletes the named components and everything they hold."),
        "delete Button1 Label1", RunDelete },
    { "copy", 2, SIZE_MAX, "copy NAME... FILE",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Writes the named components with all they hold as form text to FILE (- prints it)."),
        "copy Panel1 Button1 copied.txt", RunCopy },
    { "paste", 1, 2, "paste FILE [PARENT]",
        QT_TRANSLATE_NOOP("BatchInterpreter",
            "Adds the components of form text in FILE (- reads the lines that follow), renaming names the form has; "
            "prints the new names."),
        "paste copied.txt Panel1", RunPaste },
    { "tree", 0, 0, "tree",
        QT_TRANSLATE_NOOP("BatchInterpreter",
            "Lists the form and its components by parent, \"Name: TClass\", two more blanks for each level."),
        "tree", RunTree },
    { "popup", 1, 1, "popup ROW", QT_TRANSLATE_NOOP("BatchInterpreter", "Opens the pop-up of the row's editor, as its ellipsis button does."),
        "popup FontStyles", RunPopup },
    { "popup-state", 0, 0, "popup-state",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the pop-up's check boxes, LEFT TOP WIDTH HEIGHT CHECKED CAPTION, then its form's bounds."), "popup-state",
        RunPopupState },
    { "popup-click", 1, 1, "popup-click N", QT_TRANSLATE_NOOP("BatchInterpreter", "Clicks the pop-up's check box N, counted from 0."), "popup-click 1",
        RunPopupClick },
    { "popup-menu", 1, 1, "popup-menu CAPTION",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Opens the pop-up's menu with a right click and clicks the item of that caption (\"&\" ignored)."),
        "popup-menu Select All", RunPopupMenu, true },
    { "popup-key", 1, 1, "popup-key Enter|Esc", QT_TRANSLATE_NOOP("BatchInterpreter", "Presses the key on the pop-up's focused control."), "popup-key Esc",
        RunPopupKey },
    { "popup-deactivate", 0, 0, "popup-deactivate", QT_TRANSLATE_NOOP("BatchInterpreter", "Another window takes the activation from the pop-up."),
        "popup-deactivate", RunPopupDeactivate },
    { "popup-destroy-editor", 0, 0, "popup-destroy-editor",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Makes the rows anew while the pop-up is open, dropping the editor that opened it."), "popup-destroy-editor",
        RunPopupDestroyEditor },
    { "cursor", 2, 2, "cursor X Y", QT_TRANSLATE_NOOP("BatchInterpreter", "Puts a stand-in cursor at X, Y for the pop-up to place itself by."),
        "cursor 500 400", RunCursor },
    { "screen", 2, 2, "screen W H", QT_TRANSLATE_NOOP("BatchInterpreter", "Gives the pop-up a stand-in screen of W by H pixels."), "screen 1024 768",
        RunScreen },
    { "packages", 0, 0, "packages", QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the loaded packages in load order: name, version and file."), "packages",
        RunPackages },
    { "package", 2, 2, "package load FILE | unload NAME | reload NAME",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Loads a package file, the rest of the line, or unloads or reloads a loaded package by its name; the rows "
        "are made anew with the editors that remain."),
        "package reload Vantor52", RunPackage, true },
    { "help", 0, 1, "help [COMMAND]", QT_TRANSLATE_NOOP("BatchInterpreter", "Lists the commands, or shows one with an example."), "help set", RunHelp },
    { "quit", 0, SIZE_MAX, "quit",
        QT_TRANSLATE_NOOP("BatchInterpreter", "Leaves the inspector; a script ends there, with the exit status of the commands before it."), "quit",
        RunQuit },
};

// The optional true that closes a table row sets LastIsRest. Execute then reads MaxArgs - 1 plain
// arguments and takes what is left as the last one, so MaxArgs of such a row has to be its exact
// argument count, like the 2 of set.
std::span<const TCommand> CommandTable()
{
    return Commands;
}

const TCommand* FindCommand(const std::string& name)
{
    // Exact match, case included; an unknown name gives nullptr, which RunHelp and Execute turn
    // into an error.
    for (const TCommand& command : Commands) {
        if (name == command.Name)
            return &command;
    }
    return nullptr;
}

}

}

using namespace batch;

std::vector<std::string> SplitArguments(const std::string& line)
{
    std::vector<std::string> args;
    size_t pos = 0;
    for (std::string arg; ReadArgument(line, pos, arg);)
        args.push_back(arg);
    return args;
}

// The document is held by pointer and must outlive the interpreter.
TBatchInterpreter::TBatchInterpreter(TFormDocument& document, std::ostream& out)
    : FDocument(&document)
    , FOut(out)
{
}

// The function is stored here, not called, so making the document can wait until it is wanted.
TBatchInterpreter::TBatchInterpreter(std::function<TFormDocument&()> makeDocument, std::ostream& out)
    : FMakeDocument(std::move(makeDocument))
    , FOut(out)
{
}

void TBatchInterpreter::SetDiagnostics(std::ostream& diagnostics, std::string sourceName)
{
    // The stream is kept by address and has to live as long as lines are run. RunLine and Run skip
    // the diagnostics while this pointer is null.
    FDiagnostics = &diagnostics;
    FSourceName = std::move(sourceName);
}

bool TBatchInterpreter::RunLine(const std::string& line)
{
    ++FLineNumber;
    const size_t first = line.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos || line[first] == '#')
        return true;
    std::string error;
    // The more specific types are caught first: ECommandError derives from Exception but is shown
    // without a class name, and bad_alloc would otherwise end up in the std::exception handler.
    try {
        Execute(line);
    } catch (const ECommandError& e) {
        error = e.Message();
    } catch (const Exception& e) {
        error = std::string(e.ClassName()) + ": " + e.Message();
    } catch (const std::bad_alloc&) {
        error = "EOutOfMemory: Out of memory";
    } catch (const std::exception& e) {
        error = e.what();
        // An empty error is read as success below, so an empty what() needs a text of its own.
        if (error.empty())
            error = "internal error";
    }
    const bool succeeded = error.empty();
    if (!succeeded)
        FText << "error: " << error << '\n';
    FOut << FText.str();
    FText.str({});
    if (!succeeded) {
        FHadError = true;
        if (FDiagnostics) {
            // Flushing first keeps the order right when both streams end up in the same place.
            FOut.flush();
            *FDiagnostics << FSourceName << ':' << FLineNumber << ": error: " << error << std::endl;
        }
    }
    return succeeded;
}

namespace {

// The longest command line read; a longer one (or an input without line
// ends, such as a device of zeros) stops the reading.
constexpr size_t MaxLineBytes = 1024 * 1024;

// Reads one line, its end taken off, of at most MaxLineBytes; false at the
// end of the input or for a longer line, which sets `tooLong`.
bool ReadLimitedLine(std::istream& in, std::string& line, bool& tooLong)
{
    line.clear();
    // Taking characters from the buffer one at a time allows the limit to be checked as the line
    // grows; std::getline would go on storing an endless line until memory ran out.
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line end still counts; the call after it finds nothing and
            // returns false.
            return !line.empty();
        }
        if (c == '\n')
            return true;
        // Tested after the line end, so a line of exactly 1024 * 1024 = 1048576 bytes is accepted
        // and the next byte is the one that is too many.
        if (line.size() == MaxLineBytes) {
            tooLong = true;
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
}

}

int TBatchInterpreter::Run(std::istream& in)
{
    // Gives commands that read further lines the same input as the loop below, and counts those
    // lines, which do not pass through RunLine.
    FReadLine = [this, &in](std::string& line) {
        bool tooLong = false;
        if (!ReadLimitedLine(in, line, tooLong) || tooLong)
            return false;
        ++FLineNumber;
        return true;
    };
    std::string line;
    bool tooLong = false;
    // FQuit is tested first, so nothing after quit is read.
    while (!FQuit && ReadLimitedLine(in, line, tooLong))
        RunLine(line);
    if (tooLong) {
        const std::string error = "line " + std::to_string(FLineNumber + 1) + " is longer than "
            + std::to_string(MaxLineBytes) + " bytes; the rest is not read";
        FOut << "error: " << error << '\n';
        FHadError = true;
        if (FDiagnostics) {
            FOut.flush();
            *FDiagnostics << FSourceName << ':' << FLineNumber + 1 << ": error: " << error << std::endl;
        }
    }
    // The lambda refers to in, which belongs to the caller, so it must not outlast this call.
    FReadLine = nullptr;
    FOut.flush();
    return FHadError ? 1 : 0;
}

int TBatchInterpreter::RunInteractive(std::istream& in, std::ostream& prompt)
{
    return RunInteractive(
        [&](std::string& line) {
            // Also shown for lines that a command reads itself, since FReadLine goes through this
            // same function.
            prompt << "> " << std::flush;
            return static_cast<bool>(std::getline(in, line));
        },
        prompt);
}

int TBatchInterpreter::RunInteractive(const std::function<bool(std::string& line)>& readLine, std::ostream& prompt)
{
    // Wraps readLine to count the lines a command takes; the loop below calls readLine directly
    // because RunLine does the counting there.
    FReadLine = [this, &readLine](std::string& line) {
        if (!readLine(line))
            return false;
        ++FLineNumber;
        return true;
    };
    prompt << Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "Type help for the commands, quit to leave.")) << '\n'
           << std::flush;
    std::string line;
    while (!FQuit && readLine(line)) {
        RunLine(line);
        FOut.flush();
    }
    FReadLine = nullptr;
    return FHadError ? 1 : 0;
}

std::string TBatchInterpreter::Reference()
{
    // Builds a Markdown list with one item per command: usage, summary and example. The summaries
    // stay in the source language, because Translated is not called on them.
    std::ostringstream text;
    for (const TCommand& command : CommandTable())
        text << "- `" << command.Usage << "`: " << command.Summary << " Example: `" << command.Example << "`\n";
    return text.str();
}

std::vector<std::string> TBatchInterpreter::Usages()
{
    std::vector<std::string> usages;
    for (const TCommand& command : CommandTable())
        usages.emplace_back(command.Usage);
    return usages;
}

void TBatchInterpreter::Execute(const std::string& line)
{
    size_t pos = 0;
    std::string name;
    // The name is read first because the command decides how the rest of the line is split.
    ReadArgument(line, pos, name);
    const TCommand* command = FindCommand(name);
    std::vector<std::string> args;
    if (command && command->LastIsRest) {
        args.push_back(name);
        // For set Height Width div 2 + 4, MaxArgs is 2: args starts with set, one pass adds
        // Height, and the remainder, Width div 2 + 4, becomes the last argument. That makes a
        // count of 2.
        for (std::string arg; args.size() < command->MaxArgs && ReadArgument(line, pos, arg);)
            args.push_back(arg);
        if (std::optional<std::string> rest = ReadRestOfLine(line, pos))
            args.push_back(std::move(*rest));
    } else {
        // Splits again from the start of the line, name included. Unknown commands come here too,
        // so an unclosed quote is reported before the unknown name.
        args = SplitArguments(line);
    }
    if (!command)
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "unknown command '%1'"), vcl::MessageExcerpt(name)));
    // An unknown or empty name has thrown by now, so args holds at least the name and the
    // subtraction cannot wrap.
    const size_t count = args.size() - 1;
    if (count < command->MinArgs || count > command->MaxArgs)
        throw ECommandError(Translated(QT_TRANSLATE_NOOP("BatchInterpreter", "usage: %1"), command->Usage));
    TCommandContext context { FGetDocument, FText, args, *command, FReadLine, FPackages };
    command->Run(context);
    FQuit = FQuit || context.Quit;
}

}
