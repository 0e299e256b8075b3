// A write that fails: its error names the row and the components and
// keeps the exception's class for the tooltip; a selection change keeps
// the typed text for when the user comes back; the window's bar clears on
// the next successful write or selection.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;
using TMessageKind = gui::TPropertyGrid::TMessageKind;

class FailedEditTest : public WindowTest {
protected:
    void ClickOnSurface(const std::string& name)
    {
        gui::TDesignSurface& surface = Window().Surface();
        QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.BoundsOf(Component(name)).center());
        ASSERT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component(name) });
    }

    // Types the text into Width and presses Enter, which fails.
    void FailOnWidth(const QString& text)
    {
        TypeValue("Width", text);
        ASSERT_EQ(Grid().MessageKind(), TMessageKind::mkWriteError);
    }
};

TEST_F(FailedEditTest, TheTypedTextComesBackWithTheComponentsItWasTypedFor)
{
    Select({ "Sample1" });
    FailOnWidth("abc");
    const QString message = Grid().Message();
    EXPECT_TRUE(message.startsWith("Width on Sample1: ")) << message.toStdString();
    EXPECT_FALSE(message.contains("Exception")) << "the class is for the tooltip";

    // Another component: nothing is written, the bar tells what failed.
    ClickOnSurface("Sample2");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    EXPECT_EQ(Window().ErrorText(), message);
    EXPECT_FALSE(Window().ErrorClass().isEmpty());
    EXPECT_EQ(Grid().Editor(), nullptr);

    // Back on Sample1 the edit is open again with the text and its error.
    ClickOnSurface("Sample1");
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().CurrentPath(), "Width");
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), "abc");
    EXPECT_EQ(Grid().Message(), message);
    EXPECT_TRUE(Window().ErrorText().isEmpty()) << "a new selection clears the bar";

    // Corrected, it writes, and the message goes.
    QLineEdit* edit = Grid().Editor()->LineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "120");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 120);
    EXPECT_EQ(Grid().MessageKind(), TMessageKind::mkNone);

    // Once back, the kept text is used up: a later return opens nothing.
    ClickOnSurface("Sample2");
    ClickOnSurface("Sample1");
    EXPECT_EQ(Grid().Editor(), nullptr);
}

TEST_F(FailedEditTest, TheBarClearsOnTheNextSuccessfulWriteOrSelection)
{
    Select({ "Sample1" });
    FailOnWidth("abc");
    ClickOnSurface("Sample2");
    ASSERT_FALSE(Window().ErrorText().isEmpty());
    TypeValue("Height", "47");
    EXPECT_EQ(Ord(Component("Sample2"), "Height"), 47);
    EXPECT_TRUE(Window().ErrorText().isEmpty())
        << "a successful write clears the bar: " << Window().ErrorText().toStdString();

    Select({ "Sample1" });
    Grid().CancelEdit();
    FailOnWidth("abc");
    Select({ "Sample2" });
    ASSERT_FALSE(Window().ErrorText().isEmpty());
    Select({ "Button1" });
    EXPECT_TRUE(Window().ErrorText().isEmpty()) << "the next selection clears the bar";
}

TEST_F(FailedEditTest, TheMessageLinesTooltipNamesTheExceptionClass)
{
    Select({ "Sample1" });
    FailOnWidth("Width +");
    const QRect band = Grid().MessageRect();
    ASSERT_FALSE(band.isEmpty());
    QHelpEvent help(QEvent::ToolTip, band.center(), Grid().viewport()->mapToGlobal(band.center()));
    QApplication::sendEvent(Grid().viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Grid().Editing().MessageDetail());
    EXPECT_TRUE(QToolTip::text().startsWith("E")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

}
