#pragma once

// The class library's controls as the designer sees them: components that
// publish their position, size, captions, colours and fonts. They draw
// nothing yet.

#include "Classes.h"
#include "ControlTypes.h"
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
// Caption, Hint, Align, Constraints, ShowHint and ParentShowHint. Every
// control has a colour, a font, a tab order, the Parent flags and the
// mouse and key events; the classes that have them publish them.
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
    // The control keeps its own constraints; setting them copies them.
    TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
    void AssignConstraints(TObject* source);

    TAlign FAlign = TAlign::alNone;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FParentFont = true;
    bool FParentColor = true;
    bool FAutoSize = false;
    int32_t FTabOrder = -1;
    bool FTabStop = false;
    // The pop-up menu of a control that publishes PopupMenu; not owned.
    TComponent* FPopupMenu = nullptr;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnResize;

    // The control this one is placed in, or nullptr for one placed on the
    // form directly; Left and Top are within it. Not owned: the form owns
    // every control.
    TControl* GetParent() const { return FParent; }
    // EComponentError for a parent that does not take this control, or one
    // placed in this control; nullptr places the control on the form.
    void SetParent(TControl* parent);
    // Whether the control can be placed in this one (forms, panels and
    // group boxes take any control, a page control only its pages).
    virtual bool AcceptsControl(const TControl&) const { return false; }
    // A control nested in a control that takes controls is placed in it.
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override { return FParent; }

private:
    TControl* FParent = nullptr;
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
    std::unique_ptr<TSizeConstraints> FConstraints = std::make_unique<TSizeConstraints>();
};

// Adds Font, Color, ParentFont, TabOrder, TabStop (True), Cancel, Default,
// ModalResult and WordWrap, OnClick, OnEnter, OnExit, the key events and
// the mouse events.
class TButton : public TControl {
public:
    VCL_CLASS(TButton)
    TButton() { FTabStop = true; }
    bool FCancel = false;
    bool FDefault = false;
    int32_t FModalResult = 0;
    bool FWordWrap = false;
};

// Adds Font, Color, Alignment, AutoSize (True), Layout, ParentColor,
// ParentFont, ShowAccelChar (True), Transparent, WordWrap, OnClick,
// OnDblClick and the mouse events.
class TLabel : public TControl {
public:
    VCL_CLASS(TLabel)
    TLabel() { FAutoSize = true; }
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
    // The control its accelerator focuses; not owned.
    TControl* FFocusControl = nullptr;
};

// Adds Color, Font, BorderIcons, AutoScroll (True), AutoSize, BorderStyle
// (bsSizeable), ClientHeight, ClientWidth, FormStyle, KeyPreview,
// OldCreateOrder, ParentFont (False), PixelsPerInch (96), Position
// (poDesigned), Scaled (True), TextHeight (13), WindowState and the
// form's events.
class TForm : public TControl {
public:
    VCL_CLASS(TForm)
    TForm() { FParentFont = false; }
    bool AcceptsControl(const TControl&) const override { return true; }
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value) { FBorderIcons = value; }

    bool FAutoScroll = true;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    int32_t FClientHeight = 0;
    int32_t FClientWidth = 0;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    bool FKeyPreview = false;
    bool FOldCreateOrder = false;
    int32_t FPixelsPerInch = 96;
    TPosition FPosition = TPosition::poDesigned;
    bool FScaled = true;
    int32_t FTextHeight = 13;
    TWindowState FWindowState = TWindowState::wsNormal;
    // The control that has the focus when the form opens; not owned.
    TControl* FActiveControl = nullptr;

    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TNotifyEvent OnShow;

private:
    TBorderIcons FBorderIcons
        = SetBit(TBorderIcon::biSystemMenu) | SetBit(TBorderIcon::biMinimize) | SetBit(TBorderIcon::biMaximize);
};

// A frame: controls made once and placed on forms. Adds Color, Font,
// AutoScroll (True), AutoSize, ParentColor, ParentFont, TabOrder, TabStop,
// OnClick, OnDblClick, OnEnter, OnExit, OnResize and the mouse events.
class TFrame : public TControl {
public:
    VCL_CLASS(TFrame)
    bool AcceptsControl(const TControl&) const override { return true; }
    bool FAutoScroll = true;
};

// A container of non-visual components: publishes the place and size it
// has in the designer, Left, Top, Width and Height, and OldCreateOrder,
// OnCreate and OnDestroy.
class TDataModule : public TComponent {
public:
    VCL_CLASS(TDataModule)
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FOldCreateOrder = false;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};

// What the classes of controls publish, in the order the platform's
// controls publish them: Font, Color, TabOrder and TabStop, the mouse
// events (OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp), the
// focus events (OnEnter, OnExit) and the key events (OnKeyDown,
// OnKeyPress, OnKeyUp).
template<typename T>
TClassBuilder<T>& PublishFont(TClassBuilder<T>& builder)
{
    return builder.template Property<TObject*>(
        "Font", TFont::StaticClass().ClassTypeInfo(), [](const T& control) -> TObject* { return control.GetFont(); },
        [](T& control, TObject* font) { control.AssignFont(font); });
}

template<typename T>
TClassBuilder<T>& PublishColor(TClassBuilder<T>& builder)
{
    return builder.template Property<TColor>(
        "Color", TypeInfo_TColor(), [](const T& control) { return control.GetColor(); },
        [](T& control, TColor color) { control.SetColor(color); });
}

template<typename T>
TClassBuilder<T>& PublishTabs(TClassBuilder<T>& builder)
{
    return builder.Field("TabOrder", TypeInfo_TTabOrder(), &TControl::FTabOrder)
        .Field("TabStop", TypeInfo_Boolean(), &TControl::FTabStop);
}

template<typename T>
TClassBuilder<T>& PublishMouseEvents(TClassBuilder<T>& builder)
{
    return builder.Event("OnClick", TypeInfo_TNotifyEvent(), &TControl::OnClick)
        .Event("OnDblClick", TypeInfo_TNotifyEvent(), &TControl::OnDblClick)
        .Event("OnMouseDown", TypeInfo_TMouseEvent(), &TControl::OnMouseDown)
        .Event("OnMouseMove", TypeInfo_TMouseMoveEvent(), &TControl::OnMouseMove)
        .Event("OnMouseUp", TypeInfo_TMouseEvent(), &TControl::OnMouseUp);
}

template<typename T>
TClassBuilder<T>& PublishFocusEvents(TClassBuilder<T>& builder)
{
    return builder.Event("OnEnter", TypeInfo_TNotifyEvent(), &TControl::OnEnter)
        .Event("OnExit", TypeInfo_TNotifyEvent(), &TControl::OnExit);
}

template<typename T>
TClassBuilder<T>& PublishKeyEvents(TClassBuilder<T>& builder)
{
    return builder.Event("OnKeyDown", TypeInfo_TKeyEvent(), &TControl::OnKeyDown)
        .Event("OnKeyPress", TypeInfo_TKeyPressEvent(), &TControl::OnKeyPress)
        .Event("OnKeyUp", TypeInfo_TKeyEvent(), &TControl::OnKeyUp);
}

// Lets the form reader make controls by class name. Safe to call again.
void RegisterControlClasses();

}
