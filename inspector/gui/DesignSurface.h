#pragma once

// The design surface: the form and the components it owns drawn where
// their Left, Top, Width and Height put them; a paint draws only the
// components that meet the area exposed, found through an index of where
// they are. A click selects a component, Ctrl-click adds it to the
// selection or takes it out; dragging moves the selected components, a
// handle of a selected control resizes the selection, and a drag from the
// form's empty area (or with Ctrl, from inside a container) selects what
// the band meets within that one parent. Ctrl+arrows move the selection
// by a pixel and Shift+arrows resize it. With a class picked to place, a
// click asks for a component of it there. The surface writes nothing
// itself: it asks, and draws what it is told changed.

#include "inspector/gui/BoundsWrites.h"
#include "inspector/gui/SurfaceIndex.h"
#include "platform/Classes.h"

#include <QWidget>

#include <QRect>

#include <cstdint>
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
    // Values of these components changed: where they (and what they hold)
    // were and where they are now is drawn again, and nothing else.
    void ComponentsChanged(const std::vector<vcl::TPersistent*>& components);
    // Components came or went: where each is drawn is read again.
    void Reindex();
    // A click places a component of the class (nullptr: a click selects).
    void SetPlacing(const vcl::TClassInfo* classInfo);
    const vcl::TClassInfo* Placing() const { return FPlacing; }

    // The component drawn at `point`: the topmost owned one whose visible
    // part is there, else the form; nullptr outside the form.
    vcl::TComponent* ComponentAt(const QPoint& point) const;
    // Where the component is drawn; empty for one without a position.
    QRect BoundsOf(vcl::TComponent& component) const;
    // Where the component's client area starts: the point its children's
    // Left and Top count from.
    QPoint ClientOrigin(vcl::TComponent& component) const;
    // What the form's text nested in what (a button in a placeholder), read
    // once while the surface's index is made.
    const TTextNesting& Nesting() const { return Index().Nesting(); }
    // The resize handle's square for the edges given (-1: left or top, 0:
    // the middle, 1: right or bottom).
    static QRect HandleRect(const QRect& bounds, int horizontal, int vertical);

    QSize sizeHint() const override;

signals:
    void SelectionRequested(const std::vector<vcl::TPersistent*>& selection);
    // A drag, a handle or a key shifts the selected controls' edges;
    // nothing is written yet.
    void BoundsChangeRequested(const inspector::gui::TEdgeShift& shift);
    // A click with a class picked: in `hit` (the form or a component) at
    // `at` on the surface.
    void PlaceRequested(vcl::TComponent* hit, const QPoint& at);
    // Escape while placing: the pick is dropped.
    void PlacingCancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class TGesture : uint8_t { gsNone, gsPressed, gsMoving, gsResizing, gsBanding };

    // A component freed or taken from the form is no longer drawn.
    void ComponentRemoved(vcl::TComponent& owner, vcl::TComponent& component) override;
    void WatchedFreed(vcl::TComponent& component) override;
    QRect FormBounds() const;
    QRect ClientArea() const;
    bool IsSelected(const vcl::TPersistent* component) const;
    const TSurfaceIndex& Index() const;
    // Where the component is drawn, given what the form's text nested in
    // what (the index reads that once for all of them).
    QRect Placed(vcl::TComponent& component, const TTextNesting& nesting) const;

    // Where the indexed component is drawn now: while a drag or a handle
    // shifts the selection, where it would be after the write.
    QRect Shown(int index) const;
    // What of the surface the component may draw on: the client area
    // within each of its parents.
    QRect ParentClip(int index) const;
    // The selected control whose handle is at `point`, and which handle.
    bool HandleAt(const QPoint& point, int& horizontal, int& vertical) const;
    // The container a band started at `point` selects in.
    vcl::TComponent* BandParent(const QPoint& point, bool inside) const;
    // What the gesture's drawing covers: the band, or the shifted controls.
    QRect GestureArea() const;
    void FinishBand();
    // The resize cursor over a handle, the cross while placing.
    void UpdateCursor(const QPoint& point);
    void EndGesture();
    void PaintHandles(QPainter& painter, const QRect& bounds, const QColor& colour) const;

    vcl::TComponent* FForm = nullptr;
    std::vector<vcl::TPersistent*> FSelection;
    std::unordered_set<const vcl::TPersistent*> FSelected;
    mutable TSurfaceIndex FIndex;
    const vcl::TClassInfo* FPlacing = nullptr;

    TGesture FGesture = TGesture::gsNone;
    QPoint FPressedAt;
    vcl::TComponent* FPressedOn = nullptr;
    Qt::KeyboardModifiers FPressModifiers;
    // The handle a resize drags: which edges follow the mouse.
    int FHandleX = 0;
    int FHandleY = 0;
    TEdgeShift FShift;
    QRect FBand;
    QRect FDrawnArea;
    vcl::TComponent* FBandParent = nullptr;
};

}
