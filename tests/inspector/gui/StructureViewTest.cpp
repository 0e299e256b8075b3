// The structure view below the design surface: the demo form's
// components by parent, the selection kept in step with the surface and
// the grid both ways, and F2, Delete and drops acting through the
// document, each undone and redone.

#include "WindowTestSupport.h"

#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/StructureView.h"
#include "platform/components/CommonControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QDropEvent>
#include <QMimeData>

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

    // Picks the item of `from` and drops it on the item of `onto`. The
    // offscreen platform runs no drag of its own, so the drop comes as the
    // window system gives it at the end of one: enter, move and drop on
    // the view, with the items' own data.
    void Drag(const std::string& from, const std::string& onto)
    {
        Click(from);
        Tree().scrollToItem(&Item(onto));
        const QPoint end = Tree().visualItemRect(&Item(onto)).center();
        QWidget* viewport = Tree().viewport();
        ASSERT_TRUE(viewport->rect().contains(end)) << onto;
        std::unique_ptr<QMimeData> data(Tree().model()->mimeData(Tree().selectionModel()->selectedIndexes()));
        ASSERT_NE(data, nullptr);
        QDragEnterEvent enter(end, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(end, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(end, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    }

    // F2 on the component's item, the name typed over what the editor
    // showed, which it gives back, and Enter.
    std::string TypeName(const std::string& component, const char* name)
    {
        Click(component);
        QTest::keyClick(Tree().viewport(), Qt::Key_F2);
        auto* line = Tree().viewport()->findChild<QLineEdit*>();
        EXPECT_NE(line, nullptr);
        if (!line)
            return {};
        const std::string shown = line->text().toStdString();
        QTest::keyClicks(line, name);
        QTest::keyClick(line, Qt::Key_Return);
        // The view asks for the rename once the editor has closed.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return shown;
    }

    std::string Label(const std::string& name) { return Item(name).text(0).toStdString(); }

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

TEST_F(StructureViewTest, F2RenamesThroughTheDocumentAndABadNameIsRefused)
{
    TComponent& edit = Component("Edit1");
    EXPECT_EQ(TypeName("Edit1", "NameEdit"), "Edit1");
    EXPECT_EQ(edit.Name(), "NameEdit") << Window().ErrorText().toStdString();
    EXPECT_EQ(Label("NameEdit"), "NameEdit: TEdit");
    EXPECT_EQ(Window().Document().UndoText(), "Rename Edit1 to NameEdit");

    // Not an identifier, or a name the form has: told, and nothing changes.
    for (const char* name : { "2nd", "Memo1" }) {
        TypeName("NameEdit", name);
        EXPECT_EQ(edit.Name(), "NameEdit");
        EXPECT_NE(Window().ErrorText().toStdString().find(name), std::string::npos) << Window().ErrorText().toStdString();
    }
    EXPECT_EQ(Window().Document().UndoCount(), 1u);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.Name(), "Edit1");
    EXPECT_EQ(Label("Edit1"), "Edit1: TEdit");
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.Name(), "NameEdit");
}

TEST_F(StructureViewTest, DeleteTakesTheSelectionWithWhatItHoldsAndUndoBringsItBack)
{
    TComponent& group = Component("GroupBox1");
    TComponent& radio = Component("RadioButton1");
    Click("GroupBox1");
    Click("CheckBox1", Qt::ControlModifier);
    QTest::keyClick(Tree().viewport(), Qt::Key_Delete);
    for (const char* name : { "GroupBox1", "RadioButton1", "RadioButton2", "CheckBox1" })
        EXPECT_EQ(Window().Model().FindComponent(name), nullptr) << name;
    EXPECT_EQ(Tree().topLevelItem(0)->childCount(), Window().Form().ComponentCount());
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Window().Form() });

    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window().Model().FindComponent("RadioButton1"), &radio);
    EXPECT_EQ(Item("RadioButton1").parent(), &Item("GroupBox1"));
    EXPECT_TRUE(Item("GroupBox1").isSelected());
    EXPECT_EQ(radio.GetParentComponent(), &group);
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window().Model().FindComponent("GroupBox1"), nullptr);
}

TEST_F(StructureViewTest, ADropMovesAControlIntoAContainerThatTakesIt)
{
    TComponent& combo = Component("ComboBox1");
    Drag("ComboBox1", "GroupBox1");
    EXPECT_EQ(combo.GetParentComponent(), &Component("GroupBox1"));
    EXPECT_EQ(Item("ComboBox1").parent(), &Item("GroupBox1"));
    EXPECT_EQ(Window().Document().UndoText(), "Move ComboBox1");
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(combo.GetParentComponent(), nullptr);
    EXPECT_EQ(Item("ComboBox1").parent(), Tree().topLevelItem(0));
    QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(combo.GetParentComponent(), &Component("GroupBox1"));

    // A page control takes pages only; a memo takes nothing.
    TComponent& pages = Window().Document().AddComponent(TPageControl::StaticClass(), nullptr, TPoint { 300, 200 });
    const size_t steps = Window().Document().UndoCount();
    for (const char* target : { pages.Name().c_str(), "Memo1" }) {
        Drag("StringGrid1", target);
        EXPECT_EQ(Component("StringGrid1").GetParentComponent(), nullptr) << target;
        EXPECT_NE(Window().ErrorText().toStdString().find("cannot hold"), std::string::npos)
            << Window().ErrorText().toStdString();
    }
    EXPECT_EQ(Window().Document().UndoCount(), steps);

    // A drag that another view or program started is not taken.
    QMimeData foreign;
    foreign.setData("application/x-vantor52-components", "1:0\nStringGrid1");
    const QPoint at = Tree().visualItemRect(&Item("Memo1")).center();
    QDragEnterEvent enter(at, Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(Tree().viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}
