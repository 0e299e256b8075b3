#pragma once

// The inspector's main window: the design surface beside the component
// selector, the filter box and the grid, all views of one form document
// that every write goes through (from the grid, an editor's pop-up or the
// design surface) and that owns the undo history; a File menu that starts,
// opens and saves form files.

#include "inspector/core/FormDocument.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QTabBar;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QVBoxLayout;

namespace inspector {
class TPackageSet;
}

namespace inspector::gui {

class TDesignSurface;
class TStructureView;
class TComponentPalette;
struct TEdgeShift;
class TPackagesDialog;
class TPropertyGrid;

class TInspectorWindow : public QMainWindow {
    Q_OBJECT
public:
    // Takes over the form; `fileName` is empty for a form not read from a
    // file. `interactive` lets editors open their dialogs.
    TInspectorWindow(std::unique_ptr<vcl::TComponent> form, const QString& fileName, bool interactive = true,
        QWidget* parent = nullptr);
    ~TInspectorWindow() override;

    vcl::TComponent& Form() const { return FDocument->Form(); }
    TInspectorModel& Model() const { return FDocument->Model(); }
    TFormDocument& Document() const { return *FDocument; }
    TPropertyGrid& Grid() const { return *FGrid; }
    TDesignSurface& Surface() const { return *FSurface; }
    TStructureView& Structure() const { return *FStructure; }
    TComponentPalette& Palette() const { return *FPalette; }
    QComboBox& Selector() const { return *FSelector; }
    QLineEdit& FilterBox() const { return *FFilter; }
    QString FileName() const { return FFileName; }
    bool IsModified() const { return FDocument->IsModified(); }
    // The message bar's text; empty while it is hidden. Its tooltip names
    // the exception's class.
    QString ErrorText() const;
    QString ErrorClass() const;

    // Commits a pending edit to the components it was started on, then
    // shows the new selection.
    void Select(std::vector<vcl::TPersistent*> selection);
    // The grid shows the selection's properties or its events.
    void ShowPage(TInspectorModel::TPage page);
    QTabBar& Pages() const { return *FPages; }
    // On failure the message bar tells why (with the line and column of a
    // malformed file) and the open form stays, as it does when a pending
    // edit cannot be written. Does not ask about changes.
    // An open or a save that goes on longer than `ms` shows its progress;
    // an open can be cancelled there, which keeps the open form.
    bool OpenFile(const QString& path);
    // Starts a new empty form in place of the open one, with no file name
    // and no history. Does not ask about changes; false when a pending
    // edit cannot be written, which keeps the open form.
    bool NewForm();
    bool SaveFile(const QString& path);
    void SetProgressDelay(int ms) { FProgressDelayMs = ms; }
    // True when the form has no unsaved changes, or the user saves them or
    // lets them go.
    bool MayDiscardChanges();

    // The packages the Packages dialog of the Help menu shows and changes
    // (not owned); without them the dialog is not offered.
    void SetPackages(TPackageSet* packages);
    // Writes the open edit, closes the editors' forms and frees every row
    // and its editor, runs `change` (packages loaded or unloaded), and makes
    // the rows anew with the editors there are then. What went wrong, or
    // empty: an open edit that cannot be written leaves everything as it
    // was, its text included; a change that raised is told.
    QString ChangePackages(const std::function<void()>& change);
    // Opens the Packages dialog.
    void ShowPackages();
    // From now on the window's size and place, its splitter and the grid's
    // name column come from the settings, as the last window that kept
    // them left them, and go back there when it closes.
    void KeepLayout();
    void SaveLayout() const;

    // ---- Components (WindowComponents.cpp) --------------------------------
    // Each is one undo step of the document; what is refused is told in
    // the message bar and changes nothing. The selected components (not
    // the form) go to the clipboard as form text; Cut deletes them then.
    void CopySelection();
    void CutSelection();
    // Form text from the clipboard becomes components: in the selected
    // component when it can hold them, else beside it, else on the form.
    void PasteClipboard();
    void DuplicateSelection();
    void DeleteSelection();
    void RenameComponent(vcl::TComponent* component, const QString& name);
    void MoveComponents(const std::vector<vcl::TComponent*>& components, vcl::TComponent* parent);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Frees the forms editors opened (the set pop-up), which write to the
    // form as long as they are open.
    void CloseEditorForms();
    void BuildMenus();
    void BuildInspector();
    void AttachDocument();
    // The one refresh of every view, from the document's notice.
    void DocumentChanged(const TDocumentChange& change);
    void UpdateSelector();
    void ShowSelectorSelection();
    void UpdateTitle();
    // The message a person reads; the exception's class, if any, is the
    // bar's tooltip.
    void ShowError(const QString& text, const QString& errorClass = QString());
    // The message bar's colours, from the window's palette.
    void ColourMessageBar();
    // The design surface's and the palette's requests (WindowDesign.cpp).
    void ConnectDesign();
    // A move or resize of the selection, written as typed values are.
    void ShiftSelection(const TEdgeShift& shift);
    // A component of the class in `parent` (nullptr: on the form), at `at`
    // in it or at a default place; one undo step.
    void AddComponentOf(const vcl::TClassInfo& classInfo, vcl::TComponent* parent, std::optional<vcl::TPoint> at);
    void BuildComponentActions(QMenu& edit);
    bool ChangeComponents(const std::function<void()>& change);
    std::vector<vcl::TComponent*> SelectedComponents() const;
    void UpdateUndoActions();
    // Takes the form in place of the open one; false, keeping the open
    // one, when a pending edit cannot be written.
    bool TakeForm(std::unique_ptr<vcl::TComponent> form, const QString& fileName);
    void New();
    void Open();
    bool Save();
    bool SaveAs();

    std::unique_ptr<TFormDocument> FDocument;
    QString FFileName;
    bool FInteractive = true;
    QAction* FUndoAction = nullptr;
    QAction* FRedoAction = nullptr;

    QLabel* FMessageBar = nullptr;
    TDesignSurface* FSurface = nullptr;
    TStructureView* FStructure = nullptr;
    TComponentPalette* FPalette = nullptr;
    QComboBox* FSelector = nullptr;
    // The selector's entry of each component, for a selection to find.
    QHash<const vcl::TPersistent*, int> FSelectorRows;
    QTabBar* FPages = nullptr;
    QLineEdit* FFilter = nullptr;
    TPropertyGrid* FGrid = nullptr;
    QSplitter* FSplitter = nullptr;
    bool FKeepsLayout = false;
    int FProgressDelayMs = 500;
    QVBoxLayout* FPanelLayout = nullptr;
    TPackageSet* FPackages = nullptr;
    QAction* FPackagesAction = nullptr;
    TPackagesDialog* FPackagesDialog = nullptr;
};

}
