#pragma once

// The grid's editing state: the in-place editor over the edited row, its
// value list, the guard that keeps an edit on the components it was
// started on, the message line under the row (preview or error), the drag
// that scrubs a numeric row's value and the relative multi-edit. The grid
// paints, lays out and navigates; every write it starts goes through here.

#include "inspector/core/FormDocument.h"
#include "inspector/gui/EditGuard.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inspector::gui {

class TPropertyGrid;
class TValueEditor;
class TValueList;

// What the line under the edited row shows.
enum class TMessageKind { mkNone, mkPreview, mkPreviewError, mkWriteError };

class TGridEditing : public QObject {
    Q_OBJECT
public:
    // Neither is owned; the grid owns this. Every write goes through the
    // document.
    TGridEditing(TPropertyGrid& grid, TFormDocument& document);
    ~TGridEditing() override;

    TValueEditor* Editor() const;
    TValueList* ValueList() const;
    // The row the open editor edits; empty while none is open.
    const std::string& EditPath() const { return FEditPath; }

    bool StartEdit(const QString* typed = nullptr);
    bool CommitEdit();
    bool CommitEditEach();
    void CancelEdit();
    // Closes the editor and its list without writing.
    void CloseEditor();
    void PlaceEditor();
    void OpenValueList();
    void CloseValueList();
    void EditCurrent();
    void DoubleClickCurrent();
    bool ResetCurrent();
    // A click on the current row's check box, or Space: the other of the
    // two Boolean values, as one undo step; components that differ are all
    // checked.
    bool ToggleCurrent();
    bool Paste(const QString& text);

    // The drag on a numeric row's name: from a press, the moves, the end.
    bool StartDrag(int line, const QPoint& at);
    bool DragTo(const QPoint& at, Qt::KeyboardModifiers modifiers);
    bool EndDrag();
    bool IsDragging() const { return FDragging; }

    QString Message() const { return FMessage; }
    // The failure's exception class, for the message's tooltip; empty for
    // a preview or a message of the grid's own.
    QString MessageDetail() const { return FMessageDetail; }
    TMessageKind MessageKind() const { return FMessageKind; }
    // Whether typed keys wait for their preview, which comes once a frame
    // for the text there is then.
    bool PreviewPending() const { return FPreviewTimer.isActive(); }
    // Works out the waiting preview now, without waiting for the frame.
    void ShowPendingPreview();
    // The row the message is about.
    const std::string& MessagePath() const { return FMessagePath; }
    void ShowMessage(
        TMessageKind kind, const QString& text, const std::string& path, const QString& detail = QString());
    // The error of an editor that failed to tell its value or its list,
    // naming the row and the selected components.
    void ShowReadError(const std::string& path, const std::exception& error);

    // A failed edit that a new selection ends: its text is kept, and when
    // the same components are selected again the edit opens on its row
    // with that text and its error. One edit is kept at a time.
    void KeepFailedEdit();
    // True when the kept edit opened again.
    bool RestoreKeptEdit();

    // Drops freed components from the selection before anything reads
    // them; true when it did. The document knows at once whether any
    // went, so this costs the same for any selection.
    bool CheckSelection();
    // After the grid made its lines anew: an editor or message whose row
    // is gone closes.
    void AfterReload();

private:
    // Runs a write through the document, whose notice makes the rows
    // anew; what it raised is described in `error` and false given.
    bool Write(const std::function<void()>& write, std::string* error = nullptr);
    // True when the pending edit needs no write, or may not have one (its
    // components were freed or renamed); the editor is closed then.
    bool NothingToCommit();
    // Writes to each component on its own, through a model of its own, the
    // text for it at the row's path; all or none: on a failure what the
    // earlier ones got goes back, `refused` names the component and the
    // exception goes on.
    void WriteEach(const std::vector<vcl::TPersistent*>& components, const std::string& path,
        const std::function<std::string(size_t)>& textFor, std::vector<vcl::TPersistent*>& refused);
    // The error of a write that failed, naming the row and the components
    // it was written to (the selection when none are given).
    void ShowWriteError(
        const std::string& path, const std::string& error, const std::vector<vcl::TPersistent*>& components = {});
    void Pick(const std::string& value);
    TInspectorRow* EditedRow() const;
    // A key was typed: the preview follows with the next frame, however
    // many keys come before it.
    void SchedulePreview();
    void ShowPreview();
    QString EachPreview(const std::string& text, const std::string& common);

    TPropertyGrid& FGrid;
    TFormDocument& FDocument;
    TInspectorModel& FModel;
    QPointer<TValueEditor> FEditor;
    QPointer<TValueList> FList;
    std::string FEditPath;
    // Shared with a kept failed edit, which may be opened again.
    std::shared_ptr<TEditGuard> FEditGuard;
    bool FBusy = false;
    bool FChecking = false;
    // The drag on a numeric row's name.
    std::string FDragPath;
    int FDragStartX = 0;
    // Each selected component with its value when the drag began: a drag
    // moves each by the same change from its own value.
    struct TDragStart {
        vcl::TPersistent* Component = nullptr;
        long double Value = 0;
    };
    std::vector<TDragStart> FDragStarts;
    // Tells whether one of them was freed meanwhile.
    std::shared_ptr<TEditGuard> FDragGuard;
    // The change last written, so a move that keeps it writes nothing.
    long double FDragChange = 0;
    bool FDragFloat = false;
    bool FDragging = false;
    bool FDragGroup = false;
    std::string FMessagePath;
    QString FMessage;
    QString FMessageDetail;
    // The class of the exception the last failed write raised.
    std::string FErrorClass;
    struct TKeptEdit {
        std::shared_ptr<TEditGuard> Guard;
        std::string Path;
        QString Text;
        QString Message;
        QString Detail;
    };
    std::optional<TKeptEdit> FKept;
    QTimer FPreviewTimer;
    TMessageKind FMessageKind = TMessageKind::mkNone;
};

}
