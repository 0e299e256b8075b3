#pragma once

// The drop-down list of a value list row: the editor's GetValues, each
// entry measured and drawn by the editor's list hooks on a canvas over the
// list's own painter. Picking an entry reports it; the grid writes.

#include "host/DsgnIntf.h"

#include <QListWidget>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

namespace inspector::gui {

class TValueListDelegate : public QStyledItemDelegate {
public:
    TValueListDelegate(dsgn::TPropertyEditor& editor, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    dsgn::TPropertyEditor& FEditor;
};

class TValueList : public QListWidget {
    Q_OBJECT
public:
    // The editor must outlive the list, which closes before any write.
    TValueList(dsgn::TPropertyEditor& editor, const std::vector<std::string>& values, QWidget* parent = nullptr);

    // Opens under `cell` (global coordinates), at least as wide.
    void Show(const QRect& cell);

    // The entries in list order: sorted without regard to case when the
    // editor asks for a sorted list.
    static std::vector<std::string> EntriesOf(dsgn::TPropertyEditor& editor);

signals:
    void Picked(const QString& value);
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

}
