/*
 * Keeps trees of menu items, turns key presses into 16-bit short-cut codes and shows pop-up menus
 * through backend peers. An item mirrors its text and state into its own peer, whose callback
 * leads back to Click. Popup builds its entries from the tree, and IsShortCut searches the same
 * tree, so choosing an item and pressing its keys both end in OnClick. Parents and children hold
 * plain pointers to each other, which are cleared when either goes.
 */
#include "Menus.h"

#include "Forms.h"
#include "WidgetHook.h"
#include "WidgetPeers.h"
#include "WinControl.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace vcl::forms {

namespace {

// One row serves both directions: from a Qt key to its code, and from a code to the name shown.
struct TKeyName {
    uint16_t Code;
    int QtKey;
    const char* Name;
};

// Return and the keypad's Enter are separate Qt keys that share code 13. A search by code stops at
// the first of the two rows, so they need the same name.
constexpr TKeyName KeyNames[] = {
    { 8, Qt::Key_Backspace, "BkSp" },
    { 9, Qt::Key_Tab, "Tab" },
    { 13, Qt::Key_Return, "Enter" },
    { 13, Qt::Key_Enter, "Enter" },
    { 27, Qt::Key_Escape, "Esc" },
    { 32, Qt::Key_Space, "Space" },
    { 33, Qt::Key_PageUp, "PgUp" },
    { 34, Qt::Key_PageDown, "PgDn" },
    { 35, Qt::Key_End, "End" },
    { 36, Qt::Key_Home, "Home" },
    { 37, Qt::Key_Left, "Left" },
    { 38, Qt::Key_Up, "Up" },
    { 39, Qt::Key_Right, "Right" },
    { 40, Qt::Key_Down, "Down" },
    { 45, Qt::Key_Insert, "Ins" },
    { 46, Qt::Key_Delete, "Del" },
};

// The function keys are consecutive, so F5 is 112 + 4 = 116.
constexpr uint16_t KeyF1 = 112;
constexpr uint16_t KeyF12 = 123;

}

// The key gives the low byte and the modifiers the bits above it: Ctrl+A is 0x41 for "A" plus
// scCtrl, 0x4000, which makes 0x4041.
uint16_t detail::ShortCutOfKeyEvent(const QKeyEvent& event)
{
    int key = 0;
    uint32_t modifiers = 0;
    FormsBackend().ReadKey(event, key, modifiers);
    uint16_t code = 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        code = static_cast<uint16_t>('A' + (key - Qt::Key_A));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        code = static_cast<uint16_t>('0' + (key - Qt::Key_0));
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        code = static_cast<uint16_t>(KeyF1 + (key - Qt::Key_F1));
    else {
        const auto* name = std::find_if(
            std::begin(KeyNames), std::end(KeyNames), [&](const TKeyName& entry) { return entry.QtKey == key; });
        // A key without a code gives 0 even with modifiers held, which the form's key handling
        // takes as no short-cut.
        if (name == std::end(KeyNames))
            return 0;
        code = name->Code;
    }
    // The codes end at 123, so they cannot collide with these bits. Other Qt modifiers do not
    // enter the result.
    if (modifiers & Qt::ShiftModifier)
        code |= scShift;
    if (modifiers & Qt::ControlModifier)
        code |= scCtrl;
    if (modifiers & Qt::AltModifier)
        code |= scAlt;
    return code;
}

std::string ShortCutToText(TShortCut shortCut)
{
    // For 0x6041 the low byte 0x41 names "A", and the bits 0x2000 and 0x4000 put "Shift+Ctrl+"
    // before it.
    const uint16_t code = shortCut & 0xFF;
    std::string name;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        name = std::string(1, static_cast<char>(code));
    else if (code >= KeyF1 && code <= KeyF12)
        name = "F" + std::to_string(code - KeyF1 + 1);
    else {
        const auto* entry = std::find_if(
            std::begin(KeyNames), std::end(KeyNames), [&](const TKeyName& key) { return key.Code == code; });
        // An unknown key gives no text at all, not a bare "Ctrl+". Code 0 ends here too, so an
        // item without a short-cut shows only its caption.
        if (entry == std::end(KeyNames))
            return {};
        name = entry->Name;
    }
    std::string prefix;
    if (shortCut & scShift)
        prefix += "Shift+";
    if (shortCut & scCtrl)
        prefix += "Ctrl+";
    if (shortCut & scAlt)
        prefix += "Alt+";
    return prefix + name;
}

PTypeInfo TypeInfo_TMenuAnimations()
{
    // The names follow the order of the enumerators; keep both lists in step.
    static const TTypeInfo info = MakeEnumType(
        "TMenuAnimations", { "maLeftToRight", "maRightToLeft", "maTopToBottom", "maBottomToTop", "maNone" });
    return &info;
}

PTypeInfo TypeInfo_TMenuAnimation()
{
    static const TTypeInfo info = MakeSetType("TMenuAnimation", TypeInfo_TMenuAnimations());
    return &info;
}

// ---- TMenuItem --------------------------------------------------------------

const TClassInfo& TMenuItem::StaticClass()
{
    using T = TMenuItem;
    static const auto info = TClassBuilder<T>("TMenuItem", &TComponent::StaticClass())
                                 .Accessors("Caption", TypeInfo_String(), &T::GetCaption, &T::SetCaption)
                                 .Accessors("ShortCut", TypeInfo_Word(), &T::GetShortCut, &T::SetShortCut)
                                 .Accessors("Enabled", TypeInfo_Boolean(), &T::GetEnabled, &T::SetEnabled)
                                 .Accessors("Visible", TypeInfo_Boolean(), &T::GetVisible, &T::SetVisible)
                                 .Event("OnClick", TypeInfo_TNotifyEvent(), &T::OnClick)
                                 .Creatable()
                                 .Build();
    return *info;
}

// The peer's callback holds this item's address, and the item owns the peer.
TMenuItem::TMenuItem()
    : FPeer(detail::FormsBackend().NewMenuItem([this] {
        detail::RunReported([this] {
            Click();
            return true;
        });
    }))
{
}

TMenuItem::~TMenuItem()
{
    // Both directions are undone, as the parent lists this item and the items below point to it.
    // Those items are not owned, so they live on without a parent.
    if (FParent)
        FParent->Remove(*this);
    for (TMenuItem* item : FItems)
        item->FParent = nullptr;
}

void TMenuItem::SetCaption(const std::string& value)
{
    FCaption = value;
    // The peer has one text for caption and short-cut, so it is rebuilt when either changes, in
    // whatever order they are set.
    SetShortCut(FShortCut);
}

std::string TMenuItem::GetStrippedCaption() const
{
    std::string text;
    for (size_t i = 0; i < FCaption.size(); ++i) {
        // A mark is skipped and the character after it taken as it stands, even another "&"; a
        // mark at the very end is dropped. "A&&B&" therefore gives "A&B".
        if (FCaption[i] == '&' && i + 1 < FCaption.size())
            ++i;
        else if (FCaption[i] == '&')
            continue;
        text += FCaption[i];
    }
    return text;
}

// The short-cut is shown after a tab; it works through the form's key
// handling, not as a Qt short-cut.
void TMenuItem::SetShortCut(TShortCut value)
{
    FShortCut = value;
    const std::string shortCutText = ShortCutToText(value);
    // The caption "Copy" with 0x4043 becomes "Copy", a tab and "Ctrl+C".
    FPeer->SetText(FCaption + (shortCutText.empty() ? "" : "\t" + shortCutText));
}

void TMenuItem::SetEnabled(bool value)
{
    FEnabled = value;
    FPeer->SetEnabled(value);
}

void TMenuItem::SetVisible(bool value)
{
    FVisible = value;
    FPeer->SetVisible(value);
}

void TMenuItem::Click()
{
    // Tested here so that a direct call on a disabled item raises nothing either.
    if (FEnabled)
        OnClick(this);
}

TMenuItem* TMenuItem::Items(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem& item)
{
    // Looks for the new item among this one and its ancestors before anything changes. A loop in
    // the tree would make FindShortCut and AddEntries recurse without end.
    for (const TMenuItem* up = this; up; up = up->FParent) {
        if (up == &item)
            throw EComponentError("A menu item cannot hold itself");
    }
    // Leaving the old parent first also covers adding an item again to the same one: it moves to
    // the end and is not listed twice.
    if (item.FParent)
        item.FParent->Remove(item);
    item.FParent = this;
    FItems.push_back(&item);
}

void TMenuItem::Remove(TMenuItem& item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), &item), FItems.end());
    // An item that belongs to another parent keeps it.
    if (item.FParent == this)
        item.FParent = nullptr;
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    // A menu passes the item on to its root item. With a parent of another kind, or none, the item
    // stays where it is.
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(*this);
    else if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
        menu->Items().Add(*this);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut)
{
    // 0 is also the value of items without a short-cut, so the search would otherwise return the
    // first of them.
    if (shortCut == 0)
        return nullptr;
    for (TMenuItem* item : FItems) {
        // Skipping the item skips the items below it too, so a disabled or hidden submenu switches
        // off its short-cuts. Otherwise the search goes depth first, and the first match wins.
        if (!item->FEnabled || !item->FVisible)
            continue;
        if (item->FShortCut == shortCut)
            return item;
        if (TMenuItem* found = item->FindShortCut(shortCut))
            return found;
    }
    return nullptr;
}

// ---- TPopupMenu -------------------------------------------------------------

void TPopupMenu::AddEntries(std::vector<detail::TMenuEntry>& entries, const TMenuItem& items)
{
    for (const TMenuItem* item : items.FItems) {
        if (!item->FVisible)
            continue;
        // The reference stays valid through the recursion, which appends to the entry's own list
        // and not to this one.
        detail::TMenuEntry& entry = entries.emplace_back();
        if (item->IsLine()) {
            entry.Line = true;
        } else if (!item->FItems.empty()) {
            // A submenu is described by its caption and state, while a plain item is passed as a
            // pointer to its peer, which the item goes on owning.
            entry.Caption = item->FCaption;
            entry.Enabled = item->FEnabled;
            AddEntries(entry.Items, *item);
        } else {
            entry.Item = item->FPeer.get();
        }
    }
}

const TClassInfo& TPopupMenu::StaticClass()
{
    using T = TPopupMenu;
    static const auto info
        = TClassBuilder<T>("TPopupMenu", &TComponent::StaticClass())
              .Accessors("AutoPopup", TypeInfo_Boolean(), &T::GetAutoPopup, &T::SetAutoPopup)
              .Accessors("MenuAnimation", TypeInfo_TMenuAnimation(), &T::GetMenuAnimation, &T::SetMenuAnimation)
              .Creatable()
              .Build();
    return *info;
}

TPopupMenu::TPopupMenu() = default;

TPopupMenu::~TPopupMenu()
{
    // Controls that use this menu point to it, so they are detached before it goes.
    for (TWinControl* control : FControls)
        control->FPopupMenu = nullptr;
}

void TPopupMenu::ForgetControl(TWinControl& control)
{
    // Drops both references to the control; Popup would otherwise ask a destroyed control for its
    // peer.
    FControls.erase(std::remove(FControls.begin(), FControls.end(), &control), FControls.end());
    if (FPopupComponent == &control)
        FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int32_t x, int32_t y)
{
    // Built afresh at each opening, so items added, hidden or renamed since the last one show
    // correctly. The menu peer is made at the first opening and reused.
    std::vector<detail::TMenuEntry> entries;
    AddEntries(entries, *FItems);
    if (!FMenu)
        FMenu = detail::FormsBackend().NewMenu();
    // The window the menu was opened from gets the activation back, so that
    // it still learns when another window takes it.
    FMenu->Popup(entries, TPoint { x, y }, FPopupComponent ? &FPopupComponent->Peer() : nullptr);
}

void TPopupMenu::Dismiss()
{
    // There is no menu peer before the first Popup, so there is nothing to close.
    if (FMenu)
        FMenu->Dismiss();
}

bool TPopupMenu::IsOpen() const
{
    return FMenu && FMenu->IsOpen();
}

bool TPopupMenu::IsShortCut(TShortCut shortCut)
{
    // The search passes over disabled items, so Click does not turn the found one away, and true
    // tells the form to stop looking.
    TMenuItem* item = FItems->FindShortCut(shortCut);
    if (!item)
        return false;
    item->Click();
    return true;
}

void RegisterMenuClasses()
{
    RegisterClass(TMenuItem::StaticClass(), TClassGroup::cgRuntime);
    RegisterClass(TPopupMenu::StaticClass(), TClassGroup::cgRuntime);
}

}
