/*
 * Ties one form document to its views: the design surface, the structure view, the component
 * selector and the property grid with its filter and pages. A selection from a view goes through
 * Select, which settles the grid's pending edit before it moves the document and the views.
 * Changes of the form come back through the document's subscription to DocumentChanged. A new or
 * opened form goes through TakeForm, which deletes the grid before the document swaps forms and
 * builds another one afterwards. Leaving a selection, a page or a form starts with CommitEdit, so
 * typed text is written while its rows still exist.
 */
#include "inspector/gui/InspectorWindow.h"

#include "inspector/core/DemoForm.h"
#include "inspector/core/KeptRows.h"
#include "inspector/core/SampleComponent.h"
#include "inspector/gui/Colours.h"
#include "inspector/gui/ComponentPalette.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/ErrorText.h"
#include "inspector/gui/StructureView.h"
#include "inspector/gui/FileProgress.h"
#include "inspector/gui/GridAccessible.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Settings.h"
#include "inspector/gui/Translate.h"
#include "inspector/gui/WheelGuard.h"
#include "platform/TypInfo.h"
#include "platform/formfile/FormFile.h"
#include "platform/forms/Forms.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>

namespace inspector::gui {

using namespace vcl;

namespace {

const char* const AppTitle = "Vantor52 Inspector";
// The macro only marks the text for translation; the dialogs translate it when they open.
const char* const FormFilter = QT_TRANSLATE_NOOP("InspectorWindow", "Form files (*.txt *.dfm);;All files (*)");

// A form without components is selected itself, so the grid has something to show right after
// opening.
std::vector<TPersistent*> FirstSelection(TComponent& form)
{
    if (form.ComponentCount() > 0)
        return { form.Components(0) };
    return { &form };
}

}

// The order of the steps matters. BuildInspector puts the grid into FPanelLayout and reads
// FFilter, and AttachDocument reads the current page and updates the selector and the undo
// actions, so the widgets and menus they use are made before them. The first Select comes last,
// when each view exists.
TInspectorWindow::TInspectorWindow(
    std::unique_ptr<TComponent> form, const QString& fileName, bool interactive, QWidget* parent)
    : QMainWindow(parent)
    , FDocument(std::make_unique<TFormDocument>(std::move(form)))
    , FFileName(fileName)
    , FInteractive(interactive)
{
    setObjectName("inspectorWindow");

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    FMessageBar = new QLabel(central);
    FMessageBar->setObjectName("messageBar");
    FMessageBar->setWordWrap(true);
    FMessageBar->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FMessageBar->setMargin(4);
    FMessageBar->setAutoFillBackground(true);
    ColourMessageBar();
    FMessageBar->hide();
    layout->addWidget(FMessageBar);

    auto* splitter = FSplitter = new QSplitter(Qt::Horizontal, central);
    // The surface, and the structure view in the pane below it.
    auto* designSide = new QSplitter(Qt::Vertical, splitter);
    // The palette beside the surface.
    auto* placing = new QSplitter(Qt::Horizontal, designSide);
    FPalette = new TComponentPalette(placing);
    auto* scroll = new QScrollArea(placing);
    placing->addWidget(FPalette);
    placing->addWidget(scroll);
    placing->setStretchFactor(0, 0);
    placing->setStretchFactor(1, 1);
    // The stretch factors keep the palette at this width while the surface takes what the window
    // gains. setSizes shares out the width there is, so 1000 only stands for the rest.
    const int paletteWidth = FPalette->sizeHintForColumn(0) + 24;
    placing->setSizes({ paletteWidth, 1000 });
    FStructure = new TStructureView(FDocument->Form(), designSide);
    designSide->addWidget(placing);
    designSide->addWidget(FStructure);
    designSide->setStretchFactor(0, 3);
    designSide->setStretchFactor(1, 1);
    FSurface = new TDesignSurface(FDocument->Form(), scroll);
    scroll->setWidget(FSurface);
    scroll->setWidgetResizable(false);
    auto* panel = new QWidget(splitter);
    FPanelLayout = new QVBoxLayout(panel);
    FPanelLayout->setContentsMargins(0, 0, 0, 0);
    FSelector = new QComboBox(panel);
    FSelector->setObjectName("componentSelector");
    KeepWheelForFocus(*FSelector);
    FPanelLayout->addWidget(FSelector);
    FFilter = new QLineEdit(panel);
    FFilter->setObjectName("filterBox");
    FFilter->setPlaceholderText(translate("InspectorWindow", "Filter properties"));
    FFilter->setClearButtonEnabled(true);
    FPanelLayout->addWidget(FFilter);
    // The properties and the events of the selection, one page each.
    FPages = new QTabBar(panel);
    FPages->setObjectName("inspectorPages");
    FPages->addTab(translate("InspectorWindow", "Properties"));
    FPages->addTab(translate("InspectorWindow", "Events"));
    FPages->setExpanding(false);
    FPanelLayout->addWidget(FPages);
    splitter->addWidget(designSide);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    BuildInspector();
    BuildMenus();
    // The signal activated comes only from a choice by the user, so moving the current entry in
    // code does not select again. The item's data is the component's index in the form, or -1 for
    // the form itself.
    connect(FSelector, &QComboBox::activated, this, [this](int index) {
        const int owned = FSelector->itemData(index).toInt();
        Select({ owned < 0 ? &Form() : Form().Components(owned) });
    });
    connect(FFilter, &QLineEdit::textChanged, this, [this](const QString& text) { FGrid->SetFilter(text); });
    connect(FPages, &QTabBar::currentChanged, this, [this](int index) {
        ShowPage(index == 1 ? TInspectorModel::TPage::pgEvents : TInspectorModel::TPage::pgProperties);
    });
    connect(FSurface, &TDesignSurface::SelectionRequested, this, &TInspectorWindow::Select);
    connect(FStructure, &TStructureView::SelectionRequested, this, &TInspectorWindow::Select);
    ConnectDesign();
    // Subscribed once for the window's whole life: TakeForm replaces the form inside the document,
    // not the document.
    FDocument->Subscribe([this](const TDocumentChange& change) { DocumentChanged(change); });
    FDocument->OnModifiedChanged = [this] { UpdateTitle(); };

    AttachDocument();
    // Select ends by setting the message bar, so a settings problem can only be shown after it.
    Select(FirstSelection(Form()));
    // What of the settings could not be read, until the next selection.
    if (!FGrid->SettingsProblem().isEmpty())
        ShowError(FGrid->SettingsProblem());
    // The surface gets the room the form needs, up to half the window.
    resize(1120, 680);
    // At a width of 1120 the cap is 560. A surface that needs 300 with a frame of 1 and a palette
    // of 120 gets 422, and the inspector panel the other 698.
    const int surfaceWidth = std::min(
        FSurface->sizeHint().width() + 2 * scroll->frameWidth() + paletteWidth, width() / 2);
    splitter->setSizes({ surfaceWidth, width() - surfaceWidth });
}

// The grid is deleted by hand because Qt would delete it as a child only in the base class
// destructor, after the FDocument member it refers to is gone.
TInspectorWindow::~TInspectorWindow()
{
    // An editor's window (the set pop-up) writes to the form while it is
    // open; it goes first, then the grid's editors, then the model and the
    // form they act on.
    CloseEditorForms();
    delete FGrid;
    FGrid = nullptr;
    FDocument.reset();
}

// This asks the application and not the window, so it is not limited to forms opened from this
// grid. It has to run before the grid is deleted.
void TInspectorWindow::CloseEditorForms()
{
    forms::Application().FreeForms(forms::TForm::StaticClass());
}

// Runs once in the constructor and again for each form taken over. The connections go with the
// grid they were made for, so each new grid is connected afresh, and it takes over the text still
// standing in the filter box.
void TInspectorWindow::BuildInspector()
{
    FGrid = new TPropertyGrid(*FDocument, FPanelLayout->parentWidget());
    FPanelLayout->addWidget(FGrid, 1);
    // A grid made for a newly opened form joins a window already shown.
    FGrid->show();
    connect(FGrid, &TPropertyGrid::WriteSucceeded, this, [this] { ShowError(QString()); });
    connect(FGrid, &TPropertyGrid::EditDropped, this, [this](const QString& why) { ShowError(why); });
    connect(FGrid, &TPropertyGrid::SettingsFailed, this, [this](const QString& why) { ShowError(why); });
    FGrid->SetFilter(FFilter->text());
}

// Brings a document with a new form into line with the window. FFileName must be set before, since
// the title is made from it.
void TInspectorWindow::AttachDocument()
{
    FDocument->Model().Designer().SetInteractive(FInteractive);
    // A form opened shows the page the window showed.
    FDocument->Model().SetPage(
        FPages->currentIndex() == 1 ? TInspectorModel::TPage::pgEvents : TInspectorModel::TPage::pgProperties);
    UpdateSelector();
    UpdateTitle();
    UpdateUndoActions();
}

// Every write, undo and redo, wherever it started, and every component
// freed or renamed elsewhere, comes here once; each view refreshes what
// the change touches.
void TInspectorWindow::DocumentChanged(const TDocumentChange& change)
{
    // There is no grid while TakeForm swaps the form, and a change announced in that time must
    // pass it by.
    if (FGrid) {
        FGrid->Reload();
        NotifyChangedValues(*FGrid, change);
    }
    // When components may have come or gone, the surface and the structure view get the selection
    // anew and the surface its index; otherwise only the components named in the change are
    // refreshed.
    if (change.Everything || change.Structure) {
        FSurface->SetSelection(Model().Selection());
        FSurface->Reindex();
        // The form itself may be another one now.
        if (FStructure) {
            FStructure->SetForm(Form());
            FStructure->SetSelection(Model().Selection());
        }
    } else {
        FSurface->ComponentsChanged(change.Components);
    }
    if (change.Touches("Name") || change.Structure)
        UpdateSelector();
    UpdateUndoActions();
}

void TInspectorWindow::UpdateUndoActions()
{
    // Both actions are made in BuildMenus, and the first call there comes after the second of
    // them, so testing one is enough.
    if (!FUndoAction)
        return;
    FUndoAction->setEnabled(FDocument->CanUndo());
    FRedoAction->setEnabled(FDocument->CanRedo());
}

void TInspectorWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(translate("InspectorWindow", "&File"));
    QAction* newForm = file->addAction(translate("InspectorWindow", "&New"), this, &TInspectorWindow::New);
    newForm->setObjectName("newAction");
    newForm->setShortcut(QKeySequence::New);
    QAction* open = file->addAction(translate("InspectorWindow", "&Open..."), this, &TInspectorWindow::Open);
    open->setShortcut(QKeySequence::Open);
    QAction* save = file->addAction(translate("InspectorWindow", "&Save"), this, &TInspectorWindow::Save);
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = file->addAction(translate("InspectorWindow", "Save &As..."), this, &TInspectorWindow::SaveAs);
    saveAs->setShortcut(QKeySequence("Ctrl+Shift+S"));
    file->addSeparator();
    QAction* quit = file->addAction(translate("InspectorWindow", "&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(translate("InspectorWindow", "&Edit"));
    // A pending edit is written before a step is undone or redone.
    QAction* undo = edit->addAction(translate("InspectorWindow", "&Undo"), this, [this] {
        FGrid->CommitEdit();
        FDocument->Undo();
    });
    undo->setShortcut(QKeySequence::Undo);
    FUndoAction = undo;
    QAction* redo = edit->addAction(translate("InspectorWindow", "&Redo"), this, [this] {
        FGrid->CommitEdit();
        FDocument->Redo();
    });
    // The platform's own keys for redo are kept, and Ctrl+Shift+Z is added where they lack it. It
    // goes first because a menu shows the first shortcut of the list.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence("Ctrl+Shift+Z")))
        redoKeys.prepend(QKeySequence("Ctrl+Shift+Z"));
    redo->setShortcuts(redoKeys);
    FRedoAction = redo;
    UpdateUndoActions();
    edit->addSeparator();
    QAction* find = edit->addAction(translate("InspectorWindow", "&Filter"), this, [this] {
        FFilter->setFocus();
        FFilter->selectAll();
    });
    find->setShortcut(QKeySequence::Find);
    BuildComponentActions(*edit);

    QMenu* help = menuBar()->addMenu(translate("InspectorWindow", "&Help"));
    help->setObjectName("helpMenu");
    FPackagesAction = help->addAction(translate("InspectorWindow", "&Packages..."), this, &TInspectorWindow::ShowPackages);
    FPackagesAction->setObjectName("packagesAction");
    FPackagesAction->setEnabled(false);
}

// The steps build on each other. The message is copied and the failed text kept before CancelEdit
// closes the edit. The bar is set after the views have moved, and an empty text hides it. The kept
// edit is restored last, when the grid has the lines of the new selection.
void TInspectorWindow::Select(std::vector<TPersistent*> selection)
{
    // A pending edit that cannot be written is kept, with its text, for
    // when these components are selected again; the bar tells why until
    // the next write or selection.
    QString failed;
    QString failedClass;
    if (!FGrid->CommitEdit()) {
        failed = FGrid->Message();
        failedClass = FGrid->Editing().MessageDetail();
        FGrid->Editing().KeepFailedEdit();
    }
    FGrid->CancelEdit();
    FDocument->Select(std::move(selection));
    FGrid->Reload();
    FSurface->SetSelection(Model().Selection());
    FStructure->SetSelection(Model().Selection());
    ShowSelectorSelection();
    ShowError(failed, failedClass);
    FGrid->Editing().RestoreKeptEdit();
}

// Reached from the tab bar and open to other callers, so it also sets the tab. A call for the page
// already shown returns before it touches the pending edit.
void TInspectorWindow::ShowPage(TInspectorModel::TPage page)
{
    if (page == Model().Page())
        return;
    // What is typed is written first, as when the selection changes.
    QString failed;
    QString failedClass;
    if (!FGrid->CommitEdit()) {
        failed = FGrid->Message();
        failedClass = FGrid->Editing().MessageDetail();
    }
    FGrid->CancelEdit();
    Model().SetPage(page);
    FGrid->Reload();
    // Without the blocker, moving the tab here would send currentChanged and call this method
    // again.
    const QSignalBlocker blocker(FPages);
    FPages->setCurrentIndex(page == TInspectorModel::TPage::pgEvents ? 1 : 0);
    ShowError(failed, failedClass);
}

// The list of components changes with the form's structure and names
// only; a selection just moves its current entry.
void TInspectorWindow::UpdateSelector()
{
    // Row 0 is the form and component i sits in row i + 1, so component 2 has item data 2 but row
    // 3. FSelectorRows keeps the rows by object, which spares a search at each selection; it holds
    // pointers, so it must be rebuilt whenever components come or go.
    const QSignalBlocker blocker(FSelector);
    FSelector->clear();
    FSelectorRows.clear();
    auto entry
        = [](const TComponent& component) { return ToQt(ComponentCaption(component)); };
    TComponent& form = Form();
    FSelector->addItem(entry(form), -1);
    FSelectorRows.insert(&form, 0);
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        FSelector->addItem(entry(*form.Components(i)), i);
        FSelectorRows.insert(form.Components(i), i + 1);
    }
    ShowSelectorSelection();
}

void TInspectorWindow::ShowSelectorSelection()
{
    // When called from UpdateSelector the signals are already blocked; a QSignalBlocker puts back
    // the state it found, so they stay blocked until the outer one ends.
    const QSignalBlocker blocker(FSelector);
    const auto& selection = Model().Selection();
    // With index -1 the box shows its placeholder, so three selected components read as "3
    // components selected".
    const int current = selection.size() == 1 ? FSelectorRows.value(selection[0], -1) : -1;
    FSelector->setPlaceholderText(
        selection.size() > 1 ? translate("InspectorWindow", "%1 components selected").arg(selection.size())
                              : translate("InspectorWindow", "No selection"));
    FSelector->setCurrentIndex(current);
}

void TInspectorWindow::UpdateTitle()
{
    const QString name = FFileName.isEmpty() ? ToQt(Form().Name()) : QFileInfo(FFileName).fileName();
    // Qt shows a mark in place of [*] while the window is modified. Both texts go into one arg
    // call, so a file name that contains "%2" is not filled in by the second.
    setWindowTitle(QString("%1[*] - %2").arg(name, AppTitle));
    setWindowModified(IsModified());
}

QString TInspectorWindow::ErrorText() const
{
    // isHidden asks whether the bar itself was hidden. isVisible would also be false while the
    // window has not been shown yet, and the message would seem to be missing.
    return FMessageBar->isHidden() ? QString() : FMessageBar->text();
}

QString TInspectorWindow::ErrorClass() const
{
    return FMessageBar->isHidden() ? QString() : FMessageBar->toolTip();
}

// An empty text hides the bar, which is how callers clear it. The class of the error goes into the
// tooltip, where ErrorClass reads it.
void TInspectorWindow::ShowError(const QString& text, const QString& errorClass)
{
    FMessageBar->setText(text);
    FMessageBar->setToolTip(errorClass);
    FMessageBar->setVisible(!text.isEmpty());
}

// ---- Files -------------------------------------------------------------------

bool TInspectorWindow::MayDiscardChanges()
{
    // Writing the pending edit first lets IsModified count it. If it is refused, the answer is no,
    // and the text stays in the grid to be corrected.
    if (!FGrid->CommitEdit())
        return false;
    if (!IsModified())
        return true;
    QMessageBox box(QMessageBox::Warning, AppTitle, translate("InspectorWindow", "The form has changes that are not saved."),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName("unsavedChanges");
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // A save that fails, or a file dialog that is cancelled, returns false, so the caller does
        // not go on and drop the form.
        return Save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// The file is read completely into a form of its own before TakeForm touches the window, so a
// failed or cancelled read leaves the present form as it was. It does not ask about unsaved
// changes; Open does that before it calls.
bool TInspectorWindow::OpenFile(const QString& path)
{
    std::unique_ptr<TComponent> form;
    try {
        RegisterInspectorClasses();
        TFileProgress progress(this, translate("InspectorWindow", "Opening %1...").arg(QFileInfo(path).fileName()), true, FProgressDelayMs);
        form = ReadComponentFile(
            FromQt(path), [&](size_t done, size_t total) { progress.Report(done, total); });
    } catch (const EFileCancelled&) {
        // Cancelling is the user's choice and not an error, so it is told for five seconds in the
        // status bar. Its handler stands before the general one because handlers are tried in
        // order.
        statusBar()->showMessage(translate("InspectorWindow", "Opening %1 was cancelled; the form stays as it was").arg(path), 5000);
        return false;
    } catch (const std::exception& e) {
        ShowError(path + ": " + ToQt(DescribeError(e)), ToQt(ErrorClassOf(e)));
        return false;
    }
    if (!TakeForm(std::move(form), path))
        return false;
    // By now Form() is the form just read.
    ReportKept(FromQt(path), Form());
    return true;
}

bool TInspectorWindow::NewForm()
{
    std::unique_ptr<TComponent> form;
    try {
        form = CreateEmptyForm();
    } catch (const std::exception& e) {
        ShowError(ToQt(DescribeError(e)), ToQt(ErrorClassOf(e)));
        return false;
    }
    // The empty file name makes the next Save ask for one.
    return TakeForm(std::move(form), QString());
}

// Replaces the window's form, or returns false and changes nothing when the pending edit is
// refused. Editor windows and the grid act on the old form, so they go before Replace. The surface
// and the structure view live on and are pointed at the new form, and only then is the new grid
// built, attached and given a selection.
bool TInspectorWindow::TakeForm(std::unique_ptr<TComponent> form, const QString& fileName)
{
    // A pending edit is written, not dropped, before the form goes.
    if (!FGrid->CommitEdit()) {
        ShowError(FGrid->Message(), FGrid->Editing().MessageDetail());
        return false;
    }
    FGrid->CancelEdit();
    CloseEditorForms();
    delete FGrid;
    FGrid = nullptr;
    FDocument->Replace(std::move(form));
    FSurface->SetForm(Form());
    FSurface->adjustSize();
    FStructure->SetForm(FDocument->Form());
    BuildInspector();
    FFileName = fileName;
    AttachDocument();
    Select(FirstSelection(Form()));
    ShowError(QString());
    return true;
}

bool TInspectorWindow::SaveFile(const QString& path)
{
    // The file must hold what the user has typed, so a refused edit stops the save before anything
    // is written.
    if (!FGrid->CommitEdit())
        return false;
    try {
        TFileProgress progress(this, translate("InspectorWindow", "Saving %1...").arg(QFileInfo(path).fileName()), false, FProgressDelayMs);
        WriteComponentFile(FromQt(path), Form(), [&](size_t done, size_t total) { progress.Report(done, total); });
    } catch (const std::exception& e) {
        ShowError(path + ": " + ToQt(DescribeError(e)), ToQt(ErrorClassOf(e)));
        return false;
    }
    // The name and the clean state change only after the write has succeeded; after a failure the
    // form still counts as modified under its old name.
    FFileName = path;
    FDocument->SetClean();
    // Saving an unmodified form under another name changes the title too, so it is not left to
    // OnModifiedChanged.
    UpdateTitle();
    ShowError(QString());
    statusBar()->showMessage(translate("InspectorWindow", "Saved %1").arg(path), 3000);
    return true;
}

void TInspectorWindow::New()
{
    if (MayDiscardChanges())
        NewForm();
}

void TInspectorWindow::Open()
{
    // The question comes before the file dialog, so whoever cancels it is not made to choose a
    // file first.
    if (!MayDiscardChanges())
        return;
    const QString path = QFileDialog::getOpenFileName(
        this, translate("InspectorWindow", "Open form"), QFileInfo(FFileName).path(), translate("InspectorWindow", FormFilter));
    if (!path.isEmpty())
        OpenFile(path);
}

bool TInspectorWindow::Save()
{
    return FFileName.isEmpty() ? SaveAs() : SaveFile(FFileName);
}

bool TInspectorWindow::SaveAs()
{
    const QString path = QFileDialog::getSaveFileName(
        this, translate("InspectorWindow", "Save form"), FFileName, translate("InspectorWindow", FormFilter));
    // A cancelled dialog gives an empty path and so false, which MayDiscardChanges passes on as a
    // refusal.
    return !path.isEmpty() && SaveFile(path);
}

void TInspectorWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && FMessageBar)
        ColourMessageBar();
}

void TInspectorWindow::ColourMessageBar()
{
    // Starts from the window's palette and not the label's, so the error colours are worked out
    // from the present theme and not from the colours set last time.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ErrorBackgroundColor(colours));
    colours.setColor(QPalette::WindowText, ErrorTextColor(colours));
    FMessageBar->setPalette(colours);
}

void TInspectorWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open. The layout is saved only once closing is certain,
    // and only if KeepLayout was called.
    if (!MayDiscardChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    if (FKeepsLayout)
        SaveLayout();
}

namespace {

// KeepLayout and SaveLayout share these keys; renaming one makes the layout stored under the old
// key go unread.
const char* const GeometryKey = "Window/Geometry";
const char* const SplitterKey = "Window/Splitter";
const char* const NameWidthKey = "Grid/NameWidth";

}

// Turns on saving at close and restores what was stored. Each value stands alone: one that is
// missing or empty, or a name width of 0 or less, leaves that part of the window as it is.
void TInspectorWindow::KeepLayout()
{
    FKeepsLayout = true;
    const TSettingsFile settings;
    if (!settings.Problem().isEmpty())
        ShowError(settings.Problem());
    if (const std::optional<QByteArray> geometry = settings.Bytes(GeometryKey); geometry && !geometry->isEmpty())
        restoreGeometry(*geometry);
    if (const std::optional<QByteArray> sizes = settings.Bytes(SplitterKey); sizes && !sizes->isEmpty())
        FSplitter->restoreState(*sizes);
    if (const std::optional<int> nameWidth = settings.Integer(NameWidthKey); nameWidth && *nameWidth > 0)
        FGrid->SetNameWidth(*nameWidth);
}

void TInspectorWindow::SaveLayout() const
{
    // The window is closing: there is nowhere but the standard error left
    // to say that its layout was not kept.
    try {
        // The name width is stored only if it was chosen, so a width the grid set itself does not
        // become fixed for later runs.
        UpdateSettings([this](TSettingsFile& settings) {
            settings.SetBytes(GeometryKey, saveGeometry());
            settings.SetBytes(SplitterKey, FSplitter->saveState());
            if (FGrid->NameWidthChosen())
                settings.SetInteger(NameWidthKey, FGrid->NameWidth());
        });
    } catch (const vcl::Exception& error) {
        std::cerr << "vantor-inspector: " << error.Message() << '\n';
    }
}

}
