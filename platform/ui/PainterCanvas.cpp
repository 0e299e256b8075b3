#include "platform/ui/PainterCanvas.h"

#include "platform/ui/CanvasSurface.h"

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
    QPainter& FPainter;
};

}

std::unique_ptr<TCanvas> CreatePainterCanvas(QPainter& painter)
{
    return std::make_unique<TCanvas>(std::make_unique<TPainterSurface>(painter));
}

TPainterCanvasCache::TPainterCanvasCache()
    : FTexts(MakeCanvasTextCache())
{
}

TPainterCanvasCache::~TPainterCanvasCache() = default;

std::unique_ptr<TCanvas> TPainterCanvasCache::CanvasOn(QPainter& painter)
{
    // The fonts are measured on the device: another device, or the same
    // one at another resolution (a window moved to another screen), has
    // them measured afresh. The resolution also tells apart a new device
    // made where a destroyed one was, which is all its metrics depend on.
    const QPaintDevice* device = painter.device();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    const double ratio = device ? device->devicePixelRatioF() : 0;
    if (device != FDevice || dpiX != FDpiX || dpiY != FDpiY || ratio != FPixelRatio) {
        ClearCanvasTextCache(*FTexts);
        FDevice = device;
        FDpiX = dpiX;
        FDpiY = dpiY;
        FPixelRatio = ratio;
    }
    return std::make_unique<TCanvas>(std::make_unique<TPainterSurface>(painter), FTexts);
}

}
