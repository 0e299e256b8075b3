#pragma once

// The design surface: the form and the components it owns drawn where
// their Left, Top, Width and Height put them; a paint draws only the
// components that meet the area exposed. A click selects a component,
// Ctrl-click adds it to the selection or takes it out, and dragging moves
// the selected components.

#include "platform/Classes.h"

#include <QWidget>

#include <QRect>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace inspector::gui {

class TDesignSurface : public QWidget, private vcl::TComponentObserver {
    Q_OBJECT
public:
    // The form is not owned; it must outlive the surface, or be replaced
    // with SetForm first.
    explicit TDesignSurface(vcl::TComponent& form, QWidget* parent = nullptr);

    void SetForm(vcl::TComponent& form);
    void SetSelection(const std::vector<vcl::TPersistent*>& selection);
    // Values of these components changed: where they were and where they
    // are now is drawn again, and nothing else.
    void ComponentsChanged(const std::vector<vcl::TPersistent*>& components);
    // Components came or went: where each is drawn is read again.
    void Reindex();

    // The component drawn at `point`: the topmost owned one there, else
    // the form; nullptr outside the form.
    vcl::TComponent* ComponentAt(const QPoint& point) const;
    // Where the component is drawn; empty for one without a position.
    QRect BoundsOf(vcl::TComponent& component) const;

    QSize sizeHint() const override;

signals:
    void SelectionRequested(const std::vector<vcl::TPersistent*>& selection);
    // A drag moved every selected component by `offset`; nothing is
    // written yet.
    void MoveRequested(const QPoint& offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A component freed or taken from the form is no longer drawn.
    void ComponentRemoved(vcl::TComponent& owner, vcl::TComponent& component) override;
    void WatchedFreed(vcl::TComponent& component) override;
    QRect FormBounds() const;
    bool IsSelected(const vcl::TPersistent* component) const;

    // Where the selected component is drawn, with its handles.
    QRect SelectedArea(const QRect& bounds) const;
    // The index of where the components are, made on first use.
    void EnsureIndex();
    void AddToCells(int index);
    void RemoveFromCells(int index);
    // The components that may meet the area, in the form's order.
    std::vector<int> ComponentsIn(const QRect& area);

    vcl::TComponent* FForm = nullptr;
    std::vector<vcl::TPersistent*> FSelection;
    std::unordered_set<const vcl::TPersistent*> FSelected;
    // Where each component is drawn, by its place among the form's
    // components, and the components whose bounds meet each square cell
    // of the surface, so a paint finds what meets the exposed area
    // without looking at every component.
    bool FIndexed = false;
    std::vector<QRect> FBounds;
    std::unordered_map<const vcl::TComponent*, int> FIndexOf;
    std::unordered_map<int64_t, std::vector<int>> FCells;
    QPoint FPressedAt;
    QPoint FDragOffset;
    bool FDragging = false;
};

}
