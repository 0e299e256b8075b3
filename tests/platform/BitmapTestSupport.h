#pragma once

// Bitmaps the graphics tests draw on and compare.

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bitmaptest {

// A bitmap of the size, filled with `color`.
inline std::unique_ptr<vcl::TBitmap> MakeBitmap(int32_t width, int32_t height, vcl::TColor color = vcl::clWhite)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    bitmap->Canvas().Brush().SetColor(color);
    bitmap->Canvas().FillRect(vcl::Rect(0, 0, width, height));
    return bitmap;
}

// A whole 1 x 1 GIF image: a format Qt reads that no graphic accepts.
inline std::string TinyGif()
{
    static const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
        0, '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';' };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}
