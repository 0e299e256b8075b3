#pragma once

// The design surface: the form and the components it owns drawn where
// their Left, Top, Width and Height put them; a paint draws only the
// components that meet the area exposed. A click selects a component,
// Ctrl-click adds it to the selection or takes it out, and dragging moves
// the selected components.

#include "platform/Classes.h"

#include <QWidget>

#include <QRect>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace inspector::gui {

class TDesignSurface : public QWidget {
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
    QRect FormBounds() const;
    bool IsSelected(const vcl::TPersistent* component) const;

    // Where the selected component is drawn, with its handles.
    QRect SelectedArea(const QRect& bounds) const;

    vcl::TComponent* FForm = nullptr;
    std::vector<vcl::TPersistent*> FSelection;
    std::unordered_set<const vcl::TPersistent*> FSelected;
    // Where each component was last drawn, so a change repaints its old
    // place too.
    std::unordered_map<const vcl::TComponent*, QRect> FDrawn;
    QPoint FPressedAt;
    QPoint FDragOffset;
    bool FDragging = false;
};

}
