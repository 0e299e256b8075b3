// The thumbnails of graphic and picture rows: repeated paints of a row
// showing a 4000 x 3000 picture against one showing a 16 x 16 picture (the
// large one's scaled copy is kept, so the two should cost about the same),
// the first paint of the large one at a new size, and the quality and cost
// of area averaging against sampling one source pixel per target pixel.
// Ends with "ratio: row_paint_large_vs_small = X" (the goal is at most 2),
// "ratio: first_paint_vs_repeated_large = X",
// "ratio: area_averaged_vs_sampled_scaling_time = X", and the mean pixel
// errors against an exact box filter: "ratio: area_averaged_mean_error = X",
// "ratio: sampled_mean_error = X" and "ratio: sampled_vs_area_averaged_error
// = X".

#include "RatioReporter.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Streams.h"
#include "units/VisualVantor.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace vcl;

constexpr int LargeWidth = 4000;
constexpr int LargeHeight = 3000;
// The row of an inspector: 150 x 16 pixels.
const TRect Row = Rect(0, 0, 150, 16);

// Fine detail that sampling aliases: one lit column in three, a checker of
// 7 x 5 cells, and a slow gradient.
QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x % 3 == 0 ? 255 : 0, ((x / 7 + y / 5) % 2) * 255, x * 255 / width);
    }
    return image;
}

// The image as a bitmap, read from BMP data as a form or a file gives it.
std::unique_ptr<TBitmap> BitmapOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(stream);
    return bitmap;
}

struct TFixture {
    QImage LargeSource = Pattern(LargeWidth, LargeHeight);
    TPicture Large;
    TPicture Small;

    TFixture()
    {
        Large.SetGraphic(BitmapOf(LargeSource).get());
        Small.SetGraphic(BitmapOf(Pattern(16, 16)).get());
    }
};

TFixture& Fixture()
{
    static TFixture fixture;
    return fixture;
}

std::unique_ptr<TBitmap> RowSurface()
{
    auto surface = std::make_unique<TBitmap>();
    surface->SetWidth(Row.Right);
    surface->SetHeight(Row.Bottom);
    surface->Canvas().Brush().SetColor(clWindow);
    return surface;
}

void PaintRepeatedly(benchmark::State& state, const TPicture& picture)
{
    auto surface = RowSurface();
    VisualVantor::DrawThumbnail(surface->Canvas(), Row, *picture.GetGraphic(), "(TBitmap)");
    for (auto _ : state) {
        VisualVantor::DrawThumbnail(surface->Canvas(), Row, *picture.GetGraphic(), "(TBitmap)");
        benchmark::ClobberMemory();
    }
}

void BM_RowPaintLarge(benchmark::State& state)
{
    PaintRepeatedly(state, Fixture().Large);
}

void BM_RowPaintSmall(benchmark::State& state)
{
    PaintRepeatedly(state, Fixture().Small);
}

// Every paint at a height other than the last one's, so no scaled copy
// serves: the cost of the first paint after a change.
void BM_FirstPaintLarge(benchmark::State& state)
{
    auto surface = RowSurface();
    int32_t height = 16;
    for (auto _ : state) {
        height = height == 16 ? 15 : 16;
        VisualVantor::DrawThumbnail(
            surface->Canvas(), Rect(0, 0, 150, height), *Fixture().Large.GetGraphic(), "(TBitmap)");
        benchmark::ClobberMemory();
    }
}

// The same downscale of the 4000 x 3000 image to the row's 21 x 16
// thumbnail, each way, without the class library.
void BM_ScaleAreaAveraged(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Fixture().LargeSource.scaled(21, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void BM_ScaleSampled(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Fixture().LargeSource.scaled(21, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

BENCHMARK(BM_RowPaintLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowPaintSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPaintLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleAreaAveraged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleSampled)->Unit(benchmark::kMicrosecond);

// The exact box filter of the source down to 40 x 30: each target pixel
// the mean of its 100 x 100 source pixels.
QImage BoxFiltered(const QImage& source, int width, int height)
{
    QImage target(width, height, QImage::Format_RGB32);
    const int blockWidth = source.width() / width;
    const int blockHeight = source.height() / height;
    for (int ty = 0; ty < height; ++ty)
        for (int tx = 0; tx < width; ++tx) {
            double sum[3] = { 0, 0, 0 };
            for (int y = ty * blockHeight; y < (ty + 1) * blockHeight; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                for (int x = tx * blockWidth; x < (tx + 1) * blockWidth; ++x) {
                    sum[0] += qRed(line[x]);
                    sum[1] += qGreen(line[x]);
                    sum[2] += qBlue(line[x]);
                }
            }
            const double count = static_cast<double>(blockWidth) * blockHeight;
            target.setPixel(tx, ty,
                qRgb(static_cast<int>(std::lround(sum[0] / count)), static_cast<int>(std::lround(sum[1] / count)),
                    static_cast<int>(std::lround(sum[2] / count))));
        }
    return target;
}

// The mean absolute difference per channel, 0 to 255, of the pixel at
// (x, y) given by `pixel` from the reference.
template<typename Pixel>
double MeanError(const QImage& reference, Pixel pixel)
{
    double sum = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb expected = reference.pixel(x, y);
            const QRgb actual = pixel(x, y);
            sum += std::abs(qRed(expected) - qRed(actual)) + std::abs(qGreen(expected) - qGreen(actual))
                + std::abs(qBlue(expected) - qBlue(actual));
        }
    return sum / (3.0 * reference.width() * reference.height());
}

// The class library's thumbnail and Qt's sampling against the box filter.
void PrintQuality()
{
    const QImage& source = Fixture().LargeSource;
    const QImage reference = BoxFiltered(source, 40, 30);
    TBitmap drawn;
    drawn.SetWidth(40);
    drawn.SetHeight(30);
    drawn.Canvas().StretchDraw(Rect(0, 0, 40, 30), *Fixture().Large.GetGraphic());
    const double areaAveraged = MeanError(reference, [&](int x, int y) {
        const TColor color = drawn.GetPixel(x, y);
        return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    });
    const QImage sampled = source.scaled(40, 30, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double sampledError = MeanError(reference, [&](int x, int y) { return sampled.pixel(x, y); });
    std::printf("mean pixel error against the box filter (0..255): area averaged %.2f, sampled %.2f\n",
        areaAveraged, sampledError);
    bench::TRatioReporter::PrintValue("area_averaged_mean_error", areaAveraged);
    bench::TRatioReporter::PrintValue("sampled_mean_error", sampledError);
    if (areaAveraged > 0)
        bench::TRatioReporter::PrintValue("sampled_vs_area_averaged_error", sampledError / areaAveraged);
}

}

int main(int argc, char** argv)
{
    // Text is drawn beside the thumbnails, which needs fonts, not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QGuiApplication app(argc, argv);
    bench::TRatioReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    reporter.PrintRatio("row_paint_large_vs_small", "BM_RowPaintLarge", "BM_RowPaintSmall");
    reporter.PrintRatio("first_paint_vs_repeated_large", "BM_FirstPaintLarge", "BM_RowPaintLarge");
    reporter.PrintRatio("area_averaged_vs_sampled_scaling_time", "BM_ScaleAreaAveraged", "BM_ScaleSampled");
    PrintQuality();
    return 0;
}
