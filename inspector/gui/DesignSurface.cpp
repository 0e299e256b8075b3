/*
 * Draws a form and its components and turns mouse and key events on that picture into signals. A
 * press on a handle starts a resize at once; any other press waits until the mouse has gone far
 * enough to make it a move or a band, and the release ends the gesture before it emits the
 * request. Painting and hit tests share one index of rectangles, filled on demand through Index(),
 * and Shown() lays the shift of a running drag over it. Code that changes the form or its
 * components has to invalidate that index.
 */
#include "inspector/gui/DesignSurface.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/gui/Colours.h"
#include "inspector/gui/DesignPainting.h"
#include "inspector/gui/QtText.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/TypInfo.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace inspector::gui {

using namespace vcl;

namespace {

// Where the form's client area starts on the surface, below its caption.
constexpr int Margin = 8;
constexpr int CaptionHeight = 20;
constexpr int Handle = 5;
// A handle takes a press a little beyond its square.
constexpr int HandleGrip = 2;
// Compared with the sum of both offsets: a press that wanders by (1, 1) is still a click, one that
// goes (2, 1) is a drag.
constexpr int DragThreshold = 3;

std::string TextOf(const TObject& object, const char* name)
{
    const PPropInfo prop = GetPropInfo(&object, name, KindBit(TTypeKind::tkLString) | KindBit(TTypeKind::tkString));
    return prop ? GetStrProp(&object, prop) : std::string();
}

QColor ColorOf(const TObject& object, QColor fallback)
{
    int32_t color = 0;
    if (!ReadOrd(object, "Color", color))
        return fallback;
    // Red is in the lowest byte, the reverse of QRgb: 0x00FF8000 gives red 0, green 128 and blue
    // 255.
    const int32_t rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Whether the component takes controls inside it.
bool IsContainer(const TComponent& component)
{
    static const TControl probe;
    const auto* control = dynamic_cast<const TControl*>(&component);
    return control && control->AcceptsControl(probe);
}

}

// The index holds a callback into this surface and gets its rectangles from Placed, so painting,
// hit tests and BoundsOf agree on where a component is. Watching the form is what brings
// ComponentRemoved and WatchedFreed.
TDesignSurface::TDesignSurface(TComponent& form, QWidget* parent)
    : QWidget(parent)
    , FForm(&form)
    , FIndex([this](TComponent& component, const TTextNesting& nesting) { return Placed(component, nesting); }, Handle)
{
    setObjectName("designSurface");
    Watch(form);
    // The cursor tells a handle when the mouse is over one.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TDesignSurface::SetForm(TComponent& form)
{
    if (FForm)
        Unwatch(*FForm);
    FForm = &form;
    Watch(form);
    FSelection.clear();
    FSelected.clear();
    EndGesture();
    FIndex.Invalidate();
    updateGeometry();
    update();
}

void TDesignSurface::SetSelection(const std::vector<TPersistent*>& selection)
{
    FSelection = selection;
    // The same pointers twice: the vector keeps the order for requests and comparisons, the set
    // makes IsSelected quick while painting. The two must change together, as here and in SetForm.
    FSelected = std::unordered_set<const TPersistent*>(selection.begin(), selection.end());
    update();
}

void TDesignSurface::SetPlacing(const TClassInfo* classInfo)
{
    FPlacing = classInfo;
    UpdateCursor(mapFromGlobal(QCursor::pos()));
}

void TDesignSurface::ComponentRemoved(TComponent&, TComponent&)
{
    // The removed component may be the one pressed on or the band's container, so both pointers
    // are cleared before anything can read them.
    EndGesture();
    Reindex();
}

void TDesignSurface::WatchedFreed(TComponent&)
{
    FIndex.Invalidate();
}

void TDesignSurface::Reindex()
{
    FIndex.Invalidate();
    updateGeometry();
    update();
}

void TDesignSurface::ComponentsChanged(const std::vector<TPersistent*>& components)
{
    Index();
    std::vector<QRect> changed;
    for (TPersistent* each : components) {
        auto* component = dynamic_cast<TComponent*>(each);
        // The form's own values move or colour everything on it; a
        // component new to the form, or in another parent now, places
        // others anew.
        const int index = component ? FIndex.IndexOf(component) : -1;
        // One component that cannot be updated in place ends the partial repaint: Reindex redraws
        // the whole surface, so the areas gathered so far can be dropped.
        if (index < 0 || !FIndex.Update(*component, changed)) {
            Reindex();
            return;
        }
        // Its caption or colour may be all that changed.
        changed.push_back(FIndex.Bounds(index).adjusted(-Handle, -Handle, Handle, Handle));
    }
    for (const QRect& area : changed)
        update(area);
}

const TSurfaceIndex& TDesignSurface::Index() const
{
    // FIndex is mutable so that const queries can fill it on demand. Helpers that read FIndex
    // directly, such as Shown and ParentClip, count on a caller having come through here first.
    FIndex.Ensure(*FForm, FormBounds());
    return FIndex;
}

bool TDesignSurface::IsSelected(const TPersistent* component) const
{
    return FSelected.count(component) != 0;
}

QRect TDesignSurface::FormBounds() const
{
    // Starting values for a form that gives no size. The clamps keep the picture usable: a Width
    // of 10 is drawn as 40, and the height is at least 30, so some client area stays below the
    // caption.
    int32_t width = 400;
    int32_t height = 300;
    ReadOrd(*FForm, "Width", width);
    ReadOrd(*FForm, "Height", height);
    width = std::clamp(width, 40, 4000);
    height = std::clamp(height, CaptionHeight + 10, 4000);
    return QRect(Margin, Margin, width, height);
}

QRect TDesignSurface::ClientArea() const
{
    return FormBounds().adjusted(1, CaptionHeight, -1, -1);
}

QRect TDesignSurface::BoundsOf(TComponent& component) const
{
    if (&component == FForm)
        return FormBounds();
    return Placed(component, Index().Nesting());
}

// Takes the nesting as an argument and does not ask Index() for it, because the index itself calls
// this and would be entered again.
QRect TDesignSurface::Placed(TComponent& component, const TTextNesting& nesting) const
{
    if (&component == FForm)
        return FormBounds();
    TRect bounds;
    if (!ClientBounds(*FForm, component, nesting, bounds))
        return QRect();
    const QRect form = FormBounds();
    // Right and Bottom lie one past the last pixel, so plain differences give the size: client
    // bounds (10, 10, 85, 35) on the form at (8, 8) become 75 by 25 at (18, 38).
    return QRect(form.left() + bounds.Left, form.top() + CaptionHeight + bounds.Top, bounds.Right - bounds.Left,
        bounds.Bottom - bounds.Top);
}

QPoint TDesignSurface::ClientOrigin(TComponent& component) const
{
    if (&component == FForm)
        return FormBounds().topLeft() + QPoint(0, CaptionHeight);
    return BoundsOf(component).topLeft();
}

QSize TDesignSurface::sizeHint() const
{
    const QRect form = FormBounds();
    return QSize(form.right() + Margin, form.bottom() + Margin);
}

// Starts from the indexed rectangle and adds the shift only while moving or resizing. Nothing is
// stored, so resetting the gesture is enough to bring back the indexed place.
QRect TDesignSurface::Shown(int index) const
{
    QRect bounds = FIndex.Bounds(index);
    if ((FGesture != TGesture::gsMoving && FGesture != TGesture::gsResizing) || bounds.isEmpty())
        return bounds;
    const auto selected = [this](const TComponent& component) { return IsSelected(&component); };
    const auto shifted
        = [&](int each) { return IsShownShifted(*FForm, FIndex.Component(each), FShift, selected, FIndex.Nesting()); };
    if (IsSelected(&FIndex.Component(index)) && shifted(index))
        bounds = Shifted(bounds, FShift);
    // What a shifted control holds goes with its top-left corner.
    for (int parent = FIndex.ParentOf(index); parent >= 0; parent = FIndex.ParentOf(parent)) {
        // Only the left and top shifts carry the children: dragging a parent's left edge by -4
        // takes them 4 pixels left, while dragging its right edge by 5 leaves them where they are.
        if (IsSelected(&FIndex.Component(parent)) && shifted(parent))
            bounds.translate(FShift.Left, FShift.Top);
    }
    return bounds;
}

QRect TDesignSurface::ParentClip(int index) const
{
    QRect clip = ClientArea();
    for (int parent = FIndex.ParentOf(index); parent >= 0 && !clip.isEmpty(); parent = FIndex.ParentOf(parent))
        clip = clip.intersected(Shown(parent));
    return clip;
}

TComponent* TDesignSurface::ComponentAt(const QPoint& point) const
{
    const std::vector<int> found = Index().ComponentsIn(QRect(point, QSize(1, 1)));
    // The index lists parents before what they hold, so walking backwards meets the topmost first.
    // The clip test keeps a button that hangs out of its panel from being hit where it is not
    // drawn.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (FIndex.Bounds(*it).intersected(ParentClip(*it)).contains(point))
            return &FIndex.Component(*it);
    }
    return FormBounds().contains(point) ? FForm : nullptr;
}

QRect TDesignSurface::HandleRect(const QRect& bounds, int horizontal, int vertical)
{
    const int x = horizontal < 0 ? bounds.left() : horizontal > 0 ? bounds.right() : bounds.center().x();
    const int y = vertical < 0 ? bounds.top() : vertical > 0 ? bounds.bottom() : bounds.center().y();
    // right() and bottom() are the last pixels inside: bounds at (10, 10) of 50 by 20 put the
    // bottom-right handle at (57, 27), reaching 2 pixels past the corner pixel (59, 29).
    return QRect(QPoint(x, y) - QPoint(Handle / 2, Handle / 2), QSize(Handle, Handle));
}

bool TDesignSurface::HandleAt(const QPoint& point, int& horizontal, int& vertical) const
{
    const std::vector<int> found = Index().ComponentsIn(QRect(point, QSize(1, 1)));
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        TComponent& component = FIndex.Component(*it);
        if (!IsSelected(&component) || !IsResizable(*FForm, component))
            continue;
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                if ((x != 0 || y != 0)
                    && HandleRect(FIndex.Bounds(*it), x, y)
                           .adjusted(-HandleGrip, -HandleGrip, HandleGrip, HandleGrip)
                           .contains(point)) {
                    horizontal = x;
                    vertical = y;
                    return true;
                }
            }
        }
    }
    return false;
}

void TDesignSurface::PaintHandles(QPainter& painter, const QRect& bounds, const QColor& colour) const
{
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            if (x != 0 || y != 0)
                painter.fillRect(HandleRect(bounds, x, y), colour);
}

void TDesignSurface::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect();
    QPainter painter(this);
    painter.setClipRect(exposed);
    painter.fillRect(exposed, palette().dark());
    const QRect form = FormBounds();
    const QColor formColour = ColorOf(*FForm, palette().window().color());
    painter.fillRect(form, formColour);
    const QRect caption(form.left(), form.top(), form.width(), CaptionHeight);
    painter.fillRect(caption, palette().highlight());
    painter.setPen(palette().highlightedText().color());
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::TextSingleLine, ToQt(TextOf(*FForm, "Caption")));
    painter.setPen(palette().shadow().color());
    painter.drawRect(form.adjusted(0, 0, -1, -1));

    // While the selection is dragged, what is drawn in the exposed area
    // may come from as far away as the shift reaches.
    QRect wanted = exposed;
    if (FGesture == TGesture::gsMoving || FGesture == TGesture::gsResizing) {
        // When a drag has gone 30 pixels to the right, a control indexed 30 pixels left of the
        // exposed area is drawn inside it, so the search is widened by the larger shift in each
        // direction.
        const int dx = std::max(std::abs(FShift.Left), std::abs(FShift.Right));
        const int dy = std::max(std::abs(FShift.Top), std::abs(FShift.Bottom));
        wanted.adjust(-dx, -dy, dx, dy);
    }
    // Parents before what they hold, each within the ones it is in.
    std::vector<QRect> selected;
    painter.save();
    for (const int index : Index().ComponentsIn(wanted)) {
        const QRect bounds = Shown(index);
        if (bounds.isEmpty())
            continue;
        TComponent& component = FIndex.Component(index);
        // Noted before the clip test, because the handles are painted later without the parents'
        // clip: a selected control hidden by its parent still shows them.
        if (IsSelected(&component))
            selected.push_back(bounds);
        const QRect clip = ParentClip(index).intersected(exposed);
        if (!bounds.intersects(clip))
            continue;
        painter.setClipRect(clip);
        PaintComponent(painter, *this, component, bounds);
    }
    painter.restore();

    const QColor handle = ReadableOn(formColour, palette());
    if (IsSelected(FForm))
        PaintHandles(painter, form, handle);
    for (const QRect& bounds : selected)
        PaintHandles(painter, bounds, handle);
    if (FGesture == TGesture::gsBanding) {
        QPen pen(ReadableOn(formColour, palette()), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(FBand.normalized().adjusted(0, 0, -1, -1));
    }
}

TComponent* TDesignSurface::BandParent(const QPoint& point, bool inside) const
{
    TComponent* hit = ComponentAt(point);
    if (!hit || hit == FForm || !inside)
        return FForm;
    // The innermost container there.
    for (TComponent* each = hit; each; each = each->GetParentComponent()) {
        // The climb ends at anything the form does not own, the form itself included, and the band
        // then selects on the form. With Ctrl, a drag from a button that takes no controls climbs
        // to the panel around it.
        if (each->Owner() != FForm)
            break;
        if (IsContainer(*each))
            return each;
    }
    return FForm;
}

QRect TDesignSurface::GestureArea() const
{
    if (FGesture == TGesture::gsBanding)
        return FBand.normalized().adjusted(-1, -1, 1, 1);
    if (FGesture != TGesture::gsMoving && FGesture != TGesture::gsResizing)
        return QRect();
    // What the shifted components cover; what they hold is within them.
    QRect area;
    const auto selected = [this](const TComponent& component) { return IsSelected(&component); };
    for (TPersistent* each : FSelection) {
        const int index = FIndex.IndexOf(dynamic_cast<TComponent*>(each));
        if (index >= 0 && IsShownShifted(*FForm, FIndex.Component(index), FShift, selected, FIndex.Nesting()))
            area |= Shown(index).adjusted(-Handle, -Handle, Handle, Handle);
    }
    return area;
}

// Asks for the repaint before clearing FDrawnArea, the only record of what the gesture last drew.
// FPressModifiers is left as it is, since mouseReleaseEvent and FinishBand read it after calling
// this.
void TDesignSurface::EndGesture()
{
    if (!FDrawnArea.isNull())
        update(FDrawnArea);
    FDrawnArea = QRect();
    FGesture = TGesture::gsNone;
    FShift = {};
    FBand = QRect();
    FPressedOn = nullptr;
    FBandParent = nullptr;
}

void TDesignSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    EndGesture();
    const QPoint at = event->position().toPoint();
    TComponent* hit = ComponentAt(at);
    if (!hit)
        return;
    if (FPlacing) {
        emit PlaceRequested(hit, at);
        return;
    }
    FPressedAt = at;
    FPressModifiers = event->modifiers();
    // Ctrl passes over the handles, so a Ctrl-drag that starts on one draws a band.
    if (!(FPressModifiers & Qt::ControlModifier) && HandleAt(at, FHandleX, FHandleY)) {
        FGesture = TGesture::gsResizing;
        return;
    }
    FGesture = TGesture::gsPressed;
    FPressedOn = hit;
    // Ctrl-click toggles, and a click on the form's empty area selects the
    // form, on release: a drag draws a band instead.
    if ((FPressModifiers & Qt::ControlModifier) || hit == FForm)
        return;
    // Asked on the press and not on the release, so that a drag which follows moves the component
    // just pressed. One already selected asks for nothing, and the drag takes the whole selection
    // along.
    if (!IsSelected(hit))
        emit SelectionRequested({ hit });
}

void TDesignSurface::UpdateCursor(const QPoint& point)
{
    int horizontal = 0;
    int vertical = 0;
    Qt::CursorShape shape = FPlacing ? Qt::CrossCursor : Qt::ArrowCursor;
    if (!FPlacing && HandleAt(point, horizontal, vertical)) {
        // Equal signs are the top-left and bottom-right corners, which share the falling diagonal;
        // (1, -1) and (-1, 1) take the rising one. A hit is never (0, 0).
        shape = horizontal == 0 ? Qt::SizeVerCursor
            : vertical == 0     ? Qt::SizeHorCursor
            : horizontal == vertical ? Qt::SizeFDiagCursor
                                     : Qt::SizeBDiagCursor;
    }
    if (cursor().shape() != shape)
        setCursor(shape);
}

void TDesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        UpdateCursor(event->position().toPoint());
        return;
    }
    if (FGesture == TGesture::gsNone)
        return;
    const QPoint offset = event->position().toPoint() - FPressedAt;
    if (FGesture == TGesture::gsPressed) {
        if (offset.manhattanLength() < DragThreshold)
            return;
        const bool inside = FPressModifiers & Qt::ControlModifier;
        if (inside || FPressedOn == FForm) {
            FGesture = TGesture::gsBanding;
            FBandParent = BandParent(FPressedAt, inside);
        } else if (!FSelection.empty() && !IsSelected(FForm)) {
            FGesture = TGesture::gsMoving;
        } else {
            return;
        }
    }
    // Where the selection was drawn before the gesture moved it.
    if (FDrawnArea.isNull() && FGesture != TGesture::gsBanding)
        FDrawnArea = GestureArea();
    switch (FGesture) {
    case TGesture::gsMoving:
        FShift = TEdgeShift::Move(offset);
        break;
    case TGesture::gsResizing:
        // An edge follows the mouse only if the handle lies on it: an offset of (12, 5) gives { 0,
        // 0, 12, 5 } from the bottom-right handle, { 12, 5, 0, 0 } from the top-left and { 0, 0,
        // 12, 0 } from the right middle.
        FShift = { FHandleX < 0 ? offset.x() : 0, FHandleY < 0 ? offset.y() : 0, FHandleX > 0 ? offset.x() : 0,
            FHandleY > 0 ? offset.y() : 0 };
        break;
    case TGesture::gsBanding:
        // Dragging up or left turns this rectangle inside out, so its readers call normalized()
        // first.
        FBand = QRect(FPressedAt, event->position().toPoint());
        break;
    default:
        break;
    }
    // Only where the gesture drew before and draws now.
    const QRect now = GestureArea();
    update(FDrawnArea | now);
    FDrawnArea = now;
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Copied because EndGesture resets them, and it has to run before the signals: a slot may
    // change the form or the selection and should find no gesture half done.
    const TGesture gesture = FGesture;
    const TEdgeShift shift = FShift;
    TComponent* pressedOn = FPressedOn;
    if (gesture == TGesture::gsBanding) {
        FinishBand();
        return;
    }
    EndGesture();
    if (gesture == TGesture::gsPressed && pressedOn == FForm && !(FPressModifiers & Qt::ControlModifier)) {
        if (FSelection != std::vector<TPersistent*> { FForm })
            emit SelectionRequested({ FForm });
    } else if (gesture == TGesture::gsPressed && pressedOn && (FPressModifiers & Qt::ControlModifier)) {
        std::vector<TPersistent*> selection = FSelection;
        const auto found = std::find(selection.begin(), selection.end(), pressedOn);
        // The last selected component cannot be toggled off, so a Ctrl-click never empties the
        // selection.
        if (found == selection.end())
            selection.push_back(pressedOn);
        else if (selection.size() > 1)
            selection.erase(found);
        if (selection != FSelection)
            emit SelectionRequested(selection);
    } else if ((gesture == TGesture::gsMoving || gesture == TGesture::gsResizing) && !shift.IsNull()) {
        emit BoundsChangeRequested(shift);
    }
}

// The band selects the components it meets that sit directly in the one
// container it started in; Shift adds them to the selection. A band that
// meets none selects the container.
void TDesignSurface::FinishBand()
{
    // The band and its container are read before EndGesture clears them. Below, -1 stands for the
    // form as a parent index.
    const QRect band = FBand.normalized();
    TComponent* parent = FBandParent ? FBandParent : FForm;
    const bool adds = FPressModifiers & Qt::ShiftModifier;
    EndGesture();
    const int parentIndex = parent == FForm ? -1 : FIndex.IndexOf(parent);
    std::vector<TPersistent*> selection;
    if (adds) {
        // The form is left out, or it would stay selected along with the components the band adds.
        for (TPersistent* each : FSelection) {
            if (each != FForm)
                selection.push_back(each);
        }
    }
    const std::unordered_set<const TPersistent*> had(selection.begin(), selection.end());
    for (const int index : Index().ComponentsIn(band)) {
        TComponent& component = FIndex.Component(index);
        // The parent test leaves out what lies deeper: a band over a panel on the form takes the
        // panel, not its buttons.
        if (FIndex.ParentOf(index) == parentIndex && FIndex.Bounds(index).intersects(band) && !had.count(&component))
            selection.push_back(&component);
    }
    if (selection.empty())
        selection.push_back(parent);
    if (selection != FSelection)
        emit SelectionRequested(selection);
}

void TDesignSurface::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // One Escape undoes one thing, a drag first and then the pick. After a cancelled drag the
        // gesture is gsNone, so further moves and the release are ignored while the button is
        // still held.
        if (FGesture != TGesture::gsNone) {
            EndGesture();
            return;
        }
        if (FPlacing) {
            emit PlacingCancelled();
            return;
        }
    }
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left:
        by = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        by = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        by = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        by = QPoint(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Some platforms flag the arrow keys as keypad keys, which would make the exact comparisons
    // below fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Exact matches, so Ctrl+Shift with an arrow goes to the base class. Shift+Right asks for { 0,
    // 0, 1, 0 }, one pixel wider, and Shift+Left for { 0, 0, -1, 0 }, one narrower.
    if (modifiers == Qt::ControlModifier)
        emit BoundsChangeRequested(TEdgeShift::Move(by));
    else if (modifiers == Qt::ShiftModifier)
        emit BoundsChangeRequested({ 0, 0, by.x(), by.y() });
    else
        QWidget::keyPressEvent(event);
}

}
