/*
 * Drives the graphic and picture property editors on two holders at once: their value text,
 * loading, clearing, refusal of bad files and the dialog. Most steps make a new editor, so what it
 * reports comes from the components and not from something an earlier editor remembered. Good
 * image files are written by the library's own graphic classes into a temporary directory, which
 * gives the tests known pixels to look for after loading.
 */
#include "GraphicHolder.h"
#include "HostTestSupport.h"

#include "host/PictureEditors.h"
#include "platform/Picture.h"
#include "tests/platform/BitmapTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vcl;
using namespace dsgn;
using bitmaptest::MakeBitmap;
using graphictest::TGraphicHolder;

namespace {

class PictureEditorsTest : public testing::Test {
protected:
    // Editor selects this one at index 0, which makes it the component whose graphic the value
    // text describes.
    TGraphicHolder FFirst;
    TGraphicHolder FSecond;
    TFormDesigner FDesigner;
    // Lives as long as the fixture, so each test has an empty directory of its own and its files
    // go away with it.
    QTemporaryDir FDir;

    std::unique_ptr<TPropertyEditor> Editor(const std::string& name)
    {
        return hosttest::MakeEditor(FDesigner, { &FFirst, &FSecond }, name);
    }

    // A reference cast throws std::bad_cast when the editor does not offer IPictureEditing, which
    // fails the test at that point. The result refers into the editor: a call written on a
    // temporary editor works because that editor lives to the end of the statement.
    static IPictureEditing& Editing(TPropertyEditor& editor) { return dynamic_cast<IPictureEditing&>(editor); }

    // A 5 x 3 bitmap of its own colours saved as `name`, its format by the
    // extension.
    std::string ImageFile(const std::string& name, TColor color = clNavy)
    {
        auto bitmap = MakeBitmap(5, 3, color);
        // The one yellow pixel sits in the last column and row, so an image that was cropped or
        // turned over on its way through the file would not match.
        bitmap->SetPixel(4, 2, clYellow);
        const std::string fileName = FDir.filePath(QString::fromStdString(name)).toStdString();
        // The class comes from the extension and the bitmap is then assigned to it, so
        // "picture.ico" is saved by a TIcon and "glyph.bmp" by a TBitmap.
        std::unique_ptr<TGraphic> graphic = LoadableAs(name);
        AssignGraphicFrom(*graphic, bitmap.get());
        graphic->SaveToFile(fileName);
        return fileName;
    }

    static std::unique_ptr<TGraphic> LoadableAs(const std::string& name)
    {
        // The class found is used unchecked, so the name needs an extension that
        // GraphicClassForFile knows.
        return NewGraphic(GraphicClassForFile(name)->ClassName());
    }
};

TEST_F(PictureEditorsTest, ValuesNameTheFirstComponentsGraphicClass)
{
    auto bitmap = MakeBitmap(4, 4);
    EXPECT_EQ(Editor("Glyph")->GetValue(), "(None)");
    EXPECT_EQ(Editor("Picture")->GetValue(), "(None)");
    EXPECT_EQ(Editor("Shown")->GetValue(), "(None)");

    FFirst.FGlyph->Assign(*bitmap);
    FFirst.FIcon->LoadFromBitmap(*bitmap);
    FFirst.FPicture->SetGraphic(FFirst.FIcon.get());
    // Shown is published as a TGraphic and only borrows the icon that FIcon owns. Its value must
    // still be "(TIcon)", the class of the object and not of the property.
    FFirst.FShown = FFirst.FIcon.get();
    EXPECT_EQ(Editor("Glyph")->GetValue(), "(TBitmap)");
    EXPECT_EQ(Editor("Icon")->GetValue(), "(TIcon)");
    EXPECT_EQ(Editor("Picture")->GetValue(), "(TIcon)");
    EXPECT_EQ(Editor("Shown")->GetValue(), "(TIcon)");
    // The second component's graphics do not count.
    FFirst.FGlyph->SetWidth(0);
    // The first glyph has just been emptied by its width of 0, so an editor that looked past index
    // 0 would answer "(TBitmap)" here.
    FSecond.FGlyph->Assign(*bitmap);
    EXPECT_EQ(Editor("Glyph")->GetValue(), "(None)");
    // A picture holding an empty graphic has none to show.
    FFirst.FPicture->SetGraphic(FFirst.FGlyph.get());
    EXPECT_EQ(Editor("Picture")->GetValue(), "(None)");
}

TEST_F(PictureEditorsTest, TheRegistryGivesTheStockEditorsADialog)
{
    struct Case {
        const char* Name;
        const char* EditorClass;
    };
    // Glyph, Icon and Shown are published under three class types and share one editor class;
    // Picture, whose object holds a graphic rather than being one, has another.
    for (const Case& c : { Case { "Glyph", "TGraphicProperty" }, Case { "Icon", "TGraphicProperty" },
             Case { "Shown", "TGraphicProperty" }, Case { "Picture", "TPictureProperty" } }) {
        SCOPED_TRACE(c.Name);
        auto editor = Editor(c.Name);
        EXPECT_EQ(editor->ClassName(), c.EditorClass);
        const TPropertyAttributes attributes = editor->GetAttributes();
        EXPECT_TRUE(attributes & paDialog);
        EXPECT_FALSE(attributes & paSubProperties);
        EXPECT_TRUE(attributes & paMultiSelect);
    }
}

TEST_F(PictureEditorsTest, LoadAndClearReachEverySelectedComponent)
{
    const std::string png = ImageFile("glyph.png");
    // The editor is gone when this statement ends, so the loaded pixels must by then belong to the
    // components.
    Editing(*Editor("Glyph")).LoadFromFile(png);
    Editing(*Editor("Picture")).LoadFromFile(ImageFile("picture.ico", clMaroon));
    for (TGraphicHolder* holder : { &FFirst, &FSecond }) {
        // A bitmap property reads any image as a bitmap; a picture takes the
        // class the extension names.
        EXPECT_EQ(holder->FGlyph->GetWidth(), 5);
        EXPECT_EQ(holder->FGlyph->GetPixel(0, 0), clNavy);
        EXPECT_EQ(holder->FGlyph->GetPixel(4, 2), clYellow);
        // An ASSERT, because the lines below go through the pointer.
        ASSERT_NE(holder->FPicture->GetGraphic(), nullptr);
        EXPECT_TRUE(holder->FPicture->GetGraphic()->Is<TIcon>());
        EXPECT_EQ(static_cast<TIcon*>(holder->FPicture->GetGraphic())->GetPixel(1, 1), clMaroon);
    }
    EXPECT_EQ(Editor("Picture")->GetValue(), "(TIcon)");

    Editing(*Editor("Glyph")).Clear();
    Editing(*Editor("Picture")).Clear();
    for (TGraphicHolder* holder : { &FFirst, &FSecond }) {
        // A cleared glyph is still the same kind of object with no pixels in it, while a cleared
        // picture holds no graphic at all.
        EXPECT_TRUE(holder->FGlyph->Empty());
        EXPECT_EQ(holder->FPicture->GetGraphic(), nullptr);
    }
}

TEST_F(PictureEditorsTest, BadFilesAreRefusedAndEveryComponentKeepsItsGraphic)
{
    // Gives both components a navy icon and a bitmap picture, the state that each refused load
    // below has to leave alone.
    Editing(*Editor("Icon")).LoadFromFile(ImageFile("kept.ico"));
    Editing(*Editor("Picture")).LoadFromFile(ImageFile("kept.bmp"));
    // The extension is one that can be loaded and only the content is wrong, so the refusal has to
    // come from reading the bytes.
    const std::string notAnImage = FDir.filePath("text.png").toStdString();
    {
        // The inner block closes the file, which writes out its buffer before an editor opens it.
        QFile file(QString::fromStdString(notAnImage));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text, not an image");
    }
    const std::string gif = FDir.filePath("icon.gif").toStdString();
    {
        QFile file(QString::fromStdString(gif));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bitmaptest::TinyGif().c_str(), static_cast<qint64>(bitmaptest::TinyGif().size()));
    }
    struct Case {
        const char* Property;
        std::string FileName;
    };
    // Icon is also given a file of another image format, which a bitmap property might convert but
    // an icon does not take. The last two files are never created.
    const Case cases[] = {
        { "Icon", notAnImage },
        { "Icon", gif },
        { "Picture", notAnImage },
        { "Picture", FDir.filePath("missing.png").toStdString() },
        { "Picture", FDir.filePath("picture.tiff").toStdString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        try {
            Editing(*Editor(c.Property)).LoadFromFile(c.FileName);
            // Reached only when the load returns normally. An exception of another class is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.FileName), std::string::npos) << e.Message();
        }
        // Checked after every case and on both components, so a load that changed the first one
        // before failing would show.
        for (TGraphicHolder* holder : { &FFirst, &FSecond }) {
            EXPECT_EQ(holder->FIcon->GetPixel(0, 0), clNavy);
            ASSERT_NE(holder->FPicture->GetGraphic(), nullptr);
            EXPECT_TRUE(holder->FPicture->GetGraphic()->Is<TBitmap>());
        }
    }
}

TEST_F(PictureEditorsTest, AnEmptyTextClearsAndNoOtherTextIsTaken)
{
    Editing(*Editor("Glyph")).LoadFromFile(ImageFile("glyph.bmp"));
    Editing(*Editor("Picture")).LoadFromFile(ImageFile("picture.png"));
    for (const char* name : { "Glyph", "Picture" }) {
        SCOPED_TRACE(name);
        auto editor = Editor(name);
        const std::string value = editor->GetValue();
        // Writing back the text just read must be accepted and change nothing, as happens when a
        // value is entered unedited.
        editor->SetValue(value);
        EXPECT_EQ(Editor(name)->GetValue(), value);
        // The text looks like a value but is not the current one, so it is refused and the graphic
        // stays.
        EXPECT_EQ(hosttest::ThrownClass([&] { editor->SetValue("(TIcon)"); }), "EPropertyError");
        EXPECT_EQ(Editor(name)->GetValue(), value);
        editor->SetValue("");
        EXPECT_EQ(Editor(name)->GetValue(), "(None)");
    }
    // GetValue speaks only for the first component, so the second is looked at directly.
    EXPECT_TRUE(FSecond.FGlyph->Empty());
    EXPECT_EQ(FSecond.FPicture->GetGraphic(), nullptr);
}

// Edit opens the picture editor only for an interactive designer; its
// Clear and OK empty the property on every selected component.
TEST_F(PictureEditorsTest, EditClearsThroughThePictureEditor)
{
    Editing(*Editor("Glyph")).LoadFromFile(ImageFile("glyph.bmp"));
    Editing(*Editor("Picture")).LoadFromFile(ImageFile("picture.png"));
    // FDesigner is not interactive yet, so this must return without a dialog; no timer is running
    // that could close one.
    Editor("Glyph")->Edit();
    EXPECT_FALSE(FSecond.FGlyph->Empty()) << "no dialog without an interactive designer";

    FDesigner.SetInteractive(true);
    int32_t shown = 0;
    for (const char* name : { "Glyph", "Picture" }) {
        SCOPED_TRACE(name);
        // Edit does not return while its modal dialog is open, so the timer has to be started
        // first; it fires inside the dialog's own event loop and presses the buttons there.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The dialog may not be up at the first tick. Returning without stopping the timer
            // tries again 5 ms later.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the clicks, so that no later tick can act on the same dialog again.
            timer.stop();
            ++shown;
            // Both buttons are found by object name, so the dialog has to keep the names "clear"
            // and "ok".
            dialog->findChild<QPushButton*>(QStringLiteral("clear"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        timer.start();
        Editor(name)->Edit();
    }
    // One dialog for each property; without this count, an Edit that cleared the property and
    // showed nothing would pass.
    EXPECT_EQ(shown, 2);
    for (TGraphicHolder* holder : { &FFirst, &FSecond }) {
        EXPECT_TRUE(holder->FGlyph->Empty());
        EXPECT_EQ(holder->FPicture->GetGraphic(), nullptr);
    }
}

}
