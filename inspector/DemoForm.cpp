/*
 * Keeps a sample form as text in the form file format and builds its component tree by handing
 * that text to the form reader.
 */
#include "inspector/DemoForm.h"

#include "inspector/SampleComponent.h"
#include "platform/FormFile.h"

namespace inspector {

const std::string& DemoFormText()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. All of the raw string is form text, so a C++ comment inside it would become part of
    // the form. CardinalProp 4000000000 exceeds the signed 32-bit maximum of 2147483647, and
    // Int64Prop 9007199254740993 is 2^53 + 1, which a double cannot hold. Sample1 and Sample2
    // share Top 20 and Height 50 but differ in Left and Width, so selecting both gives equal and
    // unequal rows.
    static const std::string text = R"(object Form1: TForm
  Left = 200
  Top = 120
  Width = 480
  Height = 360
  Caption = 'Vantor52 demo'
  Hint = 'The form the inspector opens by default'
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Size = 8
  BorderIcons = [biSystemMenu, biMinimize, biMaximize]
  object Button1: TButton
    Left = 16
    Top = 16
    Width = 75
    Height = 25
    Tag = 1
    Caption = 'OK'
    Hint = 'Closes the form'
    Color = clBtnFace
    Font.Style = [fsBold]
  end
  object Label1: TLabel
    Left = 16
    Top = 56
    Width = 120
    Height = 13
    Anchors = [akLeft, akTop, akRight]
    Caption = 'Name:'
    Color = clWindow
    Font.Color = clNavy
  end
  object Sample1: TSampleComponent
    Left = 10
    Top = 20
    Width = 100
    Height = 50
    ByteProp = 200
    WordProp = 60000
    CardinalProp = 4000000000
    SmallintProp = -1234
    ShortintProp = -100
    Int64Prop = 9007199254740993
    SingleProp = 1.5
    DoubleProp = 3.14159
    ExtendedProp = 2.71828182845904524
    CharProp = 'A'
    WideCharProp = 'W'
    ShortStringProp = 'short'
    StringProp = 'Hello, world'
    WideStringProp = 'wide text'
    VariantProp = 42
    Visible = True
    ByteBoolProp = True
    WordBoolProp = False
    LongBoolProp = True
    Color = $00332211
    Created = 45350.5
    Date = 45350
    Time = 0.75
    Font.Name = 'Arial'
    Font.Size = 10
    FontStyles = [fsBold]
    Anchors = [akLeft, akTop]
    BorderIcons = [biSystemMenu, biMinimize]
    Align = alNone
    Shift = [ssShift, ssCtrl]
  end
  object Sample2: TSampleComponent
    Left = 120
    Top = 20
    Width = 80
    Height = 50
    ByteProp = 7
    WordProp = 1000
    CardinalProp = 12
    SmallintProp = 300
    ShortintProp = 5
    Int64Prop = -5
    SingleProp = 0.25
    DoubleProp = 100
    ExtendedProp = 1E100
    CharProp = 'z'
    WideCharProp = 'x'
    ShortStringProp = 'other'
    StringProp = 'Second'
    WideStringProp = 'more'
    VariantProp = 'text'
    Visible = False
    ByteBoolProp = False
    WordBoolProp = True
    LongBoolProp = False
    Color = clRed
    Created = 36526.25
    Date = 36526
    Time = 0.5
    Font.Name = 'Courier New'
    Font.Size = 12
    FontStyles = [fsItalic, fsUnderline]
    Anchors = [akLeft, akTop, akRight, akBottom]
    BorderIcons = []
    Align = alClient
    Shift = []
  end
end
)";
    return text;
}

std::unique_ptr<vcl::TComponent> CreateDemoForm()
{
    // The reader has to find the class names of the text, so registration must come before it.
    RegisterInspectorClasses();
    return vcl::ReadComponentText(DemoFormText());
}

}
