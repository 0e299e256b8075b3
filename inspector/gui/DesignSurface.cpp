#include "inspector/gui/DesignSurface.h"

#include "inspector/core/ComponentTree.h"
#include "inspector/gui/Colours.h"
#include "inspector/gui/DesignPainting.h"
#include "inspector/gui/QtText.h"
#include "platform/Graphics.h"
#include "platform/TypInfo.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace inspector::gui {

using namespace vcl;

namespace {

// Where the form's client area starts on the surface, below its caption.
constexpr int Margin = 8;
constexpr int CaptionHeight = 20;
constexpr int Handle = 5;
constexpr int DragThreshold = 3;

// An ordinal published property; nullopt-like -1 flag when it is missing.
bool ReadOrd(const TObject& object, const char* name, int32_t& value)
{
    const PPropInfo prop = GetPropInfo(&object, name, KindBit(TTypeKind::tkInteger));
    if (!prop)
        return false;
    value = GetOrdProp(&object, prop);
    return true;
}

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
    const int32_t rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}

TDesignSurface::TDesignSurface(TComponent& form, QWidget* parent)
    : QWidget(parent)
    , FForm(&form)
{
    setObjectName("designSurface");
    Watch(form);
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
}

void TDesignSurface::SetForm(TComponent& form)
{
    if (FForm)
        Unwatch(*FForm);
    FForm = &form;
    Watch(form);
    FSelection.clear();
    FSelected.clear();
    FIndexed = false;
    updateGeometry();
    update();
}

void TDesignSurface::SetSelection(const std::vector<TPersistent*>& selection)
{
    FSelection = selection;
    FSelected = std::unordered_set<const TPersistent*>(selection.begin(), selection.end());
    update();
}

void TDesignSurface::ComponentRemoved(TComponent&, TComponent&)
{
    Reindex();
}

void TDesignSurface::WatchedFreed(TComponent&)
{
    FIndexed = false;
}

void TDesignSurface::Reindex()
{
    FIndexed = false;
    updateGeometry();
    update();
}

void TDesignSurface::ComponentsChanged(const std::vector<TPersistent*>& components)
{
    EnsureIndex();
    for (TPersistent* changed : components) {
        auto* component = dynamic_cast<TComponent*>(changed);
        const auto found = component ? FIndexOf.find(component) : FIndexOf.end();
        // The form's own values move or colour everything on it.
        if (found == FIndexOf.end()) {
            Reindex();
            return;
        }
        const int index = found->second;
        const QRect was = FBounds[static_cast<size_t>(index)];
        RemoveFromCells(index);
        FBounds[static_cast<size_t>(index)] = BoundsOf(*component);
        AddToCells(index);
        update(SelectedArea(was).united(SelectedArea(FBounds[static_cast<size_t>(index)])));
    }
}

namespace {

constexpr int CellSide = 128;

int64_t CellKey(int x, int y)
{
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

}

void TDesignSurface::EnsureIndex()
{
    if (FIndexed)
        return;
    FIndexed = true;
    FBounds.clear();
    FIndexOf.clear();
    FCells.clear();
    for (int32_t i = 0; i < FForm->ComponentCount(); ++i) {
        TComponent& component = *FForm->Components(i);
        FIndexOf[&component] = i;
        FBounds.push_back(BoundsOf(component));
        AddToCells(i);
    }
}

// Only the part on the form is drawn; the cells cover the form.
template<typename Visit>
void VisitCells(const QRect& bounds, const QRect& form, Visit visit)
{
    const QRect shown = bounds.intersected(form);
    if (shown.isEmpty())
        return;
    for (int x = shown.left() / CellSide; x <= shown.right() / CellSide; ++x)
        for (int y = shown.top() / CellSide; y <= shown.bottom() / CellSide; ++y)
            visit(CellKey(x, y));
}

void TDesignSurface::AddToCells(int index)
{
    VisitCells(SelectedArea(FBounds[static_cast<size_t>(index)]), FormBounds(),
        [&](int64_t key) { FCells[key].push_back(index); });
}

void TDesignSurface::RemoveFromCells(int index)
{
    VisitCells(SelectedArea(FBounds[static_cast<size_t>(index)]), FormBounds(), [&](int64_t key) {
        const auto cell = FCells.find(key);
        if (cell != FCells.end())
            std::erase(cell->second, index);
    });
}

std::vector<int> TDesignSurface::ComponentsIn(const QRect& area)
{
    EnsureIndex();
    std::vector<int> found;
    VisitCells(area, FormBounds(), [&](int64_t key) {
        const auto cell = FCells.find(key);
        if (cell != FCells.end())
            found.insert(found.end(), cell->second.begin(), cell->second.end());
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

QRect TDesignSurface::SelectedArea(const QRect& bounds) const
{
    return bounds.adjusted(-Handle, -Handle, Handle, Handle);
}

bool TDesignSurface::IsSelected(const TPersistent* component) const
{
    return FSelected.count(component) != 0;
}

QRect TDesignSurface::FormBounds() const
{
    int32_t width = 400;
    int32_t height = 300;
    ReadOrd(*FForm, "Width", width);
    ReadOrd(*FForm, "Height", height);
    width = std::clamp(width, 40, 4000);
    height = std::clamp(height, CaptionHeight + 10, 4000);
    return QRect(Margin, Margin, width, height);
}

QRect TDesignSurface::BoundsOf(TComponent& component) const
{
    if (&component == FForm)
        return FormBounds();
    TRect bounds;
    if (!ClientBounds(*FForm, component, bounds))
        return QRect();
    const QRect form = FormBounds();
    return QRect(form.left() + bounds.Left, form.top() + CaptionHeight + bounds.Top, bounds.Right - bounds.Left,
        bounds.Bottom - bounds.Top);
}

QSize TDesignSurface::sizeHint() const
{
    const QRect form = FormBounds();
    return QSize(form.right() + Margin, form.bottom() + Margin);
}

TComponent* TDesignSurface::ComponentAt(const QPoint& point) const
{
    for (int32_t i = FForm->ComponentCount() - 1; i >= 0; --i) {
        TComponent* component = FForm->Components(i);
        if (BoundsOf(*component).contains(point))
            return component;
    }
    return FormBounds().contains(point) ? FForm : nullptr;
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

    painter.save();
    const QRect client = form.adjusted(1, CaptionHeight, -1, -1).intersected(exposed);
    // Parents before what they hold, each within the one it is in; only
    // what the exposed part shows is drawn.
    std::unordered_map<const TComponent*, QRect> clips;
    WalkComponentTree(*FForm, [&](TComponent& component, int32_t depth) {
        if (depth == 0)
            return;
        QRect bounds = BoundsOf(component);
        if (bounds.isEmpty())
            return;
        if (FDragging && IsSelected(&component))
            bounds.translate(FDragOffset);
        const auto parent = clips.find(component.GetParentComponent());
        const QRect clip = parent != clips.end() ? parent->second : client;
        clips[&component] = clip.intersected(bounds);
        if (!bounds.intersects(clip))
            return;
        painter.setClipRect(clip);
        PaintComponent(painter, *this, component, bounds);
    });
    painter.restore();

    const QColor handle = ReadableOn(formColour, palette());
    for (TPersistent* selected : FSelection) {
        auto* component = dynamic_cast<TComponent*>(selected);
        QRect bounds = component ? BoundsOf(*component) : QRect();
        if (bounds.isEmpty())
            continue;
        if (FDragging && component != FForm)
            bounds.translate(FDragOffset);
        if (!SelectedArea(bounds).intersects(exposed))
            continue;
        for (const QPoint& corner : { bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight(),
                 QPoint(bounds.center().x(), bounds.top()), QPoint(bounds.center().x(), bounds.bottom()),
                 QPoint(bounds.left(), bounds.center().y()), QPoint(bounds.right(), bounds.center().y()) })
            painter.fillRect(QRect(corner - QPoint(Handle / 2, Handle / 2), QSize(Handle, Handle)), handle);
    }
}

void TDesignSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    TComponent* hit = ComponentAt(at);
    FPressedAt = at;
    FDragOffset = QPoint();
    FDragging = false;
    if (!hit)
        return;
    std::vector<TPersistent*> selection = FSelection;
    if (event->modifiers() & Qt::ControlModifier) {
        const auto found = std::find(selection.begin(), selection.end(), hit);
        if (found != selection.end()) {
            if (selection.size() > 1)
                selection.erase(found);
        } else {
            selection.push_back(hit);
        }
    } else if (!IsSelected(hit)) {
        selection = { hit };
    }
    if (selection != FSelection)
        emit SelectionRequested(selection);
}

void TDesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || FSelection.empty())
        return;
    const QPoint offset = event->position().toPoint() - FPressedAt;
    if (!FDragging && offset.manhattanLength() < DragThreshold)
        return;
    // The form itself stays where it is.
    if (IsSelected(FForm))
        return;
    FDragging = true;
    FDragOffset = offset;
    update();
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FDragging)
        return;
    FDragging = false;
    const QPoint offset = FDragOffset;
    FDragOffset = QPoint();
    update();
    if (!offset.isNull())
        emit MoveRequested(offset);
}

}
