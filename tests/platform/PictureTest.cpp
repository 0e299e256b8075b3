/*
 * Writes graphics to streams and files, reads them back and compares pixels, then feeds in damaged
 * or misnamed files and expects an error with the old content kept. Helpers build a colour
 * pattern, render graphics onto a plain background so that different classes can be compared, and
 * craft image files with false headers. The later tests do the same through TPicture, which picks
 * the graphic class from the content, reports changes and stores its graphic as binary data.
 */
#include "platform/Picture.h"
#include "platform/Graphics.h"
#include "platform/Streams.h"
#include "tests/platform/BitmapTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace vcl;
using bitmaptest::MakeBitmap;

namespace {

// Packs red in the low byte, then green, then blue, with factors that make neighbours differ, so
// shifted or swapped pixels show up. Pattern(6, 5) has red 277 & 0xFF = 0x15, green 30 = 0x1E and
// blue 152 = 0x98, giving 0x981E15.
TColor Pattern(int32_t x, int32_t y)
{
    return ((x * 37 + y * 11) & 0xFF) | ((x * 5) & 0xFF) << 8 | ((y * 29 + 7) & 0xFF) << 16;
}

std::unique_ptr<TBitmap> PatternBitmap(int32_t width, int32_t height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap->SetPixel(x, y, Pattern(x, y));
    return bitmap;
}

// Every pixel the graphic shows, drawn unscaled on `background`.
std::unique_ptr<TBitmap> Shown(const TGraphic& graphic, TColor background)
{
    // Transparent pixels let the background through, so comparing two results also compares where
    // the graphics are transparent.
    auto canvas = MakeBitmap(graphic.GetWidth(), graphic.GetHeight(), background);
    canvas->Canvas().Draw(0, 0, graphic);
    return canvas;
}

void ExpectSamePixels(const TBitmap& actual, const TBitmap& expected)
{
    // A size mismatch returns here, before the loop could read pixels that one bitmap lacks.
    // Differences are counted to give one failure rather than one per pixel.
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth());
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight());
    int32_t wrong = 0;
    for (int32_t y = 0; y < expected.GetHeight(); ++y)
        for (int32_t x = 0; x < expected.GetWidth(); ++x)
            wrong += actual.GetPixel(x, y) != expected.GetPixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels differ";
}

// An icon of the pattern whose pixels on the diagonal are transparent.
std::unique_ptr<TIcon> PatternIcon(int32_t size)
{
    auto bitmap = PatternBitmap(size, size);
    // Fuchsia marks the transparent pixels, so the pattern must not contain it. At the sizes used
    // here its green of 0 needs x = 0, and there red first reaches 255 at y = 93.
    for (int32_t i = 0; i < size; ++i)
        bitmap->SetPixel(i, i, clFuchsia);
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromBitmap(*bitmap, clFuchsia);
    return icon;
}

std::string WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // ASSERT_TRUE needs a function returning void, so a failure to open is only recorded here. The
    // file is closed when the function returns, before a caller loads it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image));
    return bytes;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted
// at the end. The term 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise,
// so it switches the polynomial on or off without a branch.
uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
QByteArray BigEndian(uint32_t value)
{
    const char bytes[] = { static_cast<char>(value >> 24), static_cast<char>(value >> 16),
        static_cast<char>(value >> 8), static_cast<char>(value) };
    return QByteArray(bytes, 4);
}

// A PNG file whose header claims `side` x `side` pixels.
QByteArray PngClaiming(uint32_t side)
{
    QByteArray png = Encoded(QImage(20, 20, QImage::Format_RGB32), "png");
    // The header chunk follows the 8 byte signature: length at 8, type at 12, width at 16, height
    // at 20, checksum at 29.
    png.replace(16, 4, BigEndian(side));
    png.replace(20, 4, BigEndian(side));
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12, so it must be
    // computed after both sizes are replaced. With a stale one the file could be refused as
    // corrupt instead of for its size.
    png.replace(29, 4, BigEndian(Crc32(png.mid(12, 17))));
    return png;
}

TEST(GraphicTest, EachClassReadsBackWhatItWritesPixelForPixel)
{
    auto bitmap = PatternBitmap(9, 7);
    auto icon = PatternIcon(32);
    TCompressedImage png;
    png.LoadFromBitmap(*PatternBitmap(13, 5));
    const TGraphic* graphics[] = { bitmap.get(), icon.get(), &png };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TGraphic* graphic : graphics) {
        SCOPED_TRACE(graphic->ClassName());
        TMemoryStream stream;
        graphic->SaveToStream(stream);
        // Writing leaves the position at the end, so reading needs a rewind first.
        stream.SetPosition(0);
        std::unique_ptr<TGraphic> read = NewGraphic(graphic->ClassName());
        read->LoadFromStream(stream);
        ExpectSamePixels(*Shown(*read, clRed), *Shown(*graphic, clRed));

        // The extension names no image format, and each round overwrites the same file.
        const std::string fileName = dir.filePath("graphic.out").toStdString();
        graphic->SaveToFile(fileName);
        std::unique_ptr<TGraphic> loaded = NewGraphic(graphic->ClassName());
        loaded->LoadFromFile(fileName);
        ExpectSamePixels(*Shown(*loaded, clLime), *Shown(*graphic, clLime));
    }
    // The icon's diagonal stays transparent; everything else is opaque.
    auto shown = Shown(*icon, clRed);
    EXPECT_EQ(shown->GetPixel(5, 5), clRed);
    EXPECT_EQ(shown->GetPixel(6, 5), Pattern(6, 5));
    // Reading a transparent pixel of an icon gives -1 rather than a colour.
    EXPECT_EQ(icon->GetPixel(5, 5), -1);
}

TEST(GraphicTest, ImagesAreWrittenBackAsTheyWereRead)
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, 100));
    const QByteArray jpeg = Encoded(image, "jpeg");
    TCompressedImage compressed;
    TMemoryStream in;
    in.WriteBuffer(jpeg.constData(), static_cast<int32_t>(jpeg.size()));
    in.SetPosition(0);
    compressed.LoadFromStream(in);
    EXPECT_EQ(compressed.GetWidth(), 40);
    EXPECT_EQ(compressed.GetHeight(), 30);
    // A lossy file is not encoded again.
    TMemoryStream out;
    compressed.SaveToStream(out);
    // The sizes must match first, as the whole written stream is then compared byte for byte with
    // the file that was read.
    ASSERT_EQ(out.GetSize(), jpeg.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.Memory()), out.GetSize()), jpeg);
}

TEST(GraphicTest, BadImageFilesAreRefusedNamingTheFileAndChangeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray png = Encoded(QImage(20, 20, QImage::Format_RGB32), "png");
    // A BMP header that claims 100000 x 100000 pixels.
    QByteArray huge = Encoded(QImage(20, 20, QImage::Format_RGB32), "bmp");
    // BMP numbers have the lowest byte first, so A0 86 01 00 is 0x000186A0 = 100000. The width is
    // at offset 18 and the height at 22.
    const char side[] = { static_cast<char>(0xA0), static_cast<char>(0x86), 1, 0 };
    huge.replace(18, 4, QByteArray(side, 4));
    huge.replace(22, 4, QByteArray(side, 4));
    // A whole BMP file whose header claims 20000 pixel columns it lacks.
    QByteArray wide = Encoded(QImage(20, 20, QImage::Format_RGB32), "bmp");
    // 0x4E20 is 20000. Only the width is replaced, so the file still claims its 20 rows.
    const char columns[] = { 0x20, 0x4E, 0, 0 };
    wide.replace(18, 4, QByteArray(columns, 4));
    struct Case {
        const char* Name;
        QByteArray Bytes;
        // A factory rather than an object, so each case loads into a new graphic of the class
        // under test.
        std::function<std::unique_ptr<TGraphic>()> Make;
    };
    const Case cases[] = {
        { "text.png", "not an image at all", [] { return std::make_unique<TCompressedImage>(); } },
        { "cut.png", png.left(png.size() / 2), [] { return std::make_unique<TCompressedImage>(); } },
        { "huge.bmp", huge, [] { return std::make_unique<TBitmap>(); } },
        { "huge.png", PngClaiming(100000), [] { return std::make_unique<TCompressedImage>(); } },
        { "wide.bmp", wide, [] { return std::make_unique<TBitmap>(); } },
        { "empty.bmp", QByteArray(), [] { return std::make_unique<TBitmap>(); } },
        { "gif.bmp", QByteArray::fromStdString(bitmaptest::TinyGif()), [] { return std::make_unique<TBitmap>(); } },
        { "gif.ico", QByteArray::fromStdString(bitmaptest::TinyGif()), [] { return std::make_unique<TIcon>(); } },
        // An icon file holds at most 256 pixels a side.
        { "wide.png", Encoded(QImage(300, 10, QImage::Format_RGB32), "png"), [] { return std::make_unique<TIcon>(); } },
        { "cut.bmp", Encoded(QImage(30, 30, QImage::Format_RGB32), "bmp").left(200),
            [] { return std::make_unique<TBitmap>(); } },
        { "cut.jpg", Encoded(QImage(64, 64, QImage::Format_RGB32), "jpeg").chopped(300),
            [] { return std::make_unique<TCompressedImage>(); } },
        { "cut.ico", Encoded(QImage(32, 32, QImage::Format_ARGB32), "ico").left(100),
            [] { return std::make_unique<TIcon>(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string fileName = WriteFile(dir, c.Name, c.Bytes);
        std::unique_ptr<TGraphic> graphic = c.Make();
        // Every graphic starts with a 3 x 2 pattern, so the comparison at the end of the loop can
        // tell whether the failed load touched it. The two branches only differ in how that
        // pattern is put in.
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic.get()))
            bitmap->Assign(*PatternBitmap(3, 2));
        else
            static_cast<TImageGraphic&>(*graphic).LoadFromBitmap(*PatternBitmap(3, 2));
        try {
            graphic->LoadFromFile(fileName);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(fileName), std::string::npos) << e.Message();
            if (std::string(c.Name) == "huge.png") {
                EXPECT_NE(e.Message().find("too large"), std::string::npos) << e.Message();
            }
        }
        ExpectSamePixels(*Shown(*graphic, clRed), *PatternBitmap(3, 2));
    }
}

TEST(GraphicTest, DrawnSmallerItIsAreaAveraged)
{
    // Two-pixel stripes of black and white average to grey; sampling would
    // keep one of the two.
    auto stripes = std::make_unique<TBitmap>();
    stripes->SetWidth(64);
    stripes->SetHeight(64);
    // Columns 0 and 1 are black, 2 and 3 white, and so on. Going from 64 to 16 pixels, each target
    // pixel covers four columns, two of each colour: (0 + 0 + 255 + 255) / 4 = 127.5, hence 128
    // with a tolerance of 2.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            stripes->SetPixel(x, y, (x / 2) % 2 ? clWhite : clBlack);
    auto target = MakeBitmap(16, 16, clRed);
    target->Canvas().StretchDraw(Rect(0, 0, 16, 16), *stripes);
    for (int32_t x = 0; x < 16; ++x) {
        // The low byte of a TColor is red, and in a grey the other two bytes are equal to it.
        const int32_t red = target->GetPixel(x, 8) & 0xFF;
        EXPECT_NEAR(red, 128, 2) << x;
    }
    // The scaled copy follows the pixels: drawn at the same size after a
    // change, the new pixels show.
    stripes->Canvas().Brush().SetColor(clBlue);
    stripes->Canvas().FillRect(Rect(0, 0, 64, 64));
    target->Canvas().StretchDraw(Rect(0, 0, 16, 16), *stripes);
    EXPECT_EQ(target->GetPixel(3, 3), clBlue);
    // Changes a single pixel directly instead of through the canvas. It is one of the 16 averaged
    // into target pixel (0, 0), which lowers blue to about 255 * 15 / 16 = 239, so a stale scaled
    // copy would still show pure blue.
    stripes->SetPixel(0, 0, clBlack);
    target->Canvas().StretchDraw(Rect(0, 0, 16, 16), *stripes);
    EXPECT_NE(target->GetPixel(0, 0), clBlue);
}

TEST(GraphicTest, BitmapsTakeOtherGraphicsDrawnOnWhite)
{
    auto icon = PatternIcon(8);
    TBitmap bitmap;
    bitmap.Assign(*icon);
    ASSERT_EQ(bitmap.GetWidth(), 8);
    // A diagonal pixel, transparent in the icon, so the white it is drawn on shows.
    EXPECT_EQ(bitmap.GetPixel(2, 2), clWhite);
    EXPECT_EQ(bitmap.GetPixel(3, 2), Pattern(3, 2));
    // An icon takes a bitmap's pixels, but not a PNG image.
    TIcon other;
    other.Assign(bitmap);
    // The bitmap already held opaque white here, so the icon gets white and not the first icon's
    // transparency.
    EXPECT_EQ(other.GetPixel(2, 2), clWhite);
    TCompressedImage png;
    EXPECT_THROW(other.Assign(png), EConvertError);
}

TEST(PictureTest, LoadsByContentWhateverTheNameAndKeepsItsGraphicOnFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    struct Case {
        const char* Name;
        const char* Format;
        const TClassInfo& Class;
    };
    const Case cases[] = {
        { "a.BMP", "bmp", TBitmap::StaticClass() },
        { "bmp-named.png", "bmp", TBitmap::StaticClass() },
        { "png-named.bmp", "png", TCompressedImage::StaticClass() },
        { "a.jpg", "jpeg", TCompressedImage::StaticClass() },
        { "no-extension", "png", TCompressedImage::StaticClass() },
        { "ico-named.jpg", "ico", TIcon::StaticClass() },
    };
    TPicture picture;
    int32_t changes = 0;
    picture.SetOnChange([&] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string fileName = WriteFile(dir, c.Name, Encoded(image, c.Format));
        const int32_t before = changes;
        picture.LoadFromFile(fileName);
        ASSERT_NE(picture.GetGraphic(), nullptr);
        // Comparing the addresses of the class infos demands exactly this class.
        EXPECT_EQ(&picture.GetGraphic()->ClassType(), &c.Class);
        EXPECT_EQ(picture.GetWidth(), 6);
        // At least one notification is required per load; the exact number is left open.
        EXPECT_GT(changes, before);
    }
    auto bitmap = PatternBitmap(6, 4);

    // The last case loaded an ICO file, so the held graphic is a TIcon. The cast to TIcon further
    // down depends on that order of the cases.
    const TGraphic* held = picture.GetGraphic();
    const std::string gif = WriteFile(dir, "picture.png", QByteArray::fromStdString(bitmaptest::TinyGif()));
    const std::string text = WriteFile(dir, "text.ico", QByteArray("no image"));
    for (const std::string& fileName :
        { gif, text, dir.filePath("missing.png").toStdString(), dir.path().toStdString() }) {
        // The inner handler checks that the message names the file and then rethrows, so that
        // EXPECT_THROW still sees the exception. Besides the GIF and the text, the list has a path
        // that does not exist and a directory.
        EXPECT_THROW(
            try { picture.LoadFromFile(fileName); } catch (const EInvalidGraphic& e) {
                EXPECT_NE(e.Message().find(fileName), std::string::npos) << e.Message();
                throw;
            },
            EInvalidGraphic);
        // The same pointer, so the failed load did not even swap the graphic for an equal one.
        EXPECT_EQ(picture.GetGraphic(), held);
    }

    // A change of the graphic reaches the picture's owner.
    const int32_t before = changes;
    static_cast<TIcon&>(*picture.GetGraphic()).LoadFromBitmap(*bitmap);
    EXPECT_EQ(changes, before + 1);

    TPicture copy;
    copy.Assign(picture);
    ASSERT_NE(copy.GetGraphic(), nullptr);
    // The copy must have a graphic of its own, of the same class, and not share the source's.
    EXPECT_NE(copy.GetGraphic(), picture.GetGraphic());
    EXPECT_TRUE(copy.GetGraphic()->Is<TIcon>());
    // Assigning an empty picture clears the target, and saving it then has to throw.
    copy.Assign(TPicture());
    EXPECT_EQ(copy.GetGraphic(), nullptr);
    EXPECT_THROW(copy.SaveToFile(dir.filePath("none.png").toStdString()), EInvalidGraphic);
}

TEST(PictureTest, DataNamesTheGraphicClassThenHoldsItsFile)
{
    TPicture picture;
    picture.SetGraphic(PatternIcon(16).get());
    std::vector<uint8_t> data;
    picture.WriteBinaryProperties([&](const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(name, "Data");
        data = bytes;
    });
    // Guards the six byte range taken below.
    ASSERT_GT(data.size(), 6u);
    // A length byte of 5, then the five letters of the class name; the graphic's file starts at
    // the seventh byte.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 6), std::string("\x05TIcon"));

    TPicture read;
    ASSERT_TRUE(read.ReadBinaryProperty("Data", data));
    ASSERT_NE(read.GetGraphic(), nullptr);
    ExpectSamePixels(*Shown(*read.GetGraphic(), clRed), *Shown(*picture.GetGraphic(), clRed));
    // A property name it does not know is answered with false, not with an exception.
    EXPECT_FALSE(read.ReadBinaryProperty("Other", data));

    // Damaged data changes nothing.
    const TGraphic* held = read.GetGraphic();
    std::vector<uint8_t> unknown = data;
    // Byte 0 is the length, so this turns the class name into XIcon, which fits the length but
    // names no graphic class.
    unknown[1] = 'X';
    // Keeps the 6 name bytes and only 34 bytes of the icon file, so the class is found but its
    // data is incomplete.
    std::vector<uint8_t> cut(data.begin(), data.begin() + 40);
    // The first two entries fail in the name itself: one lacks the length byte, the other promises
    // nine characters and has one.
    for (const auto& bad : { std::vector<uint8_t> {}, std::vector<uint8_t> { 9, 'T' }, unknown, cut }) {
        EXPECT_THROW(read.ReadBinaryProperty("Data", bad), EInvalidGraphic);
        EXPECT_EQ(read.GetGraphic(), held);
    }
    // Without a graphic nothing is written.
    int32_t written = 0;
    TPicture().WriteBinaryProperties([&](const std::string&, const std::vector<uint8_t>&) { ++written; });
    EXPECT_EQ(written, 0);
}

}
