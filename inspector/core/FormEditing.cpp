/*
 * Changes which components a form owns and where they sit, keeping no state between calls.
 * SetParentOf is the shared step that decides what may hold what; adding and moving call it
 * strictly, while removing, restoring and pasting let a non-control fall back to the form. Adding
 * and pasting check parents while the form does not yet own the new components. Removing and
 * copying both start from ComponentsWithDescendants, and the list RemoveComponents returns is what
 * RestoreComponents takes back.
 */
#include "inspector/core/FormEditing.h"

#include "inspector/core/ComponentTree.h"
#include "platform/CharClasses.h"
#include "platform/Controls.h"
#include "platform/formfile/FormFile.h"
#include "platform/SysUtils.h"
#include "platform/components/CommonControls.h"
#include "platform/components/DesignSizes.h"
#include "platform/components/NonVisual.h"
#include "platform/formfile/FormKept.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace inspector {

using namespace vcl;

namespace {

using TNameSet = std::set<std::string>;

// Gives the one spelling a TNameSet keeps, so that "Button1" and "BUTTON1" count as one; names
// must pass through here both to enter a set and to be looked up.
std::string Folded(const std::string& name)
{
    return UpperCase(name);
}

bool NameTaken(const TComponent& form, const std::string& name, const TNameSet& taken)
{
    return SameText(form.Name(), name) || form.FindComponent(name) || taken.count(Folded(name));
}

// Counts up from 1 until a name is free: for "TButton" with Button1 on the form and BUTTON2 in
// `taken`, it returns Button3.
std::string FreeName(const TComponent& form, const std::string& className, const TNameSet& taken)
{
    std::string base = className;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    for (int32_t n = 1;; ++n) {
        std::string name = base + std::to_string(n);
        if (!NameTaken(form, name, taken))
            return name;
    }
}

void Place(TComponent& component, TPoint at)
{
    WriteOrd(component, "Left", at.X);
    WriteOrd(component, "Top", at.Y);
}

std::string Describe(const TComponent& component)
{
    return (component.Name().empty() ? std::string("the component") : component.Name()) + " ("
        + component.ClassName() + ")";
}

// Puts the component in `parent` (nullptr: on the form): a control in a
// container, a menu item in a menu or an item, an action in an action
// list. With `strict`, anything else is an error; without, a component
// that is no control stays on the form.
void SetParentOf(TComponent& form, TComponent& component, TComponent* parent, bool strict)
{
    if (parent == &form)
        parent = nullptr;
    if (parent && parent->Owner() != &form)
        throw EComponentError(Describe(*parent) + " is not on the form");
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        // The cast of a nullptr parent is nullptr too, so the next test asks `parent` as well, to
        // tell the form from a parent that is no control. That refusal holds even without
        // `strict`.
        auto* container = dynamic_cast<TControl*>(parent);
        if (parent && !container)
            throw EComponentError(Describe(*parent) + " cannot hold a " + component.ClassName());
        // A page belongs in a page control, whatever else would hold it.
        if (strict && component.Is<TTabSheet>() && !(container && container->Is<TPageControl>()))
            throw EComponentError("A " + component.ClassName() + " goes only into a TPageControl");
        control->SetParent(container);
        return;
    }
    const bool item = component.Is<TMenuItem>() && dynamic_cast<TMenuItemHolder*>(parent);
    const bool action = component.Is<TAction>() && parent && parent->Is<TActionList>();
    if (!parent || item || action) {
        component.SetParentComponent(parent);
        return;
    }
    if (strict)
        throw EComponentError(Describe(*parent) + " cannot hold a " + component.ClassName());
    component.SetParentComponent(nullptr);
}

// The parser's "Line L, column C: ..." counted from the pasted text's
// first line, which the reader saw as its second.
EParserError ShiftedError(const EParserError& error)
{
    const std::string& message = error.Message();
    const std::string prefix = "Line ";
    const size_t comma = message.find(',');
    int32_t line = 0;
    if (message.rfind(prefix, 0) == 0 && comma != std::string::npos
        && TryStrToInt(message.substr(prefix.size(), comma - prefix.size()), line) && line > 1)
        return EParserError(prefix + std::to_string(line - 1) + message.substr(comma));
    return EParserError(message);
}

// Compares the first whole word after leading blanks: "Object Button1" passes, "objects" and empty
// text do not.
bool StartsWithObject(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    size_t end = pos;
    while (end < text.size() && IsIdentChar(text[end]))
        ++end;
    const std::string word = text.substr(pos, end - pos);
    return SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline");
}

}

std::string FirstFreeName(const TComponent& form, const std::string& className)
{
    return FreeName(form, className, {});
}

const TClassInfo& ComponentClass(const std::string& name)
{
    const TClassInfo* info = GetClass(name);
    if (!info)
        throw EComponentError("Class " + MessageExcerpt(name) + " not found");
    if (!info->CanCreate() || info->InheritsFrom(TForm::StaticClass()))
        throw EComponentError("A " + info->ClassName() + " cannot be placed on a form");
    return *info;
}

TComponent& AddComponent(TComponent& form, const TClassInfo& classInfo, TComponent* parent, std::optional<TPoint> at)
{
    // Looking the class up again by name applies ComponentClass's refusals to a class handed in
    // directly. Until InsertComponent the unique_ptr owns the component, so a throw before that
    // frees it.
    std::unique_ptr<TComponent> component = ComponentClass(classInfo.ClassName()).NewInstance();
    component->SetName(FirstFreeName(form, classInfo.ClassName()));
    SetParentOf(form, *component, parent, true);
    if (!at) {
        // A cascade, so that new components do not hide each other.
        const auto siblings = static_cast<int32_t>(ChildrenOf(form, component->GetParentComponent()).size());
        // With 3 siblings both coordinates are 8 + 8 * 3 = 32; with 16 they start over at 8, so
        // the cascade stays between 8 and 128.
        at = TPoint { 8 + 8 * (siblings % 16), 8 + 8 * (siblings % 16) };
    }
    Place(*component, *at);
    // A new control is as big as the platform's control it stands for
    // (the class leaves it without a size, which a form file gives).
    if (auto* control = dynamic_cast<TControl*>(component.get());
        control && !control->Is<TTabSheet>() && control->GetWidth() == 0 && control->GetHeight() == 0) {
        const TDesignSize size = NewControlSize(classInfo);
        control->SetWidth(size.Width);
        control->SetHeight(size.Height);
    }
    // A new control shows its name, as the platform's do: a button's
    // caption, an edit box's text.
    if (dynamic_cast<TControl*>(component.get())) {
        // The loop stops at the first empty one, Text before Caption, so the name is shown in one
        // place only; a property that already has text is left alone.
        for (const char* shown : { "Text", "Caption" }) {
            const PPropInfo prop = GetPropInfo(component.get(), shown,
                KindBit(TTypeKind::tkString) | KindBit(TTypeKind::tkLString) | KindBit(TTypeKind::tkWString));
            if (prop && GetStrProp(component.get(), prop).empty()) {
                SetStrProp(component.get(), prop, component->Name());
                break;
            }
        }
    }
    return *form.InsertComponent(std::move(component));
}

std::vector<TComponent*> ComponentsWithDescendants(TComponent& form, const std::vector<TComponent*>& components)
{
    // A set, because a panel and a button on it may both be asked for and the button would come up
    // twice. It is ordered by address, hence the sort below.
    std::set<TComponent*> all;
    for (TComponent* component : components) {
        if (!component)
            throw EComponentError("No component to take");
        if (component == &form)
            throw EComponentError("The form itself cannot be deleted, copied or moved");
        if (component->Owner() != &form)
            throw EComponentError(Describe(*component) + " is not on the form");
        for (TComponent* each : WithDescendants(form, *component))
            all.insert(each);
    }
    std::vector<TComponent*> ordered(all.begin(), all.end());
    std::sort(ordered.begin(), ordered.end(), [&](const TComponent* a, const TComponent* b) {
        return form.IndexOfComponent(a) < form.IndexOfComponent(b);
    });
    return ordered;
}

TRemovedComponents RemoveComponents(TComponent& form, const std::vector<TComponent*>& components)
{
    const std::vector<TComponent*> all = ComponentsWithDescendants(form, components);
    TRemovedComponents removed;
    removed.reserve(all.size());
    // Index and parent are noted for all before the first one goes, as removal shifts indexes and
    // detaching changes parents.
    for (TComponent* component : all) {
        TComponent* parent = component->GetParentComponent();
        removed.push_back({ nullptr, form.IndexOfComponent(component), parent == &form ? nullptr : parent });
    }
    // From the last, so that each index is the one the component had.
    for (size_t i = all.size(); i-- > 0;) {
        TComponent* component = all[i];
        // Only a component whose parent stays behind, or is the form, is detached; one inside
        // another removed component keeps its parent, so the group comes off in one piece.
        const bool outermost = std::find(all.begin(), all.end(), removed[i].Parent) == all.end();
        if (outermost)
            SetParentOf(form, *component, nullptr, false);
        removed[i].Component = form.RemoveComponent(component);
    }
    return removed;
}

void RestoreComponents(TComponent& form, TRemovedComponents& removed)
{
    // In ascending order each recorded index is right when its turn comes: with 2 and 5 taken off,
    // 2 must be back before 5 means the old place. This needs the form's order to be as
    // RemoveComponents left it.
    std::sort(removed.begin(), removed.end(),
        [](const TRemovedComponent& a, const TRemovedComponent& b) { return a.Index < b.Index; });
    // Parents are settled in a second pass, once the form owns every component again, as
    // SetParentOf accepts only a parent the form owns.
    std::vector<std::pair<TComponent*, TComponent*>> parents;
    for (TRemovedComponent& entry : removed)
        parents.emplace_back(form.InsertComponentAt(std::move(entry.Component), entry.Index), entry.Parent);
    removed.clear();
    for (const auto& [component, parent] : parents) {
        if (component->GetParentComponent() != parent)
            SetParentOf(form, *component, parent, false);
    }
}

std::string CopyComponents(TComponent& form, const std::vector<TComponent*>& components)
{
    const std::vector<TComponent*> all = ComponentsWithDescendants(form, components);
    const std::unordered_set<const TComponent*> copied(all.begin(), all.end());
    const TTextNesting nesting = TextNesting(form);
    std::vector<const TComponent*> outermost;
    for (TComponent* component : all) {
        // One whose parent in the text is copied too comes out inside that parent, so listing it
        // would write it twice.
        if (!copied.count(TreeParent(form, *component, nesting)))
            outermost.push_back(component);
    }
    return WriteComponentsText(form, outermost);
}

std::vector<TComponent*> PasteComponents(TComponent& form, const std::string& text, TComponent* parent)
{
    // Without this, text such as "Caption = 'x'" would be read as a property of the wrapping form
    // and paste nothing.
    if (!StartsWithObject(text))
        throw EParserError("Line 1, column 1: expected 'object' to begin the components");
    std::unique_ptr<TComponent> holder;
    try {
        // The wrapper turns a list of objects into one object to read and puts one line above the
        // text, which ShiftedError takes off again.
        holder = ReadComponentText("object PastedComponents: TForm\n" + text + "\nend\n");
    } catch (const EParserError& e) {
        throw ShiftedError(e);
    }
    std::vector<TComponent*> pasted;
    for (int32_t i = 0; i < holder->ComponentCount(); ++i) {
        TComponent* component = holder->Components(i);
        if (component->Is<TForm>())
            throw EComponentError("A " + component->ClassName() + " cannot be placed on a form");
        pasted.push_back(component);
    }
    // Into the parent first, still held apart: a parent that refuses one
    // leaves the form as it was.
    for (TComponent* component : ChildrenOf(*holder, nullptr))
        SetParentOf(form, *component, parent, false);
    // Every pasted name is reserved first, so a replacement cannot clash with one further down:
    // with Button1 on the form and Button1 and Button2 in the text, the first becomes Button3 and
    // the second keeps its name.
    TNameSet taken;
    for (TComponent* component : pasted)
        taken.insert(Folded(component->Name()));
    std::vector<std::string> names;
    for (TComponent* component : pasted) {
        std::string name = component->Name();
        if (!name.empty() && (SameText(form.Name(), name) || form.FindComponent(name))) {
            name = FreeName(form, FormClassName(*component), taken);
            taken.insert(Folded(name));
        }
        names.push_back(name);
    }
    for (size_t i = 0; i < pasted.size(); ++i) {
        // Ownership goes from the holder through `component` to the form, so the pointers in
        // `pasted` stay good. The name is set in between, before the form could meet the old one.
        std::unique_ptr<TComponent> component = holder->RemoveComponent(pasted[i]);
        component->SetName(names[i]);
        form.InsertComponent(std::move(component));
    }
    return pasted;
}

void MoveToParent(TComponent& form, TComponent& component, TComponent* parent, std::optional<TPoint> at)
{
    if (!component.Is<TControl>())
        throw EComponentError(Describe(component) + " is no control; only controls go into containers");
    if (component.Owner() != &form)
        throw EComponentError(Describe(component) + " is not on the form");
    // The move comes before the placing, so a refused parent leaves the old position unchanged.
    SetParentOf(form, component, parent, true);
    if (at)
        Place(component, *at);
}

}
