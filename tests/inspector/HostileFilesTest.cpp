// Devices, pipes and folders where the program's commands expect a file,
// with the program's memory bounded and every run under a time limit: each
// gets a clear error, nothing is replaced, and the form is as it was.

#include "InspectorTestSupport.h"
#include "ProgramRunSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace inspector::testing;
namespace fs = std::filesystem;

// A folder holding a device of zeros, one of random bytes, one that is
// always full, one that takes everything, a pipe without a writer, a link
// to the zeros and a folder.
class HostileFiles : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(FDir);
        const struct {
            const char* Name;
            unsigned Minor;
        } devices[] = { { "zero", 5 }, { "urandom", 9 }, { "full", 7 }, { "null", 3 } };
        for (const auto& device : devices) {
            if (::mknod(Path(device.Name).c_str(), S_IFCHR | 0666, makedev(1, device.Minor)) != 0)
                FNoDevices = std::string("cannot make device nodes here: ") + std::strerror(errno);
        }
        ASSERT_EQ(::mkfifo(Path("x.png").c_str(), 0666), 0);
        fs::create_symlink(Path("zero"), Path("zero.bmp"));
        fs::create_directories(Path("folder.png"));
    }
    void TearDown() override { fs::remove_all(FDir); }

    std::string Path(const std::string& name) const { return (FDir / name).string(); }

    // The program on `script` as a batch file, with the package, its
    // address space bounded (where the sanitizers let it be) and its time.
    TRun Run(const std::string& script, const std::string& batchFile = "") const
    {
        WriteFile(Path("script.txt"), script);
        return RunCommand(Bounded("--package " + Quote(VANTOR_PACKAGE_FILE) + " --batch "
            + Quote(batchFile.empty() ? Path("script.txt") : batchFile) + " </dev/null"));
    }

    // The program's command line with `arguments`, its address space
    // bounded (where the sanitizers let it be) and its time.
    static std::string Bounded(const std::string& arguments)
    {
        const std::string limit = Sanitized ? "" : "ulimit -v 2000000; ";
        return limit + "QT_QPA_PLATFORM=offscreen timeout 60 " + Quote(VANTOR_INSPECTOR) + " " + arguments;
    }

    bool IsKind(const std::string& name, mode_t kind) const
    {
        struct stat status { };
        return ::lstat(Path(name).c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
    }

    fs::path FDir = fs::temp_directory_path() / ("vantor-hostile-" + std::to_string(::getpid()));
    // Why the devices are missing, when they are.
    std::string FNoDevices;
};

#define REQUIRE_DEVICES()                                                                                              \
    if (!FNoDevices.empty())                                                                                           \
    GTEST_SKIP() << FNoDevices

TEST_F(HostileFiles, ImagesFromDevicesPipesAndFoldersAreRefusedAndTheFormStays)
{
    REQUIRE_DEVICES();
    const TRun run = Run("select Sample1\nsave " + Path("before.txt") + "\nload Glyph " + Path("zero") + "\nload Icon "
        + Path("urandom") + "\nload Picture " + Path("x.png") + "\nload Sample2.Glyph " + Path("zero.bmp")
        + "\nload Picture " + Path("folder.png") + "\nsave " + Path("after.txt") + "\n");
    ASSERT_EQ(run.Status, 1) << run.Out << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    const std::string cannot = "error: EInvalidGraphic: Cannot read the image file '";
    const std::vector<std::string> expected = {
        cannot + Path("zero") + "': it is a device, not a file",
        cannot + Path("urandom") + "': it is a device, not a file",
        cannot + Path("x.png") + "': it is a pipe, not a file",
        cannot + Path("zero.bmp") + "': it is a device, not a file",
        cannot + Path("folder.png") + "': it is a folder",
    };
    EXPECT_EQ(lines, expected) << run.Err;
    EXPECT_EQ(ReadFile(Path("after.txt")), ReadFile(Path("before.txt")));
    EXPECT_FALSE(ReadFile(Path("before.txt")).empty());
}

TEST_F(HostileFiles, ImagesAreWrittenIntoDevicesAndPipesNeverOverThem)
{
    REQUIRE_DEVICES();
    // A reader on the pipe, so that the write can go through it.
    const int reader = ::open(Path("x.png").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const TRun run = Run("select Sample1\ndraw Color " + Path("null") + " 40 16\nlist Color " + Path("x.png")
        + " 60\ndraw Color " + Path("full") + " 40 16\nlist Color " + Path("folder.png") + "\n");
    std::string piped(65536, '\0');
    const ssize_t got = ::read(reader, piped.data(), piped.size());
    ::close(reader);
    ASSERT_EQ(run.Status, 1) << run.Out << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    const std::vector<std::string> expected = {
        "error: EWriteError: Cannot write the image file '" + Path("full") + "': No space left on device",
        "error: EWriteError: Cannot write the image file '" + Path("folder.png") + "': Is a directory",
    };
    EXPECT_EQ(lines, expected) << run.Err;
    ASSERT_GT(got, 8);
    EXPECT_EQ(piped.substr(1, 3), "PNG");
    for (const char* device : { "null", "full" })
        EXPECT_TRUE(IsKind(device, S_IFCHR)) << device;
    EXPECT_TRUE(IsKind("x.png", S_IFIFO));
    EXPECT_TRUE(IsKind("folder.png", S_IFDIR));

    // Without a reader the pipe is refused at once instead of waited on.
    const TRun unread = Run("select Sample1\ndraw Color " + Path("x.png") + " 40 16\n");
    EXPECT_EQ(SplitLines(unread.Out),
        std::vector<std::string> { "error: EWriteError: Cannot write the image file '" + Path("x.png")
            + "': no program reads from the pipe" });
    EXPECT_TRUE(IsKind("x.png", S_IFIFO));
}

TEST_F(HostileFiles, ScriptsFromDevicesAreRefusedAndEndlessLinesStop)
{
    REQUIRE_DEVICES();
    const TRun device = Run("", Path("zero"));
    EXPECT_EQ(device.Status, 2);
    EXPECT_NE(device.Err.find("cannot read " + Path("zero") + ": it is a device, not a file"), std::string::npos)
        << device.Err;
    const TRun folder = Run("", Path("folder.png"));
    EXPECT_EQ(folder.Status, 2);
    EXPECT_NE(folder.Err.find(": it is a folder"), std::string::npos) << folder.Err;

    // The standard input may be anything; a line without end is cut off.
    const TRun endless = RunCommand(Bounded("--no-package --batch <" + Quote(Path("zero"))));
    EXPECT_EQ(endless.Status, 1) << endless.Err;
    EXPECT_EQ(endless.Out, "error: line 1 is longer than 1048576 bytes; the rest is not read\n");
}

TEST_F(HostileFiles, AnOversizedDrawingNamesTheSideAtFault)
{
    const TRun run = Run("select Sample1\ndraw Color " + Path("big.png") + " 100000 100000\ndraw Color "
        + Path("big.png") + " 20000 20000\n");
    EXPECT_EQ(SplitLines(run.Out),
        (std::vector<std::string> {
            "error: EInvalidGraphic: Invalid bitmap width 100000: a side may be at most 32767 pixels",
            "error: EInvalidGraphic: Invalid bitmap size 20000 x 20000: a bitmap may have at most 67108864 pixels",
        }));
    EXPECT_FALSE(fs::exists(Path("big.png")));
}

}

namespace {

// Typed text must be UTF-8: the form file keeps characters, so raw bytes
// would read back as other characters. What is stored reads back as it was.
TEST_F(HostileFiles, TypedTextThatIsNoUtf8IsRefusedAndStoredTextReadsBackTheSame)
{
    const std::string stored = "Gr\xC3\xBC\xC3\x9F"
                               "e \xE2\x9C\x93 \xF0\x9F\x98\x80 \xEF\xBF\xBD";
    const TRun run = Run("select Button1\nset Caption \"\\xff\\xfe\\xc0\\xaf\"\nset Caption \"ok\\xed\\xa0\\x80\"\n"
                         "set Caption \"\\xe2\\x82\"\nget Caption\nset Caption "
        + stored + "\nsave " + Path("form.txt") + "\n");
    const std::string refused = "error: EConvertError: The text is not valid UTF-8: the byte ";
    EXPECT_EQ(SplitLines(run.Out),
        (std::vector<std::string> { refused + "$FF at position 1 starts no character",
            refused + "$ED at position 3 starts no character", refused + "$E2 at position 1 starts no character",
            "OK" }))
        << run.Err;
    WriteFile(Path("get.txt"), "select Button1\nget Caption\n");
    const TRun again = RunCommand(Bounded("--form " + Quote(Path("form.txt")) + " --batch <" + Quote(Path("get.txt"))));
    ASSERT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(again.Out, stored + "\n");
}

}
