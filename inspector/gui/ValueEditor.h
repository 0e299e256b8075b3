#pragma once

// The in-place editor over a value cell: a line edit, with a drop-down
// button for rows that list values and an ellipsis button for rows with a
// dialog. It only reports what the user does; the grid writes.

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace inspector::gui {

class TValueEditor : public QWidget {
    Q_OBJECT
public:
    TValueEditor(QWidget* parent, bool readOnly, bool valueList, bool dialog);

    QLineEdit* LineEdit() const { return FEdit; }
    QToolButton* DropDownButton() const { return FDropDown; }
    QToolButton* EllipsisButton() const { return FEllipsis; }

    // The text the editor opened with; a commit with it unchanged writes nothing.
    void Open(const QString& text, int maxLength);
    const QString& OpeningText() const { return FOpeningText; }
    bool Changed() const { return FEdit->text() != FOpeningText; }

signals:
    void Committed();
    // Alt+Enter: the text is to be written to each component on its own.
    void CommittedEach();
    void Cancelled();
    // The focus went somewhere outside the editor and its pop-ups.
    void Left();
    void Edited(const QString& text);
    void DropDownRequested();
    void EllipsisRequested();
    void DoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* FEdit = nullptr;
    QToolButton* FDropDown = nullptr;
    QToolButton* FEllipsis = nullptr;
    QString FOpeningText;
};

}
