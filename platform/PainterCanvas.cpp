/*
 * Lets a TCanvas draw with a QPainter that its caller already has open. BeginPaint and EndPaint
 * bracket each use of that painter with a save and a restore, so changes to pen, clip or transform
 * do not outlast the pair. Size and pixels come from whatever device the painter is on.
 */
#include "PainterCanvas.h"

#include "CanvasSurface.h"

#include <QPaintDevice>
#include <QPixmap>

namespace vcl {

namespace {

class TPainterSurface final : public TCanvasSurface {
public:
    explicit TPainterSurface(QPainter& painter)
        : FPainter(painter)
    {
    }

    QPainter* BeginPaint() override
    {
        // Null is returned with nothing saved, so no EndPaint may follow it.
        if (!FPainter.isActive())
            return nullptr;
        FPainter.save();
        return &FPainter;
    }
    void EndPaint(QPainter& painter) override { painter.restore(); }

    QSize Size() const override
    {
        const QPaintDevice* device = FPainter.device();
        return device ? QSize(device->width(), device->height()) : QSize();
    }

    // Images and pixmaps give their pixels; a widget cannot be read while
    // it paints, so it gives white.
    QImage Grab(const QRect& rect) const override
    {
        QPaintDevice* device = FPainter.device();
        if (device && device->devType() == QInternal::Image)
            return static_cast<QImage*>(device)->copy(rect);
        if (device && device->devType() == QInternal::Pixmap)
            return static_cast<QPixmap*>(device)->copy(rect).toImage();
        QImage blank(rect.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }

    QPaintDevice* Device() override { return FPainter.device(); }

private:
    // Only a reference: the caller's painter must outlive the canvas.
    QPainter& FPainter;
};

}

std::unique_ptr<TCanvas> CreatePainterCanvas(QPainter& painter)
{
    return std::make_unique<TCanvas>(std::make_unique<TPainterSurface>(painter));
}

}
