#include "Controls.h"

namespace vcl {

PTypeInfo TypeInfo_TAlign()
{
    static const TTypeInfo info
        = MakeEnumType("TAlign", { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient" });
    return &info;
}

PTypeInfo TypeInfo_TAnchorKind()
{
    static const TTypeInfo info = MakeEnumType("TAnchorKind", { "akLeft", "akTop", "akRight", "akBottom" });
    return &info;
}

PTypeInfo TypeInfo_TAnchors()
{
    static const TTypeInfo info = MakeSetType("TAnchors", TypeInfo_TAnchorKind());
    return &info;
}

PTypeInfo TypeInfo_TBorderIcon()
{
    static const TTypeInfo info = MakeEnumType("TBorderIcon", { "biSystemMenu", "biMinimize", "biMaximize", "biHelp" });
    return &info;
}

PTypeInfo TypeInfo_TBorderIcons()
{
    static const TTypeInfo info = MakeSetType("TBorderIcons", TypeInfo_TBorderIcon());
    return &info;
}

PTypeInfo TypeInfo_TShiftStateElement()
{
    static const TTypeInfo info = MakeEnumType(
        "TShiftStateElement", { "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble" });
    return &info;
}

PTypeInfo TypeInfo_TShiftState()
{
    static const TTypeInfo info = MakeSetType("TShiftState", TypeInfo_TShiftStateElement());
    return &info;
}

void AssignFontFrom(TFont& font, TObject* source)
{
    if (!source)
        throw EConvertError("Cannot assign a nil to a TFont");
    if (!source->Is<TPersistent>())
        throw EConvertError("Cannot assign a " + source->ClassName() + " to a TFont");
    font.Assign(static_cast<const TPersistent&>(*source));
}

namespace {

PTypeInfo FontType()
{
    return TFont::StaticClass().ClassTypeInfo();
}

// Font and Color, as TButton, TLabel and TForm publish them.
template<typename T>
TClassBuilder<T>& PublishFont(TClassBuilder<T>& builder)
{
    return builder.template Property<TObject*>(
        "Font", FontType(), [](const T& control) -> TObject* { return control.GetFont(); },
        [](T& control, TObject* font) { control.AssignFont(font); });
}

template<typename T>
TClassBuilder<T>& PublishColor(TClassBuilder<T>& builder)
{
    return builder.template Property<TColor>(
        "Color", TypeInfo_TColor(), [](const T& control) { return control.GetColor(); },
        [](T& control, TColor color) { control.SetColor(color); });
}

}

// ---- TControl -------------------------------------------------------------

const TClassInfo& TControl::StaticClass()
{
    static const auto info
        = TClassBuilder<TControl>("TControl", &TComponent::StaticClass())
              .Accessors("Left", TypeInfo_Integer(), &TControl::GetLeft, &TControl::SetLeft)
              .Accessors("Top", TypeInfo_Integer(), &TControl::GetTop, &TControl::SetTop)
              .Accessors("Width", TypeInfo_Integer(), &TControl::GetWidth, &TControl::SetWidth)
              .Accessors("Height", TypeInfo_Integer(), &TControl::GetHeight, &TControl::SetHeight)
              .Accessors("Tag", TypeInfo_Integer(), &TControl::GetTag, &TControl::SetTag)
              .Accessors("Anchors", TypeInfo_TAnchors(), &TControl::GetAnchors, &TControl::SetAnchors)
              .Accessors("Visible", TypeInfo_Boolean(), &TControl::GetVisible, &TControl::SetVisible)
              .Accessors("Enabled", TypeInfo_Boolean(), &TControl::GetEnabled, &TControl::SetEnabled)
              .Accessors("Caption", TypeInfo_String(), &TControl::GetCaption, &TControl::SetCaption)
              .Accessors("Hint", TypeInfo_String(), &TControl::GetHint, &TControl::SetHint)
              .Creatable()
              .Build();
    return *info;
}

TControl::TControl() = default;
TControl::~TControl() = default;

// ---- TButton, TLabel, TForm -------------------------------------------------

const TClassInfo& TButton::StaticClass()
{
    static const auto info = [] {
        TClassBuilder<TButton> builder("TButton", &TControl::StaticClass());
        PublishColor(PublishFont(builder));
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TLabel::StaticClass()
{
    static const auto info = [] {
        TClassBuilder<TLabel> builder("TLabel", &TControl::StaticClass());
        PublishColor(PublishFont(builder));
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TForm::StaticClass()
{
    static const auto info = [] {
        TClassBuilder<TForm> builder("TForm", &TControl::StaticClass());
        PublishFont(PublishColor(builder));
        builder.Accessors("BorderIcons", TypeInfo_TBorderIcons(), &TForm::GetBorderIcons, &TForm::SetBorderIcons);
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TFrame::StaticClass()
{
    static const auto info = [] {
        TClassBuilder<TFrame> builder("TFrame", &TControl::StaticClass());
        PublishFont(PublishColor(builder));
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TDataModule::StaticClass()
{
    using T = TDataModule;
    static const auto info = TClassBuilder<T>("TDataModule", &TComponent::StaticClass())
                                 .Field("Left", TypeInfo_Integer(), &T::FLeft)
                                 .Field("Top", TypeInfo_Integer(), &T::FTop)
                                 .Field("Width", TypeInfo_Integer(), &T::FWidth)
                                 .Field("Height", TypeInfo_Integer(), &T::FHeight)
                                 .Creatable()
                                 .Build();
    return *info;
}

void RegisterControlClasses()
{
    RegisterClass(TControl::StaticClass());
    RegisterClass(TButton::StaticClass());
    RegisterClass(TLabel::StaticClass());
    RegisterClass(TForm::StaticClass());
    RegisterClass(TFrame::StaticClass());
    RegisterClass(TDataModule::StaticClass());
}

}
