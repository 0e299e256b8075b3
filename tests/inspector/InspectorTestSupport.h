/*
 * Makes temporary file names that cannot clash between test processes or within one, deletes each
 * file with its owner, and cuts program output into lines to compare.
 */
#pragma once

// Small helpers shared by the inspector's tests.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace inspector::testing {

// A file name in the temporary directory, removed again at the end.
class TTempPath {
public:
    explicit TTempPath(const std::string& name)
        : FPath(std::filesystem::temp_directory_path()
            / ("vantor-inspector-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++) + "-" + name))
    {
    }
    TTempPath(const TTempPath&) = delete;
    TTempPath& operator=(const TTempPath&) = delete;
    ~TTempPath()
    {
        // With the error code, remove does not throw when it fails, and a file that was never made
        // counts as no error.
        std::error_code error;
        std::filesystem::remove(FPath, error);
    }

    std::string Str() const { return FPath.string(); }

private:
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    std::filesystem::path FPath;
};

// A final newline adds no empty line, but inner ones count: "a\n\nb\n" gives "a", "" and "b".
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}
