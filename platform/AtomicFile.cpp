#include "AtomicFile.h"

#include "FileHandle.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

[[noreturn]] void FailWrite(const std::string& path, int code)
{
    throw EFileWriteError(path, SystemErrorText(code));
}

using THandle = detail::TFileHandle;

// The folder part of a path, with its slash ("" for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once every symbolic link on its last part is
// followed, for a path whose file does not exist yet: saving through a
// link that points nowhere creates the file it points to and leaves the
// link. A loop is ELOOP, as opening it would be.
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

void WriteAllAt(int handle, const std::string& path, const char* data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(handle, data, size, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FailWrite(path, errno);
        }
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
}

// Copies the whole of one open file into another from their starts.
// 0 or the system error code.
int CopyContent(int from, int to)
{
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return ::ftruncate(to, offset) == 0 ? 0 : errno;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::pwrite(to, buffer + done, static_cast<size_t>(got - done), offset + done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return errno;
            done += written;
        }
        offset += got;
    }
}

// The names of the files written beside a target start with a dot, the
// target's name (cut to fit the folder's limit), ".tmp" or ".old", the
// number of the process that wrote them and a dash.
class TSideNames {
public:
    explicit TSideNames(const std::string& target)
        : FFolder(FolderOf(target))
    {
        long limit = ::pathconf(FFolder.empty() ? "." : FFolder.c_str(), _PC_NAME_MAX);
        if (limit <= 0)
            limit = NAME_MAX;
        // Room for the dot and the longest suffix: ".tmp", a process
        // number, a dash and a counter.
        constexpr size_t SuffixRoom = 1 + 4 + 10 + 1 + 10;
        const std::string name = target.substr(FFolder.size());
        const size_t room = static_cast<size_t>(limit) > SuffixRoom ? static_cast<size_t>(limit) - SuffixRoom : 1;
        FStem = "." + name.substr(0, room);
    }

    const std::string& Folder() const { return FFolder; }

    std::string Next(const char* kind) const
    {
        static std::atomic<uint32_t> counter { 0 };
        return FFolder + FStem + kind + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    }

    // Removes what processes that no longer run left beside the target.
    void RemoveStale() const
    {
        DIR* folder = ::opendir(FFolder.empty() ? "." : FFolder.c_str());
        if (folder == nullptr)
            return;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.compare(0, FStem.size(), FStem) != 0)
                continue;
            const std::string rest = name.substr(FStem.size());
            if (rest.compare(0, 4, ".tmp") != 0 && rest.compare(0, 4, ".old") != 0)
                continue;
            char* end = nullptr;
            const long pid = std::strtol(rest.c_str() + 4, &end, 10);
            if (pid <= 0 || end == rest.c_str() + 4 || *end != '-' || pid == ::getpid())
                continue;
            if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                ::unlink((FFolder + name).c_str());
        }
        ::closedir(folder);
    }

private:
    std::string FFolder;
    std::string FStem;
};

// The new content until it replaces the target: an unnamed file in the
// target's folder where the file system has them, else a named one.
// Removed unless it was put in place.
class TTempFile {
public:
    TTempFile(const TSideNames& names, const std::string& target, unsigned mode)
        : FNames(names)
    {
        const std::string folder = names.Folder().empty() ? "." : names.Folder();
        FHandle.Value = ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
        if (FHandle.Value >= 0 && ::access("/proc/self/fd", X_OK) == 0)
            return;
        FHandle.Close();
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = names.Next(".tmp");
            FHandle.Value = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (FHandle.Value >= 0 || errno != EEXIST)
                break;
        }
        if (FHandle.Value < 0) {
            const int error = errno;
            FPath.clear();
            FailWrite(target, error);
        }
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        FHandle.Close();
        if (!FPath.empty())
            ::unlink(FPath.c_str());
    }

    int Handle() const { return FHandle.Value; }

    // Gives the file the target's name, replacing the target. 0 or the
    // system error code.
    int PutInPlace(const std::string& target)
    {
        if (FPath.empty()) {
            // An unnamed file gets a name only once it is complete; the
            // rename that follows cannot fail half way.
            const std::string path = FNames.Next(".tmp");
            const std::string self = "/proc/self/fd/" + std::to_string(FHandle.Value);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
                return errno;
            FPath = path;
        }
        if (const int error = FHandle.Close())
            return error;
        if (::rename(FPath.c_str(), target.c_str()) != 0)
            return errno;
        FPath.clear();
        return 0;
    }

private:
    const TSideNames& FNames;
    THandle FHandle;
    // Empty while the file is unnamed.
    std::string FPath;
};

// Makes the rename itself last: the folder's entry is flushed too.
void SyncFolder(const std::string& folder)
{
    THandle handle { ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) };
    if (handle.Value >= 0)
        ::fsync(handle.Value);
}

// What is not a plain file (a terminal, a pipe, a device) is written where
// it is: replacing it would put a file in its place.
void WriteInPlace(const std::string& path, const std::string& content, bool pipe)
{
    // A pipe that nobody reads would block the opening for good; one that
    // is read is then written as usual.
    THandle handle { ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (pipe ? O_NONBLOCK : O_TRUNC)) };
    if (handle.Value < 0) {
        if (pipe && errno == ENXIO)
            throw EFileWriteError(path, "no program reads from the pipe");
        FailWrite(path, errno);
    }
    if (pipe)
        ::fcntl(handle.Value, F_SETFL, ::fcntl(handle.Value, F_GETFL) & ~O_NONBLOCK);
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(handle.Value, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FailWrite(path, errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (const int error = handle.Close())
        FailWrite(path, error);
}

// A file with several names is written in place, so that each name sees
// the new content. Its old content goes to a copy beside it first, which
// is put back when the write fails and removed when it succeeded; a copy
// that a killed process left is removed by the next save.
void WriteLinkedInPlace(
    const TSideNames& names, const std::string& path, const std::string& target, const std::string& content)
{
    THandle file { ::open(target.c_str(), O_RDWR | O_CLOEXEC) };
    if (file.Value < 0)
        FailWrite(path, errno);
    const std::string copyPath = names.Next(".old");
    THandle copy { ::open(copyPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600) };
    if (copy.Value < 0)
        FailWrite(path, errno);
    auto fail = [&](int error) {
        ::unlink(copyPath.c_str());
        FailWrite(path, error);
    };
    if (const int error = CopyContent(file.Value, copy.Value))
        fail(error);
    if (::fsync(copy.Value) != 0)
        fail(errno);
    try {
        WriteAllAt(file.Value, path, content.data(), content.size(), 0);
        if (::ftruncate(file.Value, static_cast<off_t>(content.size())) != 0 || ::fsync(file.Value) != 0)
            FailWrite(path, errno);
    } catch (const EFileWriteError& e) {
        if (CopyContent(copy.Value, file.Value) != 0 || ::fsync(file.Value) != 0)
            throw EFileWriteError(path, e.Reason() + "; its old content is in " + copyPath);
        ::unlink(copyPath.c_str());
        throw;
    }
    if (const int error = file.Close())
        fail(error);
    ::unlink(copyPath.c_str());
}

// Gives the new file the owner, group and permissions of the one it
// replaces: the owner and the group as far as the system permits (a user
// may give a file a group of theirs), then the permissions, which a change
// of owner may have cut.
int KeepAttributes(int handle, const struct stat& existing)
{
    if (::fchown(handle, existing.st_uid, existing.st_gid) != 0)
        ::fchown(handle, static_cast<uid_t>(-1), existing.st_gid);
    return ::fchmod(handle, existing.st_mode & 07777) == 0 ? 0 : errno;
}

}

EFileWriteError::EFileWriteError(const std::string& path, std::string reason)
    : EWriteError("Cannot write file \"" + path + "\": " + reason)
    , FReason(std::move(reason))
{
}

std::string SystemErrorText(int code)
{
    return std::error_code(code, std::generic_category()).message();
}

void WriteFileAtomically(const std::string& path, const std::string& content, unsigned newFileMode)
{
    struct stat existing { };
    std::string target;
    bool exists = false;
    if (::stat(path.c_str(), &existing) == 0) {
        exists = true;
        if (S_ISDIR(existing.st_mode))
            FailWrite(path, EISDIR);
        if (!S_ISREG(existing.st_mode))
            return WriteInPlace(path, content, S_ISFIFO(existing.st_mode));
        // The file itself, every link on the way followed.
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr)
            FailWrite(path, errno);
        target = real;
        std::free(real);
    } else if (errno == ENOENT) {
        target = FollowLinks(path);
    } else {
        FailWrite(path, errno);
    }
    // A file the user may not write is refused as writing to it would be,
    // though the folder would let it be replaced.
    if (exists) {
        THandle probe { ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) };
        if (probe.Value < 0)
            FailWrite(path, errno);
    }
    const TSideNames names(target);
    names.RemoveStale();
    if (exists && existing.st_nlink > 1)
        return WriteLinkedInPlace(names, path, target, content);

    TTempFile temp(names, target, newFileMode);
    WriteAllAt(temp.Handle(), path, content.data(), content.size(), 0);
    if (exists) {
        if (const int error = KeepAttributes(temp.Handle(), existing))
            FailWrite(path, error);
    }
    if (::fsync(temp.Handle()) != 0)
        FailWrite(path, errno);
    if (const int error = temp.PutInPlace(target))
        FailWrite(path, error);
    SyncFolder(names.Folder());
}

}
