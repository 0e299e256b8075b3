/*
 * Ties the names of the standard components to the functions that describe them, so a form's text
 * can ask for a class by name. RegisterStandardClasses registers the base controls, then walks one
 * table of name and StaticClass pairs. IsNonVisual sorts the resulting components into controls
 * and icons.
 */
#include "StandardClasses.h"

#include <utility>

namespace vcl {

// A new component class needs a row in the table below, under the name that form files use for it.
void RegisterStandardClasses()
{
    // Brings in TButton, TLabel and TForm, which is why the table has no rows for them.
    RegisterControlClasses();
    // Each class's information is made when a form first names it.
    const std::pair<const char*, TClassInfoSource> classes[] = {
        { "TEdit", &TEdit::StaticClass },
        { "TMemo", &TMemo::StaticClass },
        { "TCheckBox", &TCheckBox::StaticClass },
        { "TRadioButton", &TRadioButton::StaticClass },
        { "TRadioGroup", &TRadioGroup::StaticClass },
        { "TComboBox", &TComboBox::StaticClass },
        { "TListBox", &TListBox::StaticClass },
        { "TPanel", &TPanel::StaticClass },
        { "TGroupBox", &TGroupBox::StaticClass },
        { "TScrollBox", &TScrollBox::StaticClass },
        { "TSplitter", &TSplitter::StaticClass },
        { "TBevel", &TBevel::StaticClass },
        { "TShape", &TShape::StaticClass },
        { "TImage", &TImage::StaticClass },
        { "TSpeedButton", &TSpeedButton::StaticClass },
        { "TBitBtn", &TBitBtn::StaticClass },
        { "TStringGrid", &TStringGrid::StaticClass },
        { "TDrawGrid", &TDrawGrid::StaticClass },
        { "TPageControl", &TPageControl::StaticClass },
        { "TTabSheet", &TTabSheet::StaticClass },
        { "TStatusBar", &TStatusBar::StaticClass },
        { "TTrackBar", &TTrackBar::StaticClass },
        { "TDateTimePicker", &TDateTimePicker::StaticClass },
        { "TMainMenu", &TMainMenu::StaticClass },
        { "TPopupMenu", &TPopupMenu::StaticClass },
        { "TMenuItem", &TMenuItem::StaticClass },
        { "TActionList", &TActionList::StaticClass },
        { "TAction", &TAction::StaticClass },
        { "TTimer", &TTimer::StaticClass },
        { "TOpenDialog", &TOpenDialog::StaticClass },
        { "TSaveDialog", &TSaveDialog::StaticClass },
        { "TFontDialog", &TFontDialog::StaticClass },
        { "TColorDialog", &TColorDialog::StaticClass },
        { "TPrintDialog", &TPrintDialog::StaticClass },
        { "TFindDialog", &TFindDialog::StaticClass },
        { "TReplaceDialog", &TReplaceDialog::StaticClass },
    };
    // Passes on the address of StaticClass without calling it.
    for (const auto& [name, source] : classes)
        RegisterClass(name, source);
}

bool IsNonVisual(const TComponent& component)
{
    // Tests for TControl rather than for TNonVisualComponent, because TMenuItem and TAction derive
    // straight from TComponent and must count as non-visual too. A TTimer gives true, a TEdit
    // false.
    return !component.Is<TControl>();
}

}
