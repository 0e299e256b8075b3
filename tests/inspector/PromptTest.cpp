// The program's prompt on a pseudo-terminal, driven key by key as a user
// types: Tab completion, Up through the history, Ctrl-R, and the history
// file kept between runs under the state folder.

#include "InspectorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the terminal shows of the output, line by line: the line editor
// redraws a line with carriage returns, cursor moves ("\x1b[6G") and
// erasing ("\x1b[K"), which this follows; other control sequences are
// dropped.
std::string Render(const std::string& raw)
{
    std::string shown;
    std::string line;
    size_t column = 0;
    const auto put = [&](char c) {
        if (line.size() <= column)
            line.resize(column + 1, ' ');
        line[column++] = c;
    };
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            shown += line + '\n';
            line.clear();
            column = 0;
        } else if (c == '\b') {
            column -= column > 0 ? 1 : 0;
        } else if (c == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
            size_t end = i + 2;
            while (end < raw.size() && !(raw[end] >= 0x40 && raw[end] <= 0x7e))
                ++end;
            if (end == raw.size())
                break;
            const std::string parameter = raw.substr(i + 2, end - i - 2);
            const size_t count = parameter.empty() || !std::isdigit(static_cast<unsigned char>(parameter[0]))
                ? 1
                : std::stoul(parameter);
            switch (raw[end]) {
            case 'G':
                column = count - 1;
                break;
            case 'C':
                column += count;
                break;
            case 'D':
                column -= std::min(column, count);
                break;
            case 'K':
                line.resize(std::min(line.size(), column));
                break;
            default:
                break;
            }
            i = end;
        } else if (c == '\x1b') {
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            put(c);
        }
    }
    return shown + line;
}

// The inspector, with `args`, on the slave side of a new pseudo-terminal; everything it
// writes, standard error too, is read from the master side.
class TTerminalRun {
public:
    TTerminalRun(const std::vector<std::string>& args, const fs::path& state)
    {
        std::vector<std::string> env = { "TERM=xterm", "QT_QPA_PLATFORM=offscreen", "HOME=" + state.string(),
            "XDG_STATE_HOME=" + (state / "state").string(), "PATH=/usr/bin:/bin" };
        std::vector<std::string> argv = { VANTOR_INSPECTOR };
        argv.insert(argv.end(), args.begin(), args.end());
        // Made before the fork: the child only calls exec.
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<char*> argp;
        for (std::string& arg : argv)
            argp.push_back(arg.data());
        argp.push_back(nullptr);
        winsize size {};
        size.ws_row = 30;
        size.ws_col = 120;
        FPid = ::forkpty(&FMaster, nullptr, nullptr, &size);
        if (FPid == 0) {
            ::execve(argp[0], argp.data(), envp.data());
            ::_exit(127);
        }
    }
    TTerminalRun(const TTerminalRun&) = delete;
    TTerminalRun& operator=(const TTerminalRun&) = delete;
    ~TTerminalRun()
    {
        if (FPid > 0 && !FExited) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FMaster >= 0)
            ::close(FMaster);
    }

    bool Started() const { return FPid > 0; }
    std::string Output() const { return Render(FOutput); }

    // Types once the line editor has the terminal: typed ahead, a control
    // key such as Ctrl-R or Ctrl-D would go to the terminal's own line
    // editing instead.
    void Type(const std::string& keys)
    {
        ASSERT_TRUE(WaitUntilEditing()) << Output();
        for (size_t done = 0; done < keys.size();) {
            const ssize_t n = ::write(FMaster, keys.data() + done, keys.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            ASSERT_GT(n, 0);
            done += static_cast<size_t>(n);
        }
    }

    // Reads until `text` shows after what earlier waits found; false when it
    // has not come within the time.
    bool WaitFor(const std::string& text)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        for (;;) {
            const size_t found = Render(FOutput).find(text, FSeen);
            if (found != std::string::npos) {
                FSeen = found + text.size();
                return true;
            }
            if (Clock::now() > deadline || !ReadSome(deadline))
                return false;
        }
    }

    // Waits until the line editor has the terminal (the terminal no longer
    // collects whole lines itself); false when it has not within the time.
    bool WaitUntilEditing()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        for (;;) {
            termios mode {};
            if (::tcgetattr(FMaster, &mode) == 0 && (mode.c_lflag & ICANON) == 0)
                return true;
            if (Clock::now() > deadline)
                return false;
            ReadSome(Clock::now() + std::chrono::milliseconds(5));
        }
    }

    // Types Ctrl-D on an empty line and finishes as below.
    int EndInput()
    {
        Type("\x04");
        return Finish();
    }

    // Reads to the end of the output and returns the exit status (-1 when
    // the program has not ended within the time).
    int Finish()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline && ReadSome(deadline)) { }
        int raw = 0;
        for (;;) {
            const pid_t done = ::waitpid(FPid, &raw, WNOHANG);
            if (done == FPid) {
                FExited = true;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
            if (Clock::now() > deadline)
                return -1;
            ::usleep(10000);
        }
    }

private:
    // False at the end of the output (the program closed the terminal).
    bool ReadSome(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd { FMaster, POLLIN, 0 };
        const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0)
            return errno == EINTR;
        if (ready == 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
        if (n <= 0)
            return n < 0 && errno == EINTR;
        FOutput.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int FMaster = -1;
    pid_t FPid = -1;
    bool FExited = false;
    std::string FOutput;
    size_t FSeen = 0;
};

// Keys are typed once the prompt shows after the last answer.
const char* const Up = "\x1b[A";
const char* const CtrlR = "\x12";

class PromptTest : public ::testing::Test {
protected:
    PromptTest() { fs::create_directories(FState); }

    // Without a pseudo-terminal nothing here can run; the tests say so
    // instead of waiting for a prompt that cannot come.
    void SetUp() override
    {
        int master = -1;
        int slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(errno);
        ::close(master);
        ::close(slave);
    }
    ~PromptTest() override
    {
        std::error_code error;
        fs::remove_all(FState, error);
    }

    fs::path HistoryFile() const { return FState / "state" / "vantor-inspector" / "history"; }

    inspector::testing::TTempPath FScratch { "prompt" };
    fs::path FState = FScratch.Str();
};

TEST_F(PromptTest, CompletesRecallsAndKeepsTheHistoryForTheNextRun)
{
    {
        TTerminalRun run({ "--no-package" }, FState);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitFor("> ")) << run.Output();
        run.Type("sel\t");
        ASSERT_TRUE(run.WaitFor("select ")) << run.Output();
        run.Type("Sample\t");
        ASSERT_TRUE(run.WaitFor("Sample1  Sample2")) << run.Output();
        run.Type("1\r");
        run.Type("get Width\r");
        ASSERT_TRUE(run.WaitFor("100\n> ")) << run.Output();
        // Up brings back the last line; run again, it answers again.
        run.Type(std::string(Up) + "\r");
        ASSERT_TRUE(run.WaitFor("100\n> ")) << run.Output();
        run.Type("prop Sample2.Width\r");
        ASSERT_TRUE(run.WaitFor("80\n> ")) << run.Output();
        EXPECT_EQ(run.EndInput(), 0) << run.Output();
    }
    ASSERT_TRUE(fs::exists(HistoryFile()));

    TTerminalRun again({ "--no-package" }, FState);
    ASSERT_TRUE(again.WaitFor("> ")) << again.Output();
    // Up finds the last run's last command.
    again.Type(std::string(Up) + "\r");
    ASSERT_TRUE(again.WaitFor("80\n> ")) << again.Output();
    // Ctrl-R finds an older one by what it contains.
    again.Type(std::string(CtrlR) + "ect S\r");
    again.Type("get Height\r");
    ASSERT_TRUE(again.WaitFor("50\n> ")) << again.Output();
    EXPECT_EQ(again.Output().find("error:"), std::string::npos) << again.Output();
    again.Type("quit\r");
    EXPECT_EQ(again.Finish(), 0) << again.Output();
}

TEST_F(PromptTest, ABatchRunOnTheTerminalWritesNoHistory)
{
    TTerminalRun run({ "--no-package", "--batch" }, FState);
    ASSERT_TRUE(run.WaitFor("> ")) << run.Output();
    run.Type("select Sample1\rget Width\r");
    ASSERT_TRUE(run.WaitFor("100\n> ")) << run.Output();
    EXPECT_EQ(run.EndInput(), 0) << run.Output();
    EXPECT_FALSE(fs::exists(FState / "state"));
}

TEST_F(PromptTest, AHistoryFileThatCannotBeReadOrWrittenIsSkippedWithOneNotice)
{
    struct Case {
        std::function<void()> Setup;
        std::string Reason;
    };
    const Case cases[] = {
        // The state folder is a file, so no history folder can be made in it.
        { [&] { std::ofstream(FState / "state") << "not a folder"; }, "Not a directory" },
        // The history file is a folder, a device of endless zeros or a
        // pipe without a writer: none is read.
        { [&] { fs::create_directories(HistoryFile()); }, ": it is a folder" },
        { [&] {
             fs::create_directories(HistoryFile().parent_path());
             fs::create_symlink("/dev/zero", HistoryFile());
         },
            ": it is a device, not a file" },
        { [&] {
             fs::create_directories(HistoryFile().parent_path());
             ASSERT_EQ(::mkfifo(HistoryFile().c_str(), 0600), 0);
         },
            ": it is a pipe, not a file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        std::error_code error;
        fs::remove_all(FState / "state", error);
        c.Setup();
        TTerminalRun run({ "--no-package" }, FState);
        ASSERT_TRUE(run.WaitFor("> ")) << run.Output();
        run.Type("select Sample1\rget Width\rget Height\r");
        ASSERT_TRUE(run.WaitFor("50\n> ")) << run.Output();
        EXPECT_EQ(run.EndInput(), 0) << run.Output();
        const std::string output = run.Output();
        const size_t notice = output.find("history not kept");
        ASSERT_NE(notice, std::string::npos) << output;
        EXPECT_NE(output.find(c.Reason, notice), std::string::npos) << output;
        EXPECT_EQ(output.find("history not kept", notice + 1), std::string::npos) << output;
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    }
}

TEST_F(PromptTest, TheHistoryFileKeepsTheLastThousandCommands)
{
    fs::create_directories(HistoryFile().parent_path());
    {
        // The editor's own file format: a header, then one entry a line.
        std::ofstream file(HistoryFile());
        file << "_HiStOrY_V2_\n";
        for (int i = 1; i <= 1500; ++i)
            file << "get" << i << '\n';
    }
    TTerminalRun run({ "--no-package" }, FState);
    ASSERT_TRUE(run.WaitFor("> ")) << run.Output();
    run.Type("quit\r");
    EXPECT_EQ(run.Finish(), 0) << run.Output();

    std::ifstream file(HistoryFile());
    std::vector<std::string> entries;
    for (std::string line; std::getline(file, line);)
        entries.push_back(line);
    ASSERT_EQ(entries.size(), 1001u);
    EXPECT_EQ(entries[1], "get502");
    EXPECT_EQ(entries.back(), "quit");
}

TEST_F(PromptTest, ValuesAreTheRestOfTheLineAndHelpShowsACommand)
{
    // With the package, whose editors read an expression.
    TTerminalRun run({ "--package", VANTOR_PACKAGE_FILE }, FState);
    ASSERT_TRUE(run.WaitFor("> ")) << run.Output();
    run.Type("select Sample1\rset Height Width div 2 + 4\rget Height\r");
    ASSERT_TRUE(run.WaitFor("54\n> ")) << run.Output();
    run.Type("put Sample1.FontStyles [fsBold, fsItalic]\rprop Sample1.FontStyles\r");
    ASSERT_TRUE(run.WaitFor("[fsBold, fsItalic]\n> ")) << run.Output();
    run.Type("help set\r");
    ASSERT_TRUE(run.WaitFor("Example: set Height Width div 2 + 4\n> ")) << run.Output();
    EXPECT_EQ(run.Output().find("error:"), std::string::npos) << run.Output();
    run.Type("quit\r");
    EXPECT_EQ(run.Finish(), 0) << run.Output();
}

}
