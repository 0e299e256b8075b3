// The grid through a real screen reader's bus: the program's window on a
// virtual display, a private D-Bus session with the accessibility bus, and
// an AT-SPI client (AccessibilityClient.py) that reads rows, changes values
// through the editable-text and value interfaces and a row's default
// action, and saves the form, which then holds the values.

#include "../ProgramRunSupport.h"
#include "VirtualDisplay.h"

#include "inspector/core/DemoForm.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"
#include "platform/TypInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace inspector::testing;

int64_t Ord(vcl::TComponent& component, const char* name)
{
    return vcl::GetOrdProp(&component, vcl::GetPropInfo(&component, name));
}

TEST(Accessibility, AScreenReaderReadsAndWritesTheGridOnTheRealBus)
{
    // Only a bus that cannot start is a reason to skip.
    const TTempPath busCheck("bus.txt");
    const int bus = std::system(("timeout 20 dbus-run-session -- true >" + Quote(busCheck.Str()) + " 2>&1").c_str());
    if (!WIFEXITED(bus) || WEXITSTATUS(bus) != 0)
        GTEST_SKIP() << "no private D-Bus session can start here: " << ReadFile(busCheck.Str());

    const TTempPath form("accessible-form.txt");
    vcl::WriteComponentFile(form.Str(), *inspector::CreateDemoForm());
    const TTempPath out("client-out.txt");
    const TTempPath err("client-err.txt");
    int raw = 0;
    // A display server that goes away under a loaded machine before the
    // program connects is the machine's fault, not the program's: one more
    // try on a new display.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const TVirtualDisplay display;
        ASSERT_FALSE(display.Display().empty()) << "Xvfb did not start; scripts/install-deps installs it";
        // Everything ends within the time limits: the client's own waits, and
        // the session's as a whole.
        const std::string command = "env -u QT_QPA_PLATFORM DISPLAY=" + display.Display()
            + " LSAN_OPTIONS=suppressions=" + Quote(VANTOR_XCB_LEAKS) + ":print_suppressions=0"
            + " timeout -k 5 120 dbus-run-session -- /usr/bin/python3 " + Quote(VANTOR_ACCESSIBILITY_CLIENT) + " "
            + Quote(VANTOR_INSPECTOR) + " " + Quote(VANTOR_PACKAGE_FILE) + " " + Quote(form.Str()) + " "
            + Quote(out.Str()) + " >" + Quote(err.Str()) + " 2>&1";
        raw = std::system(command.c_str());
        if (ReadFile(err.Str()).find("could not connect to display") == std::string::npos)
            break;
    }
    const std::string transcript = ReadFile(out.Str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << transcript << ReadFile(err.Str());
    // The grid is a tree with a table of one row per line.
    const std::vector<std::string> lines = SplitLines(transcript);
    ASSERT_FALSE(lines.empty());
    int rows = 0;
    EXPECT_EQ(std::sscanf(lines.front().c_str(), "grid tree, %d rows", &rows), 1) << lines.front();
    EXPECT_GT(rows, 20);
    EXPECT_EQ(transcript.substr(lines.front().size() + 1),
        "Width = 100\n"
        "Width = 105\n"
        "Height = 77\n"
        "Visible = True, then False\n"
        "Undo: Visible = True\n"
        "Visible = False\n"
        "Font expanded: False\n"
        "Font expanded: True\n"
        "Size: Level 2\n"
        "saved\n");

    // The form holds what the screen reader wrote.
    inspector::RegisterInspectorClasses();
    const std::unique_ptr<vcl::TComponent> saved = vcl::ReadComponentFile(form.Str());
    vcl::TComponent* sample = saved->FindComponent("Sample1");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(Ord(*sample, "Width"), 105);
    EXPECT_EQ(Ord(*sample, "Height"), 77);
    EXPECT_EQ(Ord(*sample, "Visible"), 0);
}

}
