#include "Dialogs.h"

#include "CanvasSurface.h"
#include "QtBridge.h"

#include <QColorDialog>
#include <QFont>
#include <QFontDialog>

#include <algorithm>

namespace vcl {

namespace {

QFont ToDialogFont(const TFont& source)
{
    QFont font(detail::ToQString(source.GetName()));
    font.setPointSize(std::clamp(source.GetSize(), 1, 1638));
    detail::ApplyFontStyle(font, source.GetStyle());
    return font;
}

void FromDialogFont(const QFont& source, TFont& font)
{
    font.SetName(detail::FromQString(source.family()));
    if (source.pointSize() > 0)
        font.SetSize(source.pointSize());
    font.SetStyle(detail::FontStyleOf(source));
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
    const QColor chosen = QColorDialog::getColor(detail::ToQColor(color));
    if (!chosen.isValid())
        return false;
    color = detail::FromQRgb(chosen.rgb());
    return true;
}

}
