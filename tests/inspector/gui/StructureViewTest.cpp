// The structure view below the design surface: the demo form's
// components by parent, and the selection kept in step with the surface
// and the grid both ways.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/StructureView.h"

#include <QTest>
#include <QTreeWidget>

namespace {

using namespace vcl;
using namespace inspector::testing;
using inspector::gui::TStructureView;

class StructureViewTest : public WindowTest {
protected:
    TStructureView& Tree() { return Window().Structure(); }

    QTreeWidgetItem& Item(const std::string& name)
    {
        QTreeWidgetItem* item = Tree().ItemOf(Component(name));
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }

    void Click(const std::string& name, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidgetItem& item = Item(name);
        Tree().scrollToItem(&item);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, modifiers, Tree().visualItemRect(&item).center());
    }

    std::vector<TPersistent*> Selected()
    {
        std::vector<TPersistent*> selected;
        for (QTreeWidgetItem* item : Tree().selectedItems())
            selected.push_back(TStructureView::ComponentOf(item));
        return selected;
    }
};

TEST_F(StructureViewTest, ShowsTheComponentsByParent)
{
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem* form = Tree().topLevelItem(0);
    EXPECT_EQ(form->text(0).toStdString(), "Form1: TForm");
    EXPECT_EQ(form->child(0)->text(0).toStdString(), "Button1: TButton");
    QTreeWidgetItem& group = Item("GroupBox1");
    EXPECT_EQ(group.parent(), form);
    ASSERT_EQ(group.childCount(), 2);
    EXPECT_EQ(group.child(1)->text(0).toStdString(), "RadioButton2: TRadioButton");
}

TEST_F(StructureViewTest, TheSelectionFollowsBothWays)
{
    Click("Edit1");
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component("Edit1") });
    Click("RadioButton1", Qt::ControlModifier);
    EXPECT_EQ(Window().Model().Selection(),
        (std::vector<TPersistent*> { &Component("RadioButton1"), &Component("Edit1") }));

    // The surface and the grid's selector select; the tree follows.
    inspector::gui::TDesignSurface& surface = Window().Surface();
    QTest::mouseClick(&surface, Qt::LeftButton, {}, surface.BoundsOf(Component("Sample2")).center());
    EXPECT_EQ(Selected(), std::vector<TPersistent*> { &Component("Sample2") });
    Select({ "Memo1", "Label1" });
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_TRUE(Item("Memo1").isSelected());
    EXPECT_TRUE(Item("Label1").isSelected());
    EXPECT_EQ(Tree().currentItem(), &Item("Memo1"));
}

}
