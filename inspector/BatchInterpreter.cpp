#include "inspector/BatchInterpreter.h"

#include "inspector/PropertyText.h"
#include "platform/CharClasses.h"
#include "platform/Checked.h"
#include "platform/FormFile.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>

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
        const auto digit = [&](size_t at) { return at < line.size() ? HexDigitValue(line[at]) : -1; };
        const int high = digit(pos);
        const int low = digit(pos + 1);
        if (high < 0 || low < 0)
            throw ECommandError("\\x must be followed by two hexadecimal digits");
        pos += 2;
        return static_cast<char>(high * 16 + low);
    }
    default:
        throw ECommandError(std::string("unknown escape \\") + c);
    }
}

int32_t ReadSize(const std::string& text, const char* what)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value) || value <= 0)
        throw ECommandError(std::string(what) + " must be a positive number, not '" + text + "'");
    return value;
}

struct TCommandInfo {
    const char* Name;
    size_t MinArgs;
    size_t MaxArgs;
    const char* Usage;
};

// Arguments after the command's name.
constexpr TCommandInfo Commands[] = {
    { "select", 1, SIZE_MAX, "select NAME..." },
    { "rows", 0, 1, "rows [ROW]" },
    { "get", 1, 1, "get ROW" },
    { "set", 2, 2, "set ROW TEXT" },
    { "edit", 1, 1, "edit ROW" },
    { "values", 1, 1, "values ROW" },
    { "attrs", 1, 1, "attrs ROW" },
    { "equal", 1, 1, "equal ROW" },
    { "editor", 1, 1, "editor ROW" },
    { "prop", 1, 1, "prop COMP.PROP[.SUB]" },
    { "put", 2, 2, "put COMP.PROP[.SUB] VALUE" },
    { "draw", 4, 5, "draw ROW FILE W H [selected]" },
    { "list", 2, 3, "list ROW FILE [W]" },
    { "save", 1, 1, "save FILE" },
};

// The row's drop-down list as a host draws it: each entry measured from
// the canvas's text size through the editor's list hooks, the entries one
// under another in the order GetValues gives them, the current value's
// entry in the selection colours. Width 0: the widest measured entry.
std::unique_ptr<TBitmap> DrawValueList(TInspectorRow& row, int32_t width)
{
    dsgn::TPropertyEditor& editor = row.Editor();
    const std::vector<std::string> values = TInspectorModel::GetValues(row);
    if (values.empty())
        throw ECommandError("the row has no values to list");
    auto bitmap = std::make_unique<TBitmap>();
    TCanvas& canvas = bitmap->Canvas();
    std::vector<int32_t> heights;
    int32_t widest = 1;
    int32_t total = 0;
    for (const std::string& value : values) {
        int32_t entryWidth = canvas.TextWidth(value);
        int32_t entryHeight = canvas.TextHeight(value);
        editor.ListMeasureWidth(value, canvas, entryWidth);
        editor.ListMeasureHeight(value, canvas, entryHeight);
        widest = std::max(widest, entryWidth);
        heights.push_back(std::max(entryHeight, 0));
        total = CheckedAdd(total, heights.back());
    }
    if (total == 0)
        throw ECommandError("the list entries have no height");
    bitmap->SetWidth(width > 0 ? width : widest);
    bitmap->SetHeight(total);
    const std::string current = editor.GetValue();
    int32_t top = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool selected = values[i] == current;
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(selected ? clHighlight : clWindow);
        canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
        const TRect rect = Rect(0, top, bitmap->GetWidth(), top + heights[i]);
        canvas.FillRect(rect);
        editor.ListDrawValue(values[i], canvas, rect, selected);
        top += heights[i];
    }
    return bitmap;
}

const TCommandInfo* FindCommand(const std::string& name)
{
    for (const TCommandInfo& command : Commands) {
        if (name == command.Name)
            return &command;
    }
    return nullptr;
}

}

std::vector<std::string> SplitArguments(const std::string& line)
{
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
    if (first == std::string::npos || line[first] == '#')
        return true;
    bool succeeded = false;
    try {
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
    FOut << AnsiToUtf8(FText.str());
    FText.str({});
    if (!succeeded)
        FHadError = true;
    return succeeded;
}

int TBatchInterpreter::Run(std::istream& in)
{
    std::string line;
    while (!FQuit && std::getline(in, line))
        RunLine(line);
    FOut.flush();
    return FHadError ? 1 : 0;
}

int TBatchInterpreter::RunInteractive(std::istream& in, std::ostream& prompt)
{
    FInteractive = true;
    prompt << "Type help for the commands, quit to leave.\n";
    std::string line;
    while (!FQuit) {
        prompt << "> " << std::flush;
        if (!std::getline(in, line))
            break;
        RunLine(line);
        FOut.flush();
    }
    FInteractive = false;
    return FHadError ? 1 : 0;
}

TInspectorRow& TBatchInterpreter::Row(const std::string& path)
{
    if (FModel.Selection().empty())
        throw ECommandError("nothing is selected");
    TInspectorRow* row = FModel.FindRow(path);
    if (!row)
        throw ECommandError("no row '" + path + "'");
    return *row;
}

void TBatchInterpreter::PrintHelp()
{
    FText << "Commands (ROW is a property name, then sub-row names joined with \".\"):\n";
    for (const TCommandInfo& command : Commands)
        FText << "  " << command.Usage << '\n';
    FText << "  help\n  quit\n";
}

void TBatchInterpreter::Execute(const std::vector<std::string>& args)
{
    const std::string& name = args.front();
    if (FInteractive && (name == "help" || name == "quit")) {
        if (name == "help")
            PrintHelp();
        else
            FQuit = true;
        return;
    }
    const TCommandInfo* command = FindCommand(name);
    if (!command)
        throw ECommandError("unknown command '" + name + "'");
    const size_t count = args.size() - 1;
    if (count < command->MinArgs || count > command->MaxArgs)
        throw ECommandError(std::string("usage: ") + command->Usage);

    if (name == "select") {
        std::vector<TPersistent*> selection;
        for (size_t i = 1; i < args.size(); ++i) {
            TComponent* component = FModel.FindComponent(args[i]);
            if (!component)
                throw ECommandError("no component '" + args[i] + "'");
            selection.push_back(component);
        }
        FModel.Select(std::move(selection));
    } else if (name == "rows") {
        if (count == 0 && FModel.Selection().empty())
            throw ECommandError("nothing is selected");
        const auto& rows = count == 0 ? FModel.Rows() : Row(args[1]).SubRows();
        for (const auto& row : rows)
            FText << row->Name() << " = " << row->Editor().GetVisualValue() << '\n';
    } else if (name == "get") {
        FText << Row(args[1]).Editor().GetValue() << '\n';
    } else if (name == "set") {
        FModel.SetValue(Row(args[1]), args[2]);
    } else if (name == "edit") {
        FModel.Edit(Row(args[1]));
    } else if (name == "values") {
        for (const std::string& value : TInspectorModel::GetValues(Row(args[1])))
            FText << value << '\n';
    } else if (name == "attrs") {
        const std::vector<std::string> names = TInspectorModel::GetAttributeNames(Row(args[1]));
        for (size_t i = 0; i < names.size(); ++i)
            FText << (i ? " " : "") << names[i];
        FText << '\n';
    } else if (name == "equal") {
        FText << (Row(args[1]).Editor().AllEqual() ? "true" : "false") << '\n';
    } else if (name == "editor") {
        FText << TInspectorModel::GetEditorClassName(Row(args[1])) << '\n';
    } else if (name == "prop" || name == "put") {
        const size_t dot = args[1].find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == args[1].size())
            throw ECommandError("expected COMP.PROP, not '" + args[1] + "'");
        const std::string componentName = args[1].substr(0, dot);
        TComponent* component = FModel.FindComponent(componentName);
        if (!component)
            throw ECommandError("no component '" + componentName + "'");
        if (name == "prop") {
            FText << GetPropertyText(*component, args[1].substr(dot + 1)) << '\n';
        } else {
            SetPropertyText(*component, args[1].substr(dot + 1), args[2]);
            FModel.Rebuild();
        }
    } else if (name == "draw") {
        if (count == 5 && args[5] != "selected")
            throw ECommandError(std::string("expected 'selected', not '") + args[5] + "'; usage: " + command->Usage);
        TInspectorRow& row = Row(args[1]);
        const int32_t width = ReadSize(args[3], "W");
        const int32_t height = ReadSize(args[4], "H");
        TInspectorModel::DrawValueBitmap(row, width, height, count == 5)->SaveToFile(args[2]);
    } else if (name == "list") {
        const int32_t width = count == 3 ? ReadSize(args[3], "W") : 0;
        DrawValueList(Row(args[1]), width)->SaveToFile(args[2]);
    } else if (name == "save") {
        WriteComponentFile(args[1], FModel.Form());
    }
}

}
