// The predefined check-box bitmap, drawn by the current Qt style, as the
// widget set puts it into the system's image table.

#include "platform/SystemImages.h"

#include "platform/DesktopPart.h"
#include "platform/Graphics.h"
#include "platform/GuiStart.h"
#include "platform/ui/SystemImage.h"
#include "platform/ui/QtBridge.h"
#include "platform/WidgetSet.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cerrno>

namespace vcl {

namespace {

// The grey the bitmap's background has when it is not mapped to the
// current three-dimensional colours.
constexpr QRgb PlainGrey = 0xFFC0C0C0u;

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
    const int32_t width = CheckBoxBitmapWidth();
    const int32_t height = CheckBoxBitmapHeight();
    if (width == 0 || height == 0) {
        errno = ENOENT;
        return {};
    }
    RequireGuiApplication();
    QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    if (!style) {
        errno = ENODEV;
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        errno = ENOMEM;
        return {};
    }
    image.fill(mapColours ? detail::ToQRgb(ColorToRGB(clBtnFace)) : PlainGrey);
    const int32_t cellWidth = width / CheckBoxColumns;
    const int32_t cellHeight = height / CheckBoxRows;
    if (cellWidth > 1 && cellHeight > 1) {
        QPainter painter(&image);
        for (int32_t row = 0; row < CheckBoxRows; ++row)
            for (int32_t column = 0; column < CheckBoxColumns; ++column)
                DrawCell(
                    painter, *style, QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight), column, row);
    }
    return image;
}

class TQtSystemImages final : public TSystemImagesPart {
public:
    uintptr_t LoadCheckBoxes(int32_t cx, int32_t cy, bool mapColours) override
    {
        QImage image = Draw(cx, cy, mapColours);
        if (image.isNull())
            return 0;
        const uintptr_t handle = RegisterSystemImage(std::move(image));
        if (handle == 0)
            errno = ENOMEM;
        return handle;
    }

    std::unique_ptr<TTableImage> DrawCheckBoxes(int32_t cx, int32_t cy, bool mapColours) override
    {
        return SystemImageEntry(Draw(cx, cy, mapColours));
    }

private:
    static QImage Draw(int32_t cx, int32_t cy, bool mapColours)
    {
        QImage image = DrawCheckBoxGrid(mapColours);
        // A desired size of 0 keeps the bitmap's own side.
        if (!image.isNull() && (cx != 0 || cy != 0))
            image = image.scaled(cx != 0 ? cx : image.width(), cy != 0 ? cy : image.height());
        return image;
    }
};

TQtSystemImages GSystemImages;
const TWidgetSetRegistration GRegistration { [] { SetSystemImagesPart(&GSystemImages); } };

}

}
