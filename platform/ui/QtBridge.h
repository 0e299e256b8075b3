#pragma once

// Conversions between the class library's values and Qt Gui's, for the
// widget set's own sources; colours are $00BBGGRR. Texts and bytes are in
// platform/QtStrings.h.

#include "platform/Graphics.h"
#include "platform/QtStrings.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl::detail {

// An opaque pixel of the $00BBGGRR value `rgb`.
inline QRgb ToQRgb(int32_t rgb)
{
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The pixel as $00BBGGRR; its alpha is dropped.
inline int32_t FromQRgb(QRgb pixel)
{
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

// A colour as Qt draws it: system colours resolved now, always opaque.
inline QColor ToQColor(TColor color)
{
    return QColor(ToQRgb(ColorToRGB(color)));
}

// The painter's fixed-point arithmetic misbehaves far outside any real
// surface; a coordinate beyond 2^24 either way is pulled in to it.
inline int ClampedCoordinate(int64_t value)
{
    constexpr int64_t limit = int64_t { 1 } << 24;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// The rectangle with its right and bottom edges excluded, coordinates
// kept within what the painter handles; empty when Right <= Left or
// Bottom <= Top.
inline QRect ToQRect(const TRect& rect)
{
    const int left = ClampedCoordinate(rect.Left);
    const int top = ClampedCoordinate(rect.Top);
    const int right = ClampedCoordinate(rect.Right);
    const int bottom = ClampedCoordinate(rect.Bottom);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

inline void ApplyFontStyle(QFont& font, TFontStyles style)
{
    font.setBold((style & FontStyleBit(TFontStyle::fsBold)) != 0);
    font.setItalic((style & FontStyleBit(TFontStyle::fsItalic)) != 0);
    font.setUnderline((style & FontStyleBit(TFontStyle::fsUnderline)) != 0);
    font.setStrikeOut((style & FontStyleBit(TFontStyle::fsStrikeOut)) != 0);
}

// A negative height is the character height, a positive one the cell
// height; both are taken as the font's pixel size.
inline QFont ToQFont(const TFont& source)
{
    QFont font(ToQString(source.GetName()));
    const int64_t height = source.GetHeight();
    font.setPixelSize(static_cast<int>(std::clamp<int64_t>(height < 0 ? -height : height, 1, 4096)));
    ApplyFontStyle(font, source.GetStyle());
    return font;
}

inline TFontStyles FontStyleOf(const QFont& font)
{
    TFontStyles style = 0;
    if (font.bold())
        style |= FontStyleBit(TFontStyle::fsBold);
    if (font.italic())
        style |= FontStyleBit(TFontStyle::fsItalic);
    if (font.underline())
        style |= FontStyleBit(TFontStyle::fsUnderline);
    if (font.strikeOut())
        style |= FontStyleBit(TFontStyle::fsStrikeOut);
    return style;
}

}
