/*
 * Fills a pop-up list with a property editor's values and reports the one picked. EntriesOf
 * collects and orders the values, the constructor turns them into items and selects the current
 * one, and Show sizes and places the window. The delegate calls back into the editor to measure
 * and draw entries while the list is up. A click or Enter closes the list before it reports the
 * value, so Closed arrives before Picked.
 */
#include "inspector/gui/ValueList.h"

#include "inspector/gui/QtText.h"
#include "platform/ui/PainterCanvas.h"
#include "platform/SysUtils.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace inspector::gui {

using namespace vcl;

namespace {

constexpr int MostVisibleEntries = 12;

std::string EntryText(const QModelIndex& index)
{
    return index.data(Qt::UserRole).toString().toUtf8().toStdString();
}

}

TValueListDelegate::TValueListDelegate(dsgn::TPropertyEditor& editor, QObject* parent)
    : QStyledItemDelegate(parent)
    , FEditor(editor)
{
}

void TValueListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QRect cell = option.rect;
    // QRect's right and bottom are the last pixels inside, TRect's lie one past them: a cell from
    // 0 with width 20 has right() 19 and becomes 0 to 20.
    const TRect rect = Rect(cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1);
    auto canvas = CreatePainterCanvas(*painter);
    canvas->Brush().SetStyle(TBrushStyle::bsSolid);
    canvas->Brush().SetColor(selected ? clHighlight : clWindow);
    canvas->Font().SetColor(selected ? clHighlightText : clWindowText);
    canvas->FillRect(rect);
    try {
        FEditor.ListDrawValue(EntryText(index), *canvas, rect, selected);
    } catch (const std::exception&) {
        // An entry the editor cannot draw stays blank.
    }
}

QSize TValueListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const std::string value = EntryText(index);
    TBitmap measure;
    TCanvas& canvas = measure.Canvas();
    int32_t width = canvas.TextWidth(value) + 4;
    int32_t height = canvas.TextHeight(value) + 2;
    // The sizes set above stand unless a hook changes them; when one throws, the sizes reached so
    // far are used.
    try {
        FEditor.ListMeasureWidth(value, canvas, width);
        FEditor.ListMeasureHeight(value, canvas, height);
    } catch (const std::exception&) {
    }
    return QSize(std::max(width, 1), std::max(height, 1));
}

TValueList::TValueList(dsgn::TPropertyEditor& editor, const std::vector<std::string>& values, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName("valueList");
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setUniformItemSizes(false);
    setItemDelegate(new TValueListDelegate(editor, this));
    std::string current;
    try {
        current = editor.GetValue();
    } catch (const std::exception&) {
    }
    for (const std::string& value : values) {
        auto* item = new QListWidgetItem(ToQt(value), this);
        item->setData(Qt::UserRole, ToQt(value));
        if (value == current)
            setCurrentItem(item);
    }
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Read before close(), which also schedules the list's deletion; that waits for the event
        // loop, so the emit still runs on a live object.
        const QString value = item->data(Qt::UserRole).toString();
        close();
        emit Picked(value);
    });
}

std::vector<std::string> TValueList::EntriesOf(dsgn::TPropertyEditor& editor)
{
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& value) { values.push_back(value); });
    // A stable sort keeps entries that differ only in case in the editor's order: b, A, a becomes
    // A, a, b.
    if (editor.GetAttributes() & dsgn::paSortList)
        std::stable_sort(values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    return values;
}

void TValueList::Show(const QRect& cell)
{
    int width = cell.width();
    int height = 0;
    // Every entry counts for the width, only the first twelve for the height: 15 entries of 16
    // pixels give 192 plus the frame, and the rest scroll.
    for (int i = 0; i < count(); ++i) {
        const QSize size = sizeHintForIndex(indexFromItem(item(i)));
        width = std::max(width, size.width() + verticalScrollBar()->sizeHint().width());
        if (i < MostVisibleEntries)
            height += size.height();
    }
    height += 2 * frameWidth();
    QRect placed(cell.left(), cell.bottom() + 1, width, height);
    if (const QScreen* screen = QGuiApplication::screenAt(cell.center())) {
        const QRect available = screen->availableGeometry();
        // A list that would run off the bottom of the screen goes above the cell at the same size.
        if (placed.bottom() > available.bottom())
            placed.moveBottom(cell.top() - 1);
    }
    setGeometry(placed);
    show();
    if (currentItem())
        scrollToItem(currentItem());
    // TValueEditor ignores a focus loss with this reason, so opening the list does not make it
    // emit Left.
    setFocus(Qt::PopupFocusReason);
}

void TValueList::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        const QString value = currentItem()->data(Qt::UserRole).toString();
        close();
        emit Picked(value);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TValueList::hideEvent(QHideEvent* event)
{
    QListWidget::hideEvent(event);
    // Hiding is common to a pick, Escape and a click outside, so Closed is emitted for each.
    emit Closed();
}

}
