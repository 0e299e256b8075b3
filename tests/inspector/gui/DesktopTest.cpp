// The inspector on the desktop: its entry is valid for the desktop's own
// checker, and the running application carries the name, version, entry
// name and icon the entry gives.

#include "../ProgramRunSupport.h"

#include "inspector/gui/Desktop.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace inspector::testing;

const std::string Entry = std::string(VANTOR_SOURCE_DIR) + "/data/vantor-inspector.desktop";

TEST(Desktop, TheEntryIsValidAndNamesTheProgramAndItsIcon)
{
    const TTempPath out("validate.txt");
    const int raw = std::system(("desktop-file-validate " + Quote(Entry) + " >" + Quote(out.Str()) + " 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "desktop-file-validate was ended by a signal";
    ASSERT_NE(WEXITSTATUS(raw), 127) << "desktop-file-validate is missing; scripts/install-deps installs it";
    EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadFile(out.Str());
    // Hints and warnings count too.
    EXPECT_EQ(ReadFile(out.Str()), "");

    const std::string text = ReadFile(Entry);
    EXPECT_NE(text.find("\nExec=vantor-inspector %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=vantor-inspector\n"), std::string::npos) << text;
}

TEST(Desktop, TheApplicationCarriesItsNameVersionEntryAndIcon)
{
    inspector::gui::SetUpDesktopIdentity("9.8");
    inspector::gui::SetUpWindowIcon();
    EXPECT_EQ(QApplication::applicationName(), "vantor-inspector");
    EXPECT_EQ(QApplication::applicationVersion(), "9.8");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "vantor-inspector");

    // The scalable icon renders at any size, and is not blank.
    for (const int size : { 16, 64, 256 }) {
        const QImage image = QApplication::windowIcon().pixmap(size, size).toImage();
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.width(), size);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 200;
        EXPECT_GT(opaque, size * size / 2) << size;
    }
}

}
