/*
 * Lists the loaded packages and turns the three buttons into changes of the package set. Load,
 * Unload and Reload each build a small function and hand it to Change, which has the window run
 * it, shows the error text that comes back and fills the list again. The list is rebuilt from the
 * package set each time, so a row is identified by the name in its first column and not by its
 * item.
 */
#include "inspector/gui/PackagesDialog.h"

#include "inspector/core/PackageSet.h"
#include "inspector/gui/Translate.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/QtText.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace inspector::gui {

TPackagesDialog::TPackagesDialog(TPackageSet& packages, TInspectorWindow& window)
    : QDialog(&window)
    , FPackages(packages)
    , FWindow(window)
    , FChooseFile([this] {
        return QFileDialog::getOpenFileName(this, translate("PackagesDialog", "Load package"), QString(),
            translate("PackagesDialog", "Packages (*.so);;All files (*)"));
    })
{
    setWindowTitle(translate("PackagesDialog", "Packages"));
    auto* layout = new QVBoxLayout(this);
    FList = new QTreeWidget(this);
    FList->setHeaderLabels({ translate("PackagesDialog", "Name"), translate("PackagesDialog", "Version"), translate("PackagesDialog", "File") });
    FList->setRootIsDecorated(false);
    FList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(FList, 1);
    FError = new QLabel(this);
    FError->setWordWrap(true);
    FError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FError->hide();
    layout->addWidget(FError);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    FLoad = buttons->addButton(translate("PackagesDialog", "&Load..."), QDialogButtonBox::ActionRole);
    FUnload = buttons->addButton(translate("PackagesDialog", "&Unload"), QDialogButtonBox::ActionRole);
    FReload = buttons->addButton(translate("PackagesDialog", "&Reload"), QDialogButtonBox::ActionRole);
    // The action buttons never close the dialog, Enter included.
    for (QPushButton* button : { FLoad, FUnload, FReload })
        button->setAutoDefault(false);
    layout->addWidget(buttons);
    // The Close button has the reject role, so it arrives here as rejected and not as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FLoad, &QPushButton::clicked, this, &TPackagesDialog::LoadFile);
    connect(FUnload, &QPushButton::clicked, this, &TPackagesDialog::UnloadCurrent);
    connect(FReload, &QPushButton::clicked, this, &TPackagesDialog::ReloadCurrent);
    connect(FList, &QTreeWidget::currentItemChanged, this, &TPackagesDialog::UpdateButtons);
    Fill();
    resize(640, 280);
}

QString TPackagesDialog::ErrorText() const
{
    // Asks for isHidden and not for isVisible, which would also be false while the dialog itself
    // is not shown.
    return FError->isHidden() ? QString() : FError->text();
}

// The current name is taken before the clear, which deletes the items, and is looked for again
// among the new ones. After an unload that name is gone, so the first row becomes current. With no
// packages left there is no current row, and the closing UpdateButtons disables Unload and Reload.
void TPackagesDialog::Fill()
{
    const QString current = CurrentName();
    FList->clear();
    for (const vcl::TPackage* package : FPackages.Packages()) {
        auto* item = new QTreeWidgetItem(
            FList, { ToQt(package->Name()), ToQt(package->Version()), ToQt(package->FileName()) });
        item->setToolTip(0, ToQt(package->Description()));
        if (item->text(0) == current)
            FList->setCurrentItem(item);
    }
    if (FList->currentItem() == nullptr && FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
    UpdateButtons();
}

void TPackagesDialog::UpdateButtons()
{
    const bool chosen = FList->currentItem() != nullptr;
    FUnload->setEnabled(chosen);
    FReload->setEnabled(chosen);
}

QString TPackagesDialog::CurrentName() const
{
    const QTreeWidgetItem* item = FList->currentItem();
    return item != nullptr ? item->text(0) : QString();
}

void TPackagesDialog::LoadFile()
{
    const QString file = FChooseFile();
    // An empty name means the user gave no file; the window is not asked for a change then, and an
    // earlier error stays on show.
    if (file.isEmpty())
        return;
    Change([&] { FPackages.Load(FromQt(file)); });
}

void TPackagesDialog::UnloadCurrent()
{
    const std::string name = FromQt(CurrentName());
    if (!name.empty())
        Change([&] { FPackages.Unload(name); });
}

void TPackagesDialog::ReloadCurrent()
{
    const std::string name = FromQt(CurrentName());
    const vcl::TPackage* package = FPackages.Find(name);
    if (package == nullptr)
        return;
    // Taken before the unload, after which the package pointer must not be used.
    const std::string fileName = package->FileName();
    // Both steps are one change, so the window ends the open edit and makes the rows anew once,
    // and Load runs only if Unload did not raise.
    Change([&] {
        FPackages.Unload(name);
        FPackages.Load(fileName);
    });
}

// The list is filled again after a failure too, because a change of two steps may have done the
// first. An empty result hides the error of an earlier change.
void TPackagesDialog::Change(const std::function<void()>& change)
{
    const QString error = FWindow.ChangePackages(change);
    FError->setText(error);
    FError->setVisible(!error.isEmpty());
    Fill();
}

}
