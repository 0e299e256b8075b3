#pragma once

// Test-only access to the Qt objects behind the class library, for tests
// and benchmarks that prepare images with Qt themselves. The
// class library hands out no Qt object through its public headers; only
// code under tests/ and bench/ includes this one.

#include "platform/ui/CanvasSurface.h"
#include "platform/ui/SystemImage.h"

#include <QImage>

#include <cstdint>
#include <utility>

namespace vcltest {

// Puts an image into the system's image table, as the image loader does;
// 0 for a null image.
inline uintptr_t RegisterSystemImage(QImage image)
{
    return vcl::RegisterSystemImage(std::move(image));
}

// The image a bitmap draws on, to set pixels no class-library call can
// (a transparent one, say).
inline QImage& ImageOf(vcl::TBitmap& bitmap)
{
    return vcl::TCanvasSurface::ImageOf(bitmap);
}

}
