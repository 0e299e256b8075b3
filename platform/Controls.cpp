/*
 * Describes the controls, the form, the frame and the data module to the run-time type system, and
 * holds the rules for placing one control in another. Each StaticClass builds its class
 * description once, on top of its parent class's, from fields, accessor pairs, events and shared
 * Publish helpers. RegisterControlClasses then makes the classes known by name. Object-valued
 * properties such as the constraints are written by copying from a source object, and parents set
 * through SetParentComponent pass through the checks in SetParent.
 */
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
    // The element type's function is called while this static is being initialised, so the set
    // always refers to a finished description, whichever of the two is asked for first.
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
    // This test has to come first, because the next one calls through the pointer.
    if (!source)
        throw EConvertError("Cannot assign a nil to a TFont");
    // Only persistence is checked here, since it is what the cast below needs. A persistent object
    // that is not a font gets through and is left to the font's own Assign.
    if (!source->Is<TPersistent>())
        throw EConvertError("Cannot assign a " + source->ClassName() + " to a TFont");
    font.Assign(static_cast<const TPersistent&>(*source));
}

void TControl::AssignConstraints(TObject* source)
{
    // Stricter than AssignFontFrom: only size constraints are accepted. The message picks its word
    // by the source, so a null one gives "Cannot assign a nil to a TSizeConstraints" without being
    // dereferenced.
    if (!source || !source->Is<TSizeConstraints>())
        throw EConvertError("Cannot assign a " + (source ? source->ClassName() : std::string("nil"))
            + " to a TSizeConstraints");
    // Copies the limits into the object this control already has. The source is not kept, so two
    // controls never come to share one set of constraints through this call.
    FConstraints->Assign(static_cast<const TSizeConstraints&>(*source));
}

// ---- TControl -------------------------------------------------------------

const TClassInfo& TControl::StaticClass()
{
    // Accessors entries go through the control's getters and setters, while Field entries name the
    // member itself, so a rule added for Align or ShowHint needs an accessor pair to take effect.
    // Constraints reads as the control's own object and is written through AssignConstraints.
    // Nothing in this initialiser may call a descendant's StaticClass: those call back here, and
    // re-entering a static's initialisation is undefined behaviour.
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
              .Field("Align", TypeInfo_TAlign(), &TControl::FAlign)
              .Property<TObject*>(
                  "Constraints", TSizeConstraints::StaticClass().ClassTypeInfo(),
                  [](const TControl& control) -> TObject* { return control.GetConstraints(); },
                  [](TControl& control, TObject* source) { control.AssignConstraints(source); })
              .Field("ShowHint", TypeInfo_Boolean(), &TControl::FShowHint)
              .Field("ParentShowHint", TypeInfo_Boolean(), &TControl::FParentShowHint)
              .Creatable()
              .Build();
    return *info;
}

TControl::TControl() = default;
TControl::~TControl() = default;

void TControl::SetParent(TControl* parent)
{
    if (parent == FParent)
        return;
    // A null parent skips both checks and simply detaches the control.
    if (parent) {
        if (!parent->AcceptsControl(*this))
            throw EComponentError(parent->Name() + " (" + parent->ClassName() + ") cannot hold a " + ClassName());
        // Walks from the new parent up to the outermost control, starting with the parent itself
        // so that a control cannot be its own parent. If A holds B and B holds C, placing A in C
        // visits C, B and then A, and throws. Without this a loop could form, and a later walk
        // like this one might never end.
        for (const TControl* above = parent; above; above = above->FParent) {
            if (above == this)
                throw EComponentError(Name() + " cannot be placed in itself or in a control it holds");
        }
    }
    // Assigned only after both checks, so a refused placement leaves the old parent in force.
    FParent = parent;
}

void TControl::SetParentComponent(TComponent* parent)
{
    // The cast gives null for a null parent and for a component that is not a control. Either is
    // ignored without an error and the current parent stays, whereas a control that does have an
    // owner can still be refused by SetParent with an exception.
    auto* control = dynamic_cast<TControl*>(parent);
    // The form is where every control is anyway; only a control inside it
    // is a parent of its own.
    if (control && control->Owner() != nullptr)
        SetParent(control);
}

// ---- TButton, TLabel, TForm, TFrame, TDataModule ----------------------------

const TClassInfo& TButton::StaticClass()
{
    // The lambda allows several statements on a named builder while the result is still
    // initialised only once.
    static const auto info = [] {
        using T = TButton;
        TClassBuilder<T> builder("TButton", &TControl::StaticClass());
        // Nested calls run from the inside out, so the font is published before the colour. The
        // result is dropped and the same builder is used again below, which relies on the helpers
        // adding to the builder they are given.
        PublishColor(PublishFont(builder));
        PublishTabs(builder)
            .Field("ParentFont", TypeInfo_Boolean(), &T::FParentFont)
            .Field("Cancel", TypeInfo_Boolean(), &T::FCancel)
            .Field("Default", TypeInfo_Boolean(), &T::FDefault)
            .Field("ModalResult", TypeInfo_TModalResult(), &T::FModalResult)
            .Field("WordWrap", TypeInfo_Boolean(), &T::FWordWrap);
        PublishKeyEvents(PublishFocusEvents(PublishMouseEvents(builder)));
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TLabel::StaticClass()
{
    static const auto info = [] {
        using T = TLabel;
        TClassBuilder<T> builder("TLabel", &TControl::StaticClass());
        PublishColor(PublishFont(builder))
            .Field("Alignment", TypeInfo_TAlignment(), &T::FAlignment)
            .Field("AutoSize", TypeInfo_Boolean(), &T::FAutoSize)
            .Field("Layout", TypeInfo_TTextLayout(), &T::FLayout)
            .Field("ParentColor", TypeInfo_Boolean(), &T::FParentColor)
            .Field("ParentFont", TypeInfo_Boolean(), &T::FParentFont)
            .Field("ShowAccelChar", TypeInfo_Boolean(), &T::FShowAccelChar)
            .Field("Transparent", TypeInfo_Boolean(), &T::FTransparent)
            .Field("WordWrap", TypeInfo_Boolean(), &T::FWordWrap)
            .Field("FocusControl", TControl::StaticClass().ClassTypeInfo(), &T::FFocusControl);
        // A label publishes mouse events but, unlike the button, neither tab properties nor key
        // and focus events.
        PublishMouseEvents(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TForm::StaticClass()
{
    static const auto info = [] {
        using T = TForm;
        TClassBuilder<T> builder("TForm", &TControl::StaticClass());
        // The reverse nesting of the button's: here the colour is published first, then the font.
        PublishFont(PublishColor(builder));
        // BorderIcons is the one property in this chain with a getter and setter; the others are
        // plain fields, so writing ClientWidth or WindowState through its entry runs no code of
        // the form.
        builder.Accessors("BorderIcons", TypeInfo_TBorderIcons(), &T::GetBorderIcons, &T::SetBorderIcons)
            .Field("AutoScroll", TypeInfo_Boolean(), &T::FAutoScroll)
            .Field("AutoSize", TypeInfo_Boolean(), &T::FAutoSize)
            .Field("BorderStyle", TypeInfo_TFormBorderStyle(), &T::FBorderStyle)
            .Field("ClientHeight", TypeInfo_Integer(), &T::FClientHeight)
            .Field("ClientWidth", TypeInfo_Integer(), &T::FClientWidth)
            .Field("FormStyle", TypeInfo_TFormStyle(), &T::FFormStyle)
            .Field("KeyPreview", TypeInfo_Boolean(), &T::FKeyPreview)
            .Field("OldCreateOrder", TypeInfo_Boolean(), &T::FOldCreateOrder)
            .Field("ParentFont", TypeInfo_Boolean(), &T::FParentFont)
            .Field("PixelsPerInch", TypeInfo_Integer(), &T::FPixelsPerInch)
            .Field("Position", TypeInfo_TPosition(), &T::FPosition)
            .Field("Scaled", TypeInfo_Boolean(), &T::FScaled)
            .Field("TextHeight", TypeInfo_Integer(), &T::FTextHeight)
            .Field("WindowState", TypeInfo_TWindowState(), &T::FWindowState)
            .Field("ActiveControl", TControl::StaticClass().ClassTypeInfo(), &T::FActiveControl)
            .Event("OnActivate", TypeInfo_TNotifyEvent(), &T::OnActivate)
            .Event("OnClose", TypeInfo_TCloseEvent(), &T::OnClose)
            .Event("OnCloseQuery", TypeInfo_TCloseQueryEvent(), &T::OnCloseQuery)
            .Event("OnCreate", TypeInfo_TNotifyEvent(), &T::OnCreate)
            .Event("OnDeactivate", TypeInfo_TNotifyEvent(), &T::OnDeactivate)
            .Event("OnDestroy", TypeInfo_TNotifyEvent(), &T::OnDestroy)
            .Event("OnHide", TypeInfo_TNotifyEvent(), &T::OnHide)
            .Event("OnPaint", TypeInfo_TNotifyEvent(), &T::OnPaint)
            .Event("OnResize", TypeInfo_TNotifyEvent(), &T::OnResize)
            .Event("OnShow", TypeInfo_TNotifyEvent(), &T::OnShow);
        PublishKeyEvents(PublishMouseEvents(builder));
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TFrame::StaticClass()
{
    static const auto info = [] {
        using T = TFrame;
        TClassBuilder<T> builder("TFrame", &TControl::StaticClass());
        PublishFont(PublishColor(builder))
            .Field("AutoScroll", TypeInfo_Boolean(), &T::FAutoScroll)
            .Field("AutoSize", TypeInfo_Boolean(), &T::FAutoSize)
            .Field("ParentColor", TypeInfo_Boolean(), &T::FParentColor)
            .Field("ParentFont", TypeInfo_Boolean(), &T::FParentFont);
        // The frame publishes tab properties and focus events, which the form does not, but no key
        // events.
        PublishTabs(builder).Event("OnResize", TypeInfo_TNotifyEvent(), &T::OnResize);
        PublishFocusEvents(PublishMouseEvents(builder));
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TDataModule::StaticClass()
{
    using T = TDataModule;
    // Descends from TComponent, not TControl, so it inherits none of the control properties and
    // has to publish its own Left, Top, Width and Height. For the same reason SetParentComponent
    // ignores a data module offered as a parent.
    static const auto info = TClassBuilder<T>("TDataModule", &TComponent::StaticClass())
                                 .Field("Left", TypeInfo_Integer(), &T::FLeft)
                                 .Field("Top", TypeInfo_Integer(), &T::FTop)
                                 .Field("Width", TypeInfo_Integer(), &T::FWidth)
                                 .Field("Height", TypeInfo_Integer(), &T::FHeight)
                                 .Field("OldCreateOrder", TypeInfo_Boolean(), &T::FOldCreateOrder)
                                 .Event("OnCreate", TypeInfo_TNotifyEvent(), &T::OnCreate)
                                 .Event("OnDestroy", TypeInfo_TNotifyEvent(), &T::OnDestroy)
                                 .Creatable()
                                 .Build();
    return *info;
}

void RegisterControlClasses()
{
    // Passes the function itself, not its result, so these lines do not build the descriptions.
    // Each name repeats the one given to the class's builder, and the two must stay equal. A new
    // control class needs its own line here to be registered along with these.
    RegisterClass("TControl", &TControl::StaticClass);
    RegisterClass("TButton", &TButton::StaticClass);
    RegisterClass("TLabel", &TLabel::StaticClass);
    RegisterClass("TForm", &TForm::StaticClass);
    RegisterClass("TFrame", &TFrame::StaticClass);
    RegisterClass("TDataModule", &TDataModule::StaticClass);
}

}
