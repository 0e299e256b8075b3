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

std::unordered_map<const TComponent*, TComponent*> TextNesting(const TComponent& form)
{
    std::unordered_map<const TComponent*, TComponent*> nesting;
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

// Placeholders nest in each other only as deep as the form's text did;
// the depth guards against a form that holds more than it owns.
bool PlaceholderBounds(const TComponent& form, TComponent& component, TRect& bounds, int32_t depth)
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
    int64_t x = left;
    int64_t y = top;
    if (TComponent* parent = TreeParent(form, component)) {
        TRect outer;
        const bool placed = IsUnknownClass(*parent)
            ? depth < form.ComponentCount() && PlaceholderBounds(form, *parent, outer, depth + 1)
            : ClientBounds(form, *parent, outer);
        if (!placed)
            return false;
        x += outer.Left;
        y += outer.Top;
    }
    bounds = ClampedRect(x, y, std::clamp(width, 1, int32_t { CoordinateLimit }),
        std::clamp(height, 1, int32_t { CoordinateLimit }));
    return true;
}

}

bool KeptSize(const TComponent& component)
{
    int32_t value = 0;
    return IsUnknownClass(component) && ReadKept(component, "Width", value) && ReadKept(component, "Height", value);
}

bool ClientBounds(const TComponent& form, TComponent& component, TRect& bounds)
{
    if (&component == &form || component.Owner() != &form)
        return false;
    if (IsUnknownClass(component))
        return PlaceholderBounds(form, component, bounds, 0);
    int32_t ownLeft = 0;
    int32_t ownTop = 0;
    if (!ReadOrd(component, "Left", ownLeft) || !ReadOrd(component, "Top", ownTop))
        return false;
    int64_t left = ownLeft;
    int64_t top = ownTop;
    int32_t width = NonVisualIconSize;
    int32_t height = NonVisualIconSize;
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        width = control->GetWidth();
        height = control->GetHeight();
        // A page fills its page control below the tabs, wherever its own
        // Left and Top say.
        if (const TControl* pages = control->GetParent(); pages && control->Is<TTabSheet>() && pages->Is<TPageControl>()) {
            left = PageInset;
            top = PageTabsHeight;
            width = pages->GetWidth() - 2 * PageInset;
            height = pages->GetHeight() - PageTabsHeight - PageInset;
        }
        // Parents are checked against cycles when they are set; the count
        // only guards against a form that holds more than it owns.
        int32_t guard = form.ComponentCount();
        for (const TControl* parent = control->GetParent(); parent; parent = parent->GetParent()) {
            if (parent->Owner() != &form || --guard < 0)
                return false;
            // What a page holds is placed from where the page is shown.
            const bool page = parent->Is<TTabSheet>() && parent->GetParent() && parent->GetParent()->Is<TPageControl>();
            left += page ? PageInset : parent->GetLeft();
            top += page ? PageTabsHeight : parent->GetTop();
        }
    } else if (!ReadOrd(component, "Width", width) || !ReadOrd(component, "Height", height)) {
        width = NonVisualIconSize;
        height = NonVisualIconSize;
    }
    bounds = ClampedRect(left, top, width, height);
    return true;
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
