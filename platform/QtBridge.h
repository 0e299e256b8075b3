#pragma once

// Conversions between the class library's values and Qt's, private to the
// class library. Single-byte texts are Latin-1.

#include "Graphics.h"

#include <QFont>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

namespace vcl::detail {

inline QString ToQString(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What Latin-1 cannot hold becomes "?".
inline std::string FromQString(const QString& text)
{
    return text.toLatin1().toStdString();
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
