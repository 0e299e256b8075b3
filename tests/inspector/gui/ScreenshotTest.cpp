// The program's window on a real X display (a virtual frame buffer the
// test starts): --screenshot renders the window after start-up, and the
// picture shows the grid with its row names.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"
#include "VirtualDisplay.h"

#include <QImage>

#include <set>
#include <sys/wait.h>

namespace {

using namespace inspector;
using namespace inspector::testing;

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

// --page events shows the events, so an event can be the current row;
// on the properties page there is none of that name.
TEST(Screenshot, ThePageOptionShowsTheEvents)
{
    for (const bool events : { true, false }) {
        const TTempPath png("events.png");
        std::vector<std::string> args { "--no-package", "--select", "Button1", "--current", "OnClick" };
        if (events)
            args.insert(args.end(), { "--page", "events" });
        args.insert(args.end(), { "--screenshot", png.Str() });
        const TRun run = RunProgram(args, "", "QT_QPA_PLATFORM=offscreen");
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err.find("no row OnClick") == std::string::npos, events) << run.Err;
        EXPECT_TRUE(QImage(QString::fromStdString(png.Str())).width() > 0);
    }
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

// The picture is written as every other file: into a device, never over
// it, and a failure says why.
TEST(Screenshot, AFailedWriteSaysWhyWithStatusTwo)
{
    const TRun run = RunProgram({ "--no-package", "--screenshot", "/dev/full" }, "", "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("cannot write /dev/full: No space left on device"), std::string::npos) << run.Err;
}

}
