#pragma once

// Drives an editor's open pop-up form through its real widgets, as a user
// would: mouse clicks on its check boxes and menu items, key presses to the
// focused control, another window taking the activation. The pop-up is
// found among the application's forms, so nothing here knows the editor.
// The events themselves are sent by the window library (see
// core/WindowLibrary.h), loaded the first time a showing pop-up is driven.

#include "platform/Graphics.h"

#include <cstdint>
#include <functional>
#include <string>

namespace inspector::popup {

// True when a pop-up is showing.
bool IsOpen();
// One line per check box, "LEFT TOP WIDTH HEIGHT CHECKED CAPTION", then
// "form LEFT TOP WIDTH HEIGHT". ECommandError when no pop-up is open, as
// for each command below.
std::string State();
// A left click on check box `index`, counted from 0 in the pop-up's order.
void ClickCheckBox(int32_t index);
// A right click that opens the pop-up's context menu, then a click on the
// item of that caption ("&" ignored, also in `caption`).
void RunMenuItem(const std::string& caption);
// "Enter" or "Esc", pressed on the focused control.
void PressKey(const std::string& key);
// Another window takes the activation.
void Deactivate();
// Runs the events waiting, such as the freeing of a released pop-up, and
// waits for a pop-up just shown to become active.
void Settle();
// Runs `action`, then Settle. What the pop-up's event handlers raised in
// the meantime, which the application reports, comes out as one
// ECommandError ("EConvertError: ...") once the action is done.
void RunReporting(const std::function<void()>& action);

}
