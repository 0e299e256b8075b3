#include "StandardClasses.h"

namespace vcl {

void RegisterStandardClasses()
{
    RegisterControlClasses();
    const TClassInfo* const classes[] = {
        &TEdit::StaticClass(),
        &TMemo::StaticClass(),
        &TCheckBox::StaticClass(),
        &TRadioButton::StaticClass(),
        &TRadioGroup::StaticClass(),
        &TComboBox::StaticClass(),
        &TListBox::StaticClass(),
        &TPanel::StaticClass(),
        &TGroupBox::StaticClass(),
        &TScrollBox::StaticClass(),
        &TSplitter::StaticClass(),
        &TBevel::StaticClass(),
        &TShape::StaticClass(),
        &TImage::StaticClass(),
        &TSpeedButton::StaticClass(),
        &TBitBtn::StaticClass(),
        &TStringGrid::StaticClass(),
        &TDrawGrid::StaticClass(),
        &TPageControl::StaticClass(),
        &TTabSheet::StaticClass(),
        &TStatusBar::StaticClass(),
        &TTrackBar::StaticClass(),
        &TDateTimePicker::StaticClass(),
        &TMainMenu::StaticClass(),
        &TPopupMenu::StaticClass(),
        &TMenuItem::StaticClass(),
        &TActionList::StaticClass(),
        &TAction::StaticClass(),
        &TTimer::StaticClass(),
        &TOpenDialog::StaticClass(),
        &TSaveDialog::StaticClass(),
        &TFontDialog::StaticClass(),
        &TColorDialog::StaticClass(),
        &TPrintDialog::StaticClass(),
        &TFindDialog::StaticClass(),
        &TReplaceDialog::StaticClass(),
    };
    for (const TClassInfo* info : classes)
        RegisterClass(*info);
}

bool IsNonVisual(const TComponent& component)
{
    return !component.Is<TControl>();
}

}
