// A host that starts with a core application, as a script run does, and
// lets the class library make the GUI one through the widget set. The
// program links neither the widget set nor Qt's GUI modules.

#include "platform/Graphics.h"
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

    // The system's check boxes wait for the style: loading them into a
    // bitmap, as a package does when it starts, maps neither the widget set
    // nor the GUI application.
    vcl::TBitmap grid;
    grid.SetHandle(vcl::LoadImageA(
        0, vcl::OBM_CHECKBOXES, vcl::IMAGE_BITMAP, 0, 0, vcl::LR_SHARED | vcl::LR_LOADMAP3DCOLORS));
    ASSERT_EQ(grid.GetWidth(), 52);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(vcl::WidgetSetLoaded());

    // Their pixels need the style, and so the application.
    const vcl::TColor gap = grid.GetPixel(12, 12);
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(IsGuiApplication());
    EXPECT_EQ(QCoreApplication::instance(), Application.get());
    EXPECT_TRUE(vcl::WidgetSetLoaded());
    EXPECT_EQ(vcl::GuiPlatformName(), "offscreen");
    EXPECT_FALSE(vcl::GuiApplicationPending());
    // Drawn on the palette's button face, which the widget set reads from
    // the application; the unchecked and the checked cell differ.
    EXPECT_EQ(gap, vcl::ColorToRGB(vcl::clBtnFace));
    EXPECT_NE(grid.GetPixel(6, 6), grid.GetPixel(6 + 13, 6));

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
