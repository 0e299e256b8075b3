#pragma once

// The components of a form as a tree by parent: controls inside the
// panels and group boxes that hold them, menu items under their menus,
// actions under their action lists, everything else under the form.
// Children come in creation order (the order the form owns them).

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace inspector {

// The component this one is in, as the tree shows it: its parent control,
// menu or action list, or else the component the form file nested it in
// (anything in a component of a class nobody registered, such a
// component in a panel); nullptr for one on the form.
vcl::TComponent* TreeParent(const vcl::TComponent& form, const vcl::TComponent& component);

// The components without a parent of their own that are in the component
// the form file nested them in (TreeParent gives that one), by the
// component nested; one look at every component's text.
using TTextNesting = std::unordered_map<const vcl::TComponent*, vcl::TComponent*>;
TTextNesting TextNesting(const vcl::TComponent& form);

// TreeParent with the nesting read once (TextNesting), for one component
// after another.
vcl::TComponent* TreeParent(const vcl::TComponent& form, const vcl::TComponent& component, const TTextNesting& nesting);

// The components whose parent is `parent`; nullptr or the form itself
// gives those placed on the form.
std::vector<vcl::TComponent*> ChildrenOf(const vcl::TComponent& form, const vcl::TComponent* parent);

// The form, then each component below it depth first; the form is at
// depth 0.
void WalkComponentTree(
    vcl::TComponent& form, const std::function<void(vcl::TComponent& component, int32_t depth)>& visit);

// One line per component, "Name: TClass", indented two spaces per level;
// the class as the form file names it, "(unknown)" after one nobody
// registered.
std::string ComponentTreeText(vcl::TComponent& form);

// Where the component is on the form, in the form's client area: a
// control's Left, Top, Width and Height moved by the controls around it,
// a component that is no control the icon at its Left and Top
// (NonVisualIconSize square), a placeholder of a class nobody registered
// the Left, Top, Width and Height its text kept (an icon where it kept no
// size, at its parent's corner where it kept no place). What has no
// parent control but is nested by the form file in another component
// (`nesting`, from TextNesting) is placed within that one: a button in a
// placeholder, a placeholder in a panel. Coordinates are kept within a
// million pixels either way. False for the form itself, for a component
// without a position (a menu item, an action) and for a control whose
// parent is outside the form.
// A page control's pages fill it below its tabs.
inline constexpr int32_t NonVisualIconSize = 28;
inline constexpr int32_t PageTabsHeight = 24;
inline constexpr int32_t PageInset = 2;
bool ClientBounds(
    const vcl::TComponent& form, vcl::TComponent& component, const TTextNesting& nesting, vcl::TRect& bounds);
// The same with the nesting read from the form's text, one look at every
// component: for a single component, not for one after another.
bool ClientBounds(const vcl::TComponent& form, vcl::TComponent& component, vcl::TRect& bounds);
// Whether the component is a placeholder whose text kept its Width and
// Height: it shows as a box of that size, else as an icon.
bool KeptSize(const vcl::TComponent& component);

// The integer property of that name, where the object has one.
bool ReadOrd(const vcl::TObject& object, const char* name, int32_t& value);
// Writes it where the object has one that can be written; nothing otherwise.
void WriteOrd(vcl::TObject& object, const char* name, int32_t value);

// The component and every component below it, the component first.
std::vector<vcl::TComponent*> WithDescendants(const vcl::TComponent& form, vcl::TComponent& component);

}
