#pragma once

// How the standard components publish the objects they own: a property
// whose writer copies the object it is given into the component's own.

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/StringList.h"
#include "platform/components/NonVisual.h"

#include <string>

namespace vcl {

// Font, Color, ParentColor, ParentFont, PopupMenu and the mouse events,
// which most standard controls publish; those that take the focus add
// TabOrder, TabStop and the focus and key events.
template<typename T>
TClassBuilder<T>& PublishCommon(TClassBuilder<T>& builder, bool focusable = true)
{
    PublishColor(PublishFont(builder))
        .Field("ParentColor", TypeInfo_Boolean(), &TControl::FParentColor)
        .Field("ParentFont", TypeInfo_Boolean(), &TControl::FParentFont)
        .Field("PopupMenu", TPopupMenu::StaticClass().ClassTypeInfo(), &TControl::FPopupMenu);
    if (focusable)
        PublishTabs(builder);
    PublishMouseEvents(builder);
    return focusable ? PublishKeyEvents(PublishFocusEvents(builder)) : builder;
}

// The size of a control dropped on a form.
inline void SetDesignSize(TControl& control, int32_t width, int32_t height)
{
    control.SetWidth(width);
    control.SetHeight(height);
}

// A control that takes the focus, with a colour of its own (clWindow, an
// edit box's) rather than its parent's.
inline void SetWindowColor(TControl& control)
{
    control.SetColor(clWindow);
    control.FParentColor = false;
    control.FTabStop = true;
}

template<typename T, typename O>
TClassBuilder<T>& PublishOwned(TClassBuilder<T>& builder, std::string name, O* (T::*get)() const,
    void (*assign)(O& target, TObject* source))
{
    return builder.template Property<TObject*>(
        std::move(name), O::StaticClass().ClassTypeInfo(), [get](const T& o) -> TObject* { return (o.*get)(); },
        [get, assign](T& o, TObject* source) { assign(*(o.*get)(), source); });
}

template<typename T>
TClassBuilder<T>& PublishStrings(TClassBuilder<T>& builder, std::string name, TStrings* (T::*get)() const)
{
    return PublishOwned<T, TStrings>(builder, std::move(name), get, &AssignStringsFrom);
}

template<typename T>
TClassBuilder<T>& PublishGlyph(TClassBuilder<T>& builder, TBitmap* (T::*get)() const)
{
    return PublishOwned<T, TBitmap>(
        builder, "Glyph", get, [](TBitmap& glyph, TObject* source) { AssignGraphicFrom(glyph, source); });
}

}
