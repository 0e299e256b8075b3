#pragma once

// Runs the vantor-inspector program built beside the tests, for the tests
// that check it from outside.

#include "InspectorTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace inspector::testing {

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The argument in single quotes for the shell.
inline std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (const char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The environment of a run: off screen, and no package folders of the user's.
inline const std::string QuietEnvironment
    = "QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=/nonexistent VANTOR52_PACKAGE_PATH=";

// The sanitizers reserve more address space than any limit that would let
// memory run out soon.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
constexpr bool Sanitized = __has_feature(address_sanitizer);
#else
constexpr bool Sanitized = false;
#endif

// Runs the shell command line, which gives the standard input, and keeps
// what it writes to its standard output and error.
inline TRun RunCommand(const std::string& command)
{
    TTempPath out("out.txt");
    TTempPath err("err.txt");
    const int raw = std::system((command + " >" + Quote(out.Str()) + " 2>" + Quote(err.Str())).c_str());
    TRun run;
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadFile(out.Str());
    run.Err = ReadFile(err.Str());
    return run;
}

// Runs the program with `args` and `input` on its standard input, in the
// environment that `environment` sets (for `env`).
inline TRun RunProgram(const std::vector<std::string>& args, const std::string& input = "",
    const std::string& environment = QuietEnvironment)
{
    TTempPath in("in.txt");
    WriteFile(in.Str(), input);
    std::string command = "env " + environment + " " + Quote(VANTOR_INSPECTOR);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    return RunCommand(command + " <" + Quote(in.Str()));
}

// Runs the program with the package on `script`, given as a batch file.
inline TRun RunScriptWithPackage(const std::string& script, std::vector<std::string> options = {})
{
    TTempPath file("script.txt");
    WriteFile(file.Str(), script);
    options.insert(options.begin(), { "--package", VANTOR_PACKAGE_FILE });
    options.insert(options.end(), { "--batch", file.Str() });
    return RunProgram(options);
}

}
