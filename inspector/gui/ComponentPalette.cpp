/*
 * Lists the registered classes a form can hold and reports which one is picked or asked for. The
 * list selection is the only record of the pick: Picked reads it back through the item's text, and
 * a change of it, by the user or through Pick, emits PickChanged. PlacementParent then finds the
 * container under the click that a new control would go into.
 */
#include "inspector/gui/ComponentPalette.h"

#include "inspector/core/FormEditing.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"
#include "platform/Controls.h"

#include <QKeyEvent>

#include <memory>

namespace inspector::gui {

using namespace vcl;

TComponentPalette::TComponentPalette(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName("componentPalette");
    setSelectionMode(QAbstractItemView::SingleSelection);
    setToolTip(translate("ComponentPalette", "Pick a class, then click on the form to place it there, or press Enter"));
    for (const TClassInfo* info : RegisteredClasses()) {
        try {
            // Only what a form can hold, as adding one checks it.
            ComponentClass(info->ClassName());
        } catch (const EComponentError&) {
            continue;
        }
        addItem(ToQt(info->ClassName()));
    }
    // Done before the signals are connected, so building the list reports no pick.
    setCurrentRow(-1);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { emit PickChanged(Picked()); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (const TClassInfo* picked = Picked())
            emit AddRequested(*picked);
    });
}

const TClassInfo* TComponentPalette::Picked() const
{
    const QList<QListWidgetItem*> picked = selectedItems();
    // The item's text doubles as the key into the class registry, so it must stay the exact class
    // name.
    return picked.isEmpty() ? nullptr : GetClass(FromQt(picked.front()->text()));
}

int TComponentPalette::RowOf(const std::string& className) const
{
    const QList<QListWidgetItem*> found = findItems(ToQt(className), Qt::MatchExactly);
    return found.isEmpty() ? -1 : row(found.front());
}

void TComponentPalette::Pick(const TClassInfo* classInfo)
{
    const int line = classInfo ? RowOf(classInfo->ClassName()) : -1;
    // Covers both a null class and one that is not in the list; either way the pick is dropped.
    if (line < 0) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::Clear);
        return;
    }
    setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
}

void TComponentPalette::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape are consumed only while a class is picked; otherwise they reach the base
    // class like other keys.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const TClassInfo* picked = Picked()) {
            emit AddRequested(*picked);
            return;
        }
        break;
    case Qt::Key_Escape:
        if (Picked()) {
            Pick(nullptr);
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

TComponent* PlacementParent(TComponent& form, const TClassInfo& classInfo, TComponent* hit)
{
    // Only controls go inside others; asked of a component of the class
    // made for the question.
    const std::unique_ptr<TComponent> probe = classInfo.NewInstance();
    const auto* control = dynamic_cast<const TControl*>(probe.get());
    // A component that is not a control gets no parent.
    if (!control)
        return nullptr;
    int32_t guard = form.ComponentCount();
    // Climbs from the component hit to the nearest one that accepts the control, stopping at the
    // form or at something the form does not own. The guard bounds the climb by the number of
    // components.
    for (TComponent* each = hit; each && each != &form && each->Owner() == &form && --guard >= 0;
         each = each->GetParentComponent()) {
        if (const auto* container = dynamic_cast<const TControl*>(each); container && container->AcceptsControl(*control))
            return each;
    }
    return nullptr;
}

}
