/*
 * Builds the panel and the check box on TWinControl, each over a peer made by the widget set.
 * Captions are stored by the base class, whose CaptionChanged hook passes them on to the peer
 * here. The checked state lives in the peer alone.
 */
#include "StdCtrls.h"

#include "WidgetHook.h"
#include "WidgetPeers.h"

namespace vcl::forms {

const TClassInfo& TPanel::StaticClass()
{
    static const auto info = TClassBuilder<TPanel>("TPanel", &TWinControl::StaticClass()).Creatable().Build();
    return *info;
}

TPanel::TPanel()
    : TWinControl(detail::FormsBackend().NewPanel())
{
}

void TPanel::CaptionChanged()
{
    Peer().SetCaption(GetCaption());
}

const TClassInfo& TCheckBox::StaticClass()
{
    using T = TCheckBox;
    static const auto info = TClassBuilder<T>("TCheckBox", &TWinControl::StaticClass())
                                 .Accessors("Checked", TypeInfo_Boolean(), &T::GetChecked, &T::SetChecked)
                                 .Event("OnClick", TypeInfo_TNotifyEvent(), &T::OnClick)
                                 .Creatable()
                                 .Build();
    return *info;
}

// The callback only captures this control: OnClick is constructed after the base class, so it must
// not run before construction ends.
TCheckBox::TCheckBox()
    : TWinControl(detail::FormsBackend().NewCheckBox([this] {
        detail::RunReported([this] {
            OnClick(this);
            return true;
        });
    }))
{
}

bool TCheckBox::GetChecked() const
{
    // The cast holds because the constructor hands the base a TCheckBoxPeer.
    return static_cast<detail::TCheckBoxPeer&>(Peer()).Checked();
}

void TCheckBox::SetChecked(bool value)
{
    static_cast<detail::TCheckBoxPeer&>(Peer()).SetChecked(value);
}

void TCheckBox::CaptionChanged()
{
    Peer().SetCaption(GetCaption());
}

}
