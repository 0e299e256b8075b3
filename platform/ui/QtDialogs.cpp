// The dialogs of the widget set: the string list editor, the font and the
// colour dialog, and the picture editor (PictureEditor.cpp).

#include "platform/DialogsPart.h"
#include "platform/ui/PictureEditor.h"

#include "platform/ui/CanvasSurface.h"
#include "platform/ui/QtBridge.h"
#include "platform/StringList.h"
#include "platform/WidgetSet.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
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

class TQtDialogs final : public TDialogsPart {
public:
    bool ExecuteStringListEditor(TStrings& lines, const std::string& title) override
    {
        QDialog dialog;
        dialog.setObjectName("stringListEditor");
        dialog.setWindowTitle("String List Editor - " + detail::ToQString(title));
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = new QPlainTextEdit(&dialog);
        text->setObjectName("stringListText");
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        QString initial;
        for (const std::string& line : lines.Lines())
            initial += detail::ToQString(line) + '\n';
        if (!initial.isEmpty())
            initial.chop(1);
        text->setPlainText(initial);
        auto* count = new QLabel(&dialog);
        const auto showCount = [&] {
            const int n = text->toPlainText().isEmpty() ? 0 : text->document()->blockCount();
            count->setText(QString::number(n) + (n == 1 ? " line" : " lines"));
        };
        QObject::connect(text, &QPlainTextEdit::textChanged, &dialog, showCount);
        showCount();
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(text);
        layout->addWidget(count);
        layout->addWidget(buttons);
        dialog.resize(420, 300);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Each line of the box is a line, an empty last one too.
        std::vector<std::string> edited;
        const QString typed = text->toPlainText();
        if (!typed.isEmpty()) {
            for (const QString& line : typed.split('\n'))
                edited.push_back(detail::FromQString(line));
        }
        lines.SetLines(std::move(edited));
        return true;
    }

    bool ExecuteFontDialog(TFont& font) override
    {
        QFontDialog dialog(ToDialogFont(font));
        dialog.setObjectName("fontDialog");
        const QFont shown = dialog.currentFont();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        FromDialogFont(shown, dialog.selectedFont(), font);
        return true;
    }

    bool ExecuteColorDialog(TColor& color) override
    {
        const QColor chosen = QColorDialog::getColor(detail::ToQColor(color));
        if (!chosen.isValid())
            return false;
        color = detail::FromQRgb(chosen.rgb());
        return true;
    }

    bool ExecutePictureEditor(TPicture& picture, const TClassInfo* graphicClass) override
    {
        return RunPictureEditor(picture, graphicClass);
    }
};

TQtDialogs GDialogs;
const TWidgetSetRegistration GRegistration { [] { SetDialogsPart(&GDialogs); } };

}

}
