// The set edit pop-up: its form resource, its layout and its commands.

#include "units/SetProp.h"

#include "platform/Checked.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <array>

namespace SetProp {

using namespace vcl;
using namespace vcl::forms;

namespace {

// The pop-up's layout. The form's position and size are replaced when the
// check boxes are laid out.
const TFormResource SetEditFormResource("TSETEDITFORM", R"(object SetEditForm: TSetEditForm
  Left = 61
  Top = 411
  BorderStyle = bsNone
  Caption = 'SetEditForm'
  ClientHeight = 208
  ClientWidth = 257
  Color = clBtnFace
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsStayOnTop
  KeyPreview = True
  Scaled = False
  OnClose = FormClose
  OnDeactivate = FormDeactivate
  OnDestroy = FormDestroy
  object CheckBoxPanel: TPanel
    Left = 0
    Top = 0
    Width = 257
    Height = 208
    Align = alClient
    PopupMenu = PopupMenu
    TabOrder = 0
  end
  object PopupMenu: TPopupMenu
    object SelectAll: TMenuItem
      Caption = 'Select &All'
      OnClick = SelectAllClick
    end
    object SelectNone: TMenuItem
      Caption = 'Select &None'
      OnClick = SelectNoneClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object AcceptItem: TMenuItem
      Caption = 'Accept'
      ShortCut = 13
      OnClick = AcceptItemClick
    end
    object CancelItem: TMenuItem
      Caption = 'Cancel'
      ShortCut = 27
      OnClick = CancelItemClick
    end
    object ResetItem: TMenuItem
      Caption = '&Reset'
      OnClick = ResetItemClick
    end
  end
end
)");

// The layout's fixed measures: the margin around the check boxes, the
// gap under each, the room beside a name for the box, and the number of
// check boxes in a column.
constexpr int32_t Margin = 8;
constexpr int32_t RowGap = 2;
constexpr int32_t BoxRoom = 20;
constexpr int32_t ColumnLength = 16;
constexpr int32_t ColumnCount = 2;
// A set value travels as a 32-bit integer in which bit n stands for element n, so 31 is the last
// element with a bit.
constexpr int32_t MaxElement = 31;

// Callers test this before they shift, because C++ leaves a shift of a 32-bit value by a negative
// count, or by 32 or more, undefined.
bool HasBit(int32_t element)
{
    return element >= 0 && element <= MaxElement;
}

// The column an element after the first opens, if it opens one: 2 for the
// 17th. ERangeError for a third column.
bool OpensColumn(int32_t element, int32_t low, int32_t& column)
{
    // Formed in 64 bits so the subtraction cannot overflow. With low 0, element 16 opens column 2,
    // while element 32 asks for column 3 and raises before column is changed.
    const int64_t offset = int64_t { element } - low;
    if (offset == 0 || offset % ColumnLength != 0)
        return false;
    column = RangeChecked(column + 1, 1, ColumnCount);
    return true;
}

}

const TClassInfo& TSetEditForm::StaticClass()
{
    using T = TSetEditForm;
    // Built once, on the first call. The component and method names must match the object names
    // and event entries of the form resource, so a rename has to be made on both sides.
    // CheckBoxClick has no entry there; SetupForm attaches it to each box.
    static const auto info = TClassBuilder<T>("TSetEditForm", &forms::TForm::StaticClass())
                                 .ComponentField("CheckBoxPanel", &T::CheckBoxPanel)
                                 .ComponentField("PopupMenu", &T::PopupMenu)
                                 .ComponentField("SelectAll", &T::SelectAll)
                                 .ComponentField("SelectNone", &T::SelectNone)
                                 .ComponentField("N1", &T::N1)
                                 .ComponentField("AcceptItem", &T::AcceptItem)
                                 .ComponentField("CancelItem", &T::CancelItem)
                                 .ComponentField("ResetItem", &T::ResetItem)
                                 .Method("FormDeactivate", TypeInfo_TNotifyEvent(), &T::FormDeactivate)
                                 .Method("FormClose", TypeInfo_TCloseEvent(), &T::FormClose)
                                 .Method("FormDestroy", TypeInfo_TNotifyEvent(), &T::FormDestroy)
                                 .Method("CancelItemClick", TypeInfo_TNotifyEvent(), &T::CancelItemClick)
                                 .Method("ResetItemClick", TypeInfo_TNotifyEvent(), &T::ResetItemClick)
                                 .Method("AcceptItemClick", TypeInfo_TNotifyEvent(), &T::AcceptItemClick)
                                 .Method("SelectAllClick", TypeInfo_TNotifyEvent(), &T::SelectAllClick)
                                 .Method("SelectNoneClick", TypeInfo_TNotifyEvent(), &T::SelectNoneClick)
                                 .Method("CheckBoxClick", TypeInfo_TNotifyEvent(), &T::CheckBoxClick)
                                 .Build();
    return *info;
}

TSetEditForm::TSetEditForm(TSetEditProperty& editor)
{
    // The order matters: the resource can be read once the form classes are registered, and
    // reading it fills in CheckBoxPanel. SetupForm needs that panel, and FTypeData for the element
    // range.
    RegisterFormClasses();
    ReadFormResource("TSETEDITFORM");
    FEditor = &editor;
    FTypeData = GetTypeData(editor.GetPropType());
    FOriginalValue = editor.GetOrdValue();
    SetupForm();
}

TSetEditForm::~TSetEditForm()
{
    // Fires OnDestroy while this class's members still exist; FormDestroy reads FEditor, which may
    // point into FOwnEditor.
    DoDestroy();
}

PTypeInfo TSetEditForm::GetEnumType() const
{
    if (!FTypeData || !FTypeData->CompType)
        throw Exception("Internal error: the set edit form edits set properties only");
    return FTypeData->CompType;
}

int32_t TSetEditForm::GetMinValue() const
{
    return GetTypeData(GetEnumType())->MinValue;
}

int32_t TSetEditForm::GetMaxValue() const
{
    return GetTypeData(GetEnumType())->MaxValue;
}

TCheckBox& TSetEditForm::GetCheckBox(int32_t element) const
{
    // The panel holds the boxes in element order, so with a minimum of 1, element 3 is control 2.
    // The index is narrowed to 32 bits only after the range check.
    const int64_t index = int64_t { element } - GetMinValue();
    if (index < 0 || index >= CheckBoxPanel->ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return ClassCast<TCheckBox>(*CheckBoxPanel->Controls(static_cast<int32_t>(index)));
}

int32_t TSetEditForm::GetSetValue() const
{
    uint32_t value = 0;
    for (int32_t element = GetMinValue(); element <= GetMaxValue(); ++element) {
        // Elements 0 and 2 checked give 1 | 4 = 5. The shift is unsigned so that element 31 can
        // set the top bit; an element without a bit adds nothing.
        if (GetCheckBox(element).GetChecked() && HasBit(element))
            value |= uint32_t { 1 } << element;
    }
    return static_cast<int32_t>(value);
}

void TSetEditForm::SetSetValue(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    // Each box that changes reports a click, and CheckBoxClick then writes the state reached so
    // far. Going from 1 to 2 therefore passes through 0.
    for (int32_t element = GetMinValue(); element <= GetMaxValue(); ++element)
        GetCheckBox(element).SetChecked(HasBit(element) && (bits >> element & 1) != 0);
}

// Two columns of up to sixteen check boxes, each as wide as its column's
// widest name plus the room for the box; the form fits both column slots
// and the fuller column, and sits under the window at the cursor unless
// the screen ends first.
void TSetEditForm::SetupForm()
{
    const PTypeInfo enumType = GetEnumType();
    const int32_t low = GetMinValue();
    const int32_t high = GetMaxValue();

    std::array<int32_t, ColumnCount> widths {};
    int32_t column = 1;
    // Names are measured before any box is made, since a box needs the final width of its column.
    // A type with too many elements raises here, with no box inserted yet.
    for (int32_t element = low; element <= high; ++element) {
        OpensColumn(element, low, column);
        int32_t& width = widths[static_cast<size_t>(column - 1)];
        width = std::max(width, Canvas().TextWidth(GetEnumName(enumType, element)));
    }
    for (int32_t& width : widths)
        width = CheckedAdd(width, BoxRoom);

    int32_t x = Margin;
    int32_t y = Margin;
    int32_t bottom = Margin;
    int32_t h = 0;
    column = 1;
    for (int32_t element = low; element <= high; ++element) {
        auto* box = Insert(std::make_unique<TCheckBox>());
        h = box->GetHeight();
        // Read before OpensColumn moves on, so at the break it is still the first column's width,
        // from which the second column's left edge follows: height 17 and width 80 give x = 17 + 8
        // + 80 = 105.
        const int32_t width = widths[static_cast<size_t>(column - 1)];
        if (OpensColumn(element, low, column)) {
            y = Margin;
            x = CheckedAdd(CheckedAdd(h, Margin), width);
        }
        box->OnClick = [this](TObject* sender) { CheckBoxClick(sender); };
        box->SetLeft(x);
        box->SetTop(y);
        box->SetWidth(widths[static_cast<size_t>(column - 1)]);
        box->SetCaption(GetEnumName(enumType, element));
        // Boxes must join the panel in element order, and nothing else may be put there, because
        // GetCheckBox finds them by index.
        box->SetParent(CheckBoxPanel);
        y = CheckedAdd(y, CheckedAdd(h, RowGap));
        // Needed because y starts again at the top of the second column. Sixteen boxes of height
        // 17 reach 8 + 16 * 19 = 312, and a shorter second column leaves that unchanged.
        bottom = std::max(bottom, y);
    }

    TPoint cursor;
    GetCursorPos(cursor);
    TRect window;
    // Without a window rectangle, an empty one at the cursor takes its place, so the same
    // placement rules apply.
    if (GetWindowRect(WindowFromPoint(cursor), window) == 0)
        window = Rect(cursor.X, cursor.Y, cursor.X, cursor.Y);
    const int32_t formWidth = CheckedAdd(CheckedAdd(widths[0], h), CheckedAdd(widths[1], h));
    const int32_t formHeight = bottom;
    // On a screen 768 high, a form of height 312 under a window spanning 600 to 620 would end at
    // 932, so its top becomes 600 - 312 = 288. An exact fit stays below.
    const int32_t top = Screen().Height() < CheckedAdd(window.Bottom, formHeight)
        ? CheckedSub(window.Top, formHeight)
        : window.Bottom;
    const int32_t left = Screen().Width() < CheckedAdd(window.Right, formWidth) ? CheckedSub(window.Left, formWidth)
                                                                                : window.Left;
    SetBounds(left, top, formWidth, formHeight);
    if (CheckBoxPanel->ControlCount() > 0)
        SetActiveControl(CheckBoxPanel->Controls(0));
}

// ---- Commands -----------------------------------------------------------

void TSetEditForm::WriteValue(int32_t value)
{
    // The host may drop the editor as a result of this write, and its destructor then replaces
    // FEditor through EditorDestroyed. Read FEditor afresh for each write instead of keeping it in
    // a local.
    if (FEditor)
        FEditor->SetOrdValue(value);
}

void TSetEditForm::CheckBoxClick(TObject* sender)
{
    WriteValue(GetSetValue());
}

void TSetEditForm::FormDeactivate(TObject* sender)
{
    WriteValue(GetSetValue());
    // Release puts off the freeing until the form's own event handlers have returned; deleting the
    // form here would pull it from under them.
    Release();
}

void TSetEditForm::FormClose(TObject* sender, TCloseAction& action)
{
    // A closed form is merely hidden by default; caFree has it destroyed, which also clears the
    // editor's pointer to it.
    action = TCloseAction::caFree;
}

void TSetEditForm::FormDestroy(TObject* sender)
{
    // Clears the link only if it still points here. It matters for FOwnEditor too: that copy is
    // destroyed after the destructor's body, and with the link still set it would call
    // EditorDestroyed on a dying form.
    if (FEditor && FEditor->FEditForm == this)
        FEditor->FEditForm = nullptr;
}

void TSetEditForm::AcceptItemClick(TObject* sender)
{
    // Nothing is written here, as each click has already stored its change.
    Release();
}

void TSetEditForm::CancelItemClick(TObject* sender)
{
    // Writes the value as it was read, including bits that no check box stands for.
    WriteValue(FOriginalValue);
    Release();
}

void TSetEditForm::ResetItemClick(TObject* sender)
{
    SetSetValue(FOriginalValue);
    WriteValue(GetSetValue());
}

void TSetEditForm::SelectAllClick(TObject* sender)
{
    // No write is needed here, since each box that changes reports a click. Four elements from 0
    // up, all unchecked, write 1, 3, 7 and 15 in turn.
    for (int32_t element = GetMinValue(); element <= GetMaxValue(); ++element)
        GetCheckBox(element).SetChecked(true);
}

void TSetEditForm::SelectNoneClick(TObject* sender)
{
    for (int32_t element = GetMinValue(); element <= GetMaxValue(); ++element)
        GetCheckBox(element).SetChecked(false);
}

void TSetEditForm::EditorDestroyed(std::unique_ptr<TSetEditProperty> copy)
{
    // The form owns the copy, so it lasts as long as the form does. The link back lets FormDestroy
    // treat it like the first editor. With no copy FEditor is null, and WriteValue does nothing
    // from then on.
    FOwnEditor = std::move(copy);
    FEditor = FOwnEditor.get();
    if (FEditor) {
        FEditor->FEditForm = this;
        return;
    }
    Release();
}

}
