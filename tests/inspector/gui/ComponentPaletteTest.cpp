// The palette beside the design surface: a class picked there and a click
// on the surface add a component of it at that place, inside the
// container clicked when that takes it; Enter adds one at a default place.
// The new component has the first free name, is selected, and the add is
// one undo step.

#include "WindowTestSupport.h"

#include "inspector/gui/ComponentPalette.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/StructureView.h"

#include <array>

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

class ComponentPaletteTest : public WindowTest {
protected:
    gui::TComponentPalette& Palette() { return Window().Palette(); }
    gui::TDesignSurface& Surface() { return Window().Surface(); }
    QPoint OnForm(int x, int y) { return Surface().ClientOrigin(Window().Form()) + QPoint(x, y); }

    // Clicks the class's line in the palette.
    void PickClass(const std::string& className)
    {
        const int row = Palette().RowOf(className);
        ASSERT_GE(row, 0) << className << " is not offered";
        QListWidgetItem* item = Palette().item(row);
        Palette().scrollToItem(item);
        QTest::mouseClick(Palette().viewport(), Qt::LeftButton, {}, Palette().visualItemRect(item).center());
        ASSERT_EQ(Palette().Picked(), GetClass(className));
    }

    TComponent* Find(const std::string& name) { return Window().Form().FindComponent(name); }

    // The add was one step: undo takes the component off the form, redo
    // puts the same one back where it was.
    void ExpectUndoableAdd(const std::string& name, size_t stepsBefore)
    {
        TFormDocument& document = Window().Document();
        TComponent* added = Find(name);
        ASSERT_NE(added, nullptr);
        const std::array<int64_t, 2> place { Ord(*added, "Left"), Ord(*added, "Top") };
        TComponent* parent = added->GetParentComponent();
        EXPECT_EQ(document.UndoCount(), stepsBefore + 1);
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Find(name), nullptr);
        EXPECT_EQ(Window().Structure().findItems(QString::fromStdString(name) + ":", Qt::MatchStartsWith | Qt::MatchRecursive).size(), 0);
        ASSERT_TRUE(document.Redo());
        TComponent* back = Find(name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetParentComponent(), parent);
        EXPECT_EQ((std::array<int64_t, 2> { Ord(*back, "Left"), Ord(*back, "Top") }), place);
    }
};

TEST_F(ComponentPaletteTest, OffersTheClassesAFormCanHold)
{
    for (const char* name : { "TButton", "TEdit", "TPanel", "TTimer", "TMainMenu", "TOpenDialog" })
        EXPECT_GE(Palette().RowOf(name), 0) << name;
    EXPECT_EQ(Palette().RowOf("TForm"), -1) << "a form is not placed on a form";
}

TEST_F(ComponentPaletteTest, AClickOnTheSurfaceAddsThePickedClassThere)
{
    const size_t steps = Window().Document().UndoCount();
    PickClass("TButton");
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, OnForm(150, 80));
    TComponent* button = Find("Button2");
    ASSERT_NE(button, nullptr) << "the first free name";
    EXPECT_EQ(button->GetParentComponent(), nullptr);
    EXPECT_EQ(Ord(*button, "Left"), 150);
    EXPECT_EQ(Ord(*button, "Top"), 80);
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { button });
    EXPECT_EQ(Palette().Picked(), nullptr) << "one click places one";
    EXPECT_EQ(Surface().ComponentAt(OnForm(152, 82)), button) << "drawn at its place, at a button's size";
    ExpectUndoableAdd("Button2", steps);

    // With no class picked, a click selects again.
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, Surface().BoundsOf(Component("Edit1")).center());
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component("Edit1") });
}

TEST_F(ComponentPaletteTest, AControlGoesIntoTheContainerClickedAndAnIconOntoTheForm)
{
    // GroupBox1 is at 220, 56 on the form.
    PickClass("TButton");
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, OnForm(300, 120));
    TComponent* button = Find("Button2");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParentComponent(), &Component("GroupBox1"));
    EXPECT_EQ(Ord(*button, "Left"), 80);
    EXPECT_EQ(Ord(*button, "Top"), 64);

    // A timer is no control: it stays on the form, where it was clicked.
    PickClass("TTimer");
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, OnForm(300, 120));
    TComponent* timer = Find("Timer2");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetParentComponent(), nullptr);
    EXPECT_EQ(Ord(*timer, "Left"), 300);
    EXPECT_EQ(Ord(*timer, "Top"), 120);
}

TEST_F(ComponentPaletteTest, EnterAddsAtADefaultPlaceInTheSelectedContainer)
{
    Select({ "GroupBox1" });
    const size_t steps = Window().Document().UndoCount();
    PickClass("TCheckBox");
    QTest::keyClick(&Palette(), Qt::Key_Return);
    TComponent* check = Find("CheckBox2");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetParentComponent(), &Component("GroupBox1"));
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { check });
    ExpectUndoableAdd("CheckBox2", steps);

    // Escape on the surface lets the pick go without adding.
    PickClass("TEdit");
    Surface().setFocus();
    QTest::keyClick(&Surface(), Qt::Key_Escape);
    EXPECT_EQ(Palette().Picked(), nullptr);
    QTest::mouseClick(&Surface(), Qt::LeftButton, {}, OnForm(150, 80));
    EXPECT_EQ(Find("Edit2"), nullptr);
}

}
