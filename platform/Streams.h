#pragma once

// Byte streams: the abstract stream, and streams over memory, a string and
// a file. Positions, sizes and counts are 32-bit signed; a negative count
// transfers nothing, and no operation moves the position below 0 or past
// the largest 32-bit value.

#include "Classes.h"
#include "Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// Seek origins.
constexpr uint16_t soFromBeginning = 0;
constexpr uint16_t soFromCurrent = 1;
constexpr uint16_t soFromEnd = 2;

VCL_DECLARE_EXCEPTION(EFileStreamError, EStreamError, "File stream error")
VCL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError, "Cannot open file")
VCL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError, "Cannot create file")

class TStream : public TObject {
public:
    VCL_CLASS(TStream)
    // Each gives the number of bytes transferred (0 for a count <= 0).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Gives the new position. An origin other than the three above, or a
    // target below 0 or beyond 32 bits, raises EStreamError and leaves the
    // position as it was.
    virtual int32_t Seek(int32_t offset, uint16_t origin) = 0;
    // Does nothing in a stream that cannot change its size.
    virtual void SetSize(int32_t newSize);

    // The bytes of a stream that holds them in memory, and its position,
    // for readers that scan them in place and then Seek to where they
    // stopped. Data is nullptr for other streams. Valid until the stream
    // is next used.
    struct TMemoryView {
        const char* Data = nullptr;
        int32_t Size = 0;
        int32_t Position = 0;
    };
    virtual TMemoryView GetMemoryView() { return {}; }

    int32_t GetPosition();
    void SetPosition(int32_t position);
    // Found by seeking to the end and back.
    int32_t GetSize();

    // EReadError / EWriteError unless exactly `count` bytes are transferred.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
    // Copies `count` bytes from the source's current position, or the whole
    // source from its beginning when `count` is 0; gives the bytes copied.
    int32_t CopyFrom(TStream& source, int32_t count);
};

namespace detail {

// Reading, writing and seeking over a byte container the stream owns.
// Seeking past the end is allowed; a write there fills the gap with zero
// bytes. SetSize raises EStreamError for a negative size and clips the
// position to the new size.
template<typename Buffer>
class TBufferStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, uint16_t origin) override;
    void SetSize(int32_t newSize) override;
    TMemoryView GetMemoryView() override;

protected:
    TBufferStream() = default;
    explicit TBufferStream(Buffer&& data);

    Buffer FData;
    int32_t FPosition = 0;
};

extern template class TBufferStream<std::vector<uint8_t>>;
extern template class TBufferStream<std::string>;

}

// A stream over a byte buffer it owns.
class TMemoryStream : public detail::TBufferStream<std::vector<uint8_t>> {
public:
    VCL_CLASS(TMemoryStream)
    const uint8_t* Memory() const { return FData.data(); }
    void Clear();
};

// A stream over a text, one byte per character, positioned at 0 when made.
// It reads, writes and seeks as a memory stream does.
class TStringStream : public detail::TBufferStream<std::string> {
public:
    VCL_CLASS(TStringStream)
    // EStreamError for a text longer than a 32-bit position reaches.
    explicit TStringStream(std::string text = {});

    const std::string& DataString() const { return FData; }
};

enum class TFileMode : uint8_t {
    fmOpenRead, // an existing file, for reading
    fmOpenWrite, // an existing file, for writing
    fmOpenReadWrite, // an existing file, for both
    fmCreate, // a new or emptied file, for reading and writing
};

// A stream over a file it keeps open for its lifetime. Opening fails with
// EFOpenError, creating with EFCreateError, each naming the file.
class TFileStream : public TStream {
public:
    VCL_CLASS(TFileStream)
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;

    // A failing system call raises EReadError / EWriteError / EStreamError.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, uint16_t origin) override;
    void SetSize(int32_t newSize) override;

    const std::string& FileName() const { return FFileName; }

private:
    int32_t CurrentPosition() const;
    template<typename Error, typename Call>
    int32_t Transfer(int32_t count, const char* failure, Call call);

    std::string FFileName;
    int FHandle = -1;
};

}
