// Form files on disk: writing beside the file and renaming it over it,
// links, names and permissions.

#include "FormFileTestSupport.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vcl;
using namespace formfile_test;
using namespace std::string_literals;

namespace {

class FormFileOnDiskTest : public FormFileTest {
protected:
    void SetUp() override
    {
        FDir = std::filesystem::temp_directory_path()
            / ("formfile-test-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FDir);
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override
    {
        FormFileTest::TearDown();
        std::filesystem::remove_all(FDir);
    }

    static std::string Contents(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    size_t FileCount() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(FDir), {}));
    }

    std::filesystem::path FDir;
};

TEST_F(FormFileOnDiskTest, WritesAndReadsAFile)
{
    const auto root = ReadComponentText(SampleText);
    const std::string path = (FDir / "Form1.txt").string();
    WriteComponentFile(path, *root);
    EXPECT_EQ(Contents(path), WriteComponentText(*root));
    WriteComponentFile(path, *root);
    EXPECT_EQ(FileCount(), 1u);
    const auto copy = ReadComponentFile(path);
    EXPECT_EQ(WriteComponentText(*copy), WriteComponentText(*root));
}

TEST_F(FormFileOnDiskTest, AFailedWriteLeavesTheExistingFileAlone)
{
    const auto root = ReadComponentText(SampleText);
    const std::filesystem::path path = FDir / "Form1.txt";
    {
        std::ofstream(path) << "old contents";
    }
    TSampleComponent::FailOnWrite = true;
    EXPECT_THROW(WriteComponentFile(path.string(), *root), EConvertError);
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(FileCount(), 1u);

    TSampleComponent::FailOnWrite = false;
    EXPECT_THROW(WriteComponentFile((FDir / "missing" / "Form1.txt").string(), *root), EWriteError);
    EXPECT_EQ(FileCount(), 1u);
}

// Saving through a symbolic link replaces the file it points to and keeps
// the link, also when that file does not exist yet.
TEST_F(FormFileOnDiskTest, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    const auto root = ReadComponentText(SampleText);
    const std::filesystem::path target = FDir / "Form1.txt";
    std::ofstream(target) << "old contents";
    std::filesystem::create_directory(FDir / "sub");
    struct TCase {
        std::filesystem::path Link;
        std::string PointsTo;
        std::filesystem::path Target;
    };
    const TCase cases[] = {
        { FDir / "link.txt", "Form1.txt", target },
        { FDir / "sub" / "up.txt", "../link.txt", target }, // a link to a link
        { FDir / "dangling.txt", "sub/made.txt", FDir / "sub" / "made.txt" },
        { FDir / "absolute.txt", target.string(), target },
    };
    for (const TCase& c : cases) {
        std::filesystem::create_symlink(c.PointsTo, c.Link);
        std::filesystem::remove(target);
        std::ofstream(target) << "old contents";
        WriteComponentFile(c.Link.string(), *root);
        EXPECT_TRUE(std::filesystem::is_symlink(c.Link)) << c.Link;
        EXPECT_EQ(std::filesystem::read_symlink(c.Link), c.PointsTo);
        EXPECT_EQ(Contents(c.Target), WriteComponentText(*root)) << c.Link;
    }
    // Form1.txt, sub/ and three links; in sub/ a link and made.txt.
    EXPECT_EQ(FileCount(), 5u) << "a temporary file was left";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir / "sub"), {}), 2);
}

// The temporary file's name is cut to fit where the target's name fits.
TEST_F(FormFileOnDiskTest, SavingTakesEveryNameTheFolderTakes)
{
    const auto root = ReadComponentText(SampleText);
    for (const size_t length : { size_t { 1 }, size_t { 250 }, size_t { 255 } }) {
        const std::filesystem::path path = FDir / std::string(length, 'n');
        WriteComponentFile(path.string(), *root);
        WriteComponentFile(path.string(), *root); // and over itself
        EXPECT_EQ(Contents(path), WriteComponentText(*root)) << length;
        std::filesystem::remove(path);
        EXPECT_EQ(FileCount(), 0u) << length;
    }
    try {
        WriteComponentFile(FDir.string(), *root);
        ADD_FAILURE() << "a folder was written over";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message().find("Is a directory"), std::string::npos) << e.Message();
    }
}

// A file the user may not write is refused as writing to it would be, even
// where the folder would let it be replaced. The write runs in a child
// process, which gives up the superuser's rights that would let it write.
TEST_F(FormFileOnDiskTest, SavingRefusesAFileTheUserMayNotWrite)
{
    const auto root = ReadComponentText(SampleText);
    const std::filesystem::path path = FDir / "Form1.txt";
    std::ofstream(path) << "old contents";
    std::filesystem::permissions(path,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    std::filesystem::permissions(FDir, std::filesystem::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(3);
        try {
            WriteComponentFile(path.string(), *root);
        } catch (const EWriteError& e) {
            ::_exit(e.Message().find("Permission denied") != std::string::npos ? 0 : 2);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was replaced, 2: another error, 3: rights kept";
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(FormFileOnDiskTest, ReadingAMissingFileIsAReadError)
{
    try {
        ReadComponentFile((FDir / "none.txt").string());
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("none.txt"), std::string::npos) << e.Message();
    }
}

// A pipe that brings text without end, and a file larger than the limit,
// stop at the limit on what was read with the reason.
TEST_F(FormFileOnDiskTest, ReadingStopsAtTheLimitWhateverTheFileSaysOfItsSize)
{
    constexpr uint64_t limit = 1 << 20;
    const std::filesystem::path big = FDir / "big.txt";
    {
        std::ofstream file(big, std::ios::binary);
        file << "object Form1: TSampleForm\n";
        const std::string line = "  Tag = 12\n";
        for (uint64_t written = 0; written <= limit; written += line.size())
            file << line;
        file << "end\n";
    }
    const std::filesystem::path pipe = FDir / "endless.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The writer ends when the reader closes its side.
    std::thread writer([&] {
        const int handle = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        const std::string lines = "object Form1: TSampleForm\n" + std::string(4096, ' ');
        while (handle >= 0 && ::write(handle, lines.data(), lines.size()) > 0) {
        }
        if (handle >= 0)
            ::close(handle);
    });
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    for (const std::filesystem::path& path : { big, pipe }) {
        SCOPED_TRACE(path.filename().string());
        try {
            ReadComponentFile(path.string(), {}, limit);
            ADD_FAILURE() << "no exception";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find("larger than 1048576 bytes"), std::string::npos) << e.Message();
        }
    }
    writer.join();
    ::signal(SIGPIPE, previous);
    // Under the limit the same file reads.
    EXPECT_EQ(ReadComponentFile(big.string(), {}, 2 * limit)->Name(), "Form1");
}

}
