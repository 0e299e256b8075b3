/*
 * Supplies one ready form description as text, in the nested object ... end notation of form
 * files, through a single function whose string is built once and shared by its callers. Nesting
 * in the text says which component holds which: TabSheet1, for instance, stands inside
 * PageControl1 and itself holds TrackBar1 and DateTimePicker1, and menu items and actions nest the
 * same way. Nothing here parses or checks the text.
 */
#pragma once

// A form with one component of each class of the standard set, the
// containers holding others, with values other than the defaults.

#include <string>

namespace inspector::testing {

// Being inline, the function can be included by several source files of one program, and all of
// them reach the same string object. The reference is const, so a test that wants a variation has
// to copy the text first.
inline const std::string& StandardFormText()
{
    // The raw literal starts right after its opening parenthesis, so the text begins with "object
    // Standard" and not with a blank line, and it ends with a newline after the last end. A
    // closing parenthesis directly followed by a double quote would end the literal early. A
    // doubled single quote stands for one, so Memo1's second line reads: it's the second. The
    // empty string after it is a third line.
    static const std::string text = R"(object Standard: TForm
  Left = 10
  Top = 10
  Width = 640
  Height = 480
  Caption = 'One of each'
  BorderIcons = [biSystemMenu, biHelp]
  object Edit1: TEdit
    Left = 8
    Top = 8
    Text = 'typed'
    Anchors = [akLeft, akTop, akRight]
    Font.Style = [fsBold]
  end
  object Memo1: TMemo
    Left = 8
    Top = 40
    Lines.Strings = (
      'first line'
      'it''s the second'
      '')
    ScrollBars = ssVertical
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 140
    State = cbGrayed
    AllowGrayed = True
  end
  object RadioButton1: TRadioButton
    Left = 8
    Top = 160
    Checked = True
  end
  object RadioGroup1: TRadioGroup
    Left = 200
    Top = 8
    Columns = 2
    ItemIndex = 1
  end
  object ComboBox1: TComboBox
    Left = 200
    Top = 120
    Items.Strings = (
      'red'
      'green')
    Style = csDropDownList
  end
  object ListBox1: TListBox
    Left = 200
    Top = 150
    MultiSelect = True
  end
  object Panel1: TPanel
    Left = 400
    Top = 8
    BevelOuter = bvLowered
    object SpeedButton1: TSpeedButton
      Left = 4
      Top = 4
      Flat = True
    end
  end
  object GroupBox1: TGroupBox
    Left = 400
    Top = 60
    Caption = 'Group'
    object BitBtn1: TBitBtn
      Left = 8
      Top = 16
      Kind = bkOK
    end
    object Bevel1: TBevel
      Left = 90
      Top = 16
      Shape = bsFrame
    end
  end
  object ScrollBox1: TScrollBox
    Left = 400
    Top = 170
    object Shape1: TShape
      Left = 2
      Top = 2
      Shape = stCircle
      Brush.Color = clRed
    end
  end
  object Splitter1: TSplitter
    Left = 380
    Top = 0
    MinSize = 20
  end
  object Image1: TImage
    Left = 8
    Top = 190
    Stretch = True
  end
  object StringGrid1: TStringGrid
    Left = 8
    Top = 300
    ColCount = 3
    Options = [goFixedVertLine, goFixedHorzLine, goEditing]
  end
  object DrawGrid1: TDrawGrid
    Left = 340
    Top = 300
    RowCount = 2
  end
  object PageControl1: TPageControl
    Left = 120
    Top = 190
    TabPosition = tpBottom
    object TabSheet1: TTabSheet
      Caption = 'First'
      object TrackBar1: TTrackBar
        Left = 4
        Top = 4
        Max = 20
        Position = 5
      end
      object DateTimePicker1: TDateTimePicker
        Left = 4
        Top = 60
        Date = 45000
        Kind = dtkTime
      end
    end
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 440
    SimpleText = 'ready'
  end
  object Button1: TButton
    Left = 120
    Top = 400
    Caption = 'Go'
  end
  object Label1: TLabel
    Left = 200
    Top = 400
    Caption = 'Status'
  end
  object MainMenu1: TMainMenu
    Left = 600
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
      end
    end
  end
  object PopupMenu1: TPopupMenu
    MenuAnimation = [maTopToBottom]
    Left = 600
    Top = 40
    object Copy1: TMenuItem
      Caption = 'Copy'
    end
  end
  object ActionList1: TActionList
    Left = 600
    Top = 72
    object Action1: TAction
      Caption = 'Run'
      Category = 'Tools'
    end
  end
  object Timer1: TTimer
    Interval = 250
    Left = 600
    Top = 104
  end
  object OpenDialog1: TOpenDialog
    Filter = 'Texts|*.txt'
    Options = [ofHideReadOnly, ofFileMustExist]
    Left = 600
    Top = 136
  end
  object SaveDialog1: TSaveDialog
    DefaultExt = 'txt'
    Left = 600
    Top = 168
  end
  object FontDialog1: TFontDialog
    Options = [fdEffects, fdFixedPitchOnly]
    Left = 600
    Top = 200
  end
  object ColorDialog1: TColorDialog
    Color = clNavy
    Options = [cdFullOpen]
    Left = 600
    Top = 232
  end
  object PrintDialog1: TPrintDialog
    Options = [poPageNums]
    Left = 600
    Top = 264
  end
  object FindDialog1: TFindDialog
    FindText = 'needle'
    Options = [frDown, frMatchCase]
    Left = 600
    Top = 296
  end
  object ReplaceDialog1: TReplaceDialog
    ReplaceText = 'thread'
    Left = 600
    Top = 328
  end
end
)";
    // The reference outlives the call because the string is static.
    return text;
}

}
