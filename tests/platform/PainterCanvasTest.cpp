/*
 * Paints through canvases made over a QPainter on small in-memory images and reads back the pixels
 * or the painter's state. The fixture tests share one 60 x 40 image, filled white before each
 * test, so a pixel that is no longer white was drawn by the canvas. The last test paints each step
 * twice, first with a canvas from a long-lived cache and then with a fresh one, and expects equal
 * measures and equal pixels.
 */
#include "platform/ui/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// The pixels inside (or, with `inside` false, outside) `area` that are not `color`.
int CountNot(const QImage& image, const QRect& area, QColor color, bool inside = true)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += area.contains(x, y) == inside && image.pixelColor(x, y) != color;
    }
    return count;
}

class PainterCanvasTest : public testing::Test {
protected:
    PainterCanvasTest()
        : FImage(60, 40, QImage::Format_RGB32)
    {
        FImage.fill(Qt::white);
    }

    QImage FImage;
};

TEST_F(PainterCanvasTest, DrawsInThePaintersCoordinatesAndWithinItsClip)
{
    QPainter painter(&FImage);
    painter.translate(10, 5);
    // Set after the translation, so the clip is in moved coordinates: on the image it covers x 10
    // to 29 and y 5 to 14, the area checked below.
    painter.setClipRect(QRect(0, 0, 20, 10));
    auto canvas = CreatePainterCanvas(painter);
    canvas->Brush().SetColor(clRed);
    // Reaches past the clip on every side.
    canvas->FillRect(Rect(-5, -5, 40, 40));
    painter.end();

    EXPECT_EQ(CountNot(FImage, QRect(10, 5, 20, 10), Qt::red), 0);
    EXPECT_EQ(CountNot(FImage, QRect(10, 5, 20, 10), Qt::white, false), 0);
}

TEST_F(PainterCanvasTest, TextStaysInsideBothTheTextRectangleAndThePaintersClip)
{
    QPainter painter(&FImage);
    painter.setClipRect(QRect(0, 0, 30, 40));
    auto canvas = CreatePainterCanvas(painter);
    canvas->Font().SetColor(clBlack);
    canvas->Font().SetHeight(-16);
    canvas->Brush().SetStyle(TBrushStyle::bsClear);
    // The text starts at (4, 8), left of and above the rectangle, and runs on past the clip's
    // right edge at x = 30. What both allow is x 10 to 29 and y 10 to 29.
    canvas->TextRect(Rect(10, 10, 50, 30), 4, 8, "WWWWWWWWWWWW");
    painter.end();

    // Without this check a canvas that draws no text at all would pass.
    EXPECT_GT(CountNot(FImage, QRect(10, 10, 20, 20), Qt::white), 0);
    EXPECT_EQ(CountNot(FImage, QRect(10, 10, 20, 20), Qt::white, false), 0);
}

TEST_F(PainterCanvasTest, LeavesThePainterAsItFoundIt)
{
    QPainter painter(&FImage);
    painter.setPen(QColor(Qt::green));
    painter.setBrush(QColor(Qt::blue));
    painter.setClipRect(QRect(1, 2, 30, 20));
    const QFont font = painter.font();
    auto canvas = CreatePainterCanvas(painter);
    canvas->Font().SetHeight(-30);
    canvas->Pen().SetColor(clRed);
    canvas->TextOut(0, 0, "x");
    canvas->TextRect(Rect(0, 0, 5, 5), 0, 0, "x");
    canvas->MoveTo(0, 0);
    canvas->LineTo(10, 10);

    // The canvas still exists and the painter is still active here, so the state has to be back
    // once the drawing calls return, not only when the canvas is destroyed. A leftover 5 x 5 clip
    // from TextRect would show in the clip check.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(1, 2, 30, 20));
    EXPECT_EQ(painter.font(), font);
    EXPECT_GT(canvas->TextWidth("WW"), canvas->TextWidth("W"));
}

TEST_F(PainterCanvasTest, CopiesFromTheImageItPaintsOn)
{
    FImage.fill(Qt::red);
    QPainter painter(&FImage);
    auto canvas = CreatePainterCanvas(painter);
    TBitmap bitmap;
    bitmap.SetWidth(4);
    bitmap.SetHeight(4);
    // The test paints nothing on the bitmap itself, so red can only come from the image under the
    // still active painter.
    bitmap.Canvas().CopyRect(Rect(0, 0, 4, 4), *canvas, Rect(0, 0, 4, 4));
    EXPECT_EQ(bitmap.GetPixel(2, 2), clRed);
}

TEST(PainterCanvasEndedTest, DrawsNothingOnAnEndedPainter)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto canvas = CreatePainterCanvas(painter);
    // The canvas was made while the painter was active and is used only after its end; the painter
    // object itself is still alive.
    painter.end();
    canvas->Brush().SetColor(clRed);
    canvas->FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
}

// A canvas from a kept cache measures and draws as a fresh canvas over the
// same painter would: on the device the cache was used with, after that
// device's resolution changed, and on another device; the texts laid out
// in one paint are drawn in the next one's coordinates.
TEST(PainterCanvasCacheTest, MeasuresAndDrawsAsAFreshCanvasAcrossPaints)
{
    struct TResult {
        int32_t Width = 0;
        int32_t Height = 0;
        QImage Pixels;
    };
    const auto paint = [](QImage& image, int offset, auto&& makeCanvas) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(offset, offset);
        auto canvas = makeCanvas(painter);
        canvas->Font().SetName("DejaVu Sans");
        // A size in points becomes pixels through the device's resolution, which is why the case
        // with doubled dots per metre can expose stale measures.
        canvas->Font().SetSize(9);
        canvas->Brush().SetStyle(TBrushStyle::bsClear);
        TResult result { canvas->TextWidth("Width div 2"), canvas->TextHeight("Width div 2"), {} };
        canvas->TextOut(2, 2, "Width div 2");
        painter.end();
        // QImage shares its data until one side is written to, so the fill that starts the next
        // paint leaves these pixels alone.
        result.Pixels = image;
        return result;
    };
    QImage first(120, 40, QImage::Format_RGB32);
    QImage second(120, 40, QImage::Format_RGB32);
    const int normal = first.dotsPerMeterY();
    struct TCase {
        QImage* Image;
        int DotsPerMeter;
        int Offset;
    };
    const TCase cases[] = {
        { &first, normal, 0 }, { &first, normal, 7 }, { &first, normal * 2, 3 }, { &second, normal, 0 }
    };
    // Kept outside the loop, so each step meets whatever the earlier ones left in the cache. With
    // offset 7, for example, the same text lands at (9, 9) instead of (2, 2).
    TPainterCanvasCache cache;
    for (const TCase& step : cases) {
        step.Image->setDotsPerMeterX(step.DotsPerMeter);
        step.Image->setDotsPerMeterY(step.DotsPerMeter);
        const TResult kept = paint(*step.Image, step.Offset, [&](QPainter& painter) { return cache.CanvasOn(painter); });
        const TResult fresh = paint(*step.Image, step.Offset, [](QPainter& painter) { return CreatePainterCanvas(painter); });
        SCOPED_TRACE(step.DotsPerMeter);
        // Two blank images would also compare equal, so the text must have left some pixels.
        EXPECT_GT(CountNot(kept.Pixels, kept.Pixels.rect(), Qt::white), 0);
        EXPECT_EQ(kept.Width, fresh.Width);
        EXPECT_EQ(kept.Height, fresh.Height);
        EXPECT_EQ(kept.Pixels, fresh.Pixels);
    }
}

}
