#pragma once

// The system's table of loaded images, behind image handles: the image
// loader puts images in, a bitmap takes one over by its handle. Private to
// the class library.
//
// The table itself keeps its entries without knowing their pixels, and
// takes pending entries from code that has none; entries of QImages are
// the widget set's (platform/ui/SystemImage.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vcl {

// An entry of the table, of a kind known to those who put it in.
// Every entry knows its size in pixels.
struct TTableImage {
    virtual ~TTableImage() = default;
    int32_t Width = 0;
    int32_t Height = 0;
};

// A fresh non-zero handle value; bitmaps and table entries share the
// sequence, so no two of them ever have the same handle.
uintptr_t NewHandleValue();

// Puts the entry into the table under a new handle; 0 for nullptr.
uintptr_t RegisterTableImage(std::unique_ptr<TTableImage> image);
// Moves the entry out of the table; nullptr when the handle names none.
std::unique_ptr<TTableImage> TakeTableImage(uintptr_t handle);
// Drops the entry without taking it; false when the handle names none.
bool ReleaseSystemImage(uintptr_t handle);

// An entry of `Width` x `Height` pixels not made yet: `Draw` makes them, as
// an entry of the widget set's own kind (SystemImageEntry), once a bitmap
// that took the entry needs them; nullptr leaves them white.
struct TPendingImage final : TTableImage {
    ~TPendingImage() override;
    std::function<std::unique_ptr<TTableImage>()> Draw;
};

// Puts a pending entry into the table, for code that holds no pixels of its
// own; 0 unless both sides are above 0.
uintptr_t RegisterPendingImage(int32_t width, int32_t height, std::function<std::unique_ptr<TTableImage>()> draw);

}
