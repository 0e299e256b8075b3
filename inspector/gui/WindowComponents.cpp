// The window's side of changing the form's components: cut, copy and
// paste as form text through the system clipboard, duplicate and delete,
// and the structure view's rename and moves, each through the document.

#include "inspector/core/ComponentTree.h"
#include "inspector/core/FormEditing.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/ErrorText.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/StructureView.h"
#include "inspector/gui/Translate.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <exception>

namespace inspector::gui {

using namespace vcl;

void TInspectorWindow::BuildComponentActions(QMenu& edit)
{
    // The keys act where components are picked, the surface and the
    // structure view; in the grid Ctrl+C and Ctrl+V copy and paste values.
    const auto add = [&](const char* text, const char* name, QKeySequence key, void (TInspectorWindow::*run)()) {
        QAction* action = edit.addAction(translate("InspectorWindow", text), this, run);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        FSurface->addAction(action);
        FStructure->addAction(action);
        return action;
    };
    edit.addSeparator();
    add(QT_TRANSLATE_NOOP("InspectorWindow", "Cu&t"), "cutAction", QKeySequence::Cut, &TInspectorWindow::CutSelection);
    add(QT_TRANSLATE_NOOP("InspectorWindow", "&Copy"), "copyAction", QKeySequence::Copy,
        &TInspectorWindow::CopySelection);
    add(QT_TRANSLATE_NOOP("InspectorWindow", "&Paste"), "pasteAction", QKeySequence::Paste,
        &TInspectorWindow::PasteClipboard);
    add(QT_TRANSLATE_NOOP("InspectorWindow", "Dupl&icate"), "duplicateAction", QKeySequence("Ctrl+D"),
        &TInspectorWindow::DuplicateSelection);
    QAction* remove = add(QT_TRANSLATE_NOOP("InspectorWindow", "&Delete"), "deleteAction", QKeySequence::Delete,
        &TInspectorWindow::DeleteSelection);
    // The structure view takes Delete itself, and F2 for a rename.
    FStructure->removeAction(remove);
    connect(FStructure, &TStructureView::DeleteRequested, this, &TInspectorWindow::DeleteSelection);
    connect(FStructure, &TStructureView::RenameRequested, this, &TInspectorWindow::RenameComponent);
    connect(FStructure, &TStructureView::ReparentRequested, this, &TInspectorWindow::MoveComponents);
}

std::vector<TComponent*> TInspectorWindow::SelectedComponents() const
{
    std::vector<TComponent*> components;
    for (TPersistent* selected : Model().Selection()) {
        auto* component = dynamic_cast<TComponent*>(selected);
        if (component && component != &Form())
            components.push_back(component);
    }
    return components;
}

bool TInspectorWindow::ChangeComponents(const std::function<void()>& change)
{
    // What is typed in the grid is written first, to the components it
    // was started on.
    if (!FGrid->CommitEdit()) {
        ShowError(FGrid->Message(), FGrid->Editing().MessageDetail());
        return false;
    }
    FGrid->CancelEdit();
    try {
        change();
    } catch (const std::exception& e) {
        ShowError(ToQt(DescribeError(e)), ToQt(ErrorClassOf(e)));
        return false;
    }
    ShowError(QString());
    return true;
}

void TInspectorWindow::CopySelection()
{
    const std::vector<TComponent*> components = SelectedComponents();
    if (components.empty())
        return;
    ChangeComponents([&] { QGuiApplication::clipboard()->setText(ToQt(CopyComponents(Form(), components))); });
}

void TInspectorWindow::CutSelection()
{
    const std::vector<TComponent*> components = SelectedComponents();
    if (components.empty())
        return;
    ChangeComponents([&] {
        QGuiApplication::clipboard()->setText(ToQt(CopyComponents(Form(), components)));
        FDocument->DeleteComponents(components);
    });
}

void TInspectorWindow::PasteClipboard()
{
    const std::string text = FromQt(QGuiApplication::clipboard()->text());
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    // Into the one selected component, else into what holds it, else onto
    // the form; the last refusal is the one told.
    std::vector<TComponent*> places;
    if (const std::vector<TComponent*> selected = SelectedComponents(); selected.size() == 1) {
        places.push_back(selected.front());
        if (TComponent* parent = TreeParent(Form(), *selected.front()))
            places.push_back(parent);
    }
    places.push_back(nullptr);
    ChangeComponents([&] {
        for (size_t i = 0; i < places.size(); ++i) {
            try {
                FDocument->PasteComponents(text, places[i]);
                return;
            } catch (const EComponentError&) {
                if (i + 1 == places.size())
                    throw;
            }
        }
    });
}

void TInspectorWindow::DuplicateSelection()
{
    const std::vector<TComponent*> components = SelectedComponents();
    if (!components.empty())
        ChangeComponents([&] { FDocument->DuplicateComponents(components); });
}

void TInspectorWindow::DeleteSelection()
{
    const std::vector<TComponent*> components = SelectedComponents();
    if (!components.empty())
        ChangeComponents([&] { FDocument->DeleteComponents(components); });
}

void TInspectorWindow::RenameComponent(TComponent* component, const QString& name)
{
    if (component)
        ChangeComponents([&] { FDocument->Rename(*component, FromQt(name)); });
}

void TInspectorWindow::MoveComponents(const std::vector<TComponent*>& components, TComponent* parent)
{
    ChangeComponents([&] { FDocument->MoveToParent(components, parent); });
}

}
