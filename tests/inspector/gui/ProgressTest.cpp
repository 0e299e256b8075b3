// A long open or save shows its progress; an open cancelled there keeps
// the form that was open before.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>

namespace {

using namespace inspector;
using namespace inspector::testing;

using ProgressTest = WindowTest;

// A form of many buttons, which takes a while to read.
std::string LargeForm(int buttons)
{
    std::string text = "object Large: TForm\n";
    // The remainder keeps Left between 0 and 499: button 501 gets Left = 1 and the caption 'Button
    // 501'.
    for (int i = 0; i < buttons; ++i)
        text += "  object Button" + std::to_string(i) + ": TButton\n    Left = " + std::to_string(i % 500)
            + "\n    Caption = 'Button " + std::to_string(i) + "'\n  end\n";
    return text + "end\n";
}

// Watches for the progress dialog while the window works, and presses its
// Cancel button once it shows when `cancel` is set.
class TProgressWatch {
public:
    explicit TProgressWatch(bool cancel)
    {
        FTimer.setInterval(1);
        // The timer can fire only when the window handles events during its work, so the watch
        // sees the dialog from inside the running OpenFile or SaveFile call.
        QObject::connect(&FTimer, &QTimer::timeout, [this, cancel] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stays set once the dialog has closed, so it can be checked after the call
                // returns.
                Shown = true;
                QPushButton* button = dialog->findChild<QPushButton*>();
                if (cancel && button && !Cancelled) {
                    // Set before the click, because handling the click may run the timer again and
                    // Cancel is to be pressed once.
                    Cancelled = true;
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        FTimer.start();
    }

    bool Shown = false;
    bool Cancelled = false;

private:
    QTimer FTimer;
};

TEST_F(ProgressTest, AnOpenShowsItsProgressAndCancelledKeepsTheOpenForm)
{
    const TTempPath file("large-form.txt");
    WriteFile(file.Str(), LargeForm(3000));
    // No delay, so the dialog does not depend on how fast the machine reads the form.
    Window().SetProgressDelay(0);
    {
        // The block ends this watch, and its timer with it, before the second open starts.
        TProgressWatch watch(true);
        EXPECT_FALSE(Window().OpenFile(QString::fromStdString(file.Str())));
        EXPECT_TRUE(watch.Shown && watch.Cancelled);
    }
    EXPECT_EQ(Window().Form().Name(), "Form1");
    EXPECT_TRUE(Window().statusBar()->currentMessage().contains("cancelled")) << Window().statusBar()->currentMessage().toStdString();
    // A cancelled open is told in the status bar and does not count as an error.
    EXPECT_EQ(Window().ErrorText(), "");

    TProgressWatch watch(false);
    EXPECT_TRUE(Window().OpenFile(QString::fromStdString(file.Str())));
    EXPECT_TRUE(watch.Shown);
    EXPECT_EQ(Window().Form().Name(), "Large");
    EXPECT_EQ(Window().Form().ComponentCount(), 3000);
}

TEST_F(ProgressTest, ASaveShowsItsProgress)
{
    const TTempPath file("large-form.txt");
    WriteFile(file.Str(), LargeForm(3000));
    ASSERT_TRUE(Window().OpenFile(QString::fromStdString(file.Str())));
    const TTempPath saved("saved-form.txt");
    // Set after the open, and the watch starts later still, so what it sees belongs to the save.
    Window().SetProgressDelay(0);
    TProgressWatch watch(false);
    EXPECT_TRUE(Window().SaveFile(QString::fromStdString(saved.Str())));
    EXPECT_TRUE(watch.Shown);
    // The buttons run from 0 to 2999, so finding the last one shows that the file was written to
    // its end.
    EXPECT_NE(ReadFile(saved.Str()).find("object Button2999: TButton"), std::string::npos);
}

}
