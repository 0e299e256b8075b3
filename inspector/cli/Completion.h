#pragma once

// Tab completion of a command line from the live model: command names,
// component names, row paths and a row's values, property paths and file
// names, each where a command's usage line asks for one.

#include "inspector/core/InspectorModel.h"

#include <string>
#include <vector>

namespace inspector {

// What a usage line's placeholder stands for.
enum class TArgumentKind {
    akText, // nothing to complete (a number, a free text)
    akCommand, // COMMAND: a command's name
    akComponent, // NAME: a component of the form
    akRow, // ROW: a row path
    akRowValue, // TEXT after a ROW: one of that row's values, the rest of the line
    akPropertyPath, // COMP.PROP[.SUB]: a component, then its published properties
    akFile, // FILE: a file name
    akWord, // a lower-case word: itself ("selected")
};

struct TArgumentSyntax {
    TArgumentKind Kind = TArgumentKind::akText;
    std::string Word; // for akWord
};

// A command as its usage line writes it: "draw ROW FILE W H [selected]",
// "select NAME..." (the last argument repeats).
struct TCommandSyntax {
    std::string Name;
    std::vector<TArgumentSyntax> Arguments;
    bool RepeatsLast = false;
};

TCommandSyntax ParseUsage(const std::string& usage);

// One way to complete the word under the cursor.
struct TCandidate {
    std::string Text; // what replaces the word, quoted where it must be
    std::string Display; // what a list of candidates shows
    bool Final = true; // a blank follows it (false for a row with sub-rows, a folder)
};

// What a Tab press does: erase the word's last `Erase` characters and
// insert `Insert`, or, when that would add nothing, show `Listing`.
struct TCompletionStep {
    size_t Erase = 0;
    std::string Insert;
    std::vector<std::string> Listing;
};

class TCompleter {
public:
    // The model is not owned and must outlive the completer.
    TCompleter(TInspectorModel& model, const std::vector<std::string>& usages);

    // Texts in the class library's UTF-8. `line` is the line up to the
    // cursor; `wordStart` is set to where the word being completed starts.
    std::vector<TCandidate> Candidates(const std::string& line, size_t& wordStart) const;
    TCompletionStep Complete(const std::string& line) const;

private:
    struct TWord;
    static std::vector<TWord> SplitWords(const std::string& line);
    std::vector<TCandidate> Arguments(const std::string& line, const std::vector<TWord>& words) const;
    std::vector<TCandidate> Commands(const std::string& word) const;
    std::vector<TCandidate> Components(const std::string& word) const;
    std::vector<TCandidate> Rows(const std::string& word) const;
    std::vector<TCandidate> RowValues(const std::string& rowPath, const std::string& word) const;
    std::vector<TCandidate> PropertyPaths(const std::string& word) const;

    TInspectorModel& FModel;
    std::vector<TCommandSyntax> FCommands;
};

// The file names that complete `word` (a path typed so far): the entries of
// its folder whose names start with its last part, folders ending in "/";
// entries starting with "." only when the last part does.
std::vector<TCandidate> CompleteFileName(const std::string& word);

}
