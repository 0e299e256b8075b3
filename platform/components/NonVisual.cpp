/*
 * Describes the menu, action and timer components and keeps the links between menu items and
 * whatever holds them. A menu link has two sides: the item's FParent and FParentHolder, and the
 * holder's FItems list. TMenuItem::SetParentComponent changes both together, and the destructors
 * of item and holder each clear the other's side, so either may go first. An action keeps a link
 * in one direction only, to its list. The descriptions are built once, on first use.
 */
#include "NonVisual.h"

#include <algorithm>

namespace vcl {

const TClassInfo& TNonVisualComponent::StaticClass()
{
    // Not marked Creatable, as it serves only as the base of the menus, action list, timer and
    // dialogs.
    static const auto info = TClassBuilder<TNonVisualComponent>("TNonVisualComponent", &TComponent::StaticClass()).Build();
    return *info;
}

// ---- Menus --------------------------------------------------------------------

TMenuItemHolder::~TMenuItemHolder()
{
    // The items are let go, not deleted. Clearing both pointers matters for an item that outlives
    // its holder: its destructor then finds no FParentHolder and does not reach into a list that
    // is gone.
    for (TMenuItem* item : FItems) {
        item->FParent = nullptr;
        item->FParentHolder = nullptr;
    }
}

const TClassInfo& TMainMenu::StaticClass()
{
    using T = TMainMenu;
    static const auto info = [] {
        TClassBuilder<T> builder("TMainMenu", &TNonVisualComponent::StaticClass());
        builder.Field("AutoMerge", TypeInfo_Boolean(), &T::FAutoMerge);
        builder.Event("OnChange", TypeInfo_TNotifyEvent(), &TMainMenu::OnChange);
        // Comes after the menu's own members, the same order as in the other components here that
        // have a place.
        PublishPlace(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TPopupMenu::StaticClass()
{
    using T = TPopupMenu;
    static const auto info = [] {
        TClassBuilder<T> builder("TPopupMenu", &TNonVisualComponent::StaticClass());
        builder.Field("Alignment", TypeInfo_TPopupAlignment(), &T::FAlignment)
            .Field("AutoPopup", TypeInfo_Boolean(), &T::FAutoPopup)
            .Field("MenuAnimation", forms::TypeInfo_TMenuAnimation(), &T::FMenuAnimation);
        builder.Event("OnPopup", TypeInfo_TNotifyEvent(), &TPopupMenu::OnPopup);
        PublishPlace(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TMenuItem::StaticClass()
{
    using T = TMenuItem;
    // Built on TComponent directly and without PublishPlace, so the description gives a menu item
    // no place on the form.
    static const auto info = TClassBuilder<T>("TMenuItem", &TComponent::StaticClass())
                                 .Field("Caption", TypeInfo_String(), &T::FCaption)
                                 .Field("Checked", TypeInfo_Boolean(), &T::FChecked)
                                 .Field("Default", TypeInfo_Boolean(), &T::FDefault)
                                 .Field("Enabled", TypeInfo_Boolean(), &T::FEnabled)
                                 .Field("GroupIndex", TypeInfo_Byte(), &T::FGroupIndex)
                                 .Field("Hint", TypeInfo_String(), &T::FHint)
                                 .Field("RadioItem", TypeInfo_Boolean(), &T::FRadioItem)
                                 .Field("ShortCut", TypeInfo_TShortCut(), &T::FShortCut)
                                 .Field("Visible", TypeInfo_Boolean(), &T::FVisible)
                                 .Event("OnClick", TypeInfo_TNotifyEvent(), &TMenuItem::OnClick)
                                 .Creatable()
                                 .Build();
    return *info;
}

TMenuItem::~TMenuItem()
{
    // Takes the item out of its holder's list, which would otherwise keep a dangling pointer. With
    // a null parent none of the checks in SetParentComponent can throw, which matters in a
    // destructor.
    SetParentComponent(nullptr);
}

// Moves the item to a new parent, or out of any menu when the parent is null. All checks come
// before the first change, so an item whose move is refused stays where it was, with both sides of
// the link intact.
void TMenuItem::SetParentComponent(TComponent* parent)
{
    // An item on the form itself is in no menu.
    if (parent && !parent->Owner())
        parent = nullptr;
    // The cast gives null both for a null parent and for a component that cannot hold items. The
    // next test tells them apart: the first means detach, the second is an error.
    auto* holder = dynamic_cast<TMenuItemHolder*>(parent);
    if (parent && !holder)
        throw EComponentError(parent->Name() + " (" + parent->ClassName() + ") cannot hold menu items");
    // Climbs from the new parent to the top, looking for this item. If File holds Open and File is
    // to be moved into Open, the walk meets Open, then File, and throws. Without this the two
    // would be each other's parent and such a walk would never end.
    for (TComponent* above = parent; above; above = above->GetParentComponent()) {
        if (above == this)
            throw EComponentError(Name() + " cannot be placed in itself or in an item below it");
    }
    if (FParentHolder) {
        auto& items = FParentHolder->FItems;
        // The item leaves the old list before it joins the new one, so it is never listed twice.
        // Setting the same parent again moves it to the end: A, B, C becomes B, C, A when A is set
        // again.
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
    // Both pointers refer to the same component, once as a TComponent and once as a holder, and
    // have to be set together.
    FParent = parent;
    FParentHolder = holder;
    if (holder)
        holder->FItems.push_back(this);
}

// ---- Actions ------------------------------------------------------------------

const TClassInfo& TActionList::StaticClass()
{
    static const auto info = [] {
        TClassBuilder<TActionList> builder("TActionList", &TNonVisualComponent::StaticClass());
        builder
            .Event("OnExecute", TypeInfo_TNotifyEvent(), &TActionList::OnExecute)
            .Event("OnUpdate", TypeInfo_TNotifyEvent(), &TActionList::OnUpdate);
        // The list has a place on the form, whereas the actions in it, like menu items, are
        // published without one.
        PublishPlace(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

const TClassInfo& TAction::StaticClass()
{
    using T = TAction;
    // Caption, Checked, Enabled, Hint, ShortCut and Visible are published with the same types as
    // on TMenuItem, but they are separate fields and nothing here copies one to the other.
    static const auto info = TClassBuilder<T>("TAction", &TComponent::StaticClass())
                                 .Field("Caption", TypeInfo_String(), &T::FCaption)
                                 .Field("Category", TypeInfo_String(), &T::FCategory)
                                 .Field("Checked", TypeInfo_Boolean(), &T::FChecked)
                                 .Field("Enabled", TypeInfo_Boolean(), &T::FEnabled)
                                 .Field("HelpContext", TypeInfo_Integer(), &T::FHelpContext)
                                 .Field("Hint", TypeInfo_String(), &T::FHint)
                                 .Field("ImageIndex", TypeInfo_Integer(), &T::FImageIndex)
                                 .Field("ShortCut", TypeInfo_TShortCut(), &T::FShortCut)
                                 .Field("Visible", TypeInfo_Boolean(), &T::FVisible)
                                 .Event("OnExecute", TypeInfo_TNotifyEvent(), &TAction::OnExecute)
                                 .Event("OnUpdate", TypeInfo_TNotifyEvent(), &TAction::OnUpdate)
                                 .Creatable()
                                 .Build();
    return *info;
}

void TAction::SetParentComponent(TComponent* parent)
{
    // As with menu items, a parent without an owner is taken to be the form itself, which leaves
    // the action in no list.
    if (parent && !parent->Owner())
        parent = nullptr;
    auto* list = dynamic_cast<TActionList*>(parent);
    // Thrown before FActionList is changed, so a refused action keeps its former list.
    if (parent && !list)
        throw EComponentError(parent->Name() + " (" + parent->ClassName() + ") cannot hold actions");
    // Only the action records the link. No list is updated on the other side, so there is nothing
    // to remove when an action changes lists.
    FActionList = list;
}

// ---- TTimer -------------------------------------------------------------------

const TClassInfo& TTimer::StaticClass()
{
    using T = TTimer;
    static const auto info = [] {
        TClassBuilder<T> builder("TTimer", &TNonVisualComponent::StaticClass());
        // Interval is published as a Cardinal, an unsigned type, so it has no negative values.
        builder.Field("Enabled", TypeInfo_Boolean(), &T::FEnabled).Field("Interval", TypeInfo_Cardinal(), &T::FInterval);
        builder.Event("OnTimer", TypeInfo_TNotifyEvent(), &TTimer::OnTimer);
        PublishPlace(builder);
        return builder.Creatable().Build();
    }();
    return *info;
}

}
