// vantor-inspector: loads the editor package, opens a form and shows it in
// the inspector's window, or runs the inspector's commands on it, from a
// script or from the terminal.

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/cli/Completion.h"
#include "inspector/cli/Prompt.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/Identity.h"
#include "inspector/core/InspectorModel.h"
#include "inspector/core/KeptRows.h"
#include "inspector/core/Language.h"
#include "inspector/core/PackageSet.h"
#include "inspector/core/SampleComponent.h"
#include "inspector/core/Texts.h"
#include "inspector/core/WindowLibrary.h"
#include "platform/FileContent.h"
#include "platform/GuiStart.h"
#include "platform/Resources.h"
#include "platform/formfile/FormFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ExitBadUsage = 2;
// The largest script file read.
constexpr uint64_t MaxScriptBytes = 64 * 1024 * 1024;

struct TOptions {
    std::optional<std::string> FormFile;
    std::vector<std::string> PackageFiles;
    bool NoPackage = false;
    std::optional<std::string> Language;
    bool Batch = false;
    std::optional<std::string> BatchFile;
    bool Help = false;
    bool Version = false;
    inspector::TWindowOptions Window;
    // The window-only options given, as typed ("--select"), for a run that
    // opens no window to refuse.
    std::vector<std::string> WindowOnly;
};

class EUsageError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
    const char* ClassName() const noexcept override { return "EUsageError"; }
};

std::string ToStd(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// A text of the program's own, marked with QT_TRANSLATE_NOOP("main", ...).
std::string Tr(const char* text, const std::vector<std::string>& args = {})
{
    return inspector::TranslateText("main", text, args);
}

// X11's own options, which Qt's X11 platform takes out of the command line
// before the options are read; on other platforms they are left and mean
// nothing, so they are accepted there too. Those after the blank take a
// value.
const char* const X11Flags[] = { "cmap", "nograb", "dograb", "sync" };
const char* const X11Valued[] = { "display", "geometry", "name", "title", "visual", "ncols", "im", "inputstyle" };
// The GUI application's own options: a script run starts with a core
// application, which leaves them in the arguments for the GUI one it may
// make later.
const char* const GuiFlags[] = { "reverse", "testability", "widgetcount" };
const char* const GuiValued[] = { "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "icon", "session", "style", "stylesheet" };

QCommandLineOption Option(const char* name, const char* description, const char* valueName = nullptr)
{
    QCommandLineOption option(QString::fromLatin1(name), QCoreApplication::translate("main", description));
    if (valueName)
        option.setValueName(QString::fromLatin1(valueName));
    return option;
}

// The inspector's options. The application object exists before: it has
// taken Qt's own options (-style, -platform, -reverse, ...) out of the
// arguments, and its translators translate the help.
class TOptionParser {
public:
    TOptionParser()
    {
        // Qt's options are single-dash long ones (-style, -reverse); ours
        // read the same with one dash or two.
        FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        FParser.setApplicationDescription(QCoreApplication::translate("main",
            "Inspects the components of a form through the Vantor52 editor package: in a window, or with "
            "commands from a script or the terminal."));
        for (const QCommandLineOption* option : { &FForm, &FPackage, &FNoPackage, &FLang, &FBatch, &FSelect,
                 &FExpand, &FCurrent, &FPage, &FDropDown, &FPopup, &FScreenshot })
            FParser.addOption(*option);
        FParser.addPositionalArgument(QStringLiteral("FILE"),
            QCoreApplication::translate(
                "main", "With --batch the script to run (- for the standard input), else the form file to open."),
            QStringLiteral("[FILE]"));
        for (const char* name : X11Flags)
            AddHidden(name, false);
        for (const char* name : X11Valued)
            AddHidden(name, true);
        for (const char* name : GuiFlags)
            AddHidden(name, false);
        for (const char* name : GuiValued)
            AddHidden(name, true);
    }

    TOptions Parse(QStringList arguments)
    {
        // --batch=FILE, as the option was once written, names the script.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            for (const QString& prefix : { QStringLiteral("--batch="), QStringLiteral("-batch=") }) {
                if (arguments[i].startsWith(prefix)) {
                    const QString file = arguments[i].mid(prefix.size());
                    arguments[i] = QStringLiteral("--batch");
                    arguments.insert(i + 1, file);
                }
            }
        }
        if (!FParser.parse(arguments)) {
            const QStringList unknown = FParser.unknownOptionNames();
            if (!unknown.isEmpty())
                throw EUsageError(
                    Tr(QT_TRANSLATE_NOOP("main", "unknown option %1"), { Typed(arguments, unknown.front()) }));
            throw EUsageError(ToStd(FParser.errorText()));
        }
        TOptions options;
        options.Help = FParser.isSet(FHelp);
        options.Version = FParser.isSet(FVersion);
        if (FParser.isSet(FForm))
            options.FormFile = ToStd(FParser.value(FForm));
        for (const QString& file : FParser.values(FPackage))
            options.PackageFiles.push_back(ToStd(file));
        options.NoPackage = FParser.isSet(FNoPackage);
        if (FParser.isSet(FLang))
            options.Language = ToStd(FParser.value(FLang));
        options.Batch = FParser.isSet(FBatch);
        // The one file after the options is the script of a batch run, else
        // the form to open, as a desktop entry passes it.
        const QStringList positional = FParser.positionalArguments();
        if (positional.size() > 1)
            throw EUsageError(
                Tr(QT_TRANSLATE_NOOP("main", "one file after the options, not %1"), { ToStd(positional.join(' ')) }));
        if (!positional.isEmpty() && options.Batch) {
            options.BatchFile = ToStd(positional.front());
        } else if (!positional.isEmpty()) {
            if (options.FormFile)
                throw EUsageError(Tr(QT_TRANSLATE_NOOP("main", "two forms to open: --form %1 and %2"),
                    { *options.FormFile, ToStd(positional.front()) }));
            options.FormFile = ToStd(positional.front());
        }
        if (options.NoPackage && !options.PackageFiles.empty())
            throw EUsageError(Tr(QT_TRANSLATE_NOOP("main", "--package and --no-package exclude each other")));

        inspector::TWindowOptions& window = options.Window;
        for (const QString& names : FParser.values(FSelect)) {
            for (const QString& name : names.split(',', Qt::SkipEmptyParts))
                window.Select.push_back(ToStd(name));
        }
        for (const QString& path : FParser.values(FExpand))
            window.Expand.push_back(ToStd(path));
        window.Current = ToStd(FParser.value(FCurrent));
        if (FParser.isSet(FPage)) {
            const QString page = FParser.value(FPage);
            if (page != QLatin1String("events") && page != QLatin1String("properties"))
                throw EUsageError(
                    Tr(QT_TRANSLATE_NOOP("main", "--page takes properties or events, not %1"), { ToStd(page) }));
            window.Events = page == QLatin1String("events");
        }
        window.DropDown = ToStd(FParser.value(FDropDown));
        window.Popup = ToStd(FParser.value(FPopup));
        window.Screenshot = ToStd(FParser.value(FScreenshot));
        for (const QCommandLineOption* option :
            { &FSelect, &FExpand, &FCurrent, &FPage, &FDropDown, &FPopup, &FScreenshot }) {
            if (FParser.isSet(*option))
                options.WindowOnly.push_back("--" + ToStd(option->names().front()));
        }
        return options;
    }

    std::string HelpText() const
    {
        return ToStd(FParser.helpText())
            + ToStd(QCoreApplication::translate("main",
                "\nThe commands of a script and of the terminal inspector: type help at its prompt, or run\n"
                "  echo help | vantor-inspector --batch\n"));
    }

private:
    void AddHidden(const char* name, bool valued)
    {
        QCommandLineOption option(QString::fromLatin1(name));
        if (valued)
            option.setValueName(QStringLiteral("VALUE"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        FParser.addOption(option);
    }

    // The unknown option as it was typed, "--frobnicate" or "-frobnicate".
    static std::string Typed(const QStringList& arguments, const QString& name)
    {
        for (const QString& arg : arguments.mid(1)) {
            const QString bare = arg.section('=', 0, 0);
            if (bare == "-" + name || bare == "--" + name)
                return ToStd(bare);
        }
        return "--" + ToStd(name);
    }

    QCommandLineParser FParser;
    const QCommandLineOption FHelp = FParser.addHelpOption();
    const QCommandLineOption FVersion = FParser.addVersionOption();
    const QCommandLineOption FForm
        = Option("form", QT_TRANSLATE_NOOP("main", "The form file to inspect (default: the built-in demo form)."), "FILE");
    const QCommandLineOption FPackage = Option("package",
        QT_TRANSLATE_NOOP("main",
            "One more editor package to load, after the inspector's own and those of the package folders (may be "
            "repeated)."),
        "FILE");
    const QCommandLineOption FNoPackage
        = Option("no-package", QT_TRANSLATE_NOOP("main", "Load no package, not even the inspector's own."));
    const QCommandLineOption FLang = Option("lang",
        QT_TRANSLATE_NOOP("main", "The language of the texts, such as \"de\" (default: the environment's)."), "CODE");
    const QCommandLineOption FBatch = Option("batch",
        QT_TRANSLATE_NOOP("main",
            "Run the commands of the script FILE, or of the standard input, instead of opening the window."));
    const QCommandLineOption FSelect
        = Option("select", QT_TRANSLATE_NOOP("main", "Window: the components to select, separated by commas."), "NAMES");
    const QCommandLineOption FExpand
        = Option("expand", QT_TRANSLATE_NOOP("main", "Window: a row to expand (may be repeated)."), "PATH");
    const QCommandLineOption FCurrent
        = Option("current", QT_TRANSLATE_NOOP("main", "Window: the row to make current."), "PATH");
    const QCommandLineOption FPage = Option(
        "page", QT_TRANSLATE_NOOP("main", "Window: the page to show, properties (the default) or events."), "PAGE");
    const QCommandLineOption FDropDown
        = Option("drop-down", QT_TRANSLATE_NOOP("main", "Window: a row whose value list opens at the start."), "PATH");
    const QCommandLineOption FPopup
        = Option("popup", QT_TRANSLATE_NOOP("main", "Window: a row whose dialog opens at the start."), "PATH");
    const QCommandLineOption FScreenshot
        = Option("screenshot", QT_TRANSLATE_NOOP("main", "Window: render it to FILE (PNG) and exit."), "FILE");
};

// The value of the last --lang (or -lang, =CODE or apart) before the
// options end, as the parser would take it; empty for none. A --lang with
// no value is left for the parser to refuse.
std::string FindLanguage(const QStringList& arguments)
{
    std::string language;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--"))
            break;
        for (const QString& name : { QStringLiteral("--lang"), QStringLiteral("-lang") }) {
            if (arg == name && i + 1 < arguments.size())
                language = ToStd(arguments[++i]);
            else if (arg.startsWith(name + '='))
                language = ToStd(arg.mid(name.size() + 1));
        }
    }
    return language;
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

// True where Qt can show a window: the program chooses the offscreen
// platform where it finds no display.
bool HaveDisplay()
{
    const std::string platform = vcl::GuiPlatformName();
    return platform != "offscreen" && platform != "minimal";
}

// A window shows on a display; a picture of it renders without one.
bool WindowCanOpen(const TOptions& options)
{
    return HaveDisplay() || !options.Window.Screenshot.empty();
}

// `windowed` tells whether the window ran.
int RunInspector(const TOptions& options, bool& windowed)
{
    // Declared before the form and the model, so the packages' editors are
    // gone before the packages are unloaded. A package that fails is
    // reported and skipped.
    inspector::TPackageSet packages;
    inspector::LoadStartupPackages(packages, options.NoPackage, options.PackageFiles, std::cerr);

    // A form file is read at the start, so its errors come before any
    // command; a script makes the demo form once a command needs a form.
    std::unique_ptr<vcl::TComponent> form;
    try {
        if (options.FormFile) {
            inspector::RegisterInspectorClasses();
            form = vcl::ReadComponentFile(*options.FormFile);
            inspector::ReportKept(*options.FormFile, *form);
        } else if (!options.Batch) {
            form = inspector::CreateDemoForm();
        }
    } catch (const vcl::EParserError& e) {
        // The position in the message is one in the form file.
        return Fail((options.FormFile ? *options.FormFile : Tr(QT_TRANSLATE_NOOP("main", "the demo form"))) + ": "
            + e.ClassName() + ": " + e.Message());
    } catch (const vcl::Exception& e) {
        return Fail(std::string(e.ClassName()) + ": " + e.Message());
    }

    if (!options.Batch) {
        // The window and the terminal inspector show widgets from the start.
        vcl::RequireGuiApplication();
        if (WindowCanOpen(options)) {
            windowed = true;
            return inspector::WindowLibrary().RunWindow(
                std::move(form), options.FormFile.value_or(""), options.Window, &packages);
        }
        std::cerr << "vantor-inspector: "
                  << Tr(QT_TRANSLATE_NOOP("main", "no display; starting the terminal inspector")) << '\n';
    }

    // A script file is read whole, as far as the limit; the standard input
    // is read line by line, each line within the interpreter's limit.
    std::optional<std::istringstream> script;
    if (options.BatchFile && *options.BatchFile != "-") {
        try {
            script.emplace(vcl::ReadFileContent(*options.BatchFile, MaxScriptBytes));
        } catch (const vcl::EFileReadError& e) {
            return Fail(Tr(QT_TRANSLATE_NOOP("main", "cannot read %1: %2"), { *options.BatchFile, e.Reason() }));
        }
    }
    std::istream& in = script ? static_cast<std::istream&>(*script) : std::cin;
    const bool terminal = !script && ::isatty(STDIN_FILENO);

    std::optional<inspector::TFormDocument> document;
    auto makeDocument = [&]() -> inspector::TFormDocument& {
        if (!document) {
            document.emplace(form ? std::move(form) : inspector::CreateDemoForm());
            document->Model().Designer().SetInteractive(
                !options.Batch && terminal && vcl::GuiPlatformName() != "offscreen");
        }
        return *document;
    };
    inspector::TBatchInterpreter interpreter(makeDocument, std::cout);
    interpreter.SetPackages(&packages);
    // The errors of a script also go to the standard error with their lines.
    if (!terminal)
        interpreter.SetDiagnostics(std::cerr, script ? *options.BatchFile : "<stdin>");
    int status = 0;
    if (terminal) {
        // On a terminal the prompt edits lines, keeps a history (not for a
        // --batch run) and completes from the model.
        inspector::TCompleter completer(makeDocument().Model(), inspector::TBatchInterpreter::Usages());
        inspector::TPromptOptions promptOptions;
        promptOptions.HistoryFile = inspector::DefaultHistoryFileName();
        promptOptions.SaveHistory = !options.Batch;
        inspector::TPrompt prompt(promptOptions, &completer, std::cerr);
        status = interpreter.RunInteractive([&](std::string& line) { return prompt.ReadLine(line); }, std::cout);
    } else {
        status = interpreter.Run(in);
    }
    return status;
}

// Whether the arguments ask for a script run (--batch, -batch, =FILE or
// not) before the options end; the parser has the last word.
bool AsksForBatch(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        for (const std::string_view name : { "--batch", "-batch" }) {
            if (arg == name || (arg.substr(0, name.size()) == name && arg.substr(name.size(), 1) == "="))
                return true;
        }
    }
    return false;
}

int Main(int argc, char** argv)
{
    ChoosePlatform();
    // A script run may never draw text or open a widget: it starts with a
    // core application, and the class library makes the GUI one in its
    // place the first time it needs it. The translators stay installed.
    std::unique_ptr<QCoreApplication> application;
    if (AsksForBatch(argc, argv)) {
        // Images made before the GUI application and after it have the
        // same resolution: 96 dots per inch, as off screen.
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
        application = std::make_unique<QCoreApplication>(argc, argv);
        vcl::SetGuiApplicationStarter([&application, &argc, argv] {
            application.reset();
            application = vcl::MakeGuiApplication(argc, argv);
            inspector::ReinstallLanguage();
        });
    } else {
        application = vcl::MakeGuiApplication(argc, argv);
    }
    inspector::SetUpApplicationIdentity(VANTOR_VERSION);

    // The language comes first: the option errors and the help are texts
    // in it too.
    const QStringList arguments = QCoreApplication::arguments();
    // The catalogs lie beside the program in the build tree, and in their
    // own folder of an installed one.
    const QString bin = QCoreApplication::applicationDirPath();
    inspector::InstallLanguage(FindLanguage(arguments),
        { bin.toStdString(), QDir(bin).filePath(QStringLiteral(VANTOR_CATALOGS_FROM_BINDIR)).toStdString() },
        std::cerr);
    TOptions options;
    try {
        options = TOptionParser().Parse(arguments);
    } catch (const EUsageError& e) {
        std::cerr << "vantor-inspector: " << e.Message() << '\n'
                  << ToStd(QCoreApplication::translate("main", "Try vantor-inspector --help.")) << '\n';
        return ExitBadUsage;
    }
    if (options.Help) {
        std::cout << TOptionParser().HelpText();
        return 0;
    }
    if (options.Version) {
        std::cout << "vantor-inspector " VANTOR_VERSION "\n";
        return 0;
    }
    if (!options.WindowOnly.empty()) {
        const std::string& option = options.WindowOnly.front();
        if (options.Batch)
            return Fail(
                Tr(QT_TRANSLATE_NOOP("main", "%1 sets up the window, which --batch does not open"), { option }));
        if (!WindowCanOpen(options))
            return Fail(Tr(QT_TRANSLATE_NOOP("main", "%1 sets up the window, which cannot open: there is no display"),
                { option }));
    }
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
        return Fail(Tr(QT_TRANSLATE_NOOP("main", "out of memory")));
    } catch (const std::exception& e) {
        return Fail(Tr(QT_TRANSLATE_NOOP("main", "internal error: %1"), { e.what() }));
    } catch (...) {
        return Fail(Tr(QT_TRANSLATE_NOOP("main", "internal error: an unknown exception")));
    }
}
