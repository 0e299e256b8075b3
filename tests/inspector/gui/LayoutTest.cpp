// The window's layout is kept between runs: its size, the splitter between
// the design surface and the grid, and the name column's width the user
// dragged, all beside the favourites in the settings.

#include "WindowTestSupport.h"

#include <QSplitter>

namespace {

using namespace inspector;
using namespace inspector::testing;

using LayoutTest = WindowTest;

TEST_F(LayoutTest, SizeSplitterAndNameColumnAreKeptForTheNextRun)
{
    Window().KeepLayout();
    Window().resize(900, 520);
    auto* splitter = Window().findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({ 260, 620 });
    const QList<int> sizes = splitter->sizes();
    // The divider between names and values, dragged to 210.
    const int y = Grid().LineRect(1).center().y();
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, QPoint(Grid().NameWidth(), y));
    QTest::mouseMove(Grid().viewport(), QPoint(190, y));
    QTest::mouseMove(Grid().viewport(), QPoint(210, y));
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, QPoint(210, y));
    ASSERT_EQ(Grid().NameWidth(), 210) << "the divider did not move";
    EXPECT_TRUE(Window().close());

    gui::TInspectorWindow next(CreateDemoForm(), QString(), false);
    next.KeepLayout();
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.size(), QSize(900, 520));
    EXPECT_EQ(next.findChild<QSplitter*>()->sizes(), sizes);
    EXPECT_EQ(next.Grid().NameWidth(), 210);

    // A window that does not keep its layout opens as the first one did.
    gui::TInspectorWindow fresh(CreateDemoForm(), QString(), false);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_NE(fresh.size(), QSize(900, 520));
    EXPECT_NE(fresh.Grid().NameWidth(), 210);
}

}
