// The window's side of loading and unloading packages while it runs.

#include "inspector/core/PackageSet.h"
#include "inspector/gui/Translate.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PackagesDialog.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"

#include <QAction>

#include <exception>

namespace inspector::gui {

void TInspectorWindow::SetPackages(TPackageSet* packages)
{
    FPackages = packages;
    FPackagesAction->setEnabled(packages != nullptr);
}

void TInspectorWindow::ShowPackages()
{
    if (FPackages == nullptr)
        return;
    if (FPackagesDialog == nullptr)
        FPackagesDialog = new TPackagesDialog(*FPackages, *this);
    FPackagesDialog->show();
    FPackagesDialog->raise();
    FPackagesDialog->activateWindow();
}

QString TInspectorWindow::ChangePackages(const std::function<void()>& change)
{
    // An editor of the package may have made the open edit; it is written
    // first, and when it cannot be, nothing changes.
    if (!FGrid->CommitEdit())
        return translate("InspectorWindow", "The open edit cannot be written, so the packages stay as they are: %1").arg(FGrid->Message());
    FGrid->CancelEdit();
    // The editors go before the package that made them: those of the forms
    // editors opened, those that read the defaults, then those of the rows.
    CloseEditorForms();
    FGrid->Defaults().Clear();
    Model().ReleaseRows();
    FGrid->Reload();
    QString error;
    try {
        change();
    } catch (const vcl::Exception& e) {
        error = ToQt(e.Message());
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    Model().Rebuild();
    FGrid->Reload();
    FSurface->update();
    return error;
}

}
