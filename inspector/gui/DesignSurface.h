#pragma once

// The design surface: the form and the components it owns drawn where
// their Left, Top, Width and Height put them. A click selects a component,
// Ctrl-click adds it to the selection or takes it out, and dragging moves
// the selected components.

#include "platform/Classes.h"

#include <QWidget>

#include <functional>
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

    vcl::TComponent* FForm = nullptr;
    std::vector<vcl::TPersistent*> FSelection;
    QPoint FPressedAt;
    QPoint FDragOffset;
    bool FDragging = false;
};

}
