/*
 * Builds the forms the inspector starts from by parsing form text held in the program.
 * CreateDemoForm registers the component classes, has the text from DemoFormText read into
 * components, then finds Sample1 and paints its images, which the text does not carry. The three
 * drawing helpers each start from a FilledBitmap and put their result into an object the component
 * already holds. CreateEmptyForm takes the same path with a much shorter text and draws nothing.
 */
#include "inspector/core/DemoForm.h"

#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"

namespace inspector {

// The text is a function-local static, so it is built on the first call and the reference stays
// valid for later callers.
const std::string& DemoFormText()
{
    // Several values sit where a narrower type would lose them: 4000000000 is past a signed 32-bit
    // integer, 60000 past a signed 16-bit one, and 9007199254740993 is 2^53 + 1, which a double
    // cannot hold. The name Sample1 has to stay as it is, because CreateDemoForm looks the
    // component up by it.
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
    Top = 88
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
    Top = 128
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
  object Edit1: TEdit
    Left = 16
    Top = 148
    Width = 121
    Height = 21
    Text = 'Edit1'
  end
  object CheckBox1: TCheckBox
    Left = 16
    Top = 180
    Width = 97
    Height = 17
    Caption = 'CheckBox1'
    Checked = True
  end
  object ComboBox1: TComboBox
    Left = 220
    Top = 20
    Width = 145
    Height = 21
    Text = 'ComboBox1'
  end
  object GroupBox1: TGroupBox
    Left = 220
    Top = 56
    Width = 185
    Height = 81
    Caption = 'GroupBox1'
    object RadioButton1: TRadioButton
      Left = 12
      Top = 20
      Width = 113
      Height = 17
      Caption = 'RadioButton1'
      Checked = True
    end
    object RadioButton2: TRadioButton
      Left = 12
      Top = 44
      Width = 113
      Height = 17
      Caption = 'RadioButton2'
    end
  end
  object Memo1: TMemo
    Left = 220
    Top = 148
    Width = 185
    Height = 89
  end
  object StringGrid1: TStringGrid
    Left = 16
    Top = 248
    Width = 389
    Height = 73
    ColCount = 4
    RowCount = 3
  end
  object Timer1: TTimer
    Left = 420
    Top = 20
  end
end
)";
    return text;
}

namespace {

using namespace vcl;

// The size is set before the fill, so that the rectangle covers the whole bitmap; the caller owns
// the result.
std::unique_ptr<TBitmap> FilledBitmap(int32_t width, int32_t height, TColor color)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    bitmap->Canvas().Brush().SetColor(color);
    bitmap->Canvas().FillRect(Rect(0, 0, width, height));
    return bitmap;
}

// A 16 x 16 glyph: a green tick on silver.
void DrawGlyph(TBitmap& glyph)
{
    // The temporary bitmap lives only until the end of this statement, and the tick is drawn on
    // the glyph's own canvas afterwards, over the silver.
    glyph.Assign(*FilledBitmap(16, 16, clSilver));
    TCanvas& canvas = glyph.Canvas();
    canvas.Pen().SetColor(clGreen);
    canvas.Pen().SetWidth(2);
    // Y grows downwards, so the short stroke falls from (3, 8) to (6, 12) and the long one rises
    // to (13, 4).
    canvas.MoveTo(3, 8);
    canvas.LineTo(6, 12);
    canvas.LineTo(13, 4);
}

// A 32 x 32 icon: a navy disc with a yellow centre, transparent around it.
void DrawIcon(TIcon& icon)
{
    // Fuchsia is the key colour: a pixel the loop leaves alone keeps it and becomes transparent in
    // LoadFromBitmap below. The disc must therefore not use it.
    const auto pixels = FilledBitmap(32, 32, clFuchsia);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            // The centre of 32 pixels lies between pixels 15 and 16, so distances are measured in
            // half pixels to stay in integers: x = 15 gives -1 and x = 16 gives 1, which keeps the
            // disc symmetrical.
            const int32_t dx = 2 * x - 31;
            const int32_t dy = 2 * y - 31;
            const int32_t distance = dx * dx + dy * dy;
            // Radii are in half pixels too, so 30 means 15 pixels and 12 means 6. In row 15, x = 0
            // gives 961 + 1 = 962 and stays transparent, x = 1 gives 842 and is navy, x = 10 gives
            // 122 and is yellow.
            if (distance <= 30 * 30)
                pixels->SetPixel(x, y, distance <= 12 * 12 ? clYellow : clNavy);
        }
    icon.LoadFromBitmap(*pixels, clFuchsia);
}

// A 64 x 32 PNG image: red rising left to right, blue top to bottom.
void DrawPicture(TPicture& picture)
{
    const auto pixels = FilledBitmap(64, 32, clBlack);
    // A colour has red in its low byte, then green, then blue. Red reaches 63 * 4 = 252 and blue
    // 31 * 8 = 248, so neither spills into the next byte; green stays at 0x60 throughout.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x)
            pixels->SetPixel(x, y, (x * 4) | 0x6000 | ((y * 8) << 16));
    TCompressedImage png;
    png.LoadFromBitmap(*pixels);
    picture.SetGraphic(&png);
}

}

std::unique_ptr<vcl::TComponent> CreateDemoForm()
{
    // Both form makers register the classes themselves, so neither depends on the other having
    // run.
    RegisterInspectorClasses();
    std::unique_ptr<TComponent> form = ReadComponentText(DemoFormText());
    // The class check is what makes the cast below valid. If the text has no Sample1, or one of
    // another class, the form is returned without pictures.
    if (TComponent* component = form->FindComponent("Sample1"); component && component->Is<TSampleComponent>()) {
        auto& sample = static_cast<TSampleComponent&>(*component);
        DrawGlyph(*sample.GetGlyph());
        DrawIcon(*sample.GetIcon());
        DrawPicture(*sample.GetPicture());
    }
    return form;
}

std::unique_ptr<vcl::TComponent> CreateEmptyForm()
{
    RegisterInspectorClasses();
    return ReadComponentText(R"(object Form1: TForm
  Width = 480
  Height = 360
  Caption = 'Form1'
end
)");
}

}
