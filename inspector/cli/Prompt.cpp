#include "inspector/cli/Prompt.h"

#include "inspector/cli/Completion.h"
#include "inspector/core/Texts.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileContent.h"
#include "platform/Resources.h"

#include <dlfcn.h>
#include <histedit.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace inspector {

namespace {

namespace fs = std::filesystem;

// The largest history file read.
constexpr uint64_t MaxHistoryBytes = 16 * 1024 * 1024;

// How many code points make up the last `byteCount` bytes of the UTF-8
// `text`: the line editor erases characters, the completer counts bytes.
int CodePointsInLastBytes(const std::string& text, size_t byteCount)
{
    int codePoints = 0;
    for (size_t pos = text.size(); pos > 0 && text.size() - pos < byteCount;) {
        size_t start = pos - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        ++codePoints;
        pos = start;
    }
    return codePoints;
}

int TerminalWidth()
{
    winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// The entries in columns, across and then down, as shells list them.
void PrintListing(const std::vector<std::string>& entries, FILE* out)
{
    size_t widest = 1;
    for (const std::string& entry : entries)
        widest = std::max(widest, entry.size());
    const size_t columns = std::max<size_t>(1, static_cast<size_t>(TerminalWidth()) / (widest + 2));
    std::string text = "\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool lastInRow = (i + 1) % columns == 0 || i + 1 == entries.size();
        std::string cell = entries[i];
        if (!lastInRow)
            cell.resize(widest + 2, ' ');
        text += cell + (lastInRow ? "\n" : "");
    }
    std::fputs(text.c_str(), out);
    std::fflush(out);
}

class ELineEditorError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
    const char* ClassName() const noexcept override { return "ELineEditorError"; }
};

// The editline library, loaded when the first prompt opens: a batch run or
// a script never pays for loading it and the terminal libraries it needs.
// Never closed: the editor's terminal state lives until the exit.
class TLineEditor {
public:
    // The library's functions, each found by its own name.
#define VANTOR_LINE_EDITOR_FUNCTION(Name, Symbol) decltype(&Symbol) Name = Find<decltype(&Symbol)>(#Symbol)
    VANTOR_LINE_EDITOR_FUNCTION(Init, el_init);
    VANTOR_LINE_EDITOR_FUNCTION(End, el_end);
    VANTOR_LINE_EDITOR_FUNCTION(Gets, el_gets);
    VANTOR_LINE_EDITOR_FUNCTION(Set, el_set);
    VANTOR_LINE_EDITOR_FUNCTION(WSet, el_wset);
    VANTOR_LINE_EDITOR_FUNCTION(Get, el_get);
    VANTOR_LINE_EDITOR_FUNCTION(Line, el_line);
    VANTOR_LINE_EDITOR_FUNCTION(DeleteStr, el_deletestr);
    VANTOR_LINE_EDITOR_FUNCTION(InsertStr, el_insertstr);
    VANTOR_LINE_EDITOR_FUNCTION(Source, el_source);
    VANTOR_LINE_EDITOR_FUNCTION(HistoryInit, history_init);
    VANTOR_LINE_EDITOR_FUNCTION(HistoryEnd, history_end);
    VANTOR_LINE_EDITOR_FUNCTION(History, history);
#undef VANTOR_LINE_EDITOR_FUNCTION

private:
    static void* Library()
    {
        static void* const library = [] {
            void* opened = dlopen(VANTOR_LIBEDIT_SONAME, RTLD_NOW | RTLD_LOCAL);
            if (!opened) {
                const char* why = dlerror();
                throw ELineEditorError(std::string("cannot load the line editor " VANTOR_LIBEDIT_SONAME ": ")
                    + (why ? why : "unknown error"));
            }
            return opened;
        }();
        return library;
    }

    template <typename F>
    static F Find(const char* name)
    {
        const auto function = reinterpret_cast<F>(dlsym(Library(), name));
        if (!function)
            throw ELineEditorError(std::string("the line editor " VANTOR_LIBEDIT_SONAME " has no ") + name);
        return function;
    }
};

const TLineEditor& LineEditor()
{
    static const TLineEditor editor;
    return editor;
}

}

std::optional<std::string> DefaultHistoryFileName()
{
    // Only an absolute state folder counts; a relative one is ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return (fs::path(state) / "vantor-inspector" / "history").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return (fs::path(home) / ".local" / "state" / "vantor-inspector" / "history").string();
    return std::nullopt;
}

struct TPrompt::TState {
    TState(const TPromptOptions& options, TCompleter* completer, std::ostream& notices)
        : Options(options)
        , Completer(completer)
        , Notices(notices)
    {
    }

    void LoadHistory();
    void SaveHistory();
    // Says once why the history file is not kept, and stops using it.
    void GiveUpHistory(const std::string& reason);
    unsigned char Complete();

    // The editor's callbacks, which find the state as its client data.
    static TState& Of(EditLine* editor);
    static char* PromptText(EditLine* editor);
    static unsigned char CompleteWord(EditLine* editor, int key);

    TPromptOptions Options;
    TCompleter* Completer = nullptr;
    std::ostream& Notices;
    const TLineEditor& Lib = LineEditor();
    std::unique_ptr<History, decltype(&history_end)> Hist { Lib.HistoryInit(), Lib.HistoryEnd };
    std::unique_ptr<EditLine, decltype(&el_end)> Editor { nullptr, Lib.End };
    HistEvent Event {};
    bool HistoryFileUsable = false;
};

void TPrompt::TState::GiveUpHistory(const std::string& reason)
{
    if (HistoryFileUsable)
        Notices << "vantor-inspector: "
                << TranslateText(
                       "BatchInterpreter", QT_TRANSLATE_NOOP("BatchInterpreter", "history not kept: %1"), { reason })
                << '\n'
                << std::flush;
    HistoryFileUsable = false;
}

void TPrompt::TState::LoadHistory()
{
    if (!Options.HistoryFile)
        return;
    HistoryFileUsable = true;
    const std::string& file = *Options.HistoryFile;
    std::error_code error;
    if (!fs::exists(file, error)) {
        if (error)
            GiveUpHistory("cannot read " + file + ": " + error.message());
        return;
    }
    // Read here, within the limit and only from a plain file, and handed
    // to the line editor as a file in memory: the editor itself would read
    // a device or a pipe without end.
    std::string content;
    try {
        content = vcl::ReadFileContent(file, MaxHistoryBytes);
    } catch (const vcl::EFileReadError& e) {
        return GiveUpHistory("cannot read " + file + ": " + e.Reason());
    }
    const int memory = ::memfd_create("history", MFD_CLOEXEC);
    if (memory < 0)
        return GiveUpHistory("cannot read " + file + ": " + std::strerror(errno));
    const bool copied = ::write(memory, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    const std::string inMemory = "/proc/self/fd/" + std::to_string(memory);
    errno = 0;
    const bool loaded = copied && Lib.History(Hist.get(), &Event, H_LOAD, inMemory.c_str()) >= 0;
    const int cause = errno;
    ::close(memory);
    if (!loaded)
        GiveUpHistory("cannot read " + file + (cause ? std::string(": ") + std::strerror(cause) : std::string()));
}

// Written whole to a file beside it and moved over it, so that a run that
// stops half way leaves the last history intact.
void TPrompt::TState::SaveHistory()
{
    if (!HistoryFileUsable || !Options.SaveHistory)
        return;
    const fs::path file = *Options.HistoryFile;
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        return GiveUpHistory("cannot write " + file.string() + ": " + error.message());
    // The editor writes to a file of its own (it sets the file's mode),
    // here one in memory, which then goes to the history file whole.
    const int memory = ::memfd_create("history", MFD_CLOEXEC);
    FILE* out = memory >= 0 ? ::fdopen(memory, "w+") : nullptr;
    if (!out) {
        const int cause = errno;
        if (memory >= 0)
            ::close(memory);
        return GiveUpHistory("cannot write " + file.string() + ": " + std::strerror(cause));
    }
    const bool written = Lib.History(Hist.get(), &Event, H_SAVE_FP, out) >= 0 && std::fflush(out) == 0;
    std::string content;
    for (char buffer[65536];;) {
        const ssize_t got = ::pread(memory, buffer, sizeof buffer, static_cast<off_t>(content.size()));
        if (got <= 0)
            break;
        content.append(buffer, static_cast<size_t>(got));
    }
    std::fclose(out);
    if (!written)
        return GiveUpHistory("cannot write " + file.string());
    try {
        // Private to its user, as the editor would make it.
        vcl::WriteFileAtomically(file.string(), content, 0600);
    } catch (const vcl::EFileWriteError& e) {
        GiveUpHistory("cannot write " + file.string() + ": " + e.Reason());
    }
}

unsigned char TPrompt::TState::Complete()
{
    if (!Completer)
        return CC_ERROR;
    const LineInfo* info = Lib.Line(Editor.get());
    const std::string before(info->buffer, static_cast<size_t>(info->cursor - info->buffer));
    TCompletionStep step;
    try {
        step = Completer->Complete(before);
    } catch (...) {
        // An editor that fails to list its values completes nothing; the
        // line stays as it is.
        return CC_ERROR;
    }
    if (!step.Listing.empty()) {
        PrintListing(step.Listing, stdout);
        return CC_REDISPLAY;
    }
    if (step.Insert.empty())
        return CC_ERROR;
    Lib.DeleteStr(Editor.get(), CodePointsInLastBytes(before, step.Erase));
    if (Lib.InsertStr(Editor.get(), step.Insert.c_str()) != 0)
        return CC_ERROR;
    return CC_REFRESH;
}

TPrompt::TState& TPrompt::TState::Of(EditLine* editor)
{
    void* state = nullptr;
    LineEditor().Get(editor, EL_CLIENTDATA, &state);
    return *static_cast<TState*>(state);
}

char* TPrompt::TState::PromptText(EditLine* editor)
{
    return Of(editor).Options.Prompt.data();
}

unsigned char TPrompt::TState::CompleteWord(EditLine* editor, int)
{
    return Of(editor).Complete();
}

TPrompt::TPrompt(const TPromptOptions& options, TCompleter* completer, std::ostream& notices)
    : FState(std::make_unique<TState>(options, completer, notices))
{
    const TLineEditor& lib = FState->Lib;
    History* hist = FState->Hist.get();
    lib.History(hist, &FState->Event, H_SETSIZE, static_cast<int>(options.HistorySize));
    lib.History(hist, &FState->Event, H_SETUNIQUE, 1);
    FState->LoadHistory();

    FState->Editor.reset(lib.Init("vantor-inspector", stdin, stdout, stderr));
    EditLine* editor = FState->Editor.get();
    lib.Set(editor, EL_CLIENTDATA, FState.get());
    lib.Set(editor, EL_EDITOR, "emacs");
    lib.Set(editor, EL_SIGNAL, 1);
    lib.Set(editor, EL_PROMPT, &TState::PromptText);
    lib.Set(editor, EL_HIST, lib.History, hist);
    // In wide characters: the editor keeps these two names as given, where
    // the narrow call would copy them and never free the copies.
    lib.WSet(editor, EL_ADDFN, L"vantor-complete", L"Complete the word under the cursor", &TState::CompleteWord);
    lib.Set(editor, EL_BIND, "^I", "vantor-complete", nullptr);
    lib.Set(editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // The user's own ~/.editrc comes last, so it may bind keys anew.
    lib.Source(editor, nullptr);
}

TPrompt::~TPrompt()
{
    // The editor restores the terminal before the history goes.
    FState->Editor.reset();
}

bool TPrompt::ReadLine(std::string& line)
{
    const TLineEditor& lib = FState->Lib;
    int count = 0;
    const char* text = lib.Gets(FState->Editor.get(), &count);
    if (!text || count <= 0) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
        return false;
    }
    line.assign(text, static_cast<size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) {
        lib.History(FState->Hist.get(), &FState->Event, H_ENTER, line.c_str());
        FState->SaveHistory();
    }
    return true;
}

}
