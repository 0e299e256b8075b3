/*
 * Runs one set of read, write, seek, resize and copy tests over three kinds of writable stream,
 * then checks what is particular to single classes. A parameterized fixture builds a new empty
 * stream for each test from a table of factories, and table-driven tests refill that stream
 * between cases. Content is compared through a helper that rewinds and reads the whole stream, so
 * position checks have to come before it. The file tests take their paths from a holder that
 * deletes the file when the test ends.
 */
#include "platform/Streams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

using namespace vcl;

namespace {

constexpr int32_t MaxInt32 = std::numeric_limits<int32_t>::max();

// A file name of its own for each call, removed again by the holder.
class TTempFile {
public:
    TTempFile()
    {
        // The process id keeps parallel test programs apart and the counter keeps holders within
        // one program apart. Nothing is created on disk here, and FailuresNameTheFile relies on
        // that to get a path that does not exist.
        static std::atomic<int> counter { 0 };
        FPath = std::filesystem::temp_directory_path()
            / ("vantor-streams-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    }
    // Two holders of one path would both remove it, the first while the second may still need the
    // file.
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        // The error_code overload keeps the destructor from throwing. A file that was never
        // created is no error either, which is the normal case for memory and string streams.
        std::error_code ignored;
        std::filesystem::remove(FPath, ignored);
    }
    std::string Name() const { return FPath.string(); }

private:
    std::filesystem::path FPath;
};

// Leaves the position at the end of the stream. ReadBuffer raises on a short count, so a stream
// that reports more bytes than it can deliver fails here instead of returning padded text.
std::string ReadAll(TStream& stream)
{
    stream.SetPosition(0);
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    stream.ReadBuffer(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// The three kinds of writable stream share their read, write and seek rules.
struct StreamKind {
    // Ends up in the test names, so it has to be unique in the table and made of letters and
    // digits.
    const char* Name;
    // The holder supplies the path for a file stream. The other two factories ignore it.
    std::function<std::unique_ptr<TStream>(const TTempFile&)> Make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, the
// raw bytes of the struct would be shown.
void PrintTo(const StreamKind& kind, std::ostream* out)
{
    *out << kind.Name;
}

const StreamKind StreamKinds[] = {
    { "Memory", [](const TTempFile&) -> std::unique_ptr<TStream> { return std::make_unique<TMemoryStream>(); } },
    { "String", [](const TTempFile&) -> std::unique_ptr<TStream> { return std::make_unique<TStringStream>(); } },
    { "File",
        [](const TTempFile& file) -> std::unique_ptr<TStream> {
            return std::make_unique<TFileStream>(file.Name(), TFileMode::fmCreate);
        } },
};

class StreamKindTest : public testing::TestWithParam<StreamKind> {
protected:
    // A stream holding "abcdef", positioned at `position`.
    TStream& Abcdef(int32_t position = 0)
    {
        // Writes at the current position, so the stream has to be empty and at 0. Loops that call
        // this again first use SetSize(0), which brings the position back to 0 as well.
        FStream->WriteBuffer("abcdef", 6);
        FStream->SetPosition(position);
        return *FStream;
    }

    // Has to stay declared before FStream: the factory reads the name during construction, and
    // reverse destruction ends the stream before its file is removed.
    TTempFile FFile;
    std::unique_ptr<TStream> FStream = GetParam().Make(FFile);
};

TEST_P(StreamKindTest, SeeksFromEachOrigin)
{
    struct Case {
        int32_t Offset;
        uint16_t Origin;
        int32_t Expected;
    };
    // Positions past the size of 6 are valid, such as 6 + 2 = 8 from the end. The last case lands
    // exactly on the largest position: 2 + (MaxInt32 - 2).
    const Case cases[] = {
        { 0, soFromBeginning, 0 },
        { 4, soFromBeginning, 4 },
        { 9, soFromBeginning, 9 },
        { 0, soFromCurrent, 2 },
        { -1, soFromCurrent, 1 },
        { -2, soFromCurrent, 0 },
        { 3, soFromCurrent, 5 },
        { 0, soFromEnd, 6 },
        { -6, soFromEnd, 0 },
        { -1, soFromEnd, 5 },
        { 2, soFromEnd, 8 },
        { MaxInt32 - 2, soFromCurrent, MaxInt32 },
    };
    for (const Case& c : cases) {
        TStream& stream = Abcdef(2);
        EXPECT_EQ(stream.Seek(c.Offset, c.Origin), c.Expected) << c.Offset << " from " << c.Origin;
        EXPECT_EQ(stream.GetPosition(), c.Expected) << c.Offset << " from " << c.Origin;
        EXPECT_EQ(stream.GetSize(), 6);
        // Without this, the next "abcdef" would be written at the position just sought, not at the
        // start.
        FStream->SetSize(0);
    }
}

TEST_P(StreamKindTest, RejectsSeeksOutsideTheRangeAndKeepsThePosition)
{
    struct Case {
        int32_t Offset;
        uint16_t Origin;
    };
    // The first six targets miss the range: 2 - 3 and 6 - 7 give -1, and 2 + (MaxInt32 - 1) is one
    // too large, so the sum must not wrap in 32 bits. The last two have a harmless offset and fail
    // on the origin alone.
    const Case cases[] = {
        { -1, soFromBeginning },
        { std::numeric_limits<int32_t>::min(), soFromBeginning },
        { -3, soFromCurrent },
        { MaxInt32 - 1, soFromCurrent },
        { -7, soFromEnd },
        { MaxInt32, soFromEnd },
        { 0, 3 },
        { 0, 0xFFFF },
    };
    // One stream serves the whole table, because a rejected seek has to leave it at 2 for the next
    // case.
    TStream& stream = Abcdef(2);
    for (const Case& c : cases) {
        EXPECT_THROW(stream.Seek(c.Offset, c.Origin), EStreamError) << c.Offset << " from " << c.Origin;
        EXPECT_EQ(stream.GetPosition(), 2) << c.Offset << " from " << c.Origin;
    }
}

TEST_P(StreamKindTest, ReadsWhatIsLeftAndStopsAtTheEnd)
{
    struct Case {
        int32_t Start;
        int32_t Count;
        std::string Expected;
        int32_t PositionAfter;
    };
    // From position 4, a request for 10 bytes gets the 2 that remain and stops at 6. From 9, past
    // the end, nothing is read and the position is not pulled back to 6. Negative counts act like
    // 0.
    const Case cases[] = {
        { 0, 3, "abc", 3 },
        { 0, 6, "abcdef", 6 },
        { 4, 10, "ef", 6 },
        { 5, 1, "f", 6 },
        { 6, 1, "", 6 },
        { 9, 4, "", 9 },
        { 2, 0, "", 2 },
        { 2, -5, "", 2 },
        { 2, std::numeric_limits<int32_t>::min(), "", 2 },
    };
    for (const Case& c : cases) {
        TStream& stream = Abcdef(c.Start);
        // The filler shows which bytes Read touched: those after the expected text must still be
        // asterisks.
        std::string buffer(16, '*');
        const int32_t got = stream.Read(buffer.data(), c.Count);
        EXPECT_EQ(buffer.substr(0, static_cast<size_t>(std::max(got, 0))), c.Expected) << c.Start << "+" << c.Count;
        EXPECT_EQ(buffer.substr(c.Expected.size()), std::string(16 - c.Expected.size(), '*'));
        EXPECT_EQ(stream.GetPosition(), c.PositionAfter) << c.Start << "+" << c.Count;
        FStream->SetSize(0);
    }
}

// The way a tokenizer reads: a byte at a time, stepping back over the byte
// that ended a run, until the position reaches the size.
TEST_P(StreamKindTest, ReadsByteByByteWithStepsBack)
{
    TStream& stream = Abcdef();
    std::string seen;
    char byte = 0;
    while (stream.GetPosition() != stream.GetSize()) {
        ASSERT_EQ(stream.Read(&byte, 1), 1);
        // Seek returns the new position, which is the index of the byte just read. For "c", two
        // bytes have been collected and the result is 2.
        EXPECT_EQ(stream.Seek(-1, soFromCurrent), static_cast<int32_t>(seen.size()));
        ASSERT_EQ(stream.Read(&byte, 1), 1);
        seen += byte;
    }
    EXPECT_EQ(seen, "abcdef");
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(stream.GetPosition(), 6);
}

// The step at position 9 starts two bytes past a size of 7, and the gap is filled with zeros,
// giving 10 bytes. Its expected text needs an explicit length, since a plain literal would end at
// the first zero.
TEST_P(StreamKindTest, WritesMoveThePositionAndGrowTheSize)
{
    struct Step {
        int32_t Position;
        std::string Text;
        int32_t Count;
        int32_t PositionAfter;
        std::string Content;
    };
    // Each step works on the content the one before left.
    const Step steps[] = {
        { 0, "abc", 3, 3, "abc" },
        { 3, "def", 3, 6, "abcdef" },
        { 1, "XY", 2, 3, "aXYdef" },
        { 5, "12", 2, 7, "aXYde12" },
        { 9, "z", 1, 10, std::string("aXYde12\0\0z", 10) },
        { 2, "ignored", 0, 2, std::string("aXYde12\0\0z", 10) },
        { 2, "ignored", -4, 2, std::string("aXYde12\0\0z", 10) },
    };
    TStream& stream = *FStream;
    for (const Step& s : steps) {
        // ReadAll left the position at the end in the previous step, so each step sets its own
        // start.
        stream.SetPosition(s.Position);
        EXPECT_EQ(stream.Write(s.Text.data(), s.Count), std::max(s.Count, 0)) << s.Text;
        EXPECT_EQ(stream.GetPosition(), s.PositionAfter) << s.Text;
        EXPECT_EQ(ReadAll(stream), s.Content) << s.Text;
    }
}

TEST_P(StreamKindTest, SetSizeTruncatesAndClipsThePosition)
{
    TStream& stream = Abcdef(5);
    // The position 5 lies beyond the new size and is pulled back to 3. Growing later to 8 leaves
    // the position at 1 and appends zeros; the cut "def" does not come back.
    stream.SetSize(3);
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_EQ(stream.GetSize(), 3);
    stream.SetPosition(1);
    stream.SetSize(8);
    EXPECT_EQ(stream.GetPosition(), 1);
    EXPECT_EQ(ReadAll(stream), std::string("abc\0\0\0\0\0", 8));
    EXPECT_THROW(stream.SetSize(-1), EStreamError);
    EXPECT_EQ(stream.GetSize(), 8);
}

TEST_P(StreamKindTest, BufferTransfersRaiseOnShortCounts)
{
    TStream& stream = Abcdef(4);
    char buffer[8] = {};
    try {
        // Two bytes remain after position 4, so asking for 3 produces the counts in the message.
        stream.ReadBuffer(buffer, 3);
        FAIL() << "a short read passed";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error: 3 bytes requested, 2 read");
    }
    // Read and Write treat a negative count as nothing to do, but the buffer variants raise.
    EXPECT_THROW(stream.ReadBuffer(buffer, -1), EReadError);
    EXPECT_THROW(stream.WriteBuffer(buffer, -1), EWriteError);
    stream.SetPosition(1);
    stream.ReadBuffer(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    stream.ReadBuffer(buffer, 0);
    EXPECT_EQ(stream.GetPosition(), 3);
}

TEST_P(StreamKindTest, CopiesFromAnotherStream)
{
    TStringStream source("0123456789");
    TStream& target = *FStream;

    // A count of 0 means the whole source, whatever its position: it is rewound from 7 and 10
    // bytes are copied.
    source.SetPosition(7);
    EXPECT_EQ(target.CopyFrom(source, 0), 10);
    EXPECT_EQ(ReadAll(target), "0123456789");

    target.SetSize(0);
    source.SetPosition(2);
    // A positive count copies from the current position, here bytes 2 to 4, and leaves the source
    // at 5. A negative count copies nothing and does not rewind.
    EXPECT_EQ(target.CopyFrom(source, 3), 3);
    EXPECT_EQ(source.GetPosition(), 5);
    EXPECT_EQ(ReadAll(target), "234");

    EXPECT_EQ(target.CopyFrom(source, -1), 0);
    EXPECT_EQ(source.GetPosition(), 5);
    // Five bytes are left in the source, so a request for 6 raises.
    EXPECT_THROW(target.CopyFrom(source, 6), EReadError);
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamKindTest, testing::ValuesIn(StreamKinds),
    [](const testing::TestParamInfo<StreamKind>& info) { return std::string(info.param.Name); });

TEST(StreamsTest, CopiesMoreThanOneChunk)
{
    // The pattern repeats every 251 bytes, a prime, so a block repeated or misplaced by a power of
    // two does not match by chance.
    std::string text(200000, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 7 % 251);
    TStringStream source(text);
    TMemoryStream target;
    EXPECT_EQ(target.CopyFrom(source, 0), 200000);
    EXPECT_EQ(ReadAll(target), text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.Memory()), text.size()), text);
    target.Clear();
    EXPECT_EQ(target.GetSize(), 0);
    EXPECT_EQ(target.GetPosition(), 0);
}

TEST(StreamsTest, StringStreamStartsAtZeroAndShowsItsWrites)
{
    TStringStream stream("Width div 2");
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.GetSize(), 11);
    EXPECT_EQ(stream.DataString(), "Width div 2");
    // Moves to 10, onto the "2". Five bytes written there replace it and extend the text to 15.
    stream.Seek(-1, soFromEnd);
    stream.WriteBuffer("4 + 1", 5);
    EXPECT_EQ(stream.DataString(), "Width div 4 + 1");
    EXPECT_EQ(stream.GetPosition(), 15);
    EXPECT_EQ(TStringStream().DataString(), "");
}

TEST(StreamsTest, WritesStopAtTheLargestPosition)
{
    TMemoryStream stream;
    // Moving the position alone does not grow the stream, as the size of 0 below confirms. At this
    // limit there is no room for another byte, so Write returns 0 instead of raising.
    stream.SetPosition(MaxInt32);
    char byte = 'x';
    EXPECT_EQ(stream.Write(&byte, 1), 0);
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(stream.GetPosition(), MaxInt32);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_THROW(stream.Seek(1, soFromCurrent), EStreamError);
}

TEST(StreamsTest, ClassInformation)
{
    TMemoryStream memory;
    TStringStream text;
    EXPECT_EQ(memory.ClassName(), "TMemoryStream");
    EXPECT_EQ(text.ClassName(), "TStringStream");
    EXPECT_TRUE(text.Is<TStream>());
    EXPECT_TRUE(memory.Is<TStream>());
    EXPECT_FALSE(text.Is<TMemoryStream>());
    // Compares addresses: a class is described by one shared object, not by copies.
    EXPECT_EQ(TStream::StaticClass().ClassParent(), &TObject::StaticClass());
}

TEST(FileStreamTest, ReopensWhatWasWritten)
{
    TTempFile file;
    {
        TFileStream out(file.Name(), TFileMode::fmCreate);
        out.WriteBuffer("first line\n", 11);
    }
    {
        TFileStream append(file.Name(), TFileMode::fmOpenReadWrite);
        // Moves behind the 11 bytes already there, so the 7 new ones are appended and the size
        // becomes 18.
        append.Seek(0, soFromEnd);
        append.WriteBuffer("second\n", 7);
    }
    TFileStream in(file.Name(), TFileMode::fmOpenRead);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(ReadAll(in), "first line\nsecond\n");
    EXPECT_EQ(in.FileName(), file.Name());
    EXPECT_THROW(in.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(in.GetSize(), 18);
    {
        TFileStream emptied(file.Name(), TFileMode::fmCreate);
        EXPECT_EQ(emptied.GetSize(), 0);
    }
}

TEST(FileStreamTest, FailuresNameTheFile)
{
    TTempFile missing;
    const std::string inMissingFolder = missing.Name() + "/inner.txt";
    struct Case {
        std::string FileName;
        TFileMode Mode;
        bool Creating;
    };
    // The temporary folder exists but cannot be opened as a file, so it fails for reading and for
    // creating. The path below the missing name fails because its parent folder does not exist.
    const Case cases[] = {
        { missing.Name(), TFileMode::fmOpenRead, false },
        { missing.Name(), TFileMode::fmOpenWrite, false },
        { missing.Name(), TFileMode::fmOpenReadWrite, false },
        { std::filesystem::temp_directory_path().string(), TFileMode::fmOpenRead, false },
        { inMissingFolder, TFileMode::fmCreate, true },
        { std::filesystem::temp_directory_path().string(), TFileMode::fmCreate, true },
    };
    for (const Case& c : cases) {
        try {
            TFileStream stream(c.FileName, c.Mode);
            ADD_FAILURE() << c.FileName << " opened";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.Creating) << e.Message();
            // Searching backwards from index 0 can match only at the start, so this is a prefix
            // test. The reason after the colon is left open.
            EXPECT_EQ(e.Message().rfind("Cannot create file \"" + c.FileName + "\": ", 0), 0u) << e.Message();
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.Creating) << e.Message();
            EXPECT_EQ(e.Message().rfind("Cannot open file \"" + c.FileName + "\": ", 0), 0u) << e.Message();
        }
    }
    // A failed open for writing must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(missing.Name()));
}

}
