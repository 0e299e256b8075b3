#pragma once

// Menus: menu items with captions ("&" marks the accelerator, "-" is a
// separator), short-cuts and click events, and the pop-up menu a control
// opens on a right click.

#include "platform/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vcl::forms {

class TWinControl;
class TPopupMenu;

namespace detail {
struct TMenuEntry;
struct TMenuItemPeer;
struct TMenuPeer;
}

// A key with its modifiers: the virtual key code (13 Enter, 27 Esc, 65 A)
// in the low byte, scShift, scCtrl and scAlt above it; 0 is none.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
// "Enter", "Ctrl+A", "Esc"; empty for 0.
std::string ShortCutToText(TShortCut shortCut);

enum class TMenuAnimations : uint8_t { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };
using TMenuAnimation = TSetValue;
PTypeInfo TypeInfo_TMenuAnimations();
PTypeInfo TypeInfo_TMenuAnimation();

class TMenuItem : public TComponent {
public:
    VCL_CLASS(TMenuItem)
    TMenuItem();
    ~TMenuItem() override;

    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& value);
    // The caption without its accelerator marks ("Select &All" gives
    // "Select All"; "&&" stays one "&").
    std::string GetStrippedCaption() const;
    bool IsLine() const { return FCaption == "-"; }
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

    // Runs OnClick, when the item is enabled.
    void Click();
    TNotifyEvent OnClick;

    // The items below this one, in order; they are not owned.
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // EListError for an index outside 0 .. Count - 1.
    TMenuItem* Items(int32_t index) const;
    void Add(TMenuItem& item);
    void Remove(TMenuItem& item);
    TMenuItem* GetParent() const { return FParent; }
    // An item nested in an item or a menu in a form resource joins it.
    void SetParentComponent(TComponent* parent) override;

    // The item, or an item below it, whose short-cut that is; nullptr when none.
    TMenuItem* FindShortCut(TShortCut shortCut);

private:
    std::unique_ptr<detail::TMenuItemPeer> FPeer;
    std::string FCaption;
    TShortCut FShortCut = 0;
    bool FEnabled = true;
    bool FVisible = true;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;

    friend class TPopupMenu;
};

class TPopupMenu : public TComponent {
public:
    VCL_CLASS(TPopupMenu)
    TPopupMenu();
    ~TPopupMenu() override;

    // The menu's top-level items.
    TMenuItem& Items() { return *FItems; }
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    TMenuAnimation GetMenuAnimation() const { return FMenuAnimation; }
    void SetMenuAnimation(TMenuAnimation value) { FMenuAnimation = value; }
    // The control whose right click opened the menu last.
    TWinControl* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TWinControl* control) { FPopupComponent = control; }

    // Opens the menu at the screen point and returns at once; the menu
    // stays open until an item is chosen or it is dismissed.
    void Popup(int32_t x, int32_t y);
    // Closes the menu when it is open.
    void Dismiss();
    bool IsOpen() const;
    // Runs the enabled item with that short-cut; false when there is none.
    bool IsShortCut(TShortCut shortCut);

private:
    void ForgetControl(TWinControl& control);
    static void AddEntries(std::vector<detail::TMenuEntry>& entries, const TMenuItem& items);

    std::unique_ptr<TMenuItem> FItems = std::make_unique<TMenuItem>();
    std::unique_ptr<detail::TMenuPeer> FMenu;
    std::vector<TWinControl*> FControls;
    TWinControl* FPopupComponent = nullptr;
    TMenuAnimation FMenuAnimation = 0;
    bool FAutoPopup = true;

    friend class TWinControl;
};

void RegisterMenuClasses();

}
