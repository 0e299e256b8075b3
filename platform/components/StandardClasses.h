#pragma once

// The standard component set: registers every class of it for the form
// reader, together with the controls TButton, TLabel and TForm.

#include "CommonControls.h"
#include "DialogComponents.h"
#include "ExtraControls.h"
#include "NonVisual.h"
#include "StandardControls.h"

namespace vcl {

// Safe to call again.
void RegisterStandardClasses();

// A component is drawn as a control when it is one; the others (menus,
// dialogs, timers) as an icon at their Left and Top.
bool IsNonVisual(const TComponent& component);

}
