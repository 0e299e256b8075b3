#pragma once

// Standard controls: the panel that holds other controls and the check box.

#include "WinControl.h"

namespace vcl::forms {

// A raised panel; its caption is drawn in its middle.
class TPanel : public TWinControl {
public:
    VCL_CLASS(TPanel)
    TPanel();

protected:
    void CaptionChanged() override;
};

// A check box, 17 pixels high when made. The whole box, text included,
// takes clicks. OnClick runs whenever the checked state changes, whether
// the user clicked or code set Checked.
class TCheckBox : public TWinControl {
public:
    VCL_CLASS(TCheckBox)
    TCheckBox();

    bool GetChecked() const;
    void SetChecked(bool value);

    TNotifyEvent OnClick;

protected:
    void CaptionChanged() override;
};

}
