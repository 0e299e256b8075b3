#pragma once

// The class library's controls as the designer sees them: components that
// publish their position, size, captions, colours and fonts. They draw
// nothing yet.

#include "Classes.h"
#include "Graphics.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vcl {

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
enum class TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
enum class TShiftStateElement : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// Set values: bit n for the element with ordinal value n.
using TAnchors = TSetValue;
using TBorderIcons = TSetValue;
using TShiftState = TSetValue;

// Copies `source` into `font`, as a published font property's writer
// does: EConvertError for nil or for an object a font cannot copy.
void AssignFontFrom(TFont& font, TObject* source);

template<typename E>
constexpr TSetValue SetBit(E element)
{
    return TSetValue { 1 } << static_cast<uint8_t>(element);
}

PTypeInfo TypeInfo_TAlign();
PTypeInfo TypeInfo_TAnchorKind();
PTypeInfo TypeInfo_TAnchors();
PTypeInfo TypeInfo_TBorderIcon();
PTypeInfo TypeInfo_TBorderIcons();
PTypeInfo TypeInfo_TShiftStateElement();
PTypeInfo TypeInfo_TShiftState();

// Publishes Left, Top, Width, Height, Tag, Anchors, Visible, Enabled,
// Caption and Hint. Every control has a colour and a font; the classes
// that show them publish them.
class TControl : public TComponent {
public:
    VCL_CLASS(TControl)
    TControl();
    ~TControl() override;

    int32_t GetLeft() const { return FLeft; }
    void SetLeft(int32_t value) { FLeft = value; }
    int32_t GetTop() const { return FTop; }
    void SetTop(int32_t value) { FTop = value; }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t value) { FHeight = value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors value) { FAnchors = value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }

    TColor GetColor() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // The control keeps its own font; setting one copies it.
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(const TFont& font) { FFont->Assign(font); }
    void AssignFont(TObject* source) { AssignFontFrom(*FFont, source); }

private:
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FTag = 0;
    TAnchors FAnchors = SetBit(TAnchorKind::akLeft) | SetBit(TAnchorKind::akTop);
    bool FVisible = true;
    bool FEnabled = true;
    std::string FCaption;
    std::string FHint;
    TColor FColor = clBtnFace;
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

// Adds Font and Color.
class TButton : public TControl {
public:
    VCL_CLASS(TButton)
};

// Adds Font and Color.
class TLabel : public TControl {
public:
    VCL_CLASS(TLabel)
};

// Adds Color, Font and BorderIcons.
class TForm : public TControl {
public:
    VCL_CLASS(TForm)
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value) { FBorderIcons = value; }

private:
    TBorderIcons FBorderIcons
        = SetBit(TBorderIcon::biSystemMenu) | SetBit(TBorderIcon::biMinimize) | SetBit(TBorderIcon::biMaximize);
};

// A frame: controls made once and placed on forms. Adds Color and Font.
class TFrame : public TControl {
public:
    VCL_CLASS(TFrame)
};

// A container of non-visual components: publishes the place and size it
// has in the designer, Left, Top, Width and Height.
class TDataModule : public TComponent {
public:
    VCL_CLASS(TDataModule)
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};

// Lets the form reader make controls by class name. Safe to call again.
void RegisterControlClasses();

}
