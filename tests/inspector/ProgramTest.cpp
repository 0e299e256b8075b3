// The vantor-inspector program itself: its options, its exit statuses, and
// the package's load and unload around a batch run.

#include "ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using inspector::testing::SplitLines;
using inspector::testing::TTempPath;
using namespace inspector::testing;

// Whether the program or the package reported a problem; Qt's own notes
// about the environment do not count.
bool ComplainedOf(const std::string& err)
{
    return err.find("vantor-inspector") != std::string::npos || err.find("Vantor52") != std::string::npos;
}

const char* const Script = "select Sample1\nget Width\nset Width 123\nget Width\n";

TEST(Program, RunsAScriptWithTheStockEditors)
{
    TTempPath script("script.txt");
    WriteFile(script.Str(), Script);
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--no-package", "--batch", script.Str() },
             std::vector<std::string> { "--batch=" + script.Str(), "--no-package" } }) {
        const TRun run = RunProgram(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "100\n123\n");
        EXPECT_FALSE(ComplainedOf(run.Err)) << run.Err;
    }
    // Without a file the commands come from the standard input.
    const TRun piped = RunProgram({ "--no-package", "--batch" }, Script);
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_EQ(piped.Out, "100\n123\n");
}

TEST(Program, ExitsWithOneWhenACommandFailed)
{
    const TRun run = RunProgram({ "--no-package", "--batch" }, "select Sample1\nset ByteProp 256\nget ByteProp\n");
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_EQ(lines[0].rfind("error: ", 0), 0u);
    EXPECT_EQ(lines[1], "200");
}

TEST(Program, TellsItsVersionAndItsOptionsAndPointsToHelp)
{
    const TRun version = RunProgram({ "--version" });
    EXPECT_EQ(version.Status, 0) << version.Err;
    EXPECT_EQ(version.Out, "vantor-inspector " VANTOR_VERSION "\n");
    const TRun help = RunProgram({ "--help" });
    EXPECT_EQ(help.Status, 0) << help.Err;
    for (const char* text : { "--form <FILE>", "--no-package", "--lang <CODE>", "--batch", "--screenshot <FILE>",
             "--version", "type help at its prompt" })
        EXPECT_NE(help.Out.find(text), std::string::npos) << text << "\n" << help.Out;
}

// The application object takes Qt's own options; the platform's own X11
// options are accepted where Qt's X11 platform is not there to take them.
TEST(Program, AcceptsQtsStandardOptions)
{
    const TRun run = RunProgram({ "-style", "Fusion", "-reverse", "-platformtheme", "none", "-qwindowtitle", "T",
                                    "-display", ":9", "--no-package", "--batch" },
        Script);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "100\n123\n");
    EXPECT_FALSE(ComplainedOf(run.Err)) << run.Err;
}

// The options that set up the window are refused where no window opens.
TEST(Program, RefusesWindowOptionsWhereNoWindowOpens)
{
    const TRun batch = RunProgram({ "--no-package", "--select", "Sample1", "--batch" }, Script);
    EXPECT_EQ(batch.Status, 2);
    EXPECT_EQ(batch.Out, "");
    EXPECT_NE(batch.Err.find("--select sets up the window, which --batch does not open"), std::string::npos)
        << batch.Err;
    const TRun undisplayed = RunProgram({ "--no-package", "--expand", "Font" }, Script);
    EXPECT_EQ(undisplayed.Status, 2);
    EXPECT_EQ(undisplayed.Out, "");
    EXPECT_NE(undisplayed.Err.find("--expand sets up the window, which cannot open: there is no display"),
        std::string::npos)
        << undisplayed.Err;
}

// A script's errors go to the standard error with the file and line, as
// compilers report them, while the standard output keeps its transcript.
TEST(Program, ReportsAScriptsErrorsWithTheirLines)
{
    TTempPath script("script.txt");
    const std::string text = "select Sample1\nfrobnicate\nget Width\n";
    WriteFile(script.Str(), text);
    const TRun fromFile = RunProgram({ "--no-package", "--batch", script.Str() });
    const TRun piped = RunProgram({ "--no-package", "--batch" }, text);
    for (const auto& [run, name] : { std::pair { fromFile, script.Str() }, std::pair { piped, std::string("<stdin>") } }) {
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "error: unknown command 'frobnicate'\n100\n");
        EXPECT_NE(run.Err.find(name + ":2: error: unknown command 'frobnicate'\n"), std::string::npos) << run.Err;
    }
}

TEST(Program, OpensAFormFile)
{
    TTempPath form("form.txt");
    WriteFile(form.Str(),
        "object Main: TForm\n  Caption = 'From a file'\n  object Only: TButton\n    Width = 9\n  end\nend\n");
    // A file after the options is the form, as a desktop entry passes it;
    // here, without a display, the terminal inspector opens on it.
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--no-package", "--form", form.Str(), "--batch" },
             std::vector<std::string> { "--no-package", form.Str() } }) {
        const TRun run = RunProgram(args, "select Main\nget Caption\nprop Only.Width\nselect Sample1\n");
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "From a file\n9\nerror: no component 'Sample1'\n");
    }
}

TEST(Program, RefusesBadOptionsAndUnreadableFilesWithStatusTwo)
{
    TTempPath missing("missing.txt");
    TTempPath broken("broken.txt");
    WriteFile(broken.Str(), "object X: TForm\n  Width = 'wide'\nend\n");
    // The loader's test packages are built beside the program.
    const std::filesystem::path bin = std::filesystem::path(VANTOR_INSPECTOR).parent_path();
    const std::string failingInit = (bin / "libvantor_test_failing_init.so").string();
    const std::string needsMissing = (bin / "libvantor_test_needs_missing.so").string();
    const std::string directory = std::filesystem::temp_directory_path().string();
    TTempPath truncated("truncated.so");
    WriteFile(truncated.Str(), ReadFile(VANTOR_PACKAGE_FILE).substr(0, 65536));
    struct TCase {
        std::vector<std::string> Args;
        std::string Names;
    };
    const TCase cases[] = {
        { { "--frobnicate" }, "unknown option --frobnicate" },
        { { "-frobnicate" }, "unknown option -frobnicate" },
        { { "--no-package", "--batch", "a.txt", "b.txt" }, "one file after the options, not a.txt b.txt" },
        { { "--no-package", "--form", "a.txt", "b.txt" }, "two forms to open: --form a.txt and b.txt" },
        { { "--form" }, "--form" },
        { { "--no-package", "--package", "x.so" }, "--no-package" },
        { { "--no-package", "--page", "handlers" }, "--page takes properties or events, not handlers" },
        { { "--no-package", "--form", missing.Str(), "--batch" }, "missing.txt" },
        { { "--no-package", "--form", broken.Str(), "--batch" }, "for property 'Width'" },
        { { "--no-package", "--form", broken.Str(), "--batch" }, broken.Str() + ": EParserError: Line 2" },
        { { "--no-package", "--batch", missing.Str() }, "missing.txt" },
        { { "--no-package", "--form", directory, "--batch" }, directory + "\": Is a directory" },
        { { "--no-package", "--form", "/dev/zero", "--batch" }, "/dev/zero\": not a text file" },
    };
    for (const TCase& c : cases) {
        const TRun run = RunProgram(c.Args, "select Sample1\nget Width\n");
        EXPECT_EQ(run.Status, 2) << c.Names << "\n" << run.Err;
        EXPECT_EQ(run.Out, "") << c.Names;
        EXPECT_NE(run.Err.find(c.Names), std::string::npos) << run.Err;
    }

    // A package that cannot be loaded is reported and skipped; the inspector
    // runs with the others.
    const TCase skipped[] = {
        { { "--package", missing.Str(), "--batch" }, "missing.txt" },
        { { "--package", VANTOR_NOT_A_PACKAGE, "--batch" }, "not a package" },
        { { "--package", directory, "--batch" }, directory + ": not a file" },
        { { "--package", truncated.Str(), "--batch" }, truncated.Str() + ": damaged or truncated library" },
        { { "--package", needsMissing, "--batch" },
            needsMissing + ": Test_needs_missing 1.0 requires package nosuchpkg, which is not present" },
        { { "--package", failingInit, "--batch" },
            "Cannot start package " + failingInit + ": ERangeError: Range check error" },
    };
    for (TCase c : skipped) {
        // Named twice, a package is tried and reported once.
        const std::vector<std::string> first(c.Args.begin(), c.Args.begin() + 2);
        c.Args.insert(c.Args.begin(), first.begin(), first.end());
        const TRun run = RunProgram(c.Args, "select Sample1\nget Width\neditor Width\n");
        EXPECT_EQ(run.Status, 0) << c.Names << "\n" << run.Err;
        EXPECT_EQ(run.Out, "100\nTIntegerExpressionProperty (Vantor52)\n") << c.Names;
        const size_t reported = run.Err.find(c.Names);
        EXPECT_NE(reported, std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find(c.Names, reported + 1), std::string::npos) << "reported twice: " << run.Err;
        EXPECT_NE(run.Err.find("; the package is skipped\n"), std::string::npos) << run.Err;
    }
}

TEST(Program, RunningOutOfMemoryIsAClearErrorWithStatusTwo)
{
    if (Sanitized)
        GTEST_SKIP() << "address space cannot be limited under the sanitizers";
    TTempPath err("err.txt");
    // Less room than the 256 MB a form file may have, so that the memory
    // runs out before the reader's limit is met.
    const std::string command = "ulimit -v 700000; yes | QT_QPA_PLATFORM=offscreen " + Quote(VANTOR_INSPECTOR)
        + " --no-package --form /dev/stdin --batch /dev/null 2>" + Quote(err.Str());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(ReadFile(err.Str()).find("vantor-inspector: out of memory"), std::string::npos) << ReadFile(err.Str());
}

TEST(Program, LoadsThePackageRunsAndUnloadsIt)
{
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--batch" },
             std::vector<std::string> { "--package", VANTOR_PACKAGE_FILE, "--batch" },
             std::vector<std::string> { "--package", VANTOR_PACKAGE_FILE, "--lang", "de", "--batch" } }) {
        const TRun run
            = RunProgram(args, "select Sample1 Sample2\nset Height 60\nget Height\nequal Height\nrows Color\n");
        EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
        const std::vector<std::string> lines = SplitLines(run.Out);
        ASSERT_GE(lines.size(), 2u) << run.Out;
        EXPECT_EQ(lines[0], "60");
        EXPECT_EQ(lines[1], "true");
        EXPECT_FALSE(ComplainedOf(run.Err)) << run.Err;
    }
}

// The package goes while the rows and an open pop-up show its editors:
// they go first, and the rows are made anew with the stock editors.
TEST(Program, UnloadsAndReloadsThePackageWhileItsEditorsAreOpen)
{
    const TRun run = RunProgram({ "--batch" },
        "select Sample1\npopup FontStyles\npackage unload Vantor52\npopup-state\neditor FontStyles\nget Width\n"
        "packages\npackage load " VANTOR_PACKAGE_FILE "\neditor FontStyles\npackage reload Vantor52\n"
        "editor Color.Red\npackage unload Nothing\npackage frobnicate x\n");
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Out,
        "unloaded Vantor52\nerror: no pop-up is open\nTSetProperty\n100\nloaded Vantor52 " VANTOR_VERSION
        "\nTSetEditProperty (Vantor52)\nunloaded Vantor52\nloaded Vantor52 " VANTOR_VERSION
        "\nTRedElementProperty (Vantor52)\nerror: no package 'Nothing' is loaded\n"
        "error: usage: package load FILE | package unload NAME | package reload NAME\n");
}

// Without --batch the window opens where there is a display. Where there
// is none, or the one named cannot be reached, the program says so and
// reads commands instead.
TEST(Program, WithoutADisplayStartsTheTerminalInspector)
{
    for (const std::string environment : { "QT_QPA_PLATFORM=offscreen", "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY",
             "-u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=/nonexistent:77" }) {
        const TRun run = RunProgram({ "--no-package" }, "select Sample1\nget Width\n", environment);
        EXPECT_EQ(run.Status, 0) << environment << "\n" << run.Err;
        EXPECT_EQ(run.Out, "100\n") << environment;
        EXPECT_NE(run.Err.find("vantor-inspector: no display; starting the terminal inspector"), std::string::npos)
            << environment << "\n" << run.Err;
    }
}

}

// The program leaves everything that draws to the libraries it loads on
// need: it links none of Qt's GUI modules, the widget set or the window.
TEST(Program, LinksNoneOfQtsGuiModules)
{
    const TRun dynamic = RunCommand("readelf -d " + Quote(VANTOR_INSPECTOR));
    ASSERT_EQ(dynamic.Status, 0) << dynamic.Err;
    std::vector<std::string> needed;
    for (const std::string& line : SplitLines(dynamic.Out)) {
        if (line.find("(NEEDED)") != std::string::npos)
            needed.push_back(line.substr(line.find('[')));
    }
    ASSERT_FALSE(needed.empty()) << dynamic.Out;
    EXPECT_NE(std::find(needed.begin(), needed.end(), "[libQt6Core.so.6]"), needed.end()) << dynamic.Out;
    for (const std::string& library : needed) {
        for (const char* gui : { "libQt6Gui", "libQt6Widgets", "libvcl50ui", VANTOR_WINDOW_LIBRARY })
            EXPECT_EQ(library.find(gui), std::string::npos) << library;
    }
}

// A copy of the program whose folder lacks the window library: a script
// needs none of it, while the window and the pop-ups' input cannot do
// without it and say which file is missing.
TEST(Program, RunsScriptsWithoutTheWindowLibraryAndNamesItWhereItIsNeeded)
{
    namespace fs = std::filesystem;
    const TTempPath scratch("without-window");
    struct TRemove {
        fs::path Folder;
        ~TRemove()
        {
            std::error_code error;
            fs::remove_all(Folder, error);
        }
    } const folder { scratch.Str() };
    fs::create_directory(folder.Folder);
    const fs::path program = fs::path(VANTOR_INSPECTOR);
    fs::copy_file(program, folder.Folder / program.filename());
    const std::string window = VANTOR_WINDOW_LIBRARY;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos && name.rfind(window, 0) != 0)
            fs::create_symlink(entry.path(), folder.Folder / name);
    }
    const std::string copy = (folder.Folder / program.filename()).string();
    const auto run = [&](const std::vector<std::string>& args, const std::string& input) {
        std::string command = "env " + QuietEnvironment + " " + Quote(copy);
        for (const std::string& arg : args)
            command += " " + Quote(arg);
        TTempPath in("in.txt");
        WriteFile(in.Str(), input);
        return RunCommand(command + " <" + Quote(in.Str()));
    };
    // Looked for beside the program, then where an installed one has it.
    const std::string missing = "/" + window + " cannot be loaded: ";

    const TRun script = run({ "--no-package", "--batch" }, Script);
    EXPECT_EQ(script.Status, 0) << script.Err;
    EXPECT_EQ(script.Out, "100\n123\n");
    EXPECT_FALSE(ComplainedOf(script.Err)) << script.Err;

    const TTempPath picture("picture.png");
    const TRun windowed = run({ "--no-package", "--screenshot", picture.Str() }, "");
    EXPECT_EQ(windowed.Status, 2);
    EXPECT_NE(windowed.Err.find("vantor-inspector: EWindowLibraryError: The window library /"), std::string::npos)
        << windowed.Err;
    EXPECT_NE(windowed.Err.find(missing), std::string::npos) << windowed.Err;
    EXPECT_FALSE(fs::exists(picture.Str()));

    // The pop-up opens (the class library draws it) but cannot be driven;
    // the script goes on.
    const TRun popup = run({ "--package", VANTOR_PACKAGE_FILE, "--batch" },
        "select Sample1\npopup FontStyles\nget Width\n");
    EXPECT_EQ(popup.Status, 1) << popup.Err;
    const std::vector<std::string> lines = SplitLines(popup.Out);
    ASSERT_EQ(lines.size(), 2u) << popup.Out;
    EXPECT_NE(lines[0].find(missing), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "100");
}

// A script run starts without the GUI application and makes it when a
// command first draws text, reads a system colour or opens a pop-up: what
// it prints and draws, in the language asked for, is what the terminal
// inspector, which has it from the start, prints and draws.
TEST(Program, AScriptRunDrawsAndOpensPopUpsAsTheTerminalInspectorDoes)
{
    // The form is saved before anything needs the GUI application.
    const std::vector<std::string> names = { "form.txt", "visible.png", "font.png" };
    std::vector<std::unique_ptr<TTempPath>> scriptFiles;
    std::vector<std::unique_ptr<TTempPath>> terminalFiles;
    for (const std::string& name : names) {
        scriptFiles.push_back(std::make_unique<TTempPath>(name));
        terminalFiles.push_back(std::make_unique<TTempPath>(name));
    }
    const auto script = [](const std::vector<std::unique_ptr<TTempPath>>& files) {
        const auto file = [&](size_t i) { return files[i]->Str(); };
        return "save " + file(0) + "\nselect Sample1\nget Width\nfrobnicate\ndraw Visible " + file(1)
            + " 120 16\nselect Button1\nrows Color\ndraw Font " + file(2)
            + " 160 16 selected\npopup-state\nselect Sample1\npopup FontStyles\npopup-state\npopup-click 1\n"
              "popup-key Enter\nget FontStyles\nfrobnicate\n";
    };
    const std::vector<std::string> options = { "--package", VANTOR_PACKAGE_FILE, "--lang", "de" };
    std::vector<std::string> batch = options;
    batch.push_back("--batch");
    const TRun scripted = RunProgram(batch, script(scriptFiles));
    const TRun terminal = RunProgram(options, script(terminalFiles));
    EXPECT_EQ(scripted.Status, 1) << scripted.Err;
    EXPECT_EQ(terminal.Status, 1) << terminal.Err;
    EXPECT_EQ(scripted.Out, terminal.Out);
    const std::vector<std::string> lines = SplitLines(scripted.Out);
    ASSERT_GE(lines.size(), 3u) << scripted.Out;
    EXPECT_EQ(lines[1], "error: unbekannter Befehl 'frobnicate'");
    EXPECT_EQ(lines.back(), "error: unbekannter Befehl 'frobnicate'");
    EXPECT_NE(scripted.Out.find("[fsBold,fsItalic]"), std::string::npos) << scripted.Out;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string written = ReadFile(scriptFiles[i]->Str());
        EXPECT_FALSE(written.empty()) << names[i];
        EXPECT_EQ(written, ReadFile(terminalFiles[i]->Str())) << names[i];
    }
}

// A script maps Qt Core alone until it needs pixels: the class library's
// widget set, Qt Gui and Qt Widgets come in with the first command that
// draws (here the demo form, whose pictures are drawn as it is made, and
// the row drawn into a file), and only then.
TEST(Program, AScriptMapsTheGuiLibrariesOnlyWhenItDraws)
{
    const auto loaded = [](const TRun& run) {
        std::vector<std::string> found;
        for (const char* library : { "libQt6Gui.so", "libQt6Widgets.so", "libvcl50ui.so" }) {
            if (run.Err.find(library) != std::string::npos)
                found.push_back(library);
        }
        return found;
    };
    const std::string environment = QuietEnvironment + " LD_DEBUG=files";
    const TRun reading = RunProgram({ "--batch" }, "packages\nhelp get\n", environment);
    EXPECT_EQ(reading.Status, 0) << reading.Out;
    EXPECT_NE(reading.Out.find("Vantor52"), std::string::npos) << reading.Out;
    EXPECT_NE(reading.Out.find("get ROW"), std::string::npos) << reading.Out;
    EXPECT_EQ(loaded(reading), std::vector<std::string>()) << reading.Out;

    const TTempPath image("row.png");
    const TRun drawing = RunProgram({ "--batch" }, "select Sample1\ndraw Width " + image.Str() + " 120 16\n", environment);
    EXPECT_EQ(drawing.Status, 0) << drawing.Out;
    EXPECT_EQ(loaded(drawing), (std::vector<std::string> { "libQt6Gui.so", "libQt6Widgets.so", "libvcl50ui.so" }));
    EXPECT_FALSE(ReadFile(image.Str()).empty());
}
