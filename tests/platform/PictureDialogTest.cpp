/*
 * Drives the modal picture editor as a user would and checks what is left in the picture after OK
 * or Cancel. The editor call blocks, so each test first arms a timer that waits for the window and
 * then clicks its buttons from inside the modal loop. Windows that the editor opens in turn, the
 * file dialog and the message box, are handled by further timers armed before the click that opens
 * them.
 */
#include "platform/PictureDialog.h"
#include "platform/Picture.h"
#include "tests/platform/BitmapTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace vcl;
using bitmaptest::MakeBitmap;

namespace {

// Runs `step` on the next modal window of class W once it is up, as a user
// would act on it while the code that opened it waits.
template<typename W>
void WhenShown(std::function<void(W&)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // The cast gives null while a window of another class is on top, so a step meant for a
        // message box keeps waiting while the file dialog is up.
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped before the step runs, because a step can open another modal loop in which this
        // timer would fire again and repeat it. Deletion is deferred since the timer is still
        // inside its own signal.
        timer->stop();
        timer->deleteLater();
        step(*window);
    });
    timer->start();
}

void Click(QWidget& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // The click is handled before this returns, so a click that opens a modal window comes back
    // only after that window has closed.
    QTest::mouseClick(button, Qt::LeftButton);
}

bool ShowsImage(QWidget& dialog)
{
    const QLabel* preview = dialog.findChild<QLabel*>(QStringLiteral("preview"));
    return preview && !preview->pixmap().isNull();
}

// Picks `fileName` in the file dialog Load opens.
void PickFile(const std::string& fileName)
{
    // The name is captured by value because PickFile returns before the file dialog is opened.
    WhenShown<QFileDialog>([fileName](QFileDialog& files) {
        files.selectFile(QString::fromStdString(fileName));
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(&files, "accept");
    });
}

class PictureDialogTest : public testing::Test {
protected:
    QTemporaryDir FDir;
    TPicture FPicture;

    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The 8 x 6 size tells this starting bitmap from the 12 x 4 file that PngFile writes.
        auto bitmap = MakeBitmap(8, 6, clNavy);
        FPicture.SetGraphic(bitmap.get());
    }

    std::string PngFile(TColor color)
    {
        const std::string fileName = FDir.filePath("picture.png").toStdString();
        TCompressedImage png;
        png.LoadFromBitmap(*MakeBitmap(12, 4, color));
        png.SaveToFile(fileName);
        return fileName;
    }
};

TEST_F(PictureDialogTest, ClearAndOkEmptiesThePictureWhileCancelKeepsIt)
{
    // Both flags start at the opposite of what is expected, so a step that never ran fails the
    // test.
    bool shown = false;
    bool clearedShown = true;
    WhenShown<QDialog>([&](QDialog& editor) {
        shown = ShowsImage(editor);
        Click(editor, "clear");
        clearedShown = ShowsImage(editor);
        Click(editor, "cancel");
    });
    EXPECT_FALSE(ExecutePictureEditor(FPicture, nullptr));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(clearedShown);
    ASSERT_NE(FPicture.GetGraphic(), nullptr);

    WhenShown<QDialog>([&](QDialog& editor) {
        Click(editor, "clear");
        Click(editor, "ok");
    });
    EXPECT_TRUE(ExecutePictureEditor(FPicture, nullptr));
    EXPECT_EQ(FPicture.GetGraphic(), nullptr);
}

TEST_F(PictureDialogTest, LoadReadsTheFileAsTheClassAskedFor)
{
    const std::string png = PngFile(clLime);
    WhenShown<QDialog>([&](QDialog& editor) {
        PickFile(png);
        Click(editor, "load");
        Click(editor, "ok");
    });
    EXPECT_TRUE(ExecutePictureEditor(FPicture, nullptr));
    ASSERT_NE(FPicture.GetGraphic(), nullptr);
    EXPECT_TRUE(FPicture.GetGraphic()->Is<TCompressedImage>());
    EXPECT_EQ(FPicture.GetWidth(), 12);

    // A bitmap property's editor reads the PNG file as a bitmap.
    WhenShown<QDialog>([&](QDialog& editor) {
        PickFile(png);
        Click(editor, "load");
        Click(editor, "ok");
    });
    // The picture holds a TCompressedImage from the first run, so finding a TBitmap proves that
    // this load replaced it.
    EXPECT_TRUE(ExecutePictureEditor(FPicture, &TBitmap::StaticClass()));
    ASSERT_NE(FPicture.GetGraphic(), nullptr);
    ASSERT_TRUE(FPicture.GetGraphic()->Is<TBitmap>());
    EXPECT_EQ(static_cast<TBitmap*>(FPicture.GetGraphic())->GetPixel(11, 3), clLime);
}

TEST_F(PictureDialogTest, AFileThatIsNoImageIsReportedAndChangesNothing)
{
    const std::string bad = FDir.filePath("bad.png").toStdString();
    {
        // The inner block closes the file, so its bytes are on disk before the editor reads it.
        QFile file(QString::fromStdString(bad));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image");
    }
    QString reported;
    bool stillShown = false;
    WhenShown<QDialog>([&](QDialog& editor) {
        PickFile(bad);
        // Armed before the load click, which does not return until the error box has been
        // accepted.
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            reported = box.text();
            box.accept();
        });
        Click(editor, "load");
        stillShown = ShowsImage(editor);
        Click(editor, "ok");
    });
    // OK still succeeds after the failed load, and the picture keeps its 8 pixel wide bitmap.
    EXPECT_TRUE(ExecutePictureEditor(FPicture, nullptr));
    EXPECT_TRUE(reported.contains(QString::fromStdString(bad))) << reported.toStdString();
    EXPECT_TRUE(stillShown);
    ASSERT_NE(FPicture.GetGraphic(), nullptr);
    EXPECT_TRUE(FPicture.GetGraphic()->Is<TBitmap>());
    EXPECT_EQ(FPicture.GetWidth(), 8);
}

}
