// The canvas: each drawing call takes the tools as they are now and paints
// on the surface as it is now, with the painter of the pass it is in or
// one of its own. Qt fonts, their metrics and laid-out texts are kept
// between calls, since making them again costs more than the drawing.

#include "platform/ui/CanvasSurface.h"
#include "Graphics.h"
#include "GuiStart.h"
#include "ImageTable.h"
#include "platform/ui/QtBridge.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <limits>
#include <list>
#include <unordered_map>

namespace vcl {

namespace {

int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Shapes are drawn pixel-exact; text may be smoothed.
template<typename Draw>
void Paint(TCanvasSurface& surface, Draw&& draw)
{
    surface.PaintWith([&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        draw(painter);
    });
}

// Texts with line breaks or other control characters are laid out by
// drawText each time, as they always were.
bool PlainLine(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}

// A text as laid out in one font: what it takes to draw it again.
struct TLaidOutText {
    QStaticText Static;
    int Width = 0;
    // The ink of the text, relative to the start of its baseline.
    QRect Ink;
};

// One class-library font as Qt draws it on one device.
struct TFontEntry {
    std::string Name;
    int32_t Height = 0;
    TFontStyles Style = 0;
    QPaintDevice* Device = nullptr;
    QFont Font;
    QFontMetrics Metrics { QFont() };
    // Where a static text puts its baseline below its top, against the
    // whole pixels drawText puts it at.
    qreal StaticAscent = 0;
    std::unordered_map<std::string, TLaidOutText> Texts;

    bool Matches(const TFont& font, QPaintDevice* device) const
    {
        return Height == font.GetHeight() && Style == font.GetStyle() && Device == device && Name == font.GetName();
    }
};

struct TCanvasTextCache {
    // A few fonts, the most recently used first; each keeps at most
    // MaxTexts texts and starts again when it has more.
    static constexpr size_t MaxFonts = 4;
    static constexpr size_t MaxTexts = 256;
    std::list<TFontEntry> Fonts;

    TFontEntry& For(const TFont& font, TCanvasSurface& surface)
    {
        QPaintDevice* device = surface.Device();
        if (!Fonts.empty() && Fonts.front().Matches(font, device))
            return Fonts.front();
        for (auto it = Fonts.begin(); it != Fonts.end(); ++it) {
            if (it->Matches(font, device)) {
                Fonts.splice(Fonts.begin(), Fonts, it);
                return Fonts.front();
            }
        }
        if (Fonts.size() == MaxFonts)
            Fonts.pop_back();
        // Fonts are measured through the GUI application's font database.
        RequireGuiApplication();
        TFontEntry& entry = Fonts.emplace_front();
        entry.Name = font.GetName();
        entry.Height = font.GetHeight();
        entry.Style = font.GetStyle();
        entry.Device = device;
        entry.Font = detail::ToQFont(font);
        entry.Metrics = device ? QFontMetrics(entry.Font, device) : QFontMetrics(entry.Font);
        entry.StaticAscent = (device ? QFontMetricsF(entry.Font, device) : QFontMetricsF(entry.Font)).ascent();
        return entry;
    }

    static const TLaidOutText& Text(TFontEntry& font, const std::string& text)
    {
        const auto found = font.Texts.find(text);
        if (found != font.Texts.end())
            return found->second;
        if (font.Texts.size() >= MaxTexts)
            font.Texts.clear();
        const QString qtext = detail::ToQString(text);
        TLaidOutText& laid = font.Texts[text];
        laid.Width = font.Metrics.horizontalAdvance(qtext);
        laid.Ink = font.Metrics.boundingRect(qtext);
        laid.Static.setTextFormat(Qt::PlainText);
        laid.Static.setText(qtext);
        laid.Static.prepare(QTransform(), font.Font);
        return laid;
    }

    // The text with the start of its baseline at `origin`.
    static void Draw(QPainter& painter, const TFontEntry& font, const std::string& text, const TLaidOutText* laid,
        const QPoint& origin)
    {
        painter.setFont(font.Font);
        if (laid)
            painter.drawStaticText(QPointF(origin.x(), origin.y() - font.StaticAscent), laid->Static);
        else
            painter.drawText(origin, detail::ToQString(text));
    }
};

VCL_CLASS_INFO(TCanvas, TPersistent)

TCanvas::TCanvas(std::unique_ptr<TCanvasSurface> surface)
    : FSurface(std::move(surface))
    , FTextCache(std::make_shared<TCanvasTextCache>())
{
}

TCanvas::TCanvas(std::unique_ptr<TCanvasSurface> surface, std::shared_ptr<TCanvasTextCache> texts)
    : FSurface(std::move(surface))
    , FTextCache(texts ? std::move(texts) : std::make_shared<TCanvasTextCache>())
{
}

std::shared_ptr<TCanvasTextCache> MakeCanvasTextCache()
{
    return std::make_shared<TCanvasTextCache>();
}

void ClearCanvasTextCache(TCanvasTextCache& texts)
{
    texts.Fonts.clear();
}

TCanvas::~TCanvas() = default;

TCanvasPass::TCanvasPass(TCanvas& canvas)
    : FCanvas(canvas)
{
    FCanvas.FSurface->BeginPass();
}

TCanvasPass::~TCanvasPass()
{
    FCanvas.FSurface->EndPass();
}

void TCanvas::FillRect(const TRect& rect)
{
    const QRect area = detail::ToQRect(rect);
    if (area.isEmpty() || FBrush.GetStyle() == TBrushStyle::bsClear)
        return;
    const QColor color = detail::ToQColor(FBrush.GetColor());
    Paint(*FSurface, [&](QPainter& painter) { painter.fillRect(area, color); });
}

void TCanvas::FrameRect(const TRect& rect)
{
    const QRect area = detail::ToQRect(rect);
    if (area.isEmpty() || FBrush.GetStyle() == TBrushStyle::bsClear)
        return;
    const QColor color = detail::ToQColor(FBrush.GetColor());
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
    const QPoint from(detail::ClampedCoordinate(FPenPos.X), detail::ClampedCoordinate(FPenPos.Y));
    const QPoint to(detail::ClampedCoordinate(x), detail::ClampedCoordinate(y));
    FPenPos = Point(x, y);
    // A flat cap leaves out the end point, so that lines drawn one after
    // the other do not paint their shared points twice.
    QPen pen(detail::ToQColor(FPen.GetColor()));
    pen.setWidth(FPen.GetWidth() <= 1 ? 0 : FPen.GetWidth());
    pen.setCapStyle(Qt::FlatCap);
    Paint(*FSurface, [&](QPainter& painter) {
        painter.setPen(pen);
        painter.drawLine(from, to);
    });
}

// The clip is set only when the text's ink reaches outside the rectangle,
// and the laid-out text is drawn again as it was laid out before.
void TCanvas::TextRect(const TRect& rect, int32_t x, int32_t y, const std::string& text)
{
    const QRect clip = detail::ToQRect(rect);
    if (clip.isEmpty())
        return;
    TFontEntry& font = FTextCache->For(FFont, *FSurface);
    const TLaidOutText* laid = PlainLine(text) ? &TCanvasTextCache::Text(font, text) : nullptr;
    const QColor color = detail::ToQColor(FFont.GetColor());
    const bool opaque = FBrush.GetStyle() != TBrushStyle::bsClear;
    const QColor background = detail::ToQColor(FBrush.GetColor());
    const QPoint origin(detail::ClampedCoordinate(x), detail::ClampedCoordinate(int64_t { y } + font.Metrics.ascent()));
    const bool clipped = !laid || !clip.contains(laid->Ink.translated(origin));
    Paint(*FSurface, [&](QPainter& painter) {
        if (opaque)
            painter.fillRect(clip, background);
        if (text.empty())
            return;
        if (clipped) {
            painter.save();
            painter.setClipRect(clip, Qt::IntersectClip);
        }
        painter.setPen(color);
        TCanvasTextCache::Draw(painter, font, text, laid, origin);
        if (clipped)
            painter.restore();
    });
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    TFontEntry& font = FTextCache->For(FFont, *FSurface);
    const TLaidOutText* laid = PlainLine(text) ? &TCanvasTextCache::Text(font, text) : nullptr;
    const QColor color = detail::ToQColor(FFont.GetColor());
    const bool opaque = FBrush.GetStyle() != TBrushStyle::bsClear;
    const QColor background = detail::ToQColor(FBrush.GetColor());
    const int width = laid ? laid->Width : font.Metrics.horizontalAdvance(detail::ToQString(text));
    const QPoint origin(detail::ClampedCoordinate(x), detail::ClampedCoordinate(int64_t { y } + font.Metrics.ascent()));
    Paint(*FSurface, [&](QPainter& painter) {
        if (opaque)
            painter.fillRect(
                QRect(detail::ClampedCoordinate(x), detail::ClampedCoordinate(y), width, font.Metrics.height()),
                background);
        painter.setPen(color);
        TCanvasTextCache::Draw(painter, font, text, laid, origin);
    });
    FPenPos = Point(Saturated(int64_t { x } + width), y);
}

int32_t TCanvas::TextWidth(const std::string& text)
{
    TFontEntry& font = FTextCache->For(FFont, *FSurface);
    if (!PlainLine(text))
        return font.Metrics.horizontalAdvance(detail::ToQString(text));
    return TCanvasTextCache::Text(font, text).Width;
}

int32_t TCanvas::TextHeight(const std::string& text)
{
    return FTextCache->For(FFont, *FSurface).Metrics.height();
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
    const QRect target = detail::ToQRect(dest);
    const QRect from = detail::ToQRect(source);
    if (target.isEmpty() || from.isEmpty())
        return;
    // Only the part of the source that exists is copied; the target
    // pixels it would have come from stay as they are.
    TCanvasSurface& sourceSurface = TCanvasSurface::Of(sourceCanvas);
    const QRect inside = from.intersected(QRect(QPoint(0, 0), sourceSurface.Size()));
    if (inside.isEmpty())
        return;
    const double scaleX = static_cast<double>(target.width()) / from.width();
    const double scaleY = static_cast<double>(target.height()) / from.height();
    const QRectF placed(target.x() + (inside.x() - from.x()) * scaleX, target.y() + (inside.y() - from.y()) * scaleY,
        inside.width() * scaleX, inside.height() * scaleY);
    const auto copy = [placed](QPainter& painter, const QImage& piece) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(placed, piece);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
    // Pixels not drawn yet are copied once they are, and so are the ones
    // copied from them.
    if (const std::shared_ptr<TDeferredImage> deferred = sourceSurface.Deferred()) {
        const bool later = FSurface->Defer([deferred, inside, copy](QImage& image) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            copy(painter, deferred->Image().copy(inside).convertToFormat(QImage::Format_ARGB32));
        });
        if (later)
            return;
    }
    const QImage piece = sourceSurface.Grab(inside);
    Paint(*FSurface, [&](QPainter& painter) { copy(painter, piece); });
}

}
