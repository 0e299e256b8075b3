#include "FileContent.h"

#include "AtomicFile.h"
#include "FileHandle.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

void RefuseKind(const std::string& path, unsigned mode)
{
    const std::string kind = NonRegularKind(mode);
    if (kind.empty())
        return;
    throw EFileReadError(path, S_ISDIR(mode) ? "it is " + kind : "it is " + kind + ", not a file");
}

}

EFileReadError::EFileReadError(const std::string& path, std::string reason)
    : EReadError("Cannot read file \"" + path + "\": " + reason)
    , FReason(std::move(reason))
{
}

std::string NonRegularKind(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

std::string ReadFileContent(const std::string& path, uint64_t limit)
{
    // Looked at before it is opened, since opening a device may do
    // something; looked at again once open, in case it was swapped.
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        throw EFileReadError(path, SystemErrorText(errno));
    RefuseKind(path, status.st_mode);
    // Without a writer a pipe would block the opening.
    detail::TFileHandle file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY) };
    if (file.Value < 0)
        throw EFileReadError(path, SystemErrorText(errno));
    if (::fstat(file.Value, &status) != 0)
        throw EFileReadError(path, SystemErrorText(errno));
    RefuseKind(path, status.st_mode);

    std::string content;
    // The reported size is a hint for the first allocation, no more.
    if (status.st_size > 0 && static_cast<uint64_t>(status.st_size) <= limit)
        content.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Value, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EFileReadError(path, SystemErrorText(errno));
        if (got == 0)
            return content;
        if (static_cast<uint64_t>(got) > limit - content.size())
            throw EFileReadError(path, "the file is larger than " + std::to_string(limit) + " bytes");
        content.append(buffer, static_cast<size_t>(got));
    }
}

}
