// The program's window on a real X display (a virtual frame buffer the
// test starts): --screenshot renders the window after start-up, and the
// picture shows the grid with its row names.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"

#include <QImage>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace inspector;
using namespace inspector::testing;

// An X server on a display of its own choosing, stopped at the end.
class TVirtualDisplay {
public:
    TVirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts clients.
        pollfd wait { fds[0], POLLIN, 0 };
        std::string number;
        char c = 0;
        while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            FDisplay = ":" + number;
    }
    ~TVirtualDisplay()
    {
        if (FPid > 0) {
            ::kill(FPid, SIGTERM);
            ::waitpid(FPid, nullptr, 0);
        }
    }
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& Display() const { return FDisplay; }

private:
    pid_t FPid = -1;
    std::string FDisplay;
};

using ScreenshotTest = WindowTest;

TEST_F(ScreenshotTest, TheProgramsWindowOnARealDisplayShowsTheGrid)
{
    const TVirtualDisplay display;
    ASSERT_FALSE(display.Display().empty()) << "Xvfb did not start; scripts/install-deps installs it";
    const TTempPath png("window.png");
    const TTempPath err("err.txt");
    // Under the leak checker, what the system libraries behind the X11
    // platform keep is not the program's.
    const std::string command = "env -u QT_QPA_PLATFORM DISPLAY=" + display.Display()
        + " LSAN_OPTIONS=suppressions=" + Quote(VANTOR_XCB_LEAKS) + ":print_suppressions=0 " + Quote(VANTOR_INSPECTOR)
        + " --package " + Quote(VANTOR_PACKAGE_FILE) + " --select Sample1 --current Left --screenshot "
        + Quote(png.Str()) + " </dev/null >/dev/null 2>" + Quote(err.Str());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(err.Str());
    EXPECT_EQ(ReadFile(err.Str()).find("no display"), std::string::npos);

    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png.Str())));
    EXPECT_EQ(picture.size(), Window().size());
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "the picture is not blank";

    // Where this window, set up the same way on the offscreen platform,
    // has its row names; each line there holds the dark pixels of text.
    Select({ "Sample1" });
    ASSERT_TRUE(Grid().SetCurrentPath("Left"));
    const QPoint origin = Grid().viewport()->mapTo(&Window(), QPoint(0, 0));
    int inked = 0;
    const int lines = std::min(static_cast<int>(Grid().Lines().Lines().size()), 10);
    for (int line = 1; line < lines; ++line) {
        const QRect names = Grid().NameRect(line).translated(origin);
        int dark = 0;
        for (int y = names.top(); y <= names.bottom(); ++y)
            for (int x = names.left(); x <= names.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 100;
        inked += dark > 10;
    }
    EXPECT_EQ(inked, lines - 1) << "every row name below the current one shows its text";
}

// The picture is taken in the screen's device pixels: at a scale factor of
// 2 it has twice the pixels each way.
TEST(Screenshot, AtScaleTwoThePictureHasTwiceThePixels)
{
    QImage pictures[2];
    for (int scale = 1; scale <= 2; ++scale) {
        const TTempPath png("scaled.png");
        const TRun run = RunProgram({ "--no-package", "--select", "Sample1", "--screenshot", png.Str() }, "",
            "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=" + std::to_string(scale));
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_TRUE(pictures[scale - 1].load(QString::fromStdString(png.Str()))) << scale;
    }
    EXPECT_EQ(pictures[1].size(), pictures[0].size() * 2);
}

}
