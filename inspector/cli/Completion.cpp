/*
 * Completes the last word of a command line from the commands' usage lines and the live model. The
 * constructor parses each usage into a TCommandSyntax; Candidates then splits the line, offers
 * command names for its first word and otherwise lets Arguments pick a lookup by the word's
 * position. The lookups compare and return plain text, and Arguments adds quotes only after that,
 * so prefixes are matched without quotes or escapes. Complete turns the candidates into one edit
 * or a listing. Only the parsed usages are kept between calls; components, rows and values are
 * read from the model each time.
 */
#include "inspector/cli/Completion.h"

#include "platform/CharClasses.h"
#include "platform/Resources.h"
#include "platform/TypInfo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace inspector {

using namespace vcl;

namespace {

// An empty prefix matches every text, which is how an empty last word offers the whole list.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i]))
            return false;
    }
    return true;
}

// Whether an argument must be quoted to come through the command line as
// it is; a value that is the rest of the line keeps inner blanks unquoted.
bool NeedsQuotes(const std::string& text, bool restOfLine)
{
    // Without quotes an empty argument would vanish among the blanks.
    if (text.empty())
        return true;
    // A leading quote would make the value look like a quoted one, the test Arguments makes on the
    // value's first character.
    if (restOfLine && (IsBlank(text.front()) || IsBlank(text.back()) || text.front() == '"'))
        return true;
    return std::any_of(text.begin(), text.end(), [&](char c) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for
        // control characters; the cast keeps such texts unquoted.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || (!restOfLine && (c == ' ' || c == '"'));
    });
}

// The text in double quotes with the command line's escapes; a text that
// is not complete yet is left open.
std::string Quote(const std::string& text, bool close)
{
    std::string quoted = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            quoted += hex;
        } else {
            quoted += c;
        }
    }
    return close ? quoted + "\"" : quoted;
}

// Keeps the order of `all`, so each lookup decides the order in which its candidates are listed.
std::vector<TCandidate> Matching(const std::vector<TCandidate>& all, const std::string& word)
{
    std::vector<TCandidate> matching;
    for (const TCandidate& candidate : all) {
        if (StartsWithIgnoringCase(candidate.Text, word))
            matching.push_back(candidate);
    }
    return matching;
}

TArgumentSyntax ParsePlaceholder(std::string token)
{
    // An optional argument completes like a required one: "[selected]" becomes the word
    // "selected".
    if (token.size() >= 2 && token.front() == '[' && token.back() == ']')
        token = token.substr(1, token.size() - 2);
    if (token == "NAME")
        return { TArgumentKind::akComponent, {} };
    if (token == "ROW")
        return { TArgumentKind::akRow, {} };
    if (token == "TEXT")
        return { TArgumentKind::akRowValue, {} };
    if (token == "FILE")
        return { TArgumentKind::akFile, {} };
    if (token == "COMMAND")
        return { TArgumentKind::akCommand, {} };
    // Only the beginning is compared, so "COMP.PROP[.SUB]" is taken too; its closing bracket stays
    // because the token does not start with one.
    if (token.rfind("COMP.PROP", 0) == 0)
        return { TArgumentKind::akPropertyPath, {} };
    // all_of is true for an empty range, so without the first test "[]" would become a word with
    // no letters.
    if (!token.empty()
        && std::all_of(token.begin(), token.end(), [](char c) { return IsAsciiLetter(c) && LowerAscii(c) == c; }))
        return { TArgumentKind::akWord, token };
    // Other placeholders, such as W or H, become akText, for which nothing is offered.
    return {};
}

}

// A word of the line so far: where it starts, its text with quotes and
// escapes undone, and whether it opened a quote.
struct TCompleter::TWord {
    size_t Start = 0;
    std::string Text;
    bool Quoted = false;
};

// The line's words as the interpreter splits them, except that the last
// one may be unfinished (an open quote, a dangling escape). A line that
// ends in a blank ends in an empty word.
std::vector<TCompleter::TWord> TCompleter::SplitWords(const std::string& line)
{
    // The result holds at least one word, even for an empty line; Candidates relies on this when
    // it calls back().
    std::vector<TWord> words;
    size_t pos = 0;
    for (;;) {
        // Remembers where the previous word ended, to tell whether blanks follow it: "draw" gives
        // one word, "draw " gives "draw" and an empty word that starts at 5.
        const size_t wordEnd = pos;
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        TWord word;
        word.Start = pos;
        if (pos >= line.size()) {
            if (words.empty() || pos > wordEnd)
                words.push_back(word);
            return words;
        }
        // A word ends only at a blank outside quotes, so quoted and plain pieces that touch are
        // joined: a"b c"d is the one word ab cd.
        while (pos < line.size() && !IsBlank(line[pos])) {
            if (line[pos] != '"') {
                word.Text += line[pos++];
                continue;
            }
            word.Quoted = true;
            ++pos;
            while (pos < line.size() && line[pos] != '"') {
                // A backslash at the very end has no character to escape yet and is kept as it is.
                if (line[pos] == '\\' && pos + 1 < line.size()) {
                    const char c = line[pos + 1];
                    word.Text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
                    pos += 2;
                } else {
                    word.Text += line[pos++];
                }
            }
            // An unfinished quote ends with the line and has no closing quote to skip.
            if (pos < line.size())
                ++pos;
        }
        words.push_back(std::move(word));
    }
}

// Splits a usage line at its blanks: the first token is the command's name, the others are its
// arguments. "select NAME..." gives the name "select", one akComponent argument and RepeatsLast.
TCommandSyntax ParseUsage(const std::string& usage)
{
    TCommandSyntax syntax;
    size_t pos = 0;
    bool first = true;
    while (pos < usage.size()) {
        while (pos < usage.size() && usage[pos] == ' ')
            ++pos;
        // find gives npos for the last token, and min turns that into the end of the line.
        const size_t end = std::min(usage.find(' ', pos), usage.size());
        std::string token = usage.substr(pos, end - pos);
        pos = end;
        // Blanks at the end of the usage leave an empty token, which is no argument.
        if (token.empty())
            continue;
        if (first) {
            syntax.Name = token;
            first = false;
            continue;
        }
        // The dots are cut before ParsePlaceholder looks for brackets, so "[NAME]..." is still
        // recognized as NAME. The size test keeps a bare "..." from becoming an empty token.
        if (token.size() > 3 && token.compare(token.size() - 3, 3, "...") == 0) {
            token.resize(token.size() - 3);
            syntax.RepeatsLast = true;
        }
        syntax.Arguments.push_back(ParsePlaceholder(token));
    }
    return syntax;
}

TCompleter::TCompleter(TInspectorModel& model, const std::vector<std::string>& usages)
    : FModel(model)
{
    for (const std::string& usage : usages)
        FCommands.push_back(ParseUsage(usage));
}

std::vector<TCandidate> TCompleter::Candidates(const std::string& line, size_t& wordStart) const
{
    const std::vector<TWord> words = SplitWords(line);
    wordStart = words.back().Start;
    // With one word the command's name is still being typed; a blank after it adds a second word
    // and moves on to the arguments.
    if (words.size() == 1)
        return Commands(words.back().Text);
    return Arguments(line, words);
}

std::vector<TCandidate> TCompleter::Arguments(const std::string& line, const std::vector<TWord>& words) const
{
    // The name must be spelled exactly as in the usage here, although Commands offers names
    // without regard to case.
    const auto command = std::find_if(FCommands.begin(), FCommands.end(),
        [&](const TCommandSyntax& syntax) { return syntax.Name == words.front().Text; });
    if (command == FCommands.end() || command->Arguments.empty())
        return {};
    const TWord& word = words.back();
    // Word 0 is the command, so the last word belongs to argument size - 2: "draw Font f" has
    // three words and index 1, the FILE of "draw ROW FILE W H". Candidates calls this with two
    // words or more; with one the subtraction would wrap around.
    const size_t index = words.size() - 2;
    const auto& arguments = command->Arguments;

    // A row's value is the rest of the line, blanks and all.
    for (size_t i = 0; i < arguments.size() && i <= index; ++i) {
        // Only a TEXT right after a ROW has values to offer, since the row's path in words[i]
        // selects them. Any other TEXT goes on to the switch, which offers nothing.
        if (arguments[i].Kind != TArgumentKind::akRowValue || i == 0 || arguments[i - 1].Kind != TArgumentKind::akRow)
            continue;
        const TWord& value = words[i + 1];
        // Only a value that is a single word starting with a quote is compared with its quotes
        // undone; otherwise the raw line from the value's start is compared, with its inner
        // blanks.
        const bool oneQuoted = value.Quoted && words.size() == i + 2 && line[value.Start] == '"';
        const std::string typed = oneQuoted ? value.Text : line.substr(value.Start);
        std::vector<TCandidate> candidates = RowValues(words[i].Text, typed);
        for (TCandidate& candidate : candidates) {
            if (oneQuoted || NeedsQuotes(candidate.Text, true))
                candidate.Text = Quote(candidate.Text, true);
        }
        return candidates;
    }

    // Words beyond the last argument get candidates only when that argument repeats.
    if (index >= arguments.size() && !command->RepeatsLast)
        return {};
    // The index is held at the last argument: in "select A B C" the index is 2, but NAME, the only
    // argument, serves all three.
    const TArgumentSyntax& argument = arguments[std::min(index, arguments.size() - 1)];
    std::vector<TCandidate> candidates;
    switch (argument.Kind) {
    case TArgumentKind::akCommand:
        candidates = Commands(word.Text);
        break;
    case TArgumentKind::akComponent:
        candidates = Components(word.Text);
        break;
    case TArgumentKind::akRow:
        candidates = Rows(word.Text);
        break;
    case TArgumentKind::akPropertyPath:
        candidates = PropertyPaths(word.Text);
        break;
    case TArgumentKind::akFile:
        candidates = CompleteFileName(word.Text);
        break;
    case TArgumentKind::akWord:
        // The fixed word goes through the same matching, so "SE" still offers "selected".
        candidates = Matching({ { argument.Word, argument.Word, true } }, word.Text);
        break;
    case TArgumentKind::akRowValue:
    case TArgumentKind::akText:
        break;
    }
    for (TCandidate& candidate : candidates) {
        // A candidate that is not final keeps its quote open, so that typing can go on inside it:
        // the folder my docs/ becomes "my docs/ with no closing quote.
        if (word.Quoted || NeedsQuotes(candidate.Text, false))
            candidate.Text = Quote(candidate.Text, candidate.Final);
    }
    return candidates;
}

// Works in three stages: a single candidate replaces the word, several replace it by their common
// beginning if that is longer than what was typed, and otherwise they are listed. With Button1 and
// Button2, "Bu" becomes "Button" (Erase 2), and the next call lists both.
TCompletionStep TCompleter::Complete(const std::string& line) const
{
    size_t wordStart = 0;
    const std::vector<TCandidate> candidates = Candidates(line, wordStart);
    TCompletionStep step;
    if (candidates.empty())
        return step;
    const size_t typed = line.size() - wordStart;
    if (candidates.size() == 1) {
        // The whole word is erased, not just extended, because the candidate may differ from it in
        // case or start with a quote.
        step.Erase = typed;
        step.Insert = candidates.front().Text + (candidates.front().Final ? " " : "");
        return step;
    }
    std::string common = candidates.front().Text;
    for (const TCandidate& candidate : candidates) {
        // Shortens `common` to what it shares with each candidate in turn. The comparison is
        // exact, and a quoted candidate shares nothing with an unquoted one, which leads to the
        // listing.
        const auto end = std::mismatch(common.begin(), common.end(), candidate.Text.begin(), candidate.Text.end());
        common.erase(end.first, common.end());
    }
    if (common.size() > typed) {
        step.Erase = typed;
        step.Insert = common;
        return step;
    }
    for (const TCandidate& candidate : candidates)
        step.Listing.push_back(candidate.Display);
    return step;
}

std::vector<TCandidate> TCompleter::Commands(const std::string& word) const
{
    std::vector<TCandidate> all;
    for (const TCommandSyntax& command : FCommands)
        all.push_back({ command.Name, command.Name, true });
    return Matching(all, word);
}

std::vector<TCandidate> TCompleter::Components(const std::string& word) const
{
    std::vector<TCandidate> all;
    const TComponent& form = FModel.Form();
    // The form comes before its components; whatever has no name is left out, as it could not be
    // typed.
    if (!form.Name().empty())
        all.push_back({ form.Name(), form.Name(), true });
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        const std::string& name = form.Components(i)->Name();
        if (!name.empty())
            all.push_back({ name, name, true });
    }
    return Matching(all, word);
}

std::vector<TCandidate> TCompleter::Rows(const std::string& word) const
{
    // The part before the last dot names the parent row and only its sub-rows are offered:
    // "Font.Si" looks among the sub-rows of "Font". Without a dot the top rows are offered.
    const size_t dot = word.rfind('.');
    const std::vector<std::unique_ptr<TInspectorRow>>* rows = &FModel.Rows();
    if (dot != std::string::npos) {
        TInspectorRow* parent = FModel.FindRow(word.substr(0, dot));
        if (!parent)
            return {};
        rows = &parent->SubRows();
    }
    std::vector<TCandidate> all;
    // The full path is compared with the whole word, while the listing shows only the row's own
    // name. A row with sub-rows gets no blank after it, so a dot can follow.
    for (const auto& row : *rows)
        all.push_back({ row->Path(), row->Name(), !row->HasSubRows() });
    return Matching(all, word);
}

std::vector<TCandidate> TCompleter::RowValues(const std::string& rowPath, const std::string& word) const
{
    TInspectorRow* row = FModel.FindRow(rowPath);
    if (!row)
        return {};
    std::vector<TCandidate> all;
    for (const std::string& value : TInspectorModel::GetValues(*row))
        all.push_back({ value, value, true });
    return Matching(all, word);
}

std::vector<TCandidate> TCompleter::PropertyPaths(const std::string& word) const
{
    const size_t firstDot = word.find('.');
    if (firstDot == std::string::npos) {
        std::vector<TCandidate> components = Components(word);
        for (TCandidate& candidate : components) {
            // The dot is added at once because a component alone is no complete path.
            candidate.Text += '.';
            candidate.Final = false;
        }
        return components;
    }
    const TComponent* component = FModel.FindComponent(word.substr(0, firstDot));
    if (!component)
        return {};
    // The path so far as the component and its properties spell it.
    const TObject* object = component;
    std::string stem = component->Name() + ".";
    size_t start = firstDot + 1;
    // Follows the finished parts of the path, each of which must be a class property that holds an
    // object. For "Button1.Font.Co" the loop takes "Font" from 8 to 12, makes the stem
    // "Button1.Font." and leaves start at 13.
    for (size_t dot = word.find('.', start); dot != std::string::npos; dot = word.find('.', start)) {
        const PPropInfo info = GetPropInfo(object, word.substr(start, dot - start), KindBit(TTypeKind::tkClass));
        object = info ? GetObjectProp(object, info) : nullptr;
        if (!object)
            return {};
        stem += info->Name + ".";
        start = dot + 1;
    }
    std::vector<TCandidate> all;
    for (const PPropInfo info : GetPropList(object)) {
        // A property counts as nested only while it holds an object that has properties of its
        // own; an unset one is final like a plain value.
        const bool nested = info->PropType->Kind == TTypeKind::tkClass && GetObjectProp(object, info) != nullptr
            && !GetPropList(GetObjectProp(object, info)).empty();
        all.push_back({ stem + info->Name, info->Name, !nested });
    }
    return Matching(all, word);
}

std::vector<TCandidate> CompleteFileName(const std::string& word)
{
    namespace fs = std::filesystem;
    const size_t slash = word.rfind('/');
    // The folder keeps its slash, so that folder + name repeats the path as typed: "img/ic" gives
    // "img/" and "ic".
    const std::string folder = slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
    const std::string stem = word.substr(folder.size());
    std::vector<TCandidate> candidates;
    std::error_code error;
    // With the error code a folder that cannot be read gives no candidates instead of an
    // exception, and an error on the way ends the loop with those found so far.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // File names are compared exactly, case included, unlike the names from the model.
        if ((name.front() == '.' && stem.rfind('.', 0) != 0) || name.rfind(stem, 0) != 0)
            continue;
        // A separate error code keeps an entry whose kind cannot be read from ending the loop; it
        // is offered as a file.
        std::error_code kindError;
        const bool folderEntry = it->is_directory(kindError);
        candidates.push_back(
            { folder + name + (folderEntry ? "/" : ""), name + (folderEntry ? "/" : ""), !folderEntry });
    }
    // Directory iteration has no specified order, so sorting keeps the listing stable.
    std::sort(
        candidates.begin(), candidates.end(), [](const TCandidate& a, const TCandidate& b) { return a.Text < b.Text; });
    return candidates;
}

}
