/*
 * Checks that saving a file replaces its content completely or not at all, and that reading
 * accepts plain files up to a size limit. The tests work in one folder per process, save with
 * WriteFileAtomically and then look at the content, the file's attributes and the names left in
 * the folder. Child processes supply what the test process cannot do to itself: being killed
 * during a save, having ended, or running under a file size limit.
 */
#include "platform/AtomicFile.h"
#include "platform/FileContent.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

using namespace vcl;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests of one process share the folder name, so each starts by emptying it.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }

    // The names in the folder.
    std::set<std::string> Names() const
    {
        // Names with a leading dot are listed too, so a leftover temporary file makes the
        // comparisons fail.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(FDir))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The number of a process that has ended.
    static pid_t DeadProcess()
    {
        // The child leaves through _exit, which skips the exit handlers inherited from the test
        // program. Waiting for it matters as well: until then the ended child still occupies its
        // process number and would look alive.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    fs::path FDir = fs::path(testing::TempDir()) / ("vantor-atomic-" + std::to_string(::getpid()));
};

TEST_F(AtomicFileTest, KeepsModeOwnerGroupAndEveryHardLink)
{
    const fs::path form = FDir / "form.txt";
    const fs::path other = FDir / "other-name.txt";
    std::ofstream(form) << "old";
    ASSERT_EQ(::chmod(form.c_str(), 0640), 0);
    // Where the tests may give the file away, it belongs to someone else.
    const bool chowned = ::chown(form.c_str(), 4321, 8765) == 0;
    WriteFileAtomically(form.string(), "new");
    struct stat after { };
    ASSERT_EQ(::stat(form.c_str(), &after), 0);
    EXPECT_EQ(Read(form), "new");
    // The mask removes the file type bits and leaves the permissions, here 0640.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (chowned) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 8765u);
    }

    // A second name sees what the first one saved, and the reverse.
    fs::create_hard_link(form, other);
    WriteFileAtomically(form.string(), "linked");
    EXPECT_EQ(Read(other), "linked");
    WriteFileAtomically(other.string(), "from the other name");
    EXPECT_EQ(Read(form), "from the other name");
    struct stat linked { };
    ASSERT_EQ(::stat(form.c_str(), &linked), 0);
    EXPECT_EQ(linked.st_nlink, 2u);
    // Both saves since the link was made must have kept the inode. Putting a new file in place of
    // one name would leave the other name with the old content.
    EXPECT_EQ(linked.st_ino, after.st_ino);
    EXPECT_EQ(Names(), (std::set<std::string> { "form.txt", "other-name.txt" }));
}

// A save killed at any moment leaves the old file or the whole new one,
// and no temporary file that outlives the next save.
TEST_F(AtomicFileTest, AKilledSaveLeavesTheOldOrTheNewFileAndNoTemporary)
{
    const fs::path form = FDir / "form.txt";
    // The file is this large so that a save takes long enough to be interrupted.
    const size_t size = 24 * 1024 * 1024;
    const std::string old(size, 'o');
    const std::string fresh(size, 'n');
    std::ofstream(form, std::ios::binary) << old;
    // The fixed seed gives the same sequence of delays in each run.
    std::mt19937 random(20261226);
    for (int kill = 0; kill < 16; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            WriteFileAtomically(form.string(), fresh);
            ::_exit(0);
        }
        // Waits between 0 and 59999 microseconds, so that the kills fall at different stages of
        // the save.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so nothing writes to the file any longer.
        const std::string now = Read(form);
        EXPECT_TRUE(now == old || now == fresh) << "kill " << kill << ": " << now.size() << " bytes";
        // Back to the old content for the next kill.
        if (now != old)
            WriteFileAtomically(form.string(), old);
    }
    // A killed save may leave its temporary file behind. This last, undisturbed one has to clear
    // away what is still there.
    WriteFileAtomically(form.string(), "last");
    EXPECT_EQ(Names(), std::set<std::string> { "form.txt" });
}

TEST_F(AtomicFileTest, TheNextSaveRemovesWhatDeadProcessesLeft)
{
    const fs::path form = FDir / "form.txt";
    std::ofstream(form) << "old";
    const std::string dead = std::to_string(DeadProcess());
    // The number after "tmp" or "old" is the process that made the file. The first two names carry
    // the dead one and must go. Process 1 is running, so the third stays, as do the fourth, which
    // belongs to other.txt, and the fifth, which has no number.
    for (const std::string& name : { ".form.txt.tmp" + dead + "-0", ".form.txt.old" + dead + "-7",
             std::string(".form.txt.tmp1-0"), ".other.txt.tmp" + dead + "-0", std::string(".form.txt.tmpx-0") })
        std::ofstream(FDir / name) << "left behind";
    WriteFileAtomically(form.string(), "new");
    EXPECT_EQ(Read(form), "new");
    // A running process's file, another file's and what is not one of
    // these stay.
    EXPECT_EQ(Names(),
        (std::set<std::string> { "form.txt", ".form.txt.tmp1-0", ".other.txt.tmp" + dead + "-0", ".form.txt.tmpx-0" }));
}

TEST_F(AtomicFileTest, ErrorsCarryTheSystemsTextAndDevicesAreWrittenInPlace)
{
    const fs::path full = FDir / "full";
    const fs::path null = FDir / "null";
    // Making device nodes needs privileges; without them the test is skipped.
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0
        || ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make device nodes here";
    struct Case {
        fs::path Path;
        std::string Reason;
    };
    const Case cases[] = {
        { full, "No space left on device" },
        { FDir, "Is a directory" },
        { FDir / "missing" / "form.txt", "No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.string());
        try {
            WriteFileAtomically(c.Path.string(), "text");
            // Reached only when the save raises nothing.
            ADD_FAILURE() << "no error";
        } catch (const EFileWriteError& e) {
            EXPECT_EQ(e.Message(), "Cannot write file \"" + c.Path.string() + "\": " + c.Reason);
            EXPECT_EQ(e.Reason(), c.Reason);
        }
    }
    WriteFileAtomically(null.string(), "text");
    // Had a save put a new file in place of the name, a plain file would be here instead of the
    // device.
    for (const fs::path& device : { full, null })
        EXPECT_TRUE(fs::is_character_file(device)) << device;
    EXPECT_EQ(Names(), (std::set<std::string> { "full", "null" }));
}

TEST_F(AtomicFileTest, OnlyPlainFilesAreReadAndOnlyUpToTheLimit)
{
    const fs::path zero = FDir / "zero";
    const fs::path pipe = FDir / "pipe";
    const fs::path link = FDir / "link";
    const fs::path text = FDir / "text";
    // Opening a pipe that has no writer would normally block, so a reader that does not refuse it
    // in time would hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const bool devices = ::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    // The link leads to a device or, where none can be made, to the pipe. The expected reason
    // names the target, so the check has to follow links.
    fs::create_symlink(devices ? zero : pipe, link);
    std::ofstream(text) << "0123456789";
    struct Case {
        fs::path Path;
        std::string Reason;
    };
    const Case cases[] = {
        { pipe, "it is a pipe, not a file" },
        { link, devices ? "it is a device, not a file" : "it is a pipe, not a file" },
        { FDir, "it is a folder" },
        { FDir / "missing", "No such file or directory" },
        { text, "the file is larger than 9 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.string());
        try {
            ReadFileContent(c.Path.string(), 9);
            ADD_FAILURE() << "no error";
        } catch (const EFileReadError& e) {
            EXPECT_EQ(e.Reason(), c.Reason);
            EXPECT_EQ(e.Message(), "Cannot read file \"" + c.Path.string() + "\": " + c.Reason);
        }
    }
    // The text has 10 bytes: a limit of 9 refuses it above, a limit of 10 still allows it.
    EXPECT_EQ(ReadFileContent(text.string(), 10), "0123456789");
    EXPECT_EQ(ReadFileContent(text.string(), 1000), "0123456789");
}

}

namespace {

// A write that fails half way (here: the file size limit of the process)
// leaves the file as it was, whether it is replaced or, having several
// names, written in place, and leaves nothing beside it.
TEST_F(AtomicFileTest, AWriteThatFailsHalfWayLeavesTheFileAsItWas)
{
    const fs::path single = FDir / "single.txt";
    const fs::path linked = FDir / "linked.txt";
    const std::string old(100, 'o');
    std::ofstream(single) << old;
    std::ofstream(linked) << old;
    fs::create_hard_link(linked, FDir / "second-name.txt");
    // The limit is set in a child, so the test process can go on writing freely.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The old 100 bytes fit below the limit of 1000 and the new 5000 do not, so the write
        // breaks off part of the way. SIGXFSZ is ignored above because it would otherwise end the
        // child before the write could return an error.
        const rlimit limit { 1000, 1000 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int failures = 0;
        for (const fs::path& path : { single, linked }) {
            try {
                WriteFileAtomically(path.string(), std::string(5000, 'n'));
            } catch (const EFileWriteError& e) {
                // Adds 1 for the expected reason and 0 for another, so the exit status is 2 when
                // both saves fail as they should.
                failures += e.Reason() == "File too large";
            }
        }
        ::_exit(failures);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "both writes fail with the system's text";
    EXPECT_EQ(Read(single), old);
    // This file has two names and is written in place, so its old content has to be put back after
    // the failure.
    EXPECT_EQ(Read(linked), old);
    EXPECT_EQ(Read(FDir / "second-name.txt"), old);
    EXPECT_EQ(Names(), (std::set<std::string> { "single.txt", "linked.txt", "second-name.txt" }));
}

}
