#pragma once

// The inspector's prompt on a terminal: line editing with cursor movement,
// Up and Down through the history, Ctrl-R to search it and Tab to
// complete, through the system's editline library. The history is kept
// between runs in a file, one command an entry.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace inspector {

class TCompleter;

// The history file: "vantor-inspector/history" in $XDG_STATE_HOME, else in
// ~/.local/state; none when neither folder is known.
std::optional<std::string> DefaultHistoryFileName();

struct TPromptOptions {
    std::string Prompt = "> ";
    std::optional<std::string> HistoryFile;
    // False: the history file is read but never written.
    bool SaveHistory = true;
    size_t HistorySize = 1000;
};

class TPrompt {
public:
    // On the process's standard input, output and error. The completer is
    // not owned and may be null; `notices` gets the one line said when the
    // history file cannot be read or written.
    TPrompt(const TPromptOptions& options, TCompleter* completer, std::ostream& notices);
    TPrompt(const TPrompt&) = delete;
    TPrompt& operator=(const TPrompt&) = delete;
    ~TPrompt();

    // The next line, in UTF-8, without its line end; false at the end of
    // the input (Ctrl-D on an empty line). A line that is not blank goes
    // into the history, and into the history file when it is kept.
    bool ReadLine(std::string& line);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

}
