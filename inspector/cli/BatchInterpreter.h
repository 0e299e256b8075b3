#pragma once

// The inspector's command language: one command per line, run on the
// form document's model and writing through the document (so a script
// and a click in the window take the same road, and undo and redo work
// in a script too), each printing its result (or one "error: " line) on
// the output.

#include "inspector/core/FormDocument.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

namespace inspector {

class TPackageSet;

// Splits a command line into its arguments: separated by blanks, each may
// be double-quoted, with \\ \" \n \r \t and \xHH inside quotes.
// ECommandError for an unterminated quote or an unknown escape. (The value
// of set and put is the rest of the line instead; see the command table.)
std::vector<std::string> SplitArguments(const std::string& line);

class TBatchInterpreter {
public:
    // Neither is owned; both must outlive the interpreter.
    TBatchInterpreter(TFormDocument& document, std::ostream& out);
    // The document comes from `makeDocument`, called the first time a
    // command works on the form (a script of packages and help never
    // calls it) and not again once it returned; what it raises is that
    // command's error. The document it returns is not owned and must
    // outlive the interpreter.
    TBatchInterpreter(std::function<TFormDocument&()> makeDocument, std::ostream& out);
    TBatchInterpreter(const TBatchInterpreter&) = delete;
    TBatchInterpreter& operator=(const TBatchInterpreter&) = delete;

    // Lines come and output goes in UTF-8, the class library's own
    // encoding; a \xHH escape gives that byte.
    // Also reports every error on `diagnostics`, as compilers do, with the
    // name of the script and the line: "script.txt:7: error: ...". Not
    // owned; it must outlive the interpreter.
    void SetDiagnostics(std::ostream& diagnostics, std::string sourceName);

    // Runs one line, counted as the next line of the script; blank lines and lines starting with "#" do nothing.
    // False when the line printed an error.
    bool RunLine(const std::string& line);
    // Runs every line, up to a quit; the exit status: 0 when every command
    // succeeded, 1 when any printed an error.
    int Run(std::istream& in);
    // As Run, prompting on `prompt` before each line.
    int RunInteractive(std::istream& in, std::ostream& prompt);
    // As above with lines from `readLine` (false at the end of the input),
    // which shows its own prompt; `prompt` gets the greeting.
    int RunInteractive(const std::function<bool(std::string& line)>& readLine, std::ostream& prompt);

    // The usage line of every command, in the order help lists them.
    static std::vector<std::string> Usages();
    // Every command with what help COMMAND tells of it, as the README's
    // list in Markdown: "- `get ROW`: Prints ... Example: `get Font.Name`".
    static std::string Reference();

    bool HadError() const { return FHadError; }

    // The packages the package commands work on (not owned); without them
    // those commands fail.
    void SetPackages(TPackageSet* packages) { FPackages = packages; }

private:
    // Runs the command that the line (not blank) names, as the
    // table in the source lists it with its handler.
    void Execute(const std::string& line);

    std::function<TFormDocument&()> FMakeDocument;
    TFormDocument* FDocument = nullptr;
    // The document, made on first need, as the commands ask for it.
    const std::function<TFormDocument&()> FGetDocument = [this]() -> TFormDocument& {
        if (FDocument == nullptr)
            FDocument = &FMakeDocument();
        return *FDocument;
    };
    std::ostream& FOut;
    TPackageSet* FPackages = nullptr;
    // The running command's output.
    std::ostringstream FText;
    bool FHadError = false;
    // Where the commands come from, for a command that reads lines of its
    // own (paste -); none outside Run and RunInteractive.
    std::function<bool(std::string& line)> FReadLine;
    bool FQuit = false;
    std::ostream* FDiagnostics = nullptr;
    std::string FSourceName;
    int32_t FLineNumber = 0;
};

}
