// The set pop-up opened with a row's ellipsis button sits beside that row,
// in a short grid and in a tall one: under the row, above it when the
// screen ends below, and to its left when the screen ends on the right.

#include "WindowTestSupport.h"

#include "platform/forms/Forms.h"

#include <QCheckBox>
#include <QCursor>

#include <optional>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

class SetPopupTest : public WindowTest {
protected:
    void TearDown() override
    {
        forms::Screen().SetStandInSize(std::nullopt);
        WindowTest::TearDown();
    }

    // The row's value cell in screen coordinates.
    QRect RowOnScreen(const std::string& path)
    {
        const QRect cell = Grid().ValueRect(Line(path));
        return QRect(Grid().viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    // Opens the row's editor and clicks its ellipsis button with the
    // cursor over it, as a user does; the pop-up that opens, or nullptr.
    QWidget* OpenPopup(const std::string& path)
    {
        ClickValue(path);
        gui::TValueEditor* editor = Grid().Editor();
        if (!editor || !editor->EllipsisButton())
            return nullptr;
        QToolButton* button = editor->EllipsisButton();
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        QTest::mouseClick(button, Qt::LeftButton);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != &Window() && widget->isVisible() && !widget->findChildren<QCheckBox*>().isEmpty())
                return widget;
        }
        return nullptr;
    }
};

TEST_F(SetPopupTest, ThePopUpSitsBesideItsRowNearEachScreenEdge)
{
    enum class TScreenEnds { seFarAway, seBelowTheRow, seRightOfTheRow };
    struct TCase {
        int WindowHeight;
        // Anchors is near the grid's top, far above its bottom in a tall
        // grid; FontStyles further down.
        const char* Row;
        TScreenEnds Screen;
    };
    std::vector<TCase> cases;
    for (const int height : { 250, 600 })
        for (const char* row : { "Anchors", "FontStyles" })
            for (const TScreenEnds screen :
                { TScreenEnds::seFarAway, TScreenEnds::seBelowTheRow, TScreenEnds::seRightOfTheRow })
                cases.push_back({ height, row, screen });
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "window " << c.WindowHeight << " high, " << c.Row << ", case " << static_cast<int>(c.Screen));
        Window().resize(900, c.WindowHeight);
        QApplication::processEvents();
        Select({ "Sample1" });
        ASSERT_TRUE(Grid().SetCurrentPath(c.Row));
        const QRect row = RowOnScreen(c.Row);
        ASSERT_GT(Grid().viewport()->height(), 0);
        switch (c.Screen) {
        case TScreenEnds::seFarAway:
            forms::Screen().SetStandInSize(TPoint { 5000, 5000 });
            break;
        case TScreenEnds::seBelowTheRow:
            forms::Screen().SetStandInSize(TPoint { 5000, row.bottom() + 4 });
            break;
        case TScreenEnds::seRightOfTheRow:
            forms::Screen().SetStandInSize(TPoint { row.right() + 4, 5000 });
            break;
        }
        QWidget* popup = OpenPopup(c.Row);
        ASSERT_NE(popup, nullptr);
        const QRect placed = popup->geometry();
        // Under the row or above it, touching it.
        if (c.Screen == TScreenEnds::seBelowTheRow)
            EXPECT_NEAR(placed.bottom(), row.top(), 2) << "above the row";
        else
            EXPECT_NEAR(placed.top(), row.bottom(), 2) << "under the row";
        // Beside the row's button, or left of it at the screen's right edge.
        if (c.Screen == TScreenEnds::seRightOfTheRow)
            EXPECT_LE(placed.right(), row.right());
        else
            EXPECT_GE(placed.left(), row.left());
        EXPECT_LE(placed.left(), row.right());
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        forms::Application().ProcessMessages();
        QApplication::processEvents();
    }
}

}
