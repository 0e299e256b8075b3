#include "FileContent.h"

#include "AtomicFile.h"
#include "FileHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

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

    // The reported size only sizes the first read (one byte more, to see
    // the end at once); what counts is what the reads bring.
    const uint64_t hint = status.st_size > 0 ? static_cast<uint64_t>(status.st_size) + 1 : 65536;
    const uint64_t room = std::min<uint64_t>(limit, SIZE_MAX - 1) + 1;
    std::string content(static_cast<size_t>(std::min(hint, room)), '\0');
    size_t used = 0;
    for (;;) {
        if (used == content.size())
            content.resize(static_cast<size_t>(std::min<uint64_t>(uint64_t { content.size() } * 2, room)));
        const ssize_t got = ::read(file.Value, content.data() + used, content.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EFileReadError(path, SystemErrorText(errno));
        if (got == 0) {
            content.resize(used);
            return content;
        }
        used += static_cast<size_t>(got);
        if (used > limit)
            throw EFileReadError(path, "the file is larger than " + std::to_string(limit) + " bytes");
    }
}

}
