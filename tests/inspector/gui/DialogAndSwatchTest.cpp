// The font dialog opened from a font row's ellipsis button, and the colour
// swatches in colour rows and in the colour value list.

#include "WindowTestSupport.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>

#include <functional>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

class DialogAndSwatchTest : public WindowTest {
protected:
    vcl::TFont& FontOf(const std::string& name)
    {
        return static_cast<vcl::TFont&>(*GetObjectProp(&Component(name), GetPropInfo(&Component(name), "Font")));
    }

    // Clicks the Font row's ellipsis button and lets `work` drive the font
    // dialog that opens; false when none opened.
    bool RunFontDialog(const std::function<void(QFontDialog&)>& work)
    {
        Window().Model().Designer().SetInteractive(true);
        ClickValue("Font");
        gui::TValueEditor* editor = Grid().Editor();
        if (!editor || !editor->EllipsisButton())
            return false;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            work(*dialog);
        });
        QTest::mouseClick(editor->EllipsisButton(), Qt::LeftButton);
        return opened;
    }

    static void ClickOk(QFontDialog& dialog)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // The dialog's size box: the one line edit the user types into.
    static QLineEdit* SizeEdit(QFontDialog& dialog)
    {
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            if (!edit->isReadOnly())
                return edit;
        }
        return nullptr;
    }

    // The pixel at the point of the grid's viewport.
    QRgb GridPixel(const QPoint& at) { return Grid().viewport()->grab().toImage().pixel(at); }
};

TEST_F(DialogAndSwatchTest, TheFontDialogWritesOnlyWhatTheUserChanged)
{
    // A face no system has: the dialog shows a substitute for it.
    const std::string missing = "Vantor Absent Face";
    Select({ "Sample1" });
    FontOf("Sample1").SetName(missing);
    FontOf("Sample1").SetSize(10);
    Grid().Refresh();

    ASSERT_TRUE(RunFontDialog([](QFontDialog& dialog) {
        QLineEdit* size = SizeEdit(dialog);
        ASSERT_NE(size, nullptr);
        size->selectAll();
        QTest::keyClicks(size, "12");
        ClickOk(dialog);
    }));
    EXPECT_EQ(FontOf("Sample1").GetName(), missing) << "the name the form held stays";
    EXPECT_EQ(FontOf("Sample1").GetSize(), 12);
    EXPECT_EQ(Window().Document().UndoCount(), 1);

    // OK without any change writes nothing at all.
    ASSERT_TRUE(RunFontDialog([](QFontDialog& dialog) { ClickOk(dialog); }));
    EXPECT_EQ(FontOf("Sample1").GetName(), missing);
    EXPECT_EQ(FontOf("Sample1").GetSize(), 12);
    EXPECT_EQ(Window().Document().UndoCount(), 1);

    // A family the user picks is written.
    QString picked;
    ASSERT_TRUE(RunFontDialog([&](QFontDialog& dialog) {
        auto* families = dialog.findChild<QListView*>();
        ASSERT_NE(families, nullptr);
        const QModelIndex current = families->currentIndex();
        const QModelIndex other = families->model()->index(current.row() == 0 ? 1 : 0, 0);
        ASSERT_TRUE(other.isValid());
        picked = other.data().toString();
        ASSERT_TRUE(QFontDatabase::families().contains(picked)) << "not the family list";
        QTest::mouseClick(families->viewport(), Qt::LeftButton, {}, families->visualRect(other).center());
        ClickOk(dialog);
    }));
    EXPECT_EQ(FontOf("Sample1").GetName(), picked.toStdString());
    EXPECT_EQ(FontOf("Sample1").GetSize(), 12);
}

TEST_F(DialogAndSwatchTest, ColourRowsAndTheColourListShowASwatchBeforeTheText)
{
    // Sample1's colour is $00332211: red 0x11, green 0x22, blue 0x33.
    Select({ "Sample1" });
    const QRect cell = Grid().ValueRect(Line("Color"));
    const QPoint inside = cell.topLeft() + QPoint(cell.height() / 2, cell.height() / 2);
    EXPECT_EQ(QColor(GridPixel(inside)), QColor(0x11, 0x22, 0x33));
    // The text is still drawn, after the swatch.
    const QImage picture = Grid().viewport()->grab().toImage();
    int ink = 0;
    for (int x = cell.left() + cell.height() + 2; x < cell.right(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y)
            ink += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20) << "no text beside the swatch";

    // Components whose colours differ get no swatch.
    Select({ "Sample1", "Sample2" });
    const QImage differing = Grid().viewport()->grab().toImage();
    int coloured = 0;
    for (int x = cell.left(); x < cell.left() + cell.height(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y)
            coloured += QColor(differing.pixel(x, y)) == QColor(0x11, 0x22, 0x33)
                || QColor(differing.pixel(x, y)) == Qt::red;
    EXPECT_EQ(coloured, 0);

    // Each entry of the list: clRed's swatch is red, clLime's green.
    Select({ "Sample1" });
    gui::TValueList* list = DropDown("Color");
    ASSERT_NE(list, nullptr);
    for (const auto& [name, colour] :
        { std::pair { "clRed", QColor(255, 0, 0) }, std::pair { "clLime", QColor(0, 255, 0) } }) {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list->scrollToItem(found.front());
        const QImage entries = list->viewport()->grab().toImage();
        const QRect entry = list->visualItemRect(found.front());
        EXPECT_EQ(QColor(entries.pixel(entry.topLeft() + QPoint(entry.height() / 2, entry.height() / 2))), colour)
            << name;
    }
}

}
