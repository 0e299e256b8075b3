#include "Dialogs.h"

#include "CanvasSurface.h"

#include <QColorDialog>
#include <QFont>
#include <QFontDialog>

#include <algorithm>

namespace vcl {

namespace {

QFont ToDialogFont(const TFont& source)
{
    QFont font(QString::fromStdU16String(detail::AnsiToWide(source.GetName())));
    font.setPointSize(std::clamp(source.GetSize(), 1, 1638));
    const TFontStyles style = source.GetStyle();
    font.setBold((style & FontStyleBit(TFontStyle::fsBold)) != 0);
    font.setItalic((style & FontStyleBit(TFontStyle::fsItalic)) != 0);
    font.setUnderline((style & FontStyleBit(TFontStyle::fsUnderline)) != 0);
    font.setStrikeOut((style & FontStyleBit(TFontStyle::fsStrikeOut)) != 0);
    return font;
}

void FromDialogFont(const QFont& source, TFont& font)
{
    font.SetName(detail::WideToAnsi(source.family().toStdU16String()));
    if (source.pointSize() > 0)
        font.SetSize(source.pointSize());
    TFontStyles style = 0;
    if (source.bold())
        style |= FontStyleBit(TFontStyle::fsBold);
    if (source.italic())
        style |= FontStyleBit(TFontStyle::fsItalic);
    if (source.underline())
        style |= FontStyleBit(TFontStyle::fsUnderline);
    if (source.strikeOut())
        style |= FontStyleBit(TFontStyle::fsStrikeOut);
    font.SetStyle(style);
}

}

bool ExecuteFontDialog(TFont& font)
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, ToDialogFont(font));
    if (accepted)
        FromDialogFont(chosen, font);
    return accepted;
}

bool ExecuteColorDialog(TColor& color)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color));
    if (!chosen.isValid())
        return false;
    color = static_cast<TColor>(static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8
        | static_cast<uint32_t>(chosen.blue()) << 16);
    return true;
}

}
