// The grid's editing: the in-place editor, its value list, the dialog
// command, the preview and the row commands that write, every write
// through the row's editor.

#include "inspector/gui/ErrorText.h"
#include "inspector/gui/GridEditing.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Translate.h"
#include "inspector/gui/ValueEditor.h"
#include "inspector/gui/ValueList.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace inspector::gui {

using namespace vcl;

namespace {

// What a typed text would give, or why it would fail.
struct TPreview {
    // On success the value as read back; on failure the description of the error.
    std::string Text;
    bool Failed = false;
    // Empty unless Failed is set; it ends up as the message's detail.
    std::string ErrorClass;
};

// Runs `read` and turns a standard exception into a result, so a preview that fails can be shown
// or compared like one that worked.
template<typename Read>
TPreview PreviewOf(Read read)
{
    try {
        return { read(), false, std::string() };
    } catch (const std::exception& e) {
        return { DescribeError(e), true, ErrorClassOf(e) };
    }
}

// One frame at sixty a second.
constexpr int PreviewFrameMs = 16;

}

TGridEditing::TGridEditing(TPropertyGrid& grid, TFormDocument& document)
    : FGrid(grid)
    , FDocument(document)
    , FModel(document.Model())
{
    // Single shot, because SchedulePreview starts it afresh for the first key after each preview.
    FPreviewTimer.setSingleShot(true);
    FPreviewTimer.setInterval(PreviewFrameMs);
    connect(&FPreviewTimer, &QTimer::timeout, this, &TGridEditing::ShowPreview);
}

TGridEditing::~TGridEditing()
{
    // Both widgets are parented to the grid side rather than to this object, so they may still
    // signal during teardown. Disconnecting here keeps a late signal from reaching handlers whose
    // members are already gone.
    if (FEditor)
        FEditor->disconnect(this);
    if (FList)
        FList->disconnect(this);
}

TValueEditor* TGridEditing::Editor() const
{
    return FEditor;
}

TValueList* TGridEditing::ValueList() const
{
    return FList;
}

TInspectorRow* TGridEditing::EditedRow() const
{
    // Looked up by path on every call, since a write makes the rows anew and a stored pointer
    // would go stale. Callers must test for null: the row may have gone.
    return FGrid.RowAt(FGrid.Lines().IndexOf(FEditPath));
}

// The value list goes first, as it was built on the row's editor. Callers should copy the path
// they need beforehand, because the reload that follows a write can close the editor and clear
// FEditPath.
bool TGridEditing::Write(const std::function<void()>& write, std::string* error)
{
    CloseValueList();
    bool written = true;
    // While this is set, an editor that loses focus, say to a dialog opened by the write, does not
    // commit its text, and NothingToCommit holds back a nested commit.
    FBusy = true;
    // An editor from a package may fail with any standard exception; none
    // may leave the event handler that asked for the write.
    try {
        write();
    } catch (const std::exception& e) {
        written = false;
        // Kept for ShowWriteError, which callers run after this returns; `error` carries only the
        // description.
        FErrorClass = ErrorClassOf(e);
        if (error)
            *error = DescribeError(e);
    }
    FBusy = false;
    // A write that changed nothing told no one; its rows may be new all
    // the same.
    if (!written)
        FGrid.Reload();
    else
        emit FGrid.WriteSucceeded();
    return written;
}

bool TGridEditing::CheckSelection()
{
    // Closing the editor below can lead back here through focus changes, so a check under way
    // answers false instead of starting again.
    if (FChecking || !FDocument.HasNews())
        return false;
    FChecking = true;
    if (!FDocument.SelectionFreed()) {
        FDocument.SettleNews();
        FChecking = false;
        return false;
    }
    // Asked before CloseEditor, which resets the guard. Only a changed text has a reason of its
    // own to report; otherwise the general message below is used.
    const std::string why = FEditor && FEditor->Changed() && FEditGuard ? FEditGuard->Check() : std::string();
    CloseEditor();
    FDocument.SettleNews();
    // Cleared before the signals, so that whatever handles them can check the selection again.
    FChecking = false;
    emit FGrid.EditDropped(why.empty() ? translate("PropertyGrid", "A selected component was freed") : ToQt(why));
    emit FGrid.SelectionFreed();
    return true;
}

bool TGridEditing::StartEdit(const QString* typed)
{
    CheckSelection();
    const int line = FGrid.CurrentLine();
    if (line < 0)
        return false;
    // An editor already open on the current row is reused. One on another row must commit first,
    // and if that write fails it stays open and the new edit does not start.
    if (FEditor && PathKey(FEditPath) != PathKey(FGrid.CurrentPath()) && !CommitEdit())
        return false;
    if (!FEditor) {
        dsgn::TPropertyEditor& editor = FGrid.RowAt(line)->Editor();
        const dsgn::TPropertyAttributes attributes = AttributesOf(editor);
        QString text;
        int limit = 0;
        // A value that cannot be read still gets an editor, with empty text and the error under
        // the row, so the user can type a new one.
        try {
            text = ToQt(editor.GetVisualValue());
            limit = editor.GetEditLimit();
        } catch (const std::exception& e) {
            ShowReadError(FGrid.CurrentPath(), e);
        }
        FEditor = new TValueEditor(FGrid.viewport(), (attributes & dsgn::paReadOnly) != 0,
            (attributes & dsgn::paValueList) != 0, (attributes & dsgn::paDialog) != 0);
        // Opened before the signals are connected, so nothing it sends while being filled can
        // schedule a preview or a commit.
        FEditor->Open(text, limit);
        FEditPath = FGrid.CurrentPath();
        // Remembers the components selected now; a commit checks against them even if the
        // selection has moved on by then.
        FEditGuard = std::make_shared<TEditGuard>(FModel);
        connect(FEditor, &TValueEditor::Committed, this, [this] {
            if (CommitEdit())
                FGrid.setFocus();
        });
        connect(FEditor, &TValueEditor::CommittedEach, this, [this] {
            if (CommitEditEach())
                FGrid.setFocus();
        });
        connect(FEditor, &TValueEditor::Cancelled, this, &TGridEditing::CancelEdit);
        // Leaving the editor commits, except during a write, when the focus moves as part of that
        // write.
        connect(FEditor, &TValueEditor::Left, this, [this] {
            if (!FBusy)
                CommitEdit();
        });
        connect(FEditor, &TValueEditor::Edited, this, &TGridEditing::SchedulePreview);
        connect(FEditor, &TValueEditor::DropDownRequested, this, &TGridEditing::OpenValueList);
        connect(FEditor, &TValueEditor::EllipsisRequested, this, &TGridEditing::EditCurrent);
        connect(FEditor, &TValueEditor::DoubleClicked, this, &TGridEditing::DoubleClickCurrent);
        PlaceEditor();
        FEditor->show();
    }
    // Replaces the whole text with what was typed. On a read-only row the typed text is ignored,
    // but the editor still opens and the result is true.
    if (typed && !FEditor->LineEdit()->isReadOnly()) {
        FEditor->LineEdit()->setText(*typed);
        SchedulePreview();
    }
    FEditor->setFocus(Qt::OtherFocusReason);
    return true;
}

// Shared first step of a commit. A dropped edit counts as nothing to commit, so callers carry on
// rather than treat it as a failed write.
bool TGridEditing::NothingToCommit()
{
    // During a write the answer is true and the editor is left alone. CheckSelection closes the
    // editor itself when it finds freed components.
    if (!FEditor || FBusy || CheckSelection())
        return true;
    // An unchanged text is never written back, so merely visiting a row causes no write.
    if (!FEditor->Changed() || FEditor->LineEdit()->isReadOnly()) {
        CloseEditor();
        return true;
    }
    // The components the edit was started on, and no others, get it.
    const std::string why = FEditGuard ? FEditGuard->Check() : std::string();
    if (!why.empty()) {
        CloseEditor();
        emit FGrid.EditDropped(ToQt(why));
        return true;
    }
    return false;
}

// False means only that the write failed and the editor is still open with its text and error;
// callers then stop what they were about to do.
bool TGridEditing::CommitEdit()
{
    if (NothingToCommit())
        return true;
    // Text and path are copied because the write's reload may close the editor before the error is
    // shown.
    const std::string text = FromQt(FEditor->LineEdit()->text());
    const std::string path = FEditPath;
    // True when the selection changed after the edit began. The text then goes to the guard's
    // components by path, not to the row now on show.
    const bool elsewhere = FEditGuard && !FEditGuard->SameSelection(FModel);
    TInspectorRow* row = EditedRow();
    // Same components, but the row is no longer listed: there is nothing to write to, so the edit
    // ends quietly.
    if (!elsewhere && !row) {
        CloseEditor();
        return true;
    }
    std::string error;
    const bool written = Write(
        [&] {
            if (elsewhere)
                FDocument.SetValueOn(FEditGuard->Targets(), path, text);
            else
                FDocument.SetValue(*row, text);
        },
        &error);
    // A failure on components no longer selected has no row here to show it under, so it is
    // announced as a dropped edit and the editor closes as after a success.
    if (written || elsewhere) {
        if (!written)
            emit FGrid.EditDropped(ToQt(error));
        CloseEditor();
        return true;
    }
    ShowWriteError(path, error);
    return false;
}

void TGridEditing::CancelEdit()
{
    // Must be read before CloseEditor, which clears FEditor.
    const bool focused = FEditor && FEditor->isAncestorOf(QApplication::focusWidget());
    CloseEditor();
    if (focused)
        FGrid.setFocus();
}

void TGridEditing::CloseEditor()
{
    CloseValueList();
    if (FEditor) {
        TValueEditor* editor = FEditor;
        // Cleared and disconnected before the focus moves and the widget hides. Otherwise the loss
        // of focus would send Left and commit the very text being dropped.
        FEditor = nullptr;
        editor->disconnect(this);
        if (editor->isAncestorOf(QApplication::focusWidget()))
            FGrid.setFocus();
        editor->hide();
        // Deleted later, not at once, because this often runs inside a signal the editor itself is
        // sending, such as Committed.
        editor->deleteLater();
    }
    FEditPath.clear();
    FEditGuard.reset();
    FPreviewTimer.stop();
    // Clears the message too, so an error meant to stay visible has to be shown after this call.
    ShowMessage(TMessageKind::mkNone, QString(), std::string());
}

void TGridEditing::PlaceEditor()
{
    if (!FEditor)
        return;
    // A row that is not listed gives a negative index; the editor then keeps its place until
    // AfterReload closes it.
    const int line = FGrid.Lines().IndexOf(FEditPath);
    if (line < 0)
        return;
    FEditor->setGeometry(FGrid.ValueRect(line));
}

void TGridEditing::AfterReload()
{
    if (FEditor && FGrid.Lines().IndexOf(FEditPath) < 0)
        CloseEditor();
    // Tested apart from the editor, as a message can outlive it: EditCurrent closes the editor and
    // then shows its error.
    if (FMessageKind != TMessageKind::mkNone && FGrid.Lines().IndexOf(FMessagePath) < 0)
        ShowMessage(TMessageKind::mkNone, QString(), std::string());
    PlaceEditor();
}

void TGridEditing::ShowMessage(TMessageKind kind, const QString& text, const std::string& path, const QString& detail)
{
    FMessageKind = kind;
    FMessage = text;
    FMessageDetail = detail;
    FMessagePath = path;
    FGrid.MessageChanged();
}

// The detail comes from FErrorClass, so Write or ShowReadError must have set it for this same
// failure.
void TGridEditing::ShowWriteError(
    const std::string& path, const std::string& error, const std::vector<TPersistent*>& components)
{
    const std::vector<TPersistent*>& targets = components.empty() ? FModel.Selection() : components;
    QStringList names;
    for (const TPersistent* target : targets)
        names << ToQt(NameOf(*target));
    // Five components A to E give "A, B, C and 2 more": the first three names, then 5 - 3 = 2.
    // Three or fewer are all named.
    constexpr int MostNames = 3;
    QString on = names.mid(0, MostNames).join(", ");
    if (names.size() > MostNames) {
        const int more = static_cast<int>(names.size() - MostNames);
        on = translate("PropertyGrid", "%1 and %n more", nullptr, more).arg(on);
    }
    // The three values are filled in by one call, so a "%1" inside a path or an error text is not
    // taken for a place marker. With no names the text is just path and error.
    const QString text
        = names.isEmpty() ? ToQt(path + ": " + error) : translate("PropertyGrid", "%1 on %2: %3").arg(ToQt(path), on, ToQt(error));
    ShowMessage(TMessageKind::mkWriteError, text, path, ToQt(FErrorClass));
}

void TGridEditing::ShowReadError(const std::string& path, const std::exception& error)
{
    // Set first, since ShowWriteError takes the class from here.
    FErrorClass = ErrorClassOf(error);
    ShowWriteError(path, DescribeError(error));
}

void TGridEditing::KeepFailedEdit()
{
    // Kept only while the open editor's own write error is still showing; an edit never tried, or
    // one whose message a preview has replaced, is not.
    if (!FEditor || !FEditor->Changed() || FMessageKind != TMessageKind::mkWriteError || FMessagePath != FEditPath)
        return;
    // Replaces an edit kept earlier. Sharing the guard lets it survive CloseEditor, which resets
    // only FEditGuard.
    FKept = TKeptEdit { FEditGuard, FEditPath, FEditor->LineEdit()->text(), FMessage, FMessageDetail };
}

bool TGridEditing::RestoreKeptEdit()
{
    if (!FKept || FEditor)
        return false;
    // Components freed or renamed since: the edit is not theirs to reopen.
    if (!FKept->Guard || !FKept->Guard->Check().empty()) {
        FKept.reset();
        return false;
    }
    // Another selection, or a row that cannot be made current, leaves the edit kept for a later
    // try.
    if (!FKept->Guard->SameSelection(FModel) || !FGrid.SetCurrentPath(FKept->Path))
        return false;
    // Taken out before StartEdit, so the kept edit is used once even if opening fails.
    const TKeptEdit kept = std::move(*FKept);
    FKept.reset();
    if (!StartEdit(&kept.Text))
        return false;
    ShowMessage(TMessageKind::mkWriteError, kept.Message, kept.Path, kept.Detail);
    return true;
}

void TGridEditing::SchedulePreview()
{
    // A running timer is not restarted, or steady typing would put the preview off for ever. Keys
    // at 0, 5 and 10 ms give one preview at about 16 ms, for the text of all three.
    if (!FPreviewTimer.isActive())
        FPreviewTimer.start();
}

void TGridEditing::ShowPendingPreview()
{
    if (!FPreviewTimer.isActive())
        return;
    // Stopped first, so the same text is not previewed again when the frame comes.
    FPreviewTimer.stop();
    ShowPreview();
}

void TGridEditing::ShowPreview()
{
    if (CheckSelection())
        return;
    TInspectorRow* row = EditedRow();
    if (!FEditor || !row)
        return;
    const QString text = FEditor->LineEdit()->text();
    // Blank or unchanged text, or a row that is not numeric, clears the line, which also removes
    // an earlier preview or error.
    if (!IsNumeric(row->Editor()) || text.trimmed().isEmpty() || text == FEditor->OpeningText()) {
        ShowMessage(TMessageKind::mkNone, QString(), std::string());
        return;
    }
    const TPreview preview = PreviewOf([&] { return FDocument.Preview(*row, FromQt(text)); });
    if (preview.Failed) {
        ShowMessage(TMessageKind::mkPreviewError, ToQt(preview.Text), FEditPath, ToQt(preview.ErrorClass));
        return;
    }
    ShowMessage(
        TMessageKind::mkPreview, "= " + ToQt(preview.Text) + EachPreview(FromQt(text), preview.Text), FEditPath);
}

// With several components, what Alt+Enter would give each, read on its
// own values: the first and the last and how many, when that differs from
// what Enter writes to all.
QString TGridEditing::EachPreview(const std::string& text, const std::string& common)
{
    const std::vector<TPersistent*>& selection = FModel.Selection();
    if (selection.size() < 2)
        return QString();
    // Only the two ends are read, however many are selected, which keeps the cost per frame fixed.
    // If both match `common`, nothing is added, whatever those in between would give.
    const TPreview first = PreviewOf([&] { return FDocument.PreviewOn({ selection.front() }, FEditPath, text); });
    const TPreview last = PreviewOf([&] { return FDocument.PreviewOn({ selection.back() }, FEditPath, text); });
    if (!first.Failed && !last.Failed && first.Text == common && last.Text == common)
        return QString();
    auto each = [](const TPersistent* component, const TPreview& preview) {
        return QString("%1 %2").arg(ToQt(NameOf(*component)), preview.Failed ? translate("PropertyGrid", "fails") : "= " + ToQt(preview.Text));
    };
    const int count = static_cast<int>(selection.size());
    // With two components reading 18 and 28, the text is "; Alt+Enter: A = 18, B = 28 (2
    // components)". From three on, an ellipsis stands for those left out.
    const QString between = count == 2 ? QString(", ") : QString(" \u2026 ");
    return translate("PropertyGrid", "; Alt+Enter: %1 (%n components)", nullptr, count)
        .arg(each(selection.front(), first) + between + each(selection.back(), last));
}

// ---- Value lists, dialogs and double-clicks ----------------------------------

void TGridEditing::OpenValueList()
{
    CheckSelection();
    // Opening the list needs an open editor, because the row and the place of the list both come
    // from FEditPath.
    if (!FEditor && !StartEdit())
        return;
    TInspectorRow* row = EditedRow();
    if (!row || !(AttributesOf(row->Editor()) & dsgn::paValueList))
        return;
    CloseValueList();
    std::vector<std::string> entries;
    try {
        entries = TValueList::EntriesOf(row->Editor());
    } catch (const std::exception& e) {
        ShowReadError(FEditPath, e);
        return;
    }
    FList = new TValueList(row->Editor(), entries, &FGrid);
    connect(FList, &TValueList::Picked, this, [this](const QString& value) { Pick(FromQt(value)); });
    // The cell is in viewport coordinates, while the list is placed on the screen.
    const QRect cell = FGrid.ValueRect(FGrid.Lines().IndexOf(FEditPath));
    FList->Show(QRect(FGrid.viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}

void TGridEditing::CloseValueList()
{
    if (FList) {
        TValueList* list = FList;
        // Cleared and disconnected before closing, so that nothing sent by the closing list is
        // taken for a pick.
        FList = nullptr;
        list->disconnect(this);
        list->close();
    }
}

// Writes the picked value directly, not through CommitEdit, so a half-typed text in the editor is
// discarded. On failure the editor stays open with the error.
void TGridEditing::Pick(const std::string& value)
{
    TInspectorRow* row = EditedRow();
    if (!row)
        return;
    const std::string path = FEditPath;
    std::string error;
    if (Write([&] { FDocument.SetValue(*row, value); }, &error)) {
        CloseEditor();
        FGrid.setFocus();
    } else {
        ShowWriteError(path, error);
    }
}

void TGridEditing::EditCurrent()
{
    CheckSelection();
    // A changed text is written before the row is looked up, since that write makes the rows anew.
    if (FEditor && FEditor->Changed() && !CommitEdit())
        return;
    const std::string path = FGrid.CurrentPath();
    TInspectorRow* row = FGrid.RowAt(FGrid.CurrentLine());
    if (!row)
        return;
    // The editor stays while Edit runs: a pop-up places itself by the
    // window under the cursor, which is then the row's button or editor
    // rather than the whole grid.
    std::string error;
    const bool written = Write([&] { FDocument.Edit(*row); }, &error);
    // Closed before the error is shown, because closing clears the message.
    CloseEditor();
    if (!written)
        ShowWriteError(path, error);
}

// A dialog row runs its dialog, even if it also has a list. A writable row with a list steps to
// its next entry; other rows do nothing.
void TGridEditing::DoubleClickCurrent()
{
    TInspectorRow* row = FGrid.RowAt(FGrid.CurrentLine());
    if (!row)
        return;
    const dsgn::TPropertyAttributes attributes = AttributesOf(row->Editor());
    if (attributes & dsgn::paDialog)
        return EditCurrent();
    if (!(attributes & dsgn::paValueList) || (attributes & dsgn::paReadOnly))
        return;
    if (FEditor && FEditor->Changed() && !CommitEdit())
        return;
    CloseEditor();
    // Fetched again, as the commit above may have replaced the rows.
    row = FGrid.RowAt(FGrid.CurrentLine());
    const std::string path = FGrid.CurrentPath();
    std::string error;
    const bool written = Write(
        [&] {
            // Read inside the write, so a list or value that cannot be read is reported like a
            // failed write.
            const std::vector<std::string> entries = TValueList::EntriesOf(row->Editor());
            // Also keeps the remainder below from dividing by zero.
            if (entries.empty())
                return;
            const std::string current = row->Editor().GetValue();
            const auto found = std::find_if(
                entries.begin(), entries.end(), [&](const std::string& entry) { return SameText(entry, current); });
            // Steps on and wraps: of three entries, the last has index 2 and gives (2 + 1) % 3 =
            // 0, the first. A value not in the list starts at the first too.
            const size_t next
                = found == entries.end() ? 0 : (static_cast<size_t>(found - entries.begin()) + 1) % entries.size();
            FDocument.SetValue(*row, entries[next]);
        },
        &error);
    if (!written)
        ShowWriteError(path, error);
}

// ---- Row commands that write ---------------------------------------------------

bool TGridEditing::ResetCurrent()
{
    // The pending text is written first; if that fails, the reset does not happen and the user
    // keeps the edit.
    if (!CommitEdit())
        return false;
    CloseEditor();
    const std::string path = FGrid.CurrentPath();
    TInspectorRow* row = FGrid.RowAt(FGrid.CurrentLine());
    if (!row || !FGrid.Defaults().CanReset(*row))
        return false;
    std::string error;
    if (Write([&] { FGrid.Defaults().Reset(FDocument, *row); }, &error))
        return true;
    ShowWriteError(path, error);
    return false;
}

bool TGridEditing::ToggleCurrent()
{
    if (!CommitEdit())
        return false;
    CloseEditor();
    TInspectorRow* row = FGrid.RowAt(FGrid.CurrentLine());
    if (!row || !IsCheckBox(row->Editor()))
        return false;
    const std::string path = FGrid.CurrentPath();
    std::string error;
    const bool written = Write(
        [&] {
            // The box shows checked for any value but the false identifier.
            dsgn::TPropertyEditor& editor = row->Editor();
            // Components that differ count as unchecked, so they get entry 1. All equal and true
            // gives entry 0, all equal and false gives entry 1.
            const bool checked = editor.AllEqual() && editor.GetValue() != BooleanIdents()[0];
            FDocument.SetValue(*row, BooleanIdents()[checked ? 0 : 1]);
        },
        &error);
    if (!written)
        ShowWriteError(path, error);
    return written;
}

bool TGridEditing::Paste(const QString& text)
{
    if (!CommitEdit())
        return false;
    CloseEditor();
    TInspectorRow* row = FGrid.RowAt(FGrid.CurrentLine());
    if (!row)
        return false;
    const std::string path = FGrid.CurrentPath();
    // A row the user may not type into takes no pasted text either, as
    // its menu shows; the set and class rows are edited through their
    // elements or dialogs.
    if (AttributesOf(row->Editor()) & dsgn::paReadOnly) {
        // No exception was raised here, so the message is built directly, without the class a
        // previous failure left in FErrorClass.
        ShowMessage(TMessageKind::mkWriteError, translate("PropertyGrid", "%1 is read-only").arg(ToQt(path)), path);
        return false;
    }
    std::string error;
    // The text goes to the document as it is, without opening an editor; its checks decide whether
    // it fits.
    if (Write([&] { FDocument.SetValue(*row, FromQt(text)); }, &error))
        return true;
    ShowWriteError(path, error);
    return false;
}

}
