// Graphics in a program that does not link the widget set, as a script run
// of the inspector: what holds no pixels is read, copied and written
// without it, and the first image read loads it.

#include "platform/Picture.h"
#include "platform/Streams.h"
#include "platform/WidgetSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A BMP file of one pixel of $00302010, made here byte by byte.
std::vector<uint8_t> OnePixelBmp()
{
    std::vector<uint8_t> file { 'B', 'M' };
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(58, 4); // file size
    put(0, 4);
    put(54, 4); // offset to the pixels
    put(40, 4); // info header
    put(1, 4); // width
    put(1, 4); // height
    put(1, 2); // planes
    put(24, 2); // bits per pixel
    put(0, 4); // no compression
    put(4, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    file.insert(file.end(), { 0x30, 0x20, 0x10, 0x00 }); // blue, green, red, padding
    return file;
}

// A picture's form data: the class name after its length, then the
// graphic's data.
std::vector<uint8_t> PictureData(const std::string& lengthAndClassName, std::vector<uint8_t> graphicData)
{
    graphicData.insert(graphicData.begin(), lengthAndClassName.begin(), lengthAndClassName.end());
    return graphicData;
}

std::vector<uint8_t> Written(const IBinaryProperties& object)
{
    std::vector<uint8_t> written;
    object.WriteBinaryProperties([&](const std::string&, const std::vector<uint8_t>& data) { written = data; });
    return written;
}

}

TEST(GraphicDataTest, GraphicsWithoutPixelsNeedNoWidgetSet)
{
    ASSERT_FALSE(WidgetSetLoaded());

    TPicture picture;
    ASSERT_TRUE(picture.ReadBinaryProperty("Data", PictureData("\x05TIcon", {})));
    ASSERT_NE(picture.GetGraphic(), nullptr);
    EXPECT_TRUE(picture.GetGraphic()->Empty());
    EXPECT_TRUE(Written(picture).empty());

    TCompressedImage image;
    TMemoryStream nothing;
    image.LoadFromStream(nothing);
    image.SaveToStream(nothing);
    EXPECT_EQ(nothing.GetSize(), 0);
    EXPECT_TRUE(Written(image).empty());
    TCompressedImage copy;
    copy.Assign(image);
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.GetPixel(0, 0), -1);

    EXPECT_FALSE(WidgetSetLoaded());
}

TEST(GraphicDataTest, TheFirstImageReadLoadsTheWidgetSet)
{
    ASSERT_FALSE(WidgetSetLoaded());
    std::vector<uint8_t> cut = OnePixelBmp();
    cut.resize(cut.size() - 2);
    TPicture picture;
    // Damaged data is refused as it is read, not when its pixels are asked for.
    try {
        picture.ReadBinaryProperty("Data", PictureData("\x10TCompressedImage", cut));
        FAIL() << "a damaged image was read";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Cannot read the image data: the file is cut short");
    }
    EXPECT_EQ(picture.GetGraphic(), nullptr);
    EXPECT_TRUE(WidgetSetLoaded());

    ASSERT_TRUE(picture.ReadBinaryProperty("Data", PictureData("\x10TCompressedImage", OnePixelBmp())));
    const auto& image = static_cast<const TCompressedImage&>(*picture.GetGraphic());
    EXPECT_EQ(image.GetWidth(), 1);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_EQ(image.GetPixel(0, 0), 0x302010);
    // Not its own format: written anew as PNG, which reads back the same.
    TCompressedImage again;
    ASSERT_TRUE(again.ReadBinaryProperty("Data", Written(image)));
    EXPECT_EQ(again.GetPixel(0, 0), 0x302010);
}
