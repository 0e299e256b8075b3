// Runs arbitrary command lines, one per line of the input, against the
// demo form with the package's editors, as a script given to the inspector
// would. Every failure must be a command's error line; afterwards a form
// that was changed must write a form file that reads back to the same
// text, and the next input gets a new demo form.
//
// The commands that name files (load, draw, list, save) only ever see a
// plain name in a scratch folder of the fuzzer's own: the harness puts
// such a name in place of the one the line gives, and leaves out drawings
// too large to make quickly.

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/cli/PopupDriver.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/FormDocument.h"
#include "inspector/core/InspectorModel.h"
#include "inspector/core/PackageHost.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/SysUtils.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace vcl;

constexpr size_t MaxLines = 64;
constexpr int32_t MaxDrawnSide = 1024;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "batch_fuzz: %s\n", what.c_str());
    std::abort();
}

// The folder of this process's own that the commands' files go to.
std::string Scratch;

// A plain name in the scratch folder made from what the line named.
std::string SandboxName(const std::string& name)
{
    std::string plain = Scratch + "/f";
    for (const char c : name) {
        if (plain.size() < 24
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'))
            plain += c;
    }
    return plain;
}

// The argument quoted for the command language, every byte that is not a
// plain printable one as an escape.
std::string Quoted(const std::string& arg)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : arg) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    }
    return text + "\"";
}

// The line as it may run: one that names a file gets a name in the scratch
// folder instead; an oversized drawing is left out (empty).
std::string Confined(const std::string& line)
{
    std::vector<std::string> args;
    try {
        args = inspector::SplitArguments(line);
    } catch (const Exception&) {
        return line;
    }
    if (args.empty())
        return line;
    const std::string command = LowerCase(args[0]);
    size_t fileArg = 0;
    if (command == "save")
        fileArg = 1;
    else if (command == "load" || command == "draw" || command == "list")
        fileArg = 2;
    if (fileArg == 0 || args.size() <= fileArg)
        return line;
    args[fileArg] = SandboxName(args[fileArg]);
    for (size_t i = 3; i < args.size(); ++i) {
        int32_t side = 0;
        if (TryStrToInt(args[i], side) && side > MaxDrawnSide)
            return {};
    }
    std::string confined;
    for (const std::string& arg : args)
        confined += (confined.empty() ? "" : " ") + Quoted(arg);
    return confined;
}

}

// Fontconfig keeps a few allocations of its own for good once Qt's fonts
// are set up; they are not the inspector's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Neither the application nor the package is ever freed: at the exit
    // the class library's own tables may be gone before they would be.
    static const QApplication* const app = new QApplication(*argc, *argv);
    (void)app;
    inspector::RegisterInspectorClasses();
    static const inspector::TPackageHost* const package = new inspector::TPackageHost(VANTOR_PACKAGE_FILE);
    (void)package;
    // In memory where there is a file system there: every save flushes its
    // file to the disk, which on a busy disk takes far longer than the run.
    std::error_code error;
    const std::filesystem::path base
        = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path scratch = base / ("vantor-batch-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    Scratch = scratch.string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The demo form is made anew only after an input changed it: most
    // inputs only read, or fail before they write, and making and checking
    // the form took nearly all of each run. One that did not change it
    // leaves it as it was made, and its rows as they were then. The next
    // form is made at the end of the input that changed this one, so that
    // making it counts among what that input reached.
    static std::unique_ptr<inspector::TFormDocument> document;
    if (!document)
        document = std::make_unique<inspector::TFormDocument>(inspector::CreateDemoForm());
    bool told = false;
    const int listener = document->Subscribe([&](const inspector::TDocumentChange&) { told = true; });
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ostringstream out;
        inspector::TBatchInterpreter interpreter(*document, out);
        std::istringstream lines(input);
        size_t count = 0;
        for (std::string line; count < MaxLines && std::getline(lines, line); ++count)
            interpreter.RunLine(Confined(line));
        // A pop-up refers to the components it edits: it goes before they
        // do, as a user's click elsewhere would close it.
        for (int tries = 0; tries < 3 && inspector::popup::IsOpen(); ++tries)
            interpreter.RunLine(tries == 0 ? "popup-key Esc" : "popup-deactivate");
        if (inspector::popup::IsOpen())
            Fail("a pop-up stays open after Esc and losing the activation");
    }
    document->Unsubscribe(listener);
    const bool changed = told || document->UndoCount() > 0 || document->CanRedo() || document->IsModified();
    if (!changed) {
        document->Select({});
        document->Model().SetPage(inspector::TInspectorModel::TPage::pgProperties);
        return 0;
    }
    std::string text;
    try {
        text = WriteComponentText(document->Form());
    } catch (const Exception& e) {
        Fail(std::string("the form cannot be written: ") + e.Message());
    }
    try {
        if (WriteComponentText(*ReadComponentText(text)) != text)
            Fail("the form read back writes another text");
    } catch (const Exception& e) {
        Fail(std::string("the form written cannot be read back: ") + e.Message());
    }
    document.reset();
    document = std::make_unique<inspector::TFormDocument>(inspector::CreateDemoForm());
    return 0;
}
