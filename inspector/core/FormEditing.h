#pragma once

// The changes to a form's components themselves: adding one of a class,
// removing some with everything they hold (and putting them back), pasting
// components from form text, and moving a control into another container.
// Each keeps the form whole: names unique, parents within the form.

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace inspector {

// The first of "Button1", "Button2", ... for the class "TButton" (its name
// without the leading T) that neither the form nor a component of it has.
std::string FirstFreeName(const vcl::TComponent& form, const std::string& className);

// The class of that name that a form can hold: EComponentError for a class
// nobody registered or one that cannot be made.
const vcl::TClassInfo& ComponentClass(const std::string& name);

// Makes a component of the class with the first free name, placed in
// `parent` (nullptr: on the form) at `at` when given (Left and Top within
// the parent). EComponentError for a parent that cannot hold it; nothing
// is added then.
vcl::TComponent& AddComponent(vcl::TComponent& form, const vcl::TClassInfo& classInfo, vcl::TComponent* parent,
    std::optional<vcl::TPoint> at = std::nullopt);

// Components taken off a form, each with its place in the form's order and
// the component it was in, kept so that they can be put back as they were.
struct TRemovedComponent {
    std::unique_ptr<vcl::TComponent> Component;
    int32_t Index = 0;
    vcl::TComponent* Parent = nullptr;
};
using TRemovedComponents = std::vector<TRemovedComponent>;

// The components and all they hold, each once, in the form's order;
// nullptr and the form itself are refused with EComponentError, as is a
// component of another form.
std::vector<vcl::TComponent*> ComponentsWithDescendants(
    vcl::TComponent& form, const std::vector<vcl::TComponent*>& components);
// Takes the components and everything they hold off the form.
TRemovedComponents RemoveComponents(vcl::TComponent& form, const std::vector<vcl::TComponent*>& components);
// Puts removed components back where they were, in their parents. The
// list is empty afterwards.
void RestoreComponents(vcl::TComponent& form, TRemovedComponents& removed);

// The components as form text, each with all it holds, the outermost
// first in the form's order ("object Button1: TButton ... end"), as the
// clipboard holds them; EComponentError as ComponentsWithDescendants.
std::string CopyComponents(vcl::TComponent& form, const std::vector<vcl::TComponent*>& components);

// Reads components from form text ("object Button1: TButton ... end", one
// or more, nested ones in them) into the form, in `parent` (nullptr: on the
// form). A name the form has already is given the first free name of its
// class. Returns every new component in the text's order, the outermost
// ones first among their children. EParserError for text that is not a
// list of objects, with the line and column in the text; EComponentError
// for a parent that cannot hold them; the form is unchanged then.
std::vector<vcl::TComponent*> PasteComponents(
    vcl::TComponent& form, const std::string& text, vcl::TComponent* parent);

// Places the control in another container (nullptr: on the form) at `at`
// within it; EComponentError for a container that cannot hold it, one it
// holds itself, or a component that is not a control.
void MoveToParent(vcl::TComponent& form, vcl::TComponent& component, vcl::TComponent* parent,
    std::optional<vcl::TPoint> at = std::nullopt);

}
