#pragma once

// The input the command line's pop-up driver gives an editor's open pop-up
// form, through its real widgets: mouse clicks, key presses and another
// window taking the activation, sent as Qt events as a user's would be.

#include "inspector/core/WindowLibrary.h"

#include <string>

namespace inspector::gui::popup {

// A left click on the middle of `control`.
void Click(vcl::forms::TWinControl& control);
// A right click on `owner` that opens its context menu, then a click on the
// item of that caption ("&" ignored, also in `caption`). ECommandError when
// the menu does not open or has no such item.
void RunMenuItem(vcl::forms::TWinControl& owner, const std::string& caption);
// `key`, pressed and released on the pop-up's focused control (or, when the
// focus is elsewhere, its active control or the pop-up itself).
void PressKey(vcl::forms::TForm& popup, TPopupKey key);
// Another window takes the activation, and gives it back up.
void Deactivate();
// Waits, a while at most, for `popup` to become active; returns at once
// when the events run in the meantime free it.
void WaitUntilActive(vcl::forms::TForm& popup);

}
