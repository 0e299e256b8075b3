// The picture editor of the widget set.

#include "platform/ui/PictureEditor.h"

#include "platform/ui/CanvasSurface.h"
#include "platform/ui/QtBridge.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vcl {

namespace {

// Side in pixels of the square preview label, and the bound ShowPreview scales a graphic down to.
constexpr int32_t PreviewSide = 200;

// Load and Clear change FPicture, the dialog's own copy, and Save writes that copy to a file, so a
// cancelled dialog leaves the caller's picture alone. Nothing watches FPicture: code that changes
// it must call ShowPreview afterwards.
class TPictureEditor final : public QDialog {
public:
    TPictureEditor(const TPicture& picture, const TClassInfo* graphicClass)
        : FGraphicClass(graphicClass)
    {
        setWindowTitle(QStringLiteral("Picture Editor"));
        FPicture.Assign(picture);
        FPreview = new QLabel(this);
        FPreview->setObjectName(QStringLiteral("preview"));
        FPreview->setFixedSize(PreviewSide, PreviewSide);
        FPreview->setAlignment(Qt::AlignCenter);
        FPreview->setFrameShape(QFrame::StyledPanel);

        // Made without a parent; the addLayout calls below hand it to the dialog's layout, which
        // then owns it.
        auto* side = new QVBoxLayout;
        side->addWidget(AddButton("load", "&Load...", [this] { Load(); }));
        side->addWidget(AddButton("save", "&Save...", [this] { Save(); }));
        side->addWidget(AddButton("clear", "&Clear", [this] {
            FPicture.SetGraphic(nullptr);
            ShowPreview();
        }));
        side->addStretch();
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* top = new QHBoxLayout;
        top->addWidget(FPreview);
        top->addLayout(side);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(buttons);
        ShowPreview();
    }

    const TPicture& Picture() const { return FPicture; }

private:
    template<typename Action>
    QPushButton* AddButton(const char* name, const char* caption, Action action)
    {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default; with that off, Enter goes to the dialog's
        // default button even when one of these has the focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    }

    QString Filter() const
    {
        QString patterns;
        // Without a class the patterns are those of TGraphic. They are joined by spaces, as Qt's
        // filter syntax wants: *.bmp and *.ico would give "Pictures (*.bmp *.ico)", and ";;"
        // starts the next filter.
        for (const std::string& pattern : GraphicFilePatterns(FGraphicClass ? *FGraphicClass : TGraphic::StaticClass()))
            patterns += (patterns.isEmpty() ? "" : " ") + detail::ToQString(pattern);
        return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns);
    }

    // Gives an empty string when the user cancels, which both callers take as nothing to do.
    static QString AskFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter)
    {
        QFileDialog dialog(parent, mode == QFileDialog::AcceptOpen ? "Load Picture" : "Save Picture", {}, filter);
        dialog.setObjectName(QStringLiteral("files"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        // Loading needs a file that exists; saving must also accept a new name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    }

    void Load()
    {
        const QString file = AskFile(this, QFileDialog::AcceptOpen, Filter());
        if (file.isEmpty())
            return;
        // If loading throws, SetGraphic is not reached and the previous picture stays. The loaded
        // graphic is destroyed when the lambda ends, so this relies on SetGraphic keeping no
        // pointer to it.
        Report([&] {
            const std::unique_ptr<TGraphic> graphic
                = LoadGraphicFile(QFile::encodeName(file).toStdString(), FGraphicClass);
            FPicture.SetGraphic(graphic.get());
        });
        ShowPreview();
    }

    void Save()
    {
        const QString file = AskFile(this, QFileDialog::AcceptSave, Filter());
        if (!file.isEmpty())
            Report([&] { FPicture.SaveToFile(QFile::encodeName(file).toStdString()); });
    }

    // Runs the action and turns an Exception into a message box, so that a failed load or save
    // leaves the dialog open instead of throwing through Qt's event handling.
    template<typename Action>
    void Report(Action action)
    {
        try {
            action();
        } catch (const Exception& e) {
            QMessageBox::warning(this, windowTitle(), detail::ToQString(e.Message()));
        }
    }

    // The image scaled to fit the preview, its proportions kept.
    void ShowPreview()
    {
        const TGraphic* graphic = FPicture.GetGraphic();
        if (!graphic || graphic->Empty()) {
            FPreview->setPixmap(QPixmap());
            // Set after the pixmap is cleared, because a label shows either a pixmap or a text and
            // setting one drops the other.
            FPreview->setText(QStringLiteral("(None)"));
            return;
        }
        // The tighter side decides, and the 1.0 keeps small graphics from being enlarged: 800 x
        // 400 gives min(0.25, 0.5) = 0.25 and is shown as 200 x 100, while 100 x 50 keeps its
        // size.
        const double scale = std::min(
            1.0, std::min(double { PreviewSide } / graphic->GetWidth(), double { PreviewSide } / graphic->GetHeight()));
        TBitmap shown;
        // At least one pixel a side: 4000 x 3 scales by 0.05, and its height of 0.15 would
        // truncate to 0.
        shown.SetWidth(std::max(1, static_cast<int32_t>(graphic->GetWidth() * scale)));
        shown.SetHeight(std::max(1, static_cast<int32_t>(graphic->GetHeight() * scale)));
        // Painted before the graphic, so that parts it leaves transparent show the button face
        // colour.
        shown.Canvas().Brush().SetColor(clBtnFace);
        shown.Canvas().FillRect(Rect(0, 0, shown.GetWidth(), shown.GetHeight()));
        shown.Canvas().StretchDraw(Rect(0, 0, shown.GetWidth(), shown.GetHeight()), *graphic);
        FPreview->setPixmap(QPixmap::fromImage(TCanvasSurface::ImageOf(shown)));
    }

    // May be null, which sets no particular class; not owned.
    const TClassInfo* FGraphicClass = nullptr;
    TPicture FPicture;
    QLabel* FPreview = nullptr;
};

}

bool RunPictureEditor(TPicture& picture, const TClassInfo* graphicClass)
{
    TPictureEditor editor(picture, graphicClass);
    if (editor.exec() != QDialog::Accepted)
        return false;
    // Copied while the editor still exists, since Picture() refers to its member.
    picture.Assign(editor.Picture());
    return true;
}

}
