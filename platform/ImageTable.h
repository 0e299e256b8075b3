#pragma once

// The system's table of loaded images, behind image handles: the image
// loader puts images in, a bitmap takes one over by its handle. Private to
// the class library.

#include <QImage>

#include <cstdint>

namespace vcl {

// A fresh non-zero handle value; bitmaps and table entries share the
// sequence, so no two of them ever have the same handle.
uintptr_t NewHandleValue();

// Puts the image into the table; 0 for a null image.
uintptr_t RegisterSystemImage(QImage image);
// Moves the image out of the table; false when the handle names none.
bool TakeSystemImage(uintptr_t handle, QImage& image);
// Drops the image without taking it; false when the handle names none.
bool ReleaseSystemImage(uintptr_t handle);

}
