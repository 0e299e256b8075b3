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

// Writes to the font only what the user changed in the dialog: `shown` is
// the font as the dialog showed it at first, which for a family the system
// lacks is its substitute. The font keeps a name the system cannot supply
// unless another family is picked, and is drawn with the substitute.
void FromDialogFont(const QFont& shown, const QFont& chosen, TFont& font)
{
    if (chosen.family() != shown.family())
        font.SetName(detail::FromQString(chosen.family()));
    if (chosen.pointSize() > 0 && chosen.pointSize() != shown.pointSize())
        font.SetSize(chosen.pointSize());
    const TFontStyles flipped = detail::FontStyleOf(chosen) ^ detail::FontStyleOf(shown);
    if (flipped != 0)
        font.SetStyle(font.GetStyle() ^ flipped);
}

}

bool ExecuteFontDialog(TFont& font)
{
    QFontDialog dialog(ToDialogFont(font));
    dialog.setObjectName("fontDialog");
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    FromDialogFont(shown, dialog.selectedFont(), font);
    return true;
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
