#include "inspector/gui/StructureView.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/gui/QtText.h"

#include <QDropEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <set>
#include <unordered_map>

namespace inspector::gui {

using namespace vcl;

namespace {

constexpr int ComponentRole = Qt::UserRole + 1;

QString Label(const TComponent& component)
{
    return ToQt(component.Name()) + ": " + ToQt(component.ClassName());
}

// F2 edits the name alone; what is typed goes to `rename`, never into the
// item, which shows the form as it is.
class TNameDelegate : public QStyledItemDelegate {
public:
    TNameDelegate(std::function<void(const QModelIndex&, const QString&)> rename, QObject* parent)
        : QStyledItemDelegate(parent)
        , FRename(std::move(rename))
    {
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const auto* component = reinterpret_cast<TComponent*>(index.data(ComponentRole).value<quintptr>());
        if (line && component) {
            line->setText(ToQt(component->Name()));
            line->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            FRename(index, line->text().trimmed());
    }

private:
    std::function<void(const QModelIndex&, const QString&)> FRename;
};

}

TStructureView::TStructureView(TComponent& form, QWidget* parent)
    : QTreeWidget(parent)
    , FForm(&form)
{
    setObjectName("structureView");
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TStructureView::SelectionChanged);
    setItemDelegate(new TNameDelegate(
        [this](const QModelIndex& index, const QString& name) {
            auto* component = reinterpret_cast<TComponent*>(index.data(ComponentRole).value<quintptr>());
            if (component && name != ToQt(component->Name()))
                emit RenameRequested(component, name);
        },
        this));
    Refresh();
}

void TStructureView::SetForm(TComponent& form)
{
    FForm = &form;
    Refresh();
}

TComponent* TStructureView::ComponentOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TComponent*>(item->data(0, ComponentRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TStructureView::ItemOf(const TComponent& component) const
{
    const auto found = FItems.find(&component);
    return found != FItems.end() ? found->second : nullptr;
}

void TStructureView::Refresh()
{
    std::set<const TComponent*> collapsed;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount() > 0 && !(*it)->isExpanded())
            collapsed.insert(ComponentOf(*it));
    }
    FShowing = true;
    const QSignalBlocker blocker(this);
    clear();
    FItems.clear();
    std::unordered_map<const TComponent*, QTreeWidgetItem*>& items = FItems;
    WalkComponentTree(*FForm, [&](TComponent& component, int32_t depth) {
        QTreeWidgetItem* item = nullptr;
        if (depth == 0) {
            item = new QTreeWidgetItem(this);
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        } else {
            const TComponent* parent = component.GetParentComponent();
            const auto it = items.find(parent);
            item = new QTreeWidgetItem(it != items.end() ? it->second : items.at(FForm));
        }
        item->setText(0, Label(component));
        item->setData(0, ComponentRole, QVariant::fromValue(reinterpret_cast<quintptr>(&component)));
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        items[&component] = item;
    });
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setExpanded(!collapsed.count(ComponentOf(*it)));
    FShowing = false;
}

void TStructureView::SetSelection(const std::vector<TPersistent*>& selection)
{
    FShowing = true;
    const QSignalBlocker blocker(this);
    // One selection of runs of neighbouring rows, given at once: selecting
    // item by item costs the square of their number.
    QTreeWidgetItem* first = nullptr;
    std::map<std::pair<QTreeWidgetItem*, int>, QModelIndex> rows;
    for (TPersistent* selected : selection) {
        auto* component = dynamic_cast<TComponent*>(selected);
        QTreeWidgetItem* item = component ? ItemOf(*component) : nullptr;
        if (!item)
            continue;
        const QModelIndex index = indexFromItem(item);
        rows.emplace(std::make_pair(item->parent(), index.row()), index);
        if (!first)
            first = item;
    }
    QItemSelection runs;
    for (auto it = rows.begin(); it != rows.end();) {
        auto last = it;
        for (auto next = std::next(it);
             next != rows.end() && next->first.first == it->first.first && next->first.second == last->first.second + 1;
             ++next)
            last = next;
        runs.append(QItemSelectionRange(it->second, last->second));
        it = std::next(last);
    }
    selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect);
    if (first) {
        setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
        scrollToItem(first);
    }
    FShowing = false;
    viewport()->update();
}

void TStructureView::SelectionChanged()
{
    if (FShowing)
        return;
    std::vector<TPersistent*> selection;
    // The current item first: it is the component whose values the rows show.
    if (QTreeWidgetItem* current = currentItem(); current && current->isSelected())
        selection.push_back(ComponentOf(current));
    for (QTreeWidgetItemIterator it(this, QTreeWidgetItemIterator::Selected); *it; ++it) {
        TComponent* component = ComponentOf(*it);
        if (selection.empty() || selection.front() != component)
            selection.push_back(component);
    }
    if (!selection.empty())
        emit SelectionRequested(selection);
}

void TStructureView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit DeleteRequested();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TStructureView::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // Between two items, or on one that holds no controls: into the item's
    // parent, as the tree shows it.
    if (target && dropIndicatorPosition() != QAbstractItemView::OnItem)
        target = target->parent();
    TComponent* parent = target ? ComponentOf(target) : FForm;
    std::vector<TComponent*> moved;
    for (QTreeWidgetItem* item : selectedItems()) {
        TComponent* component = ComponentOf(item);
        if (component && component != FForm)
            moved.push_back(component);
    }
    // The tree is made anew from the form once the move is done; Qt's own
    // move of the items is not wanted.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!moved.empty())
        emit ReparentRequested(moved, parent);
}

}
