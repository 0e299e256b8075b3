#pragma once

// The structure view: the form's components as a tree by parent, under
// the design surface. Its selection follows the window's and a click,
// Ctrl-click or Shift-click asks for a new one; F2 renames the current
// component, Delete deletes the selection, and dropping components on a
// container asks to move them into it. The view changes nothing itself:
// it asks, and shows the form again when told.

#include "platform/Classes.h"

#include <QTreeWidget>

#include <unordered_map>
#include <vector>

namespace inspector::gui {

class TStructureView : public QTreeWidget {
    Q_OBJECT
public:
    // The form is not owned; it must outlive the view, or be replaced with
    // SetForm first.
    explicit TStructureView(vcl::TComponent& form, QWidget* parent = nullptr);

    void SetForm(vcl::TComponent& form);
    // Makes the tree anew from the form, keeping what is expanded.
    void Refresh();
    // Shows the selection without asking for it again.
    void SetSelection(const std::vector<vcl::TPersistent*>& selection);

    // The item of the component; nullptr when it has none.
    QTreeWidgetItem* ItemOf(const vcl::TComponent& component) const;
    static vcl::TComponent* ComponentOf(const QTreeWidgetItem* item);

signals:
    void SelectionRequested(const std::vector<vcl::TPersistent*>& selection);
    void RenameRequested(vcl::TComponent* component, const QString& name);
    void DeleteRequested();
    // The components dragged, dropped on `parent` (the form: on the form).
    void ReparentRequested(const std::vector<vcl::TComponent*>& components, vcl::TComponent* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A drag carries the names of the components it takes and which view
    // it comes from; only this view's own are taken.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SelectionChanged();
    // The components a drag of this view's carries; none for another's.
    std::vector<vcl::TComponent*> Dragged(const QMimeData* data) const;

    vcl::TComponent* FForm = nullptr;
    // The item of each component, made with the tree.
    std::unordered_map<const vcl::TComponent*, QTreeWidgetItem*> FItems;
    bool FShowing = false;
};

}
