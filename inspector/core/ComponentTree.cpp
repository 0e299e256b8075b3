#include "inspector/core/ComponentTree.h"

#include "platform/Controls.h"
#include "platform/components/CommonControls.h"
#include "platform/formfile/FormKept.h"
#include "platform/SysUtils.h"
#include "platform/TypInfo.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace inspector {

using namespace vcl;

namespace {

// The components the form file nested others in, by the one nested.
using TTextParents = std::unordered_map<const TComponent*, const TComponent*>;

TTextParents TextParents(const TComponent& form)
{
    TTextParents parents;
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        const TComponent* component = form.Components(i);
        if (const TFormText* text = FormTextOf(*component)) {
            for (const TFormText::TItem& item : text->Items) {
                if (item.Kind == TFormText::TItemKind::ikChild && NestedByText(*component, *item.Child))
                    parents[item.Child] = component;
            }
        }
    }
    return parents;
}

// The component this one is in: its parent control, menu or action list,
// else the one the form file nested it in, as the form file writes it;
// nullptr for one on the form.
const TComponent* EffectiveParent(const TComponent& form, const TComponent& component, const TTextParents& nested)
{
    const TComponent* parent = component.GetParentComponent();
    if (parent)
        return parent != &form && parent->Owner() == &form ? parent : nullptr;
    const auto it = nested.find(&component);
    return it != nested.end() && it->second->Owner() == &form ? it->second : nullptr;
}

using TChildren = std::unordered_map<const TComponent*, std::vector<TComponent*>>;

TChildren ChildrenByParent(const TComponent& form)
{
    const TTextParents nested = TextParents(form);
    TChildren children;
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        TComponent* component = form.Components(i);
        children[EffectiveParent(form, *component, nested)].push_back(component);
    }
    return children;
}

void Walk(const TChildren& children, const TComponent* parent, int32_t depth,
    const std::function<void(TComponent&, int32_t)>& visit)
{
    const auto it = children.find(parent);
    if (it == children.end())
        return;
    for (TComponent* child : it->second) {
        visit(*child, depth);
        Walk(children, child, depth + 1, visit);
    }
}

}

TTextNesting TextNesting(const TComponent& form)
{
    TTextNesting nesting;
    for (const auto& [child, parent] : TextParents(form)) {
        if (!child->GetParentComponent() && parent->Owner() == &form)
            nesting.emplace(child, const_cast<TComponent*>(parent));
    }
    return nesting;
}

TComponent* TreeParent(const TComponent& form, const TComponent& component)
{
    const TComponent* parent = EffectiveParent(form, component, TextParents(form));
    return const_cast<TComponent*>(parent);
}

TComponent* TreeParent(const TComponent& form, const TComponent& component, const TTextNesting& nesting)
{
    if (const TComponent* parent = component.GetParentComponent())
        return parent != &form && parent->Owner() == &form ? const_cast<TComponent*>(parent) : nullptr;
    // The nesting holds only components of the form, nested in ones of it.
    const auto it = nesting.find(&component);
    return it != nesting.end() ? it->second : nullptr;
}

std::vector<TComponent*> ChildrenOf(const TComponent& form, const TComponent* parent)
{
    if (parent == &form)
        parent = nullptr;
    const TTextParents nested = TextParents(form);
    std::vector<TComponent*> result;
    for (int32_t i = 0; i < form.ComponentCount(); ++i) {
        TComponent* component = form.Components(i);
        if (EffectiveParent(form, *component, nested) == parent)
            result.push_back(component);
    }
    return result;
}

void WalkComponentTree(TComponent& form, const std::function<void(TComponent& component, int32_t depth)>& visit)
{
    visit(form, 0);
    Walk(ChildrenByParent(form), nullptr, 1, visit);
}

std::string ComponentTreeText(TComponent& form)
{
    std::string text;
    WalkComponentTree(form, [&](TComponent& component, int32_t depth) {
        text.append(static_cast<size_t>(depth) * 2, ' ');
        text += component.Name() + ": " + FormClassName(component);
        if (IsUnknownClass(component))
            text += " (unknown)";
        text += '\n';
    });
    return text;
}

bool ReadOrd(const TObject& object, const char* name, int32_t& value)
{
    const PPropInfo prop = GetPropInfo(&object, name, KindBit(TTypeKind::tkInteger));
    if (!prop)
        return false;
    value = GetOrdProp(&object, prop);
    return true;
}

void WriteOrd(TObject& object, const char* name, int32_t value)
{
    if (const PPropInfo prop = GetPropInfo(&object, name, KindBit(TTypeKind::tkInteger)); prop && prop->IsWritable())
        SetOrdProp(&object, prop, value);
}

namespace {

// An integer the text kept for a placeholder.
bool ReadKept(const TComponent& component, const char* name, int32_t& value)
{
    const std::optional<std::string> kept = KeptValue(component, name);
    return kept && TryStrToInt(*kept, value);
}

constexpr int64_t CoordinateLimit = 1000000;

TRect ClampedRect(int64_t left, int64_t top, int32_t width, int32_t height)
{
    const auto clamp
        = [](int64_t value) { return static_cast<int32_t>(std::clamp(value, -CoordinateLimit, CoordinateLimit)); };
    return Rect(clamp(left), clamp(top), clamp(left + std::max(width, 1)), clamp(top + std::max(height, 1)));
}

// Where the component is within the client area of the one it is drawn
// in, and the outermost of its parent controls (the component itself when
// it has none): what the form file nested that one in places it further.
struct TLocal {
    int64_t Left = 0;
    int64_t Top = 0;
    int32_t Width = NonVisualIconSize;
    int32_t Height = NonVisualIconSize;
    const TComponent* Outermost = nullptr;
};

TLocal PlaceholderLocal(const TComponent& component)
{
    int32_t left = 0;
    int32_t top = 0;
    ReadKept(component, "Left", left);
    ReadKept(component, "Top", top);
    int32_t width = NonVisualIconSize;
    int32_t height = NonVisualIconSize;
    if (!ReadKept(component, "Width", width) || !ReadKept(component, "Height", height)) {
        width = NonVisualIconSize;
        height = NonVisualIconSize;
    }
    return { left, top, std::clamp(width, 1, int32_t { CoordinateLimit }),
        std::clamp(height, 1, int32_t { CoordinateLimit }), &component };
}

bool ControlLocal(const TComponent& form, const TControl& control, TLocal& local)
{
    local = { control.GetLeft(), control.GetTop(), control.GetWidth(), control.GetHeight(), &control };
    // A page fills its page control below the tabs, wherever its own
    // Left and Top say.
    if (const TControl* pages = control.GetParent(); pages && control.Is<TTabSheet>() && pages->Is<TPageControl>()) {
        local.Left = PageInset;
        local.Top = PageTabsHeight;
        local.Width = pages->GetWidth() - 2 * PageInset;
        local.Height = pages->GetHeight() - PageTabsHeight - PageInset;
    }
    // Parents are checked against cycles when they are set; the count
    // only guards against a form that holds more than it owns.
    int32_t guard = form.ComponentCount();
    for (const TControl* parent = control.GetParent(); parent; parent = parent->GetParent()) {
        if (parent->Owner() != &form || --guard < 0)
            return false;
        // What a page holds is placed from where the page is shown.
        const bool page = parent->Is<TTabSheet>() && parent->GetParent() && parent->GetParent()->Is<TPageControl>();
        local.Left += page ? PageInset : parent->GetLeft();
        local.Top += page ? PageTabsHeight : parent->GetTop();
        local.Outermost = parent;
    }
    return true;
}

bool Local(const TComponent& form, const TComponent& component, TLocal& local)
{
    if (IsUnknownClass(component)) {
        local = PlaceholderLocal(component);
        return true;
    }
    if (const auto* control = dynamic_cast<const TControl*>(&component))
        return ControlLocal(form, *control, local);
    int32_t left = 0;
    int32_t top = 0;
    if (!ReadOrd(component, "Left", left) || !ReadOrd(component, "Top", top))
        return false;
    local = { left, top, NonVisualIconSize, NonVisualIconSize, &component };
    if (!ReadOrd(component, "Width", local.Width) || !ReadOrd(component, "Height", local.Height)) {
        local.Width = NonVisualIconSize;
        local.Height = NonVisualIconSize;
    }
    return true;
}

}

bool KeptSize(const TComponent& component)
{
    int32_t value = 0;
    return IsUnknownClass(component) && ReadKept(component, "Width", value) && ReadKept(component, "Height", value);
}

bool ClientBounds(const TComponent& form, TComponent& component, const TTextNesting& nesting, TRect& bounds)
{
    if (&component == &form || component.Owner() != &form)
        return false;
    TLocal placed;
    if (!Local(form, component, placed))
        return false;
    // Each component the text nested the outermost one in moves it by
    // where that one is. The text nests only as deep as the form owns
    // components; the count guards against one that holds more.
    int32_t guard = form.ComponentCount();
    constexpr int64_t far = int64_t { 1 } << 40;
    for (auto in = nesting.find(placed.Outermost); in != nesting.end(); in = nesting.find(placed.Outermost)) {
        TLocal outer;
        if (--guard < 0 || !Local(form, *in->second, outer))
            return false;
        placed.Left = std::clamp(placed.Left + outer.Left, -far, far);
        placed.Top = std::clamp(placed.Top + outer.Top, -far, far);
        placed.Outermost = outer.Outermost;
    }
    bounds = ClampedRect(placed.Left, placed.Top, placed.Width, placed.Height);
    return true;
}

bool ClientBounds(const TComponent& form, TComponent& component, TRect& bounds)
{
    return ClientBounds(form, component, TextNesting(form), bounds);
}

std::vector<TComponent*> WithDescendants(const TComponent& form, TComponent& component)
{
    std::vector<TComponent*> result { &component };
    if (&component == &form)
        return result;
    Walk(ChildrenByParent(form), &component, 0, [&](TComponent& child, int32_t) { result.push_back(&child); });
    return result;
}

}
