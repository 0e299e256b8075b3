#pragma once

// The components that are no controls: menus with their items, action
// lists with their actions, and the timer. A form file places each at the
// Left and Top the designer shows its icon at.

#include "ComponentTypes.h"
#include "platform/Classes.h"
#include "platform/forms/Menus.h"

#include <string>
#include <vector>

namespace vcl {

// Left and Top of the icon.
class TNonVisualComponent : public TComponent {
public:
    VCL_CLASS(TNonVisualComponent)
    int32_t GetLeft() const { return FLeft; }
    void SetLeft(int32_t value) { FLeft = value; }
    int32_t GetTop() const { return FTop; }
    void SetTop(int32_t value) { FTop = value; }

protected:
    // Publishes Left and Top, after the class's own properties.
    template<typename T>
    static TClassBuilder<T>& PublishPlace(TClassBuilder<T>& builder)
    {
        return builder.template Accessors<int32_t>("Left", TypeInfo_Integer(), &T::GetLeft, &T::SetLeft)
            .template Accessors<int32_t>("Top", TypeInfo_Integer(), &T::GetTop, &T::SetTop);
    }

private:
    int32_t FLeft = 0;
    int32_t FTop = 0;
};

class TMenuItem;

// What holds menu items: a menu, or an item with a submenu. The items are
// not owned: the form owns them.
class TMenuItemHolder {
public:
    TMenuItemHolder() = default;
    TMenuItemHolder(const TMenuItemHolder&) = delete;
    TMenuItemHolder& operator=(const TMenuItemHolder&) = delete;
    // The items left lose their parent.
    virtual ~TMenuItemHolder();

    const std::vector<TMenuItem*>& Items() const { return FItems; }

private:
    friend class TMenuItem;
    std::vector<TMenuItem*> FItems;
};

// AutoMerge.
class TMainMenu : public TNonVisualComponent, public TMenuItemHolder {
public:
    VCL_CLASS(TMainMenu)
    TNotifyEvent OnChange;

private:
    bool FAutoMerge = false;
};

// Alignment, AutoPopup, MenuAnimation; OnPopup.
class TPopupMenu : public TNonVisualComponent, public TMenuItemHolder {
public:
    VCL_CLASS(TPopupMenu)
    TNotifyEvent OnPopup;
    forms::TMenuAnimation GetMenuAnimation() const { return FMenuAnimation; }

private:
    TPopupAlignment FAlignment = TPopupAlignment::paLeft;
    bool FAutoPopup = true;
    forms::TMenuAnimation FMenuAnimation = 0;
};

// Caption, Checked, Default, Enabled, GroupIndex, Hint, RadioItem,
// ShortCut, Visible; OnClick. Placed in a menu or in another item.
class TMenuItem : public TComponent, public TMenuItemHolder {
public:
    VCL_CLASS(TMenuItem)
    TNotifyEvent OnClick;
    ~TMenuItem() override;
    const std::string& GetCaption() const { return FCaption; }
    // The menu or item this one is in, or nullptr.
    TComponent* GetParentComponent() const override { return FParent; }
    // EComponentError for a component that holds no menu items or for this
    // item or one below it; nullptr takes the item out of its menu.
    void SetParentComponent(TComponent* parent) override;

private:
    friend class TMenuItemHolder;
    TComponent* FParent = nullptr;
    TMenuItemHolder* FParentHolder = nullptr;
    std::string FCaption;
    bool FChecked = false;
    bool FDefault = false;
    bool FEnabled = true;
    uint8_t FGroupIndex = 0;
    std::string FHint;
    bool FRadioItem = false;
    uint16_t FShortCut = 0;
    bool FVisible = true;
};

// Holds actions.
class TActionList : public TNonVisualComponent {
public:
    VCL_CLASS(TActionList)
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
};

// Caption, Category, Checked, Enabled, HelpContext, Hint, ImageIndex,
// ShortCut, Visible; OnExecute, OnUpdate. Placed in an action list.
class TAction : public TComponent {
public:
    VCL_CLASS(TAction)
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    TComponent* GetParentComponent() const override { return FActionList; }
    // An action nested in an action list belongs to it.
    void SetParentComponent(TComponent* parent) override;

private:
    TActionList* FActionList = nullptr;
    std::string FCaption;
    std::string FCategory;
    bool FChecked = false;
    bool FEnabled = true;
    int32_t FHelpContext = 0;
    std::string FHint;
    int32_t FImageIndex = -1;
    uint16_t FShortCut = 0;
    bool FVisible = true;
};

// Enabled, Interval; OnTimer.
class TTimer : public TNonVisualComponent {
public:
    VCL_CLASS(TTimer)
    TNotifyEvent OnTimer;
    uint32_t GetInterval() const { return FInterval; }

private:
    bool FEnabled = true;
    uint32_t FInterval = 1000;
};

}
