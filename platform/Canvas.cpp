// The canvas: each drawing call takes the tools as they are now and paints
// with a fresh painter on the surface as it is now.

#include "CanvasSurface.h"
#include "Graphics.h"
#include "QtBridge.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <limits>

namespace vcl {

namespace {

// The painter's fixed-point arithmetic misbehaves far outside any real
// surface; coordinates beyond this are pulled in.
constexpr int64_t CoordinateLimit = int64_t { 1 } << 24;

int Clamped(int64_t value)
{
    return static_cast<int>(std::clamp(value, -CoordinateLimit, CoordinateLimit));
}

int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

QFontMetrics Metrics(TCanvasSurface& surface, const QFont& font)
{
    QPaintDevice* device = surface.Device();
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

// Shapes are drawn pixel-exact; text may be smoothed.
void Paint(TCanvasSurface& surface, const std::function<void(QPainter&)>& draw)
{
    surface.Paint([&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        draw(painter);
    });
}

}

QColor ToQColor(TColor color)
{
    const int32_t rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QRect ToQRect(const TRect& rect)
{
    const int left = Clamped(rect.Left);
    const int top = Clamped(rect.Top);
    const int right = Clamped(rect.Right);
    const int bottom = Clamped(rect.Bottom);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

VCL_CLASS_INFO(TCanvas, TPersistent)

TCanvas::TCanvas(std::unique_ptr<TCanvasSurface> surface)
    : FSurface(std::move(surface))
{
}

TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& rect)
{
    const QRect area = ToQRect(rect);
    if (area.isEmpty() || FBrush.GetStyle() == TBrushStyle::bsClear)
        return;
    const QColor color = ToQColor(FBrush.GetColor());
    Paint(*FSurface, [&](QPainter& painter) { painter.fillRect(area, color); });
}

void TCanvas::FrameRect(const TRect& rect)
{
    const QRect area = ToQRect(rect);
    if (area.isEmpty() || FBrush.GetStyle() == TBrushStyle::bsClear)
        return;
    const QColor color = ToQColor(FBrush.GetColor());
    Paint(*FSurface, [&](QPainter& painter) {
        painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), color);
        painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), color);
        painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), color);
        painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), color);
    });
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    FPenPos = Point(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    const QPoint from(Clamped(FPenPos.X), Clamped(FPenPos.Y));
    const QPoint to(Clamped(x), Clamped(y));
    FPenPos = Point(x, y);
    // A flat cap leaves out the end point, so that lines drawn one after
    // the other do not paint their shared points twice.
    QPen pen(ToQColor(FPen.GetColor()));
    pen.setWidth(FPen.GetWidth() <= 1 ? 0 : FPen.GetWidth());
    pen.setCapStyle(Qt::FlatCap);
    Paint(*FSurface, [&](QPainter& painter) {
        painter.setPen(pen);
        painter.drawLine(from, to);
    });
}

void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const std::string& text)
{
    const QRect clip = ToQRect(rect);
    if (clip.isEmpty())
        return;
    const QFont font = detail::ToQFont(FFont);
    const QColor color = ToQColor(FFont.GetColor());
    const bool opaque = FBrush.GetStyle() != TBrushStyle::bsClear;
    const QColor background = ToQColor(FBrush.GetColor());
    const QString qtext = detail::ToQString(text);
    Paint(*FSurface, [&](QPainter& painter) {
        painter.setClipRect(clip, Qt::IntersectClip);
        if (opaque)
            painter.fillRect(clip, background);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPoint(Clamped(x), Clamped(int64_t { y } + painter.fontMetrics().ascent())), qtext);
    });
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    const QFont font = detail::ToQFont(FFont);
    const QColor color = ToQColor(FFont.GetColor());
    const bool opaque = FBrush.GetStyle() != TBrushStyle::bsClear;
    const QColor background = ToQColor(FBrush.GetColor());
    const QString qtext = detail::ToQString(text);
    const QFontMetrics metrics = Metrics(*FSurface, font);
    const int width = metrics.horizontalAdvance(qtext);
    Paint(*FSurface, [&](QPainter& painter) {
        if (opaque)
            painter.fillRect(QRect(Clamped(x), Clamped(y), width, metrics.height()), background);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPoint(Clamped(x), Clamped(int64_t { y } + painter.fontMetrics().ascent())), qtext);
    });
    FPenPos = Point(Saturated(int64_t { x } + width), y);
}

int32_t TCanvas::TextWidth(const std::string& text)
{
    return Metrics(*FSurface, detail::ToQFont(FFont)).horizontalAdvance(detail::ToQString(text));
}

int32_t TCanvas::TextHeight(const std::string& text)
{
    return Metrics(*FSurface, detail::ToQFont(FFont)).height();
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic)
{
    if (graphic.Empty())
        return;
    graphic.Draw(*this,
        Rect(x, y, Saturated(int64_t { x } + graphic.GetWidth()), Saturated(int64_t { y } + graphic.GetHeight())));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic)
{
    if (!graphic.Empty())
        graphic.Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& sourceCanvas, const TRect& source)
{
    const QRect target = ToQRect(dest);
    const QRect from = ToQRect(source);
    if (target.isEmpty() || from.isEmpty())
        return;
    // Only the part of the source that exists is copied; the target
    // pixels it would have come from stay as they are.
    TCanvasSurface& sourceSurface = sourceCanvas.Surface();
    const QRect inside = from.intersected(QRect(QPoint(0, 0), sourceSurface.Size()));
    if (inside.isEmpty())
        return;
    const QImage piece = sourceSurface.Grab(inside);
    const double scaleX = static_cast<double>(target.width()) / from.width();
    const double scaleY = static_cast<double>(target.height()) / from.height();
    const QRectF placed(target.x() + (inside.x() - from.x()) * scaleX, target.y() + (inside.y() - from.y()) * scaleY,
        inside.width() * scaleX, inside.height() * scaleY);
    Paint(*FSurface, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(placed, piece);
    });
}

}
