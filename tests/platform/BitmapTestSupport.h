#pragma once

// Bitmaps the graphics tests draw on and compare.

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>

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

}
