// The predefined check-box bitmap, drawn by the current Qt style, and the
// image loader that hands it out through the system's image table.

#include "SystemImages.h"

#include "Exceptions.h"
#include "Graphics.h"
#include "GuiStart.h"
#include "ImageTable.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cerrno>

namespace vcl {

namespace {

constexpr int32_t MaxSide = 32767;
constexpr uint32_t KnownFlags = LR_DEFAULTSIZE | LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION | LR_SHARED;
// The grey the bitmap's background has when it is not mapped to the
// current three-dimensional colours.
constexpr QRgb PlainGrey = 0xFFC0C0C0u;

int32_t GridWidth = 52;
int32_t GridHeight = 39;

// One indicator per cell; it leaves the cell's last column and row to the
// background, as a one-pixel gap between neighbouring cells.
void DrawCell(QPainter& painter, QStyle& style, const QRect& cell, int32_t column, int32_t row)
{
    QStyleOptionButton option;
    option.rect = QRect(cell.topLeft(), QSize(cell.width() - 1, cell.height() - 1));
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    if (row == 2) {
        option.state = QStyle::State_None;
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    option.state |= column % 2 == 0 ? QStyle::State_Off : QStyle::State_On;
    if (column >= 2)
        option.state |= QStyle::State_Sunken;
    const auto element = row == 1 ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox;
    style.drawPrimitive(element, &option, &painter, nullptr);
}

// The grid, or a null image when there is none to draw (errno says why).
QImage DrawCheckBoxGrid(bool mapColours)
{
    if (GridWidth == 0 || GridHeight == 0) {
        errno = ENOENT;
        return {};
    }
    RequireGuiApplication();
    QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    if (!style) {
        errno = ENODEV;
        return {};
    }
    QImage image(GridWidth, GridHeight, QImage::Format_ARGB32);
    if (image.isNull()) {
        errno = ENOMEM;
        return {};
    }
    image.fill(mapColours ? detail::ToQRgb(ColorToRGB(clBtnFace)) : PlainGrey);
    const int32_t cellWidth = GridWidth / CheckBoxColumns;
    const int32_t cellHeight = GridHeight / CheckBoxRows;
    if (cellWidth > 1 && cellHeight > 1) {
        QPainter painter(&image);
        for (int32_t row = 0; row < CheckBoxRows; ++row)
            for (int32_t column = 0; column < CheckBoxColumns; ++column)
                DrawCell(
                    painter, *style, QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight), column, row);
    }
    return image;
}

uintptr_t Fail(int code)
{
    errno = code;
    return 0;
}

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
    // A desired size of 0 keeps the bitmap's own side.
    const auto sized = [cx, cy](QImage image) {
        if (!image.isNull() && (cx != 0 || cy != 0))
            image = image.scaled(cx != 0 ? cx : image.width(), cy != 0 ? cy : image.height());
        return image;
    };
    uintptr_t handle = 0;
    if (GuiApplicationPending()) {
        // The style draws the bitmap once the GUI application is there,
        // which need not be before its pixels are needed.
        handle = RegisterDeferredSystemImage(cx != 0 ? cx : GridWidth, cy != 0 ? cy : GridHeight,
            [mapColours, sized] { return sized(DrawCheckBoxGrid(mapColours)); });
    } else {
        QImage image = sized(DrawCheckBoxGrid(mapColours));
        if (image.isNull())
            return 0;
        handle = RegisterSystemImage(std::move(image));
    }
    if (handle == 0)
        return Fail(ENOMEM);
    return handle;
}

}
