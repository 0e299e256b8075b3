#include "AtomicFile.h"

#include "Exceptions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

[[noreturn]] void FailWrite(const std::string& path, int code)
{
    throw EWriteError("Cannot write file \"" + path + "\": " + SystemErrorText(code));
}

// The folder part of a path, with its slash ("" for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once every symbolic link on its last part is
// followed, so that saving through a link replaces the file it points to
// and leaves the link. A link that points nowhere names the file it would
// point to; a loop is ELOOP, as opening it would be.
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0)
            return current;
        const std::string next(target, static_cast<size_t>(length));
        current = next.front() == '/' ? next : FolderOf(current) + next;
    }
    FailWrite(path, ELOOP);
}

// The temporary file beside the target, named after it but cut so that the
// name stays within the folder's limit: removed unless it was renamed.
class TTempFile {
public:
    explicit TTempFile(const std::string& target)
    {
        static std::atomic<uint32_t> counter { 0 };
        const std::string folder = FolderOf(target);
        const std::string name = target.substr(folder.size());
        long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
        if (limit <= 0)
            limit = NAME_MAX;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string suffix = ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            const size_t room
                = static_cast<size_t>(limit) > suffix.size() + 1 ? static_cast<size_t>(limit) - suffix.size() - 1 : 0;
            FPath = folder + "." + name.substr(0, room) + suffix;
            FHandle = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (FHandle >= 0 || errno != EEXIST)
                break;
        }
        if (FHandle < 0)
            FailWrite(target, errno);
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        if (FHandle >= 0)
            ::close(FHandle);
        if (!FRenamed)
            ::unlink(FPath.c_str());
    }

    int Handle() const { return FHandle; }
    // Closes the file; the result is 0 or the system error code.
    int Close()
    {
        const int result = ::close(FHandle);
        FHandle = -1;
        return result == 0 ? 0 : errno;
    }
    int RenameTo(const std::string& target)
    {
        if (::rename(FPath.c_str(), target.c_str()) != 0)
            return errno;
        FRenamed = true;
        return 0;
    }

private:
    std::string FPath;
    int FHandle = -1;
    bool FRenamed = false;
};

void WriteAll(int handle, const std::string& path, const std::string& content)
{
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(handle, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FailWrite(path, errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

// What is not a plain file (a terminal, a pipe, a device) is written where
// it is: replacing it would put a file in its place.
void WriteInPlace(const std::string& path, const std::string& content)
{
    const int handle = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (handle < 0)
        FailWrite(path, errno);
    try {
        WriteAll(handle, path, content);
    } catch (...) {
        ::close(handle);
        throw;
    }
    if (::close(handle) != 0)
        FailWrite(path, errno);
}

}

std::string SystemErrorText(int code)
{
    return std::error_code(code, std::generic_category()).message();
}

void WriteFileAtomically(const std::string& path, const std::string& content)
{
    const std::string target = FollowLinks(path);
    struct stat existing { };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        FailWrite(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInPlace(target, content);
    // A file the user may not write is refused as writing to it would be,
    // though the folder would let it be replaced.
    if (exists) {
        const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0)
            FailWrite(path, errno);
        ::close(probe);
    }
    TTempFile temp(target);
    WriteAll(temp.Handle(), path, content);
    // Keep the permissions of the file being replaced.
    if (exists && ::fchmod(temp.Handle(), existing.st_mode & 07777) != 0)
        FailWrite(path, errno);
    if (::fsync(temp.Handle()) != 0)
        FailWrite(path, errno);
    if (const int error = temp.Close())
        FailWrite(path, error);
    if (const int error = temp.RenameTo(target))
        FailWrite(path, error);
}

}
