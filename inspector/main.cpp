// vantor-inspector: loads the editor package, opens a form and shows it in
// the inspector's window, or runs the inspector's commands on it, from a
// script or from the terminal.

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/cli/Completion.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/InspectorModel.h"
#include "inspector/core/PackageHost.h"
#include "inspector/cli/Prompt.h"
#include "inspector/core/SampleComponent.h"
#include "inspector/gui/WindowMain.h"
#include "platform/FormFile.h"
#include "platform/Resources.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr int ExitBadUsage = 2;

const char* const Usage = R"(usage: vantor-inspector [options]
  --form FILE      the form file to inspect (default: the built-in demo form)
  --package FILE   the editor package to load (default: the one beside the program)
  --no-package     use the stock editors only
  --lang CODE      the language of the package's texts ("de")
  --batch [FILE]   run the commands in FILE, or on the standard input
                   (without it the window opens where there is a display)
  --select NAMES   the components to select, separated by commas
  --expand PATH    a row to expand (may be repeated)
  --current PATH   the row to make current
  --drop-down PATH a row whose value list opens at the start
  --popup PATH     a row whose dialog opens at the start
  --screenshot FILE  render the window to FILE (PNG) and exit
  --help           show this text
)";

struct TOptions {
    std::optional<std::string> FormFile;
    std::optional<std::string> PackageFile;
    bool NoPackage = false;
    std::optional<std::string> Language;
    bool Batch = false;
    std::optional<std::string> BatchFile;
    bool Help = false;
    inspector::gui::TWindowOptions Window;
};

class EUsageError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
    const char* ClassName() const noexcept override { return "EUsageError"; }
};

TOptions ParseOptions(int argc, char** argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                inlineValue = arg.substr(equals + 1);
                arg.resize(equals);
            }
        }
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw EUsageError(arg + " needs a value");
            return argv[++i];
        };
        auto noValue = [&] {
            if (inlineValue)
                throw EUsageError(arg + " takes no value");
        };
        if (arg == "--form") {
            options.FormFile = value();
        } else if (arg == "--package") {
            options.PackageFile = value();
        } else if (arg == "--no-package") {
            noValue();
            options.NoPackage = true;
        } else if (arg == "--lang") {
            options.Language = value();
        } else if (arg == "--batch") {
            options.Batch = true;
            if (inlineValue)
                options.BatchFile = *inlineValue;
            else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                options.BatchFile = argv[++i];
        } else if (arg == "--select") {
            std::string names = value();
            for (size_t start = 0; start <= names.size();) {
                const size_t comma = std::min(names.find(',', start), names.size());
                if (comma > start)
                    options.Window.Select.push_back(names.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (arg == "--expand") {
            options.Window.Expand.push_back(value());
        } else if (arg == "--current") {
            options.Window.Current = value();
        } else if (arg == "--drop-down") {
            options.Window.DropDown = value();
        } else if (arg == "--popup") {
            options.Window.Popup = value();
        } else if (arg == "--screenshot") {
            options.Window.Screenshot = value();
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else {
            throw EUsageError("unknown option " + arg);
        }
    }
    if (options.NoPackage && options.PackageFile)
        throw EUsageError("--package and --no-package exclude each other");
    return options;
}

// Qt needs a display. Without one, or with one that cannot be reached,
// the inspector draws off screen (and so starts the terminal inspector).
void ChoosePlatform()
{
    if (std::getenv("QT_QPA_PLATFORM"))
        return;
    if (std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen", 1);
    else if (std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb;offscreen", 1);
    else
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

int Fail(const std::string& message)
{
    std::cerr << "vantor-inspector: " << message << '\n';
    return ExitBadUsage;
}

// `windowed` tells whether the window ran.
int RunInspector(const TOptions& options, bool& windowed)
{
    if (options.Language)
        vcl::SetUILanguage(*options.Language);

    // Declared before the form and the model, so the package's editors are
    // gone before the package is unloaded.
    std::unique_ptr<inspector::TPackageHost> package;
    if (!options.NoPackage) {
        const std::string fileName = options.PackageFile.value_or(inspector::DefaultPackageFileName());
        try {
            package = std::make_unique<inspector::TPackageHost>(fileName);
        } catch (const vcl::Exception& e) {
            // A refusal says which package and why; what the package's own
            // start or registration raised is told with the package's name.
            const bool refused = dynamic_cast<const vcl::EPackageError*>(&e) != nullptr
                && dynamic_cast<const vcl::EPackageInitError*>(&e) == nullptr;
            return Fail(
                refused ? e.Message() : "Cannot start package " + fileName + ": " + e.ClassName() + ": " + e.Message());
        }
    }

    std::unique_ptr<vcl::TComponent> form;
    try {
        if (options.FormFile) {
            inspector::RegisterInspectorClasses();
            form = vcl::ReadComponentFile(*options.FormFile);
        } else {
            form = inspector::CreateDemoForm();
        }
    } catch (const vcl::EParserError& e) {
        // The position in the message is one in the form file.
        return Fail(options.FormFile.value_or("the demo form") + ": " + e.ClassName() + ": " + e.Message());
    } catch (const vcl::Exception& e) {
        return Fail(std::string(e.ClassName()) + ": " + e.Message());
    }

    if (!options.Batch) {
        if (inspector::gui::HaveDisplay() || !options.Window.Screenshot.empty()) {
            windowed = true;
            return inspector::gui::RunWindow(std::move(form), options.FormFile.value_or(""), options.Window);
        }
        std::cerr << "vantor-inspector: no display; starting the terminal inspector\n";
    }

    std::ifstream script;
    if (options.BatchFile && *options.BatchFile != "-") {
        script.open(*options.BatchFile);
        if (!script)
            return Fail("cannot read " + *options.BatchFile);
    }
    std::istream& in = script.is_open() ? static_cast<std::istream&>(script) : std::cin;
    const bool terminal = !script.is_open() && ::isatty(STDIN_FILENO);

    inspector::TInspectorModel model(*form);
    model.Designer().SetInteractive(!options.Batch && terminal && QGuiApplication::platformName() != "offscreen");
    inspector::TBatchInterpreter interpreter(model, std::cout);
    int status = 0;
    if (terminal) {
        // On a terminal the prompt edits lines, keeps a history (not for a
        // --batch run) and completes from the model.
        inspector::TCompleter completer(model, inspector::TBatchInterpreter::Usages());
        inspector::TPromptOptions promptOptions;
        promptOptions.HistoryFile = inspector::DefaultHistoryFileName();
        promptOptions.SaveHistory = !options.Batch;
        inspector::TPrompt prompt(promptOptions, &completer, std::cerr);
        status = interpreter.RunInteractive([&](std::string& line) { return prompt.ReadLine(line); }, std::cout);
    } else {
        status = interpreter.Run(in);
    }
    if (script.is_open() && script.bad())
        return Fail("cannot read " + *options.BatchFile);
    return status;
}

int Main(int argc, char** argv)
{
    TOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const EUsageError& e) {
        std::cerr << "vantor-inspector: " << e.Message() << '\n' << Usage;
        return ExitBadUsage;
    }
    if (options.Help) {
        std::cout << Usage;
        return 0;
    }
    ChoosePlatform();
    QApplication application(argc, argv);
    bool windowed = false;
    const int status = RunInspector(options, windowed);
    if (windowed)
        return status;
    // The model, the form and the package are gone, the package's units
    // finalised in order. What is left is Qt's own state, which the
    // terminal inspector never needed: tearing it down (the font database
    // above all) costs a quarter of a short run. The output is flushed
    // and the program leaves without it.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}

// Whatever escapes the inspector ends it with a clear error, never an abort.
int main(int argc, char** argv)
{
    try {
        return Main(argc, argv);
    } catch (const vcl::Exception& e) {
        return Fail(std::string(e.ClassName()) + ": " + e.Message());
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what());
    } catch (...) {
        return Fail("internal error: an unknown exception");
    }
}
