#include "inspector/gui/GridAccessible.h"

#include "inspector/gui/GridModel.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace inspector::gui {

using namespace vcl;

namespace {

// One line of the grid, known by its place: the texts are read afresh
// whenever asked, so the item stays right after the rows are made anew.
class TLineAccessible : public QAccessibleInterface {
public:
    TLineAccessible(TPropertyGrid* grid, int line)
        : FGrid(grid)
        , FLine(line)
    {
    }

    bool isValid() const override { return Line() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FGrid ? FGrid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FGrid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    QString text(QAccessible::Text kind) const override
    {
        const TGridLine* line = Line();
        if (!line)
            return QString();
        try {
            switch (kind) {
            case QAccessible::Name:
                return ToQt(line->Row->Name());
            case QAccessible::Value: {
                // As the cell shows it: components that differ say so.
                dsgn::TPropertyEditor& editor = line->Row->Editor();
                if (editor.PropCount() > 1 && !editor.AllEqual())
                    return TPropertyGrid::tr("(different)");
                return ToQt(editor.GetVisualValue());
            }
            case QAccessible::Description:
                return FGrid->ToolTipOf(FLine);
            default:
                return QString();
            }
        } catch (const std::exception&) {
            return QString();
        }
    }

    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!Line())
            return QRect();
        const QRect line = FGrid->LineRect(FLine);
        return QRect(FGrid->viewport()->mapToGlobal(line.topLeft()), line.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const TGridLine* line = Line();
        if (!line) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = FLine == FGrid->CurrentLine();
        state.focused = state.selected && FGrid->hasFocus();
        state.expandable = line->Expandable;
        state.expanded = line->Expanded;
        state.collapsed = line->Expandable && !line->Expanded;
        state.readOnly = (AttributesOf(line->Row->Editor()) & dsgn::paReadOnly) != 0;
        return state;
    }

private:
    const TGridLine* Line() const
    {
        if (!FGrid || FLine < 0 || FLine >= static_cast<int>(FGrid->Lines().Lines().size()))
            return nullptr;
        return &FGrid->Lines().Lines()[static_cast<size_t>(FLine)];
    }

    QPointer<TPropertyGrid> FGrid;
    int FLine = 0;
};

class TGridAccessible : public QAccessibleWidget {
public:
    explicit TGridAccessible(TPropertyGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Tree)
    {
    }

    // The items go with the grid; those Qt's cache has already let go of
    // are known by their id, never by a pointer that may dangle.
    ~TGridAccessible() override
    {
        for (const QAccessible::Id id : FItems) {
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(Grid()->Lines().Lines().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The items by place live in Qt's cache until the grid goes.
        while (static_cast<int>(FItems.size()) <= index)
            FItems.push_back(QAccessible::registerAccessibleInterface(
                new TLineAccessible(Grid(), static_cast<int>(FItems.size()))));
        QAccessibleInterface* item = QAccessible::accessibleInterface(FItems[static_cast<size_t>(index)]);
        if (!item) {
            item = new TLineAccessible(Grid(), index);
            FItems[static_cast<size_t>(index)] = QAccessible::registerAccessibleInterface(item);
        }
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (size_t i = 0; i < FItems.size() && static_cast<int>(i) < childCount(); ++i) {
            if (QAccessible::accessibleInterface(FItems[i]) == child)
                return static_cast<int>(i);
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int count = childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* item = child(i);
            if (item->rect().contains(x, y))
                return item;
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const int current = Grid()->CurrentLine();
        return current >= 0 ? child(current) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return "Properties";
        return QAccessibleWidget::text(kind);
    }

private:
    TPropertyGrid* Grid() const { return static_cast<TPropertyGrid*>(widget()); }

    mutable std::vector<QAccessible::Id> FItems;
};

QAccessibleInterface* MakeGridAccessible(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<TPropertyGrid*>(object))
        return new TGridAccessible(grid);
    return nullptr;
}

}

void InstallGridAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&MakeGridAccessible);
        return true;
    }();
    (void)installed;
}

void NotifyCurrentLine(TPropertyGrid& grid)
{
    const int line = grid.CurrentLine();
    if (!QAccessible::isActive() || line < 0)
        return;
    QAccessibleEvent event(&grid, QAccessible::Focus);
    event.setChild(line);
    QAccessible::updateAccessibility(&event);
}

}
