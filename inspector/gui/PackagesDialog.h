#pragma once

// The Packages dialog of the Help menu: the loaded packages in load order,
// with Load, Unload and Reload. Each change goes through the window, which
// ends the open edit and frees the rows' editors before a package goes and
// makes the rows anew afterwards.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace inspector {
class TPackageSet;
}

namespace inspector::gui {

class TInspectorWindow;

class TPackagesDialog : public QDialog {
    Q_OBJECT
public:
    // Neither is owned; both outlive the dialog.
    TPackagesDialog(TPackageSet& packages, TInspectorWindow& window);

    // Asks for the package file Load loads; empty when the user gives none.
    // A file dialog unless replaced (the tests name a file instead).
    void SetFileChooser(std::function<QString()> chooser) { FChooseFile = std::move(chooser); }

    QTreeWidget& List() const { return *FList; }
    QPushButton& LoadButton() const { return *FLoad; }
    QPushButton& UnloadButton() const { return *FUnload; }
    QPushButton& ReloadButton() const { return *FReload; }
    // What the last change that failed said; empty after one that worked.
    QString ErrorText() const;

private:
    void Fill();
    void UpdateButtons();
    QString CurrentName() const;
    void LoadFile();
    void UnloadCurrent();
    void ReloadCurrent();
    // Runs `change` through the window and shows the list and its outcome.
    void Change(const std::function<void()>& change);

    TPackageSet& FPackages;
    TInspectorWindow& FWindow;
    std::function<QString()> FChooseFile;
    QTreeWidget* FList = nullptr;
    QLabel* FError = nullptr;
    QPushButton* FLoad = nullptr;
    QPushButton* FUnload = nullptr;
    QPushButton* FReload = nullptr;
};

}
