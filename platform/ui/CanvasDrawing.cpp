// The canvas's drawing over QPainter: each drawing call takes the tools as
// they are now and paints on the surface as it is now, with the painter of
// the pass it is in or one of its own. Qt fonts, their metrics and
// laid-out texts are kept between calls, since making them again costs
// more than the drawing.

#include "platform/ui/BitmapPixels.h"
#include "platform/ui/CanvasSurface.h"
#include "platform/GuiStart.h"
#include "platform/ui/SystemImage.h"
#include "platform/WidgetSet.h"
#include "platform/ui/QtBridge.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <list>
#include <unordered_map>

namespace vcl {

namespace {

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

std::shared_ptr<TCanvasTextCache> MakeCanvasTextCache()
{
    return std::make_shared<TCanvasTextCache>();
}

void ClearCanvasTextCache(TCanvasTextCache& texts)
{
    texts.Fonts.clear();
}

namespace {

class TQtCanvasBackend final : public TCanvasBackend {
public:
    std::shared_ptr<TCanvasTextCache> NewTextCache() override { return MakeCanvasTextCache(); }
    std::unique_ptr<TBitmapPixels> NewBitmapPixels(TBitmap& owner) override
    {
        return detail::NewQtBitmapPixels(owner);
    }
    std::unique_ptr<TCanvasSurface> NewBitmapSurface(TBitmap& bitmap) override
    {
        return detail::NewBitmapSurface(bitmap);
    }

    void FillRect(TCanvasSurface& surface, const TRect& rect, const TBrush& brush) override
    {
        const QRect area = detail::ToQRect(rect);
        if (area.isEmpty() || brush.GetStyle() == TBrushStyle::bsClear)
            return;
        const QColor color = detail::ToQColor(brush.GetColor());
        Paint(surface, [&](QPainter& painter) { painter.fillRect(area, color); });
    }

    void FrameRect(TCanvasSurface& surface, const TRect& rect, const TBrush& brush) override
    {
        const QRect area = detail::ToQRect(rect);
        if (area.isEmpty() || brush.GetStyle() == TBrushStyle::bsClear)
            return;
        const QColor color = detail::ToQColor(brush.GetColor());
        Paint(surface, [&](QPainter& painter) {
            painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), color);
            painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), color);
            painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), color);
            painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), color);
        });
    }

    void Line(TCanvasSurface& surface, const TPoint& start, const TPoint& end, const TPen& tool) override
    {
        const QPoint from(detail::ClampedCoordinate(start.X), detail::ClampedCoordinate(start.Y));
        const QPoint to(detail::ClampedCoordinate(end.X), detail::ClampedCoordinate(end.Y));
        // A flat cap leaves out the end point, so that lines drawn one after
        // the other do not paint their shared points twice.
        QPen pen(detail::ToQColor(tool.GetColor()));
        pen.setWidth(tool.GetWidth() <= 1 ? 0 : tool.GetWidth());
        pen.setCapStyle(Qt::FlatCap);
        Paint(surface, [&](QPainter& painter) {
            painter.setPen(pen);
            painter.drawLine(from, to);
        });
    }

    // The clip is set only when the text's ink reaches outside the
    // rectangle, and the laid-out text is drawn again as it was laid out
    // before.
    void TextRect(TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& tool, const TBrush& brush,
        const TRect& rect, int32_t x, int32_t y, const std::string& text) override
    {
        const QRect clip = detail::ToQRect(rect);
        if (clip.isEmpty())
            return;
        TFontEntry& font = texts.For(tool, surface);
        const TLaidOutText* laid = PlainLine(text) ? &TCanvasTextCache::Text(font, text) : nullptr;
        const QColor color = detail::ToQColor(tool.GetColor());
        const bool opaque = brush.GetStyle() != TBrushStyle::bsClear;
        const QColor background = detail::ToQColor(brush.GetColor());
        const QPoint origin(
            detail::ClampedCoordinate(x), detail::ClampedCoordinate(int64_t { y } + font.Metrics.ascent()));
        const bool clipped = !laid || !clip.contains(laid->Ink.translated(origin));
        Paint(surface, [&](QPainter& painter) {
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

    int32_t TextOut(TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& tool, const TBrush& brush,
        int32_t x, int32_t y, const std::string& text) override
    {
        TFontEntry& font = texts.For(tool, surface);
        const TLaidOutText* laid = PlainLine(text) ? &TCanvasTextCache::Text(font, text) : nullptr;
        const QColor color = detail::ToQColor(tool.GetColor());
        const bool opaque = brush.GetStyle() != TBrushStyle::bsClear;
        const QColor background = detail::ToQColor(brush.GetColor());
        const int width = laid ? laid->Width : font.Metrics.horizontalAdvance(detail::ToQString(text));
        const QPoint origin(
            detail::ClampedCoordinate(x), detail::ClampedCoordinate(int64_t { y } + font.Metrics.ascent()));
        Paint(surface, [&](QPainter& painter) {
            if (opaque)
                painter.fillRect(
                    QRect(detail::ClampedCoordinate(x), detail::ClampedCoordinate(y), width, font.Metrics.height()),
                    background);
            painter.setPen(color);
            TCanvasTextCache::Draw(painter, font, text, laid, origin);
        });
        return width;
    }

    int32_t TextWidth(
        TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& tool, const std::string& text) override
    {
        TFontEntry& font = texts.For(tool, surface);
        if (!PlainLine(text))
            return font.Metrics.horizontalAdvance(detail::ToQString(text));
        return TCanvasTextCache::Text(font, text).Width;
    }

    int32_t TextHeight(TCanvasSurface& surface, TCanvasTextCache& texts, const TFont& tool) override
    {
        return texts.For(tool, surface).Metrics.height();
    }

    void CopyRect(TCanvasSurface& targetSurface, const TRect& dest, TCanvasSurface& sourceSurface,
        const TRect& source) override
    {
        const QRect target = detail::ToQRect(dest);
        const QRect from = detail::ToQRect(source);
        if (target.isEmpty() || from.isEmpty())
            return;
        // Only the part of the source that exists is copied; the target
        // pixels it would have come from stay as they are.
        const QRect inside = from.intersected(QRect(QPoint(0, 0), sourceSurface.Size()));
        if (inside.isEmpty())
            return;
        const double scaleX = static_cast<double>(target.width()) / from.width();
        const double scaleY = static_cast<double>(target.height()) / from.height();
        const QRectF placed(target.x() + (inside.x() - from.x()) * scaleX,
            target.y() + (inside.y() - from.y()) * scaleY, inside.width() * scaleX, inside.height() * scaleY);
        const auto copy = [placed](QPainter& painter, const QImage& piece) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(placed, piece);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        };
        // Pixels not drawn yet are copied once they are, and so are the ones
        // copied from them.
        if (const std::shared_ptr<TDeferredImage> deferred = sourceSurface.Deferred()) {
            const bool later = targetSurface.Defer([deferred, inside, copy](QImage& image) {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                copy(painter, deferred->Image().copy(inside).convertToFormat(QImage::Format_ARGB32));
            });
            if (later)
                return;
        }
        const QImage piece = sourceSurface.Grab(inside);
        Paint(targetSurface, [&](QPainter& painter) { copy(painter, piece); });
    }
};

TQtCanvasBackend GBackend;
const TWidgetSetRegistration GRegistration { [] { SetCanvasBackend(&GBackend); } };

}

}
