// A host that starts with a core application, as a script run does, and
// lets the class library make the GUI one through the widget set. The
// program links neither the widget set nor Qt's GUI modules.

#include "platform/GuiStart.h"
#include "platform/WidgetSet.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

int Argc = 0;
char** Argv = nullptr;
std::unique_ptr<QCoreApplication> Application;

bool IsGuiApplication()
{
    return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication");
}

TEST(GuiStart, MakesTheGuiApplicationOnFirstNeedThroughTheWidgetSet)
{
    ASSERT_FALSE(IsGuiApplication());
    EXPECT_EQ(vcl::GuiPlatformName(), "");
    // Without a starter nothing is made.
    EXPECT_FALSE(vcl::GuiApplicationPending());
    vcl::RequireGuiApplication();
    EXPECT_FALSE(IsGuiApplication());
    EXPECT_FALSE(vcl::WidgetSetLoaded());

    int starts = 0;
    vcl::SetGuiApplicationStarter([&starts] {
        ++starts;
        Application.reset();
        Application = vcl::MakeGuiApplication(Argc, Argv);
    });
    EXPECT_TRUE(vcl::GuiApplicationPending());
    EXPECT_FALSE(vcl::WidgetSetLoaded());

    vcl::RequireGuiApplication();
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(IsGuiApplication());
    EXPECT_EQ(QCoreApplication::instance(), Application.get());
    EXPECT_TRUE(vcl::WidgetSetLoaded());
    EXPECT_EQ(vcl::GuiPlatformName(), "offscreen");
    EXPECT_FALSE(vcl::GuiApplicationPending());

    // Made once: a later need finds the application there.
    vcl::RequireGuiApplication();
    EXPECT_EQ(starts, 1);
}

}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    Argc = argc;
    Argv = argv;
    Application = std::make_unique<QCoreApplication>(Argc, Argv);
    const int result = RUN_ALL_TESTS();
    Application.reset();
    return result;
}
