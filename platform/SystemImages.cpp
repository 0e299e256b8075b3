// The image loader of the system's predefined images; the widget set draws
// the check-box bitmap with the current style.

#include "SystemImages.h"

#include "DesktopPart.h"
#include "Exceptions.h"
#include "Graphics.h"
#include "GuiStart.h"
#include "ImageTable.h"
#include "WidgetSet.h"

#include <cerrno>

namespace vcl {

namespace {

constexpr int32_t MaxSide = 32767;
constexpr uint32_t KnownFlags = LR_DEFAULTSIZE | LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION | LR_SHARED;

int32_t GridWidth = 52;
int32_t GridHeight = 39;

TSystemImagesPart* GSystemImagesPart = nullptr;

uintptr_t Fail(int code)
{
    errno = code;
    return 0;
}

}

void SetSystemImagesPart(TSystemImagesPart* part)
{
    GSystemImagesPart = part;
}

TSystemImagesPart& SystemImagesPart()
{
    return WidgetSetPart(GSystemImagesPart, "system images");
}

void SetCheckBoxBitmapSize(int32_t width, int32_t height)
{
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide)
        throw EInvalidGraphic(Format("Invalid check-box bitmap size %d x %d", { width, height }));
    GridWidth = width;
    GridHeight = height;
}

int32_t CheckBoxBitmapWidth()
{
    return GridWidth;
}
int32_t CheckBoxBitmapHeight()
{
    return GridHeight;
}

uintptr_t LoadImageA(uintptr_t instance, uintptr_t resource, uint32_t type, int32_t cx, int32_t cy, uint32_t flags)
{
    // Only the system's own resources exist, and of them only this bitmap.
    if (instance != 0)
        return Fail(EBADF);
    if (type != IMAGE_BITMAP || (flags & ~KnownFlags) != 0 || cx < 0 || cy < 0 || cx > MaxSide || cy > MaxSide)
        return Fail(EINVAL);
    if (resource != OBM_CHECKBOXES)
        return Fail(ENOENT);
    if (GridWidth == 0 || GridHeight == 0)
        return Fail(ENOENT);
    const bool mapColours = (flags & LR_LOADMAP3DCOLORS) != 0;
    if (GuiApplicationPending()) {
        // The style draws the bitmap once the GUI application is there,
        // which need not be before its pixels are needed; until then the
        // widget set need not be loaded either.
        const uintptr_t handle = RegisterPendingImage(cx != 0 ? cx : GridWidth, cy != 0 ? cy : GridHeight,
            [cx, cy, mapColours] { return SystemImagesPart().DrawCheckBoxes(cx, cy, mapColours); });
        return handle != 0 ? handle : Fail(ENOMEM);
    }
    return SystemImagesPart().LoadCheckBoxes(cx, cy, mapColours);
}

}
