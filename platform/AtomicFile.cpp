#include "AtomicFile.h"

#include "Exceptions.h"

#include <atomic>
#include <cerrno>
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

// The temporary file beside the target: removed unless it was renamed.
class TTempFile {
public:
    explicit TTempFile(const std::string& target)
    {
        static std::atomic<uint32_t> counter { 0 };
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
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

}

std::string SystemErrorText(int code)
{
    return std::error_code(code, std::generic_category()).message();
}

void WriteFileAtomically(const std::string& path, const std::string& content)
{
    TTempFile temp(path);
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(temp.Handle(), data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FailWrite(path, errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // Keep the permissions of the file being replaced.
    struct stat existing { };
    if (::stat(path.c_str(), &existing) == 0 && ::fchmod(temp.Handle(), existing.st_mode & 07777) != 0)
        FailWrite(path, errno);
    if (::fsync(temp.Handle()) != 0)
        FailWrite(path, errno);
    if (const int error = temp.Close())
        FailWrite(path, error);
    if (const int error = temp.RenameTo(path))
        FailWrite(path, error);
}

}
