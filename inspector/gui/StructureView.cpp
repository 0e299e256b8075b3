/*
 * Shows a form's components as a tree and turns what the user does in it into signals, leaving the
 * form itself untouched. Refresh builds an item for each component the walk visits, stores the
 * component's address in the item and records the item in FItems, so that either can be found from
 * the other. SetSelection goes the other way and puts the window's selection on the items. Both
 * hold FShowing while they work, so that SelectionChanged does not take their changes for the
 * user's. The addresses are good only as long as the components live, so the tree has to be
 * refreshed when components come or go.
 */
#include "inspector/gui/StructureView.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"
#include "platform/formfile/FormKept.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QItemSelection>
#include <QMimeData>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <set>
#include <unordered_map>

namespace inspector::gui {

using namespace vcl;

namespace {

// The item data under this role is the component's address as a number; it owns nothing.
constexpr int ComponentRole = Qt::UserRole + 1;

// A placeholder shows the class its text names, marked as unknown.
QString Label(const TComponent& component)
{
    QString label = ToQt(component.Name()) + ": " + ToQt(FormClassName(component));
    if (IsUnknownClass(component))
        label += ' ' + translate("StructureView", "(unknown)");
    return label;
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

    // The item's text is the whole label, such as "Ok: TButton", so the editor is filled from the
    // component instead and starts with "Ok".
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const auto* component = reinterpret_cast<TComponent*>(index.data(ComponentRole).value<quintptr>());
        if (line && component) {
            line->setText(ToQt(component->Name()));
            line->selectAll();
        }
    }

    // The base class is not called, since it would write the typed text into the item over the
    // label. Spaces around the name are dropped before it is passed on.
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
            if (!component || name == ToQt(component->Name()))
                return;
            // Asked once the editor has closed: the rename makes the tree
            // anew, items and editor with it.
            QMetaObject::invokeMethod(
                this,
                [this, component, name] {
                    // The call runs later from the event loop, and the tree may have been made
                    // anew by then. The address serves here as a key into FItems and is not
                    // followed, so a component that no longer has an item is not asked about.
                    if (ItemOf(*component))
                        emit RenameRequested(component, name);
                },
                Qt::QueuedConnection);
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
    // Taken before clear() deletes the items. What is noted is the closed items, not the open
    // ones, so a component that is new to the tree starts expanded. The addresses are compared and
    // never followed.
    std::set<const TComponent*> collapsed;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount() > 0 && !(*it)->isExpanded())
            collapsed.insert(ComponentOf(*it));
    }
    FShowing = true;
    // clear() drops the selection too, and with the signals held back nobody is told; SetSelection
    // has to be called to show it again.
    const QSignalBlocker blocker(this);
    clear();
    FItems.clear();
    // The walk goes depth first: an item's parent is the last one made a
    // level above it (a placeholder's children under it too).
    std::vector<QTreeWidgetItem*> path;
    WalkComponentTree(*FForm, [&](TComponent& component, int32_t depth) {
        QTreeWidgetItem* item = nullptr;
        if (depth == 0) {
            item = new QTreeWidgetItem(this);
            item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        } else {
            // With a form, a panel in it and a button in the panel, the path is form, panel,
            // button. If the next component has depth 1, its parent is path[0], the form, and the
            // resize to 1 below drops the panel and the button before it is added.
            item = new QTreeWidgetItem(path[static_cast<size_t>(depth) - 1]);
        }
        item->setText(0, Label(component));
        item->setData(0, ComponentRole, QVariant::fromValue(reinterpret_cast<quintptr>(&component)));
        // Without the editable flag F2 would open no editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        FItems[&component] = item;
        path.resize(static_cast<size_t>(depth));
        path.push_back(item);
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
    // Ordered by parent, then by row, so that siblings lie next to each other in rising order. A
    // component given twice takes one place.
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
    // Rows 2, 3, 4 and 7 of one parent become two ranges, 2 to 4 and 7 to 7. A range cannot span
    // two parents, so a change of parent ends a run as a gap does.
    for (auto it = rows.begin(); it != rows.end();) {
        auto last = it;
        for (auto next = std::next(it);
             next != rows.end() && next->first.first == it->first.first && next->first.second == last->first.second + 1;
             ++next)
            last = next;
        runs.append(QItemSelectionRange(it->second, last->second));
        it = std::next(last);
    }
    // An empty set of runs clears the selection.
    selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect);
    if (first) {
        // The first component given becomes the current item, matching the order SelectionChanged
        // reports. NoUpdate keeps this from undoing the ranges just selected.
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
    // The rest follow in tree order, without the current one again: with A, B and C selected and C
    // current, the result is C, A, B.
    for (QTreeWidgetItemIterator it(this, QTreeWidgetItemIterator::Selected); *it; ++it) {
        TComponent* component = ComponentOf(*it);
        if (selection.empty() || selection.front() != component)
            selection.push_back(component);
    }
    // An emptied selection is not asked for.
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

namespace {

const char* const ComponentsFormat = "application/x-vantor52-components";

// This view among the views of every running program.
QString ViewToken(const TStructureView* view)
{
    // Process 4242 with its view at 0x7f10 gives "4242:7f10". The process number tells programs
    // apart, the address the views within one.
    return QString::number(QCoreApplication::applicationPid()) + ":"
        + QString::number(reinterpret_cast<quintptr>(view), 16);
}

}

QStringList TStructureView::mimeTypes() const
{
    return { ComponentsFormat };
}

QMimeData* TStructureView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // The token is the first line and each name has a line of its own, the layout Dragged reads
    // back. The form is left out, as it cannot be moved into one of its own components.
    QStringList lines { ViewToken(this) };
    for (const QTreeWidgetItem* item : items) {
        if (const TComponent* component = ComponentOf(item); component && component != FForm)
            lines.push_back(ToQt(component->Name()));
    }
    auto* data = new QMimeData;
    data->setData(ComponentsFormat, lines.join('\n').toUtf8());
    return data;
}

std::vector<TComponent*> TStructureView::Dragged(const QMimeData* data) const
{
    std::vector<TComponent*> components;
    if (!data || !data->hasFormat(ComponentsFormat))
        return components;
    const QStringList lines = QString::fromUtf8(data->data(ComponentsFormat)).split('\n');
    if (lines.isEmpty() || lines.front() != ViewToken(this))
        return components;
    // Starts after the token. The names are looked up in the form as it is now, so one that is no
    // longer found is passed over.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (TComponent* component = FForm->FindComponent(FromQt(lines[i])))
            components.push_back(component);
    }
    return components;
}

void TStructureView::dragEnterEvent(QDragEnterEvent* event)
{
    QTreeWidget::dragEnterEvent(event);
    // The base class has answered by its own rules; for a drag of this view's components that
    // answer is replaced with a move.
    if (!Dragged(event->mimeData()).empty()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void TStructureView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event);
    if (!Dragged(event->mimeData()).empty()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TStructureView::dropEvent(QDropEvent* event)
{
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* target = itemAt(at);
    // Near an item's top or bottom edge the drop is between two items:
    // into the parent that holds them, as the tree shows it.
    if (target) {
        const QRect rect = visualItemRect(target);
        // A row 20 pixels high has a margin of 4: with its top at 100 and its bottom at 119, 100
        // to 103 and 116 to 119 count as the edges. The lower bound of 2 keeps the edges reachable
        // on very low rows.
        const int margin = std::clamp(rect.height() / 5, 2, 12);
        if (at.y() < rect.top() + margin || at.y() > rect.bottom() - margin)
            target = target->parent();
    }
    // No target means the form: the drop was on the empty area, or at the edge of the form's own
    // item, which has no parent.
    TComponent* parent = target ? ComponentOf(target) : FForm;
    const std::vector<TComponent*> moved = Dragged(event->mimeData());
    // The tree is made anew from the form once the move is done; Qt's own
    // move of the items is not wanted.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!moved.empty())
        emit ReparentRequested(moved, parent);
}

}
