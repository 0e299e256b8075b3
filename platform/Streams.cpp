/*
 * Implements seekable byte streams over an owned byte container or a POSIX file descriptor. The
 * base class builds position, size, exact transfer and copying out of three virtual calls: Read,
 * Write and Seek. Both kinds of stream compute a seek through SeekTarget, which checks the result
 * before the position changes, and both cut a transfer short at the largest 32-bit position. The
 * container streams track their own position, while the file stream leaves it to the descriptor
 * and asks the system each time. Read and Write report short counts; ReadBuffer and WriteBuffer
 * turn these into exceptions.
 */
#include "Streams.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

// Held in 64 bits so that sums and comparisons with it are made in 64 bits and cannot wrap.
constexpr int64_t MaxPosition = std::numeric_limits<int32_t>::max();

std::string SystemErrorText(int error)
{
    return std::system_category().message(error);
}

// The position a seek lands on, checked before anything moves.
int32_t SeekTarget(int64_t current, int64_t size, int32_t offset, uint16_t origin)
{
    int64_t base = 0;
    switch (origin) {
    case soFromBeginning:
        base = 0;
        break;
    case soFromCurrent:
        base = current;
        break;
    case soFromEnd:
        base = size;
        break;
    default:
        throw EStreamError("Invalid seek origin " + std::to_string(origin));
    }
    // The sum is 64-bit, so two 32-bit values cannot overflow it. With size 100, origin soFromEnd
    // and offset -30 the target is 70; offset -101 gives -1 and raises. A target past the size
    // passes, since only the 32-bit range is checked.
    const int64_t target = base + offset;
    if (target < 0 || target > MaxPosition)
        throw EStreamError("Seek to position " + std::to_string(target) + " is out of range");
    return static_cast<int32_t>(target);
}

// Turns the container's allocation and length failures into EStreamError. Callers must rule out a
// negative size first, because the cast would make it a huge one.
template<typename Buffer>
void ResizeTo(Buffer& data, int64_t newSize)
{
    try {
        data.resize(static_cast<size_t>(newSize));
    } catch (const std::exception&) { // std::bad_alloc or std::length_error
        throw EStreamError("Out of memory while expanding stream to " + std::to_string(newSize) + " bytes");
    }
}

}

// ---- TStream ------------------------------------------------------------

VCL_CLASS_INFO(TStream, TObject)

void TStream::SetSize(int32_t)
{
}

int32_t TStream::GetPosition()
{
    return Seek(0, soFromCurrent);
}

void TStream::SetPosition(int32_t position)
{
    Seek(position, soFromBeginning);
}

// Moves the stream to its end and back through the virtual Seek, so the order matters: the
// position has to be saved before the second call loses it.
int32_t TStream::GetSize()
{
    const int32_t position = Seek(0, soFromCurrent);
    const int32_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

// A negative count also raises, as Read gives 0 for it and 0 differs from the count. After a short
// read the position stays behind the bytes that were read.
void TStream::ReadBuffer(void* buffer, int32_t count)
{
    if (count == 0)
        return;
    const int32_t got = Read(buffer, count);
    if (got != count)
        throw EReadError(
            "Stream read error: " + std::to_string(count) + " bytes requested, " + std::to_string(got) + " read");
}

void TStream::WriteBuffer(const void* buffer, int32_t count)
{
    if (count == 0)
        return;
    const int32_t put = Write(buffer, count);
    if (put != count)
        throw EWriteError(
            "Stream write error: " + std::to_string(count) + " bytes given, " + std::to_string(put) + " written");
}

int32_t TStream::CopyFrom(TStream& source, int32_t count)
{
    // GetSize puts back the position it found, here 0, so the copy starts at the source's first
    // byte. An empty source leaves the count at 0 and the loop does not run.
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    if (count < 0)
        return 0;
    constexpr int32_t ChunkSize = 0xF000;
    // The buffer is on the heap to keep 61440 bytes off the stack. A count of 100000 is copied as
    // 61440 and then 38560 bytes.
    const auto chunk = std::make_unique<std::array<uint8_t, ChunkSize>>();
    int32_t left = count;
    while (left > 0) {
        const int32_t n = std::min(left, ChunkSize);
        source.ReadBuffer(chunk->data(), n);
        WriteBuffer(chunk->data(), n);
        left -= n;
    }
    return count;
}

// ---- Streams over a byte container ------------------------------------

namespace detail {

template<typename Buffer>
TBufferStream<Buffer>::TBufferStream(Buffer&& data)
    : FData(std::move(data))
{
    // Positions are 32-bit: a longer buffer could not be read to its end.
    if (static_cast<uint64_t>(FData.size()) > static_cast<uint64_t>(MaxPosition))
        throw EStreamError("Data of " + std::to_string(FData.size()) + " bytes is too long for a stream");
}

template<typename Buffer>
int32_t TBufferStream<Buffer>::Read(void* buffer, int32_t count)
{
    const auto size = static_cast<int64_t>(FData.size());
    // The position can lie past the end after a seek; without this test the subtraction below
    // would go negative and become a huge copy length.
    if (count <= 0 || FPosition >= size)
        return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, size - FPosition));
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

template<typename Buffer>
int32_t TBufferStream<Buffer>::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    // A write stops at the largest position rather than wrapping.
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, MaxPosition - FPosition));
    // At the largest position nothing more fits, and WriteBuffer reports the 0 as EWriteError.
    if (n == 0)
        return 0;
    const int64_t end = int64_t { FPosition } + n;
    // Growing comes before the copy because it can move the storage, and before the position
    // changes so that a failure leaves that alone. With 4 bytes held and position 10, writing 3
    // bytes resizes to 13 and bytes 4 to 9 become zero.
    if (end > static_cast<int64_t>(FData.size()))
        ResizeTo(FData, end);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

template<typename Buffer>
int32_t TBufferStream<Buffer>::Seek(int32_t offset, uint16_t origin)
{
    FPosition = SeekTarget(FPosition, static_cast<int64_t>(FData.size()), offset, origin);
    return FPosition;
}

template<typename Buffer>
void TBufferStream<Buffer>::SetSize(int32_t newSize)
{
    if (newSize < 0)
        throw EStreamError("Invalid stream size " + std::to_string(newSize));
    ResizeTo(FData, newSize);
    FPosition = std::min(FPosition, newSize);
}

// The view points into FData, so a resize can invalidate it. Position may exceed Size after a seek
// past the end, which a reader must test for.
template<typename Buffer>
TStream::TMemoryView TBufferStream<Buffer>::GetMemoryView()
{
    return { reinterpret_cast<const char*>(FData.data()), static_cast<int32_t>(FData.size()), FPosition };
}

// The member templates are defined only in this source, and the header declares these two
// instantiations extern. Another container type needs its own line here and there.
template class TBufferStream<std::vector<uint8_t>>;
template class TBufferStream<std::string>;

}

VCL_CLASS_INFO(TMemoryStream, TStream)

void TMemoryStream::Clear()
{
    FData.clear();
    // Clearing alone keeps the capacity; this asks for the memory back. The position must return
    // to 0 too, or the next write would start with a gap of zeros.
    FData.shrink_to_fit();
    FPosition = 0;
}

VCL_CLASS_INFO(TStringStream, TStream)

TStringStream::TStringStream(std::string text)
    : TBufferStream(std::move(text))
{
}

// ---- TFileStream --------------------------------------------------------

VCL_CLASS_INFO(TFileStream, TStream)

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : FFileName(fileName)
{
    // Keeps the descriptor from being inherited by a program started through exec.
    int flags = O_CLOEXEC;
    switch (mode) {
    case TFileMode::fmOpenRead:
        flags |= O_RDONLY;
        break;
    case TFileMode::fmOpenWrite:
        flags |= O_WRONLY;
        break;
    case TFileMode::fmOpenReadWrite:
        flags |= O_RDWR;
        break;
    case TFileMode::fmCreate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    // A signal can interrupt the open before it completes, so EINTR means try again and not
    // failure.
    do {
        FHandle = ::open(fileName.c_str(), flags, 0666);
    } while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0) {
        // Taken first, before building the message can change errno.
        const std::string reason = SystemErrorText(errno);
        if (mode == TFileMode::fmCreate)
            throw EFCreateError("Cannot create file \"" + fileName + "\": " + reason);
        throw EFOpenError("Cannot open file \"" + fileName + "\": " + reason);
    }
    // The system lets a directory be opened for reading, and only later reads would fail. The
    // descriptor is closed by hand because the destructor does not run when a constructor throws.
    struct stat info { };
    if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        throw EFOpenError("Cannot open file \"" + fileName + "\": " + SystemErrorText(EISDIR));
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

int32_t TFileStream::CurrentPosition() const
{
    const off_t position = ::lseek(FHandle, 0, SEEK_CUR);
    if (position < 0)
        throw EStreamError("Cannot seek in file \"" + FFileName + "\": " + SystemErrorText(errno));
    // A position beyond 32 bits is shown as the largest one; no operation
    // of this stream moves there.
    return static_cast<int32_t>(std::min<int64_t>(position, MaxPosition));
}

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    return Transfer<EReadError>(count, "Cannot read file",
        [this, buffer](int32_t done, size_t n) { return ::read(FHandle, static_cast<char*>(buffer) + done, n); });
}

int32_t TFileStream::Write(const void* buffer, int32_t count)
{
    return Transfer<EWriteError>(count, "Cannot write file", [this, buffer](int32_t done, size_t n) {
        return ::write(FHandle, static_cast<const char*>(buffer) + done, n);
    });
}

// Repeats a system read or write until the count is done or the file ends;
// the count stops at the largest position.
template<typename Error, typename Call>
int32_t TFileStream::Transfer(int32_t count, const char* failure, Call call)
{
    if (count <= 0)
        return 0;
    // At position 2147483640 a count of 100 is cut to 7. At or beyond the largest position the
    // limit is 0 and no system call is made.
    const auto limit = static_cast<int32_t>(std::min<int64_t>(count, MaxPosition - CurrentPosition()));
    int32_t done = 0;
    while (done < limit) {
        // One system call may move fewer bytes than asked. Passing `done` lets the caller's lambda
        // advance its buffer pointer past what has already been transferred.
        const ssize_t n = call(done, static_cast<size_t>(limit - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(std::string(failure) + " \"" + FFileName + "\": " + SystemErrorText(errno));
        if (n == 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t TFileStream::Seek(int32_t offset, uint16_t origin)
{
    int64_t size = 0;
    if (origin == soFromEnd) {
        struct stat info { };
        if (::fstat(FHandle, &info) != 0)
            throw EStreamError("Cannot seek in file \"" + FFileName + "\": " + SystemErrorText(errno));
        size = info.st_size;
    }
    // The target is computed and checked before lseek, so a bad origin or range leaves the file's
    // position alone. The size is looked up only for soFromEnd, the one origin that uses it.
    const int32_t target = SeekTarget(CurrentPosition(), size, offset, origin);
    if (::lseek(FHandle, target, SEEK_SET) < 0)
        throw EStreamError("Cannot seek in file \"" + FFileName + "\": " + SystemErrorText(errno));
    return target;
}

void TFileStream::SetSize(int32_t newSize)
{
    if (newSize < 0)
        throw EStreamError("Invalid stream size " + std::to_string(newSize));
    const int32_t position = CurrentPosition();
    if (::ftruncate(FHandle, newSize) != 0)
        throw EStreamError("Cannot set the size of file \"" + FFileName + "\": " + SystemErrorText(errno));
    // Truncating does not move the descriptor's position. With position 500 and new size 200 it is
    // brought back to 200; growing the file leaves it in place.
    if (position > newSize)
        Seek(newSize, soFromBeginning);
}

}
