// Favourites: rows pinned from their menu show at the top for every
// selection that has them, with several components selected too, and in
// the next run of the program.

#include "WindowTestSupport.h"

#include <QSettings>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using FavouritesTest = WindowTest;

TEST_F(FavouritesTest, APinnedRowShowsAtTheTopForEverySelectionThatHasIt)
{
    Select({ "Sample1" });
    EXPECT_TRUE(Grid().FavouritesCaptionRect().isEmpty());
    PickFromMenu(Line("Height"), "favouriteAction");
    PickFromMenu(Line("StringProp"), "favouriteAction");
    EXPECT_TRUE(Grid().IsFavourite("Height"));
    EXPECT_EQ(Grid().Lines().FavouriteLines(), 2);
    EXPECT_EQ(Line("Height"), 0);
    EXPECT_EQ(Line("StringProp"), 1);
    // Each shows once; the other rows follow under their own caption.
    int heights = 0;
    for (const gui::TGridLine& line : Grid().Lines().Lines())
        heights += line.Path == "Height";
    EXPECT_EQ(heights, 1);
    EXPECT_EQ(Grid().FavouritesCaptionRect().bottom() + 1, Grid().LineRect(0).top());
    EXPECT_EQ(Grid().PropertiesCaptionRect().bottom() + 1, Grid().LineRect(2).top());
    const std::string current = Grid().CurrentPath();
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().FavouritesCaptionRect().center());
    EXPECT_EQ(Grid().CurrentPath(), current) << "a caption is no row";

    // A pinned row is written like any other.
    TypeValue("Height", "Height + 1");
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 51);

    // Several components: the rows they share.
    Select({ "Sample1", "Sample2" });
    EXPECT_EQ(Line("Height"), 0);
    EXPECT_EQ(Line("StringProp"), 1);
    TypeValue("Height", "44");
    EXPECT_EQ(Ord(Component("Sample1"), "Height"), 44);
    EXPECT_EQ(Ord(Component("Sample2"), "Height"), 44);

    // Another class: the pinned rows it has.
    Select({ "Button1" });
    EXPECT_EQ(Grid().Lines().FavouriteLines(), 1);
    EXPECT_EQ(Line("Height"), 0);
}

TEST_F(FavouritesTest, FavouritesAreKeptForTheNextRunAndUnpinnedFromTheMenu)
{
    Select({ "Sample1" });
    Grid().SetExpanded("Font", true);
    PickFromMenu(Line("Font.Size"), "favouriteAction");
    PickFromMenu(Line("Width"), "favouriteAction");
    EXPECT_EQ(Line("Font.Size"), 0);
    {
        // As Qt's settings, which wrote the file before, read it.
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        EXPECT_EQ(settings.value("Grid/Favourites").toStringList(), QStringList({ "Font.Size", "Width" }));
    }

    // A second window, as the next run opens it, reads them.
    gui::TInspectorWindow next(CreateDemoForm(), QString(), false);
    next.Select({ next.Model().FindComponent("Sample1") });
    EXPECT_EQ(next.Grid().Lines().FavouriteLines(), 2);
    EXPECT_EQ(next.Grid().Lines().IndexOf("Font.Size"), 0);
    EXPECT_EQ(next.Grid().Lines().IndexOf("Width"), 1);

    PickFromMenu(Line("Font.Size"), "favouriteAction");
    EXPECT_FALSE(Grid().IsFavourite("Font.Size"));
    EXPECT_GT(Line("Font.Size"), Line("Font")) << "back under its parent";
    gui::TInspectorWindow third(CreateDemoForm(), QString(), false);
    third.Select({ third.Model().FindComponent("Sample1") });
    EXPECT_EQ(third.Grid().Lines().FavouriteLines(), 1);
}

}
