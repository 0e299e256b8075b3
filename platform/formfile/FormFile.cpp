#include "FormFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

struct TFileHandle {
    int Handle = -1;
    ~TFileHandle()
    {
        if (Handle >= 0)
            ::close(Handle);
    }
};

// "line L, column C" of the byte just past the end of `text`, counted as
// the form reader counts.
std::string PositionText(const std::string& text)
{
    const size_t lastBreak = text.rfind('\n');
    const auto line = std::count(text.begin(), text.end(), '\n') + 1;
    const size_t column = lastBreak == std::string::npos ? text.size() + 1 : text.size() - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}

std::unique_ptr<TComponent> ReadComponentFile(const std::string& path, const TReadProgress& progress, uint64_t limit)
{
    TFileHandle file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC) };
    if (file.Handle < 0)
        throw EReadError("Cannot open file \"" + path + "\": " + SystemErrorText(errno));
    struct stat status { };
    if (::fstat(file.Handle, &status) == 0 && S_ISDIR(status.st_mode))
        throw EReadError("Cannot open file \"" + path + "\": " + SystemErrorText(EISDIR));
    // Read piece by piece: a file that is no text (it holds a zero byte) is
    // refused at its first piece, not after filling memory with it.
    const size_t size = status.st_size > 0 ? static_cast<size_t>(status.st_size) : 0;
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Handle, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EReadError("Cannot read file \"" + path + "\": " + SystemErrorText(errno));
        if (got == 0)
            break;
        const std::string_view piece(buffer, static_cast<size_t>(got));
        const size_t zero = piece.find('\0');
        content.append(piece.substr(0, zero));
        if (zero != std::string_view::npos)
            throw EReadError("Cannot read file \"" + path + "\": not a text file: a zero byte at " + PositionText(content));
        // What counts is what came, not the size the file reports.
        if (content.size() > limit)
            throw EReadError(
                "Cannot read file \"" + path + "\": the file is larger than " + std::to_string(limit) + " bytes");
        if (progress && size > 0)
            progress(std::min(content.size(), size), 2 * size);
    }
    if (!progress)
        return ReadComponentText(content);
    return ReadComponentText(content, [&](size_t done, size_t total) { progress(total + done, 2 * total); });
}

void WriteComponentFile(const std::string& path, const TComponent& root, const TWriteProgress& progress)
{
    WriteFileAtomically(path, WriteComponentText(root, progress));
}

}
