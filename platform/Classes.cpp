/*
 * Implements the run-time object model: class descriptions with name lookup, ownership and naming
 * of components, and the registry that turns a class name into its description. A description is
 * built once, merges its parent's properties with its own, and is then compared and referenced by
 * address. An owner keeps its components in an ordered list plus an index of upper-case names, and
 * each insert, remove and rename must change both. Observers and components hold plain pointers to
 * each other, so each destructor unlinks itself from the other side. Registry entries may hold
 * only a function that supplies the description, which is called on the first lookup or listing.
 */
#include "Classes.h"

#include "CharClasses.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vcl {

// ---- TClassInfo --------------------------------------------------------

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, std::vector<TPropInfo> ownProperties,
    TFactory factory, std::vector<TFieldInfo> ownFields, std::vector<TMethodInfo> ownMethods)
    : FName(std::move(name))
    , FParent(parent)
    , FOwnProperties(std::move(ownProperties))
    , FOwnFields(std::move(ownFields))
    , FOwnMethods(std::move(ownMethods))
    , FFactory(factory)
{
    // These are pointers into the parent's own property list, not copies, so the parent's
    // information must outlive this one.
    if (FParent)
        FAllProperties = FParent->Properties();
    for (const TPropInfo& info : FOwnProperties) {
        // A class may redeclare an inherited property; the newer one takes its place.
        auto same = std::find_if(
            FAllProperties.begin(), FAllProperties.end(), [&](PPropInfo p) { return SameText(p->Name, info.Name); });
        // The replacement keeps the inherited position: a parent with Name and Tag and a class
        // declaring Tag and Color give Name, the new Tag, Color.
        if (same != FAllProperties.end())
            *same = &info;
        else
            FAllProperties.push_back(&info);
    }
    FByName = FAllProperties;
    // FindProperty searches this copy by halving, so both must order by CompareText;
    // FAllProperties itself keeps the declaration order.
    std::sort(
        FByName.begin(), FByName.end(), [](PPropInfo a, PPropInfo b) { return CompareText(a->Name, b->Name) < 0; });
    // The type information points back at this object, which holds because a TClassInfo can be
    // neither copied nor moved.
    FTypeInfo.Kind = TTypeKind::tkClass;
    FTypeInfo.Name = FName;
    FTypeInfo.Data.ClassType = this;
}

PPropInfo TClassInfo::FindProperty(const std::string& name) const
{
    // Gives the first entry not less than the name, which may be a different, later one; hence the
    // SameText test before it is returned.
    const auto found = std::lower_bound(FByName.begin(), FByName.end(), name,
        [](PPropInfo p, const std::string& n) { return CompareText(p->Name, n) < 0; });
    return found != FByName.end() && SameText((*found)->Name, name) ? *found : nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    // Starts at the class itself, so a class inherits from itself. Classes are told apart by
    // address, not by name.
    for (const TClassInfo* c = this; c; c = c->FParent) {
        if (c == &other)
            return true;
    }
    return false;
}

const TFieldInfo* TClassInfo::FieldAddress(const std::string& name) const
{
    // Goes from this class up to its ancestors, so a field redeclared in a descendant hides the
    // inherited one of the same name.
    for (const TClassInfo* c = this; c; c = c->FParent) {
        for (const TFieldInfo& field : c->FOwnFields) {
            if (SameText(field.Name, name))
                return &field;
        }
    }
    return nullptr;
}

const TMethodInfo* TClassInfo::MethodAddress(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent) {
        for (const TMethodInfo& method : c->FOwnMethods) {
            if (SameText(method.Name, name))
                return &method;
        }
    }
    return nullptr;
}

std::vector<const TFieldInfo*> TClassInfo::Fields() const
{
    // Recursion puts the topmost ancestor's fields first. Unlike properties, a redeclared field
    // does not replace the inherited one: both are listed.
    std::vector<const TFieldInfo*> fields = FParent ? FParent->Fields() : std::vector<const TFieldInfo*> {};
    for (const TFieldInfo& field : FOwnFields)
        fields.push_back(&field);
    return fields;
}

std::unique_ptr<TComponent> TClassInfo::NewInstance() const
{
    if (!FFactory)
        throw EAbstractError("Cannot create an instance of " + FName);
    return FFactory();
}

namespace detail {

// Wide strings travel as UTF-8 in single-byte texts; half of a surrogate
// pair alone, which no UTF-8 holds, becomes U+FFFD.
std::string WideToAnsi(const std::u16string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate counts as half of a pair only when a low one follows; `++i` then
        // consumes that second unit. D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in
        // hexadecimal.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        AppendCodePoint(result, code);
    }
    return result;
}

std::u16string AnsiToWide(const std::string& text)
{
    std::u16string result;
    result.reserve(text.size());
    // The loop has no step of its own: NextCodePoint moves `at` past the bytes it read.
    for (size_t at = 0; at < text.size();)
        AppendUtf16(result, NextCodePoint(text, at));
    return result;
}

}

// ---- TObject, TPersistent ---------------------------------------------

const TClassInfo& TObject::StaticClass()
{
    static const std::unique_ptr<TClassInfo> info = TClassBuilder<TObject>("TObject", nullptr).Build();
    return *info;
}

VCL_CLASS_INFO(TPersistent, TObject)

void TPersistent::Assign(const TPersistent& source)
{
    // The target hands the work to the source, so a class can support a copy from either side: by
    // overriding Assign in the target or AssignTo in the source.
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

// ---- TComponent --------------------------------------------------------

const TClassInfo& TComponent::StaticClass()
{
    // The parent's information is made while this one is being initialised, so it is complete
    // first and destroyed last.
    static const std::unique_ptr<TClassInfo> info
        = TClassBuilder<TComponent>("TComponent", &TPersistent::StaticClass()).Creatable().Build();
    return *info;
}

TComponentObserver::~TComponentObserver()
{
    for (TComponent* component : FWatched)
        std::erase(component->FObservers, this);
}

void TComponentObserver::Watch(TComponent& component)
{
    // Watching twice must leave a single link, since Unwatch takes only one entry out of FWatched.
    if (std::find(FWatched.begin(), FWatched.end(), &component) != FWatched.end())
        return;
    FWatched.push_back(&component);
    component.FObservers.push_back(this);
}

// A component freed meanwhile is no longer watched and is not touched.
void TComponentObserver::Unwatch(TComponent& component)
{
    const auto found = std::find(FWatched.begin(), FWatched.end(), &component);
    if (found == FWatched.end())
        return;
    FWatched.erase(found);
    std::erase(component.FObservers, this);
}

TComponent::~TComponent()
{
    // An observer may stop watching others, or this, while it is told.
    while (!FObservers.empty()) {
        // Both links are cut before the call, so the observer may even free itself in
        // WatchedFreed. The parts of derived classes are already destroyed by then, but the owned
        // components and their names are still there.
        TComponentObserver* observer = FObservers.back();
        FObservers.pop_back();
        std::erase(observer->FWatched, this);
        observer->WatchedFreed(*this);
    }
    // The index goes first, so that no lookup during the loop below can return a component already
    // freed.
    FNameIndex.clear();
    while (!FComponents.empty()) {
        // The component leaves the list and loses its owner before `last` frees it at the end of
        // the pass, so its destructor never runs while the list still holds it. ComponentRemoved
        // is not raised for these.
        std::unique_ptr<TComponent> last = std::move(FComponents.back());
        FComponents.pop_back();
        last->FOwner = nullptr;
    }
}

void TComponent::SetName(const std::string& name)
{
    if (name == FName)
        return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError("'" + MessageExcerpt(name) + "' is not a valid component name");
    if (FOwner && !name.empty()) {
        // The index ignores case, so changing only the case, "Edit1" to "EDIT1", finds this very
        // component and must be let through.
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    // Has to come before FName changes, because the index key is computed from the current name.
    if (FOwner)
        FOwner->UnindexName(this);
    std::string oldName = std::exchange(FName, name);
    if (FOwner)
        FOwner->IndexName(this);
    // Works through a copy of the list, because a handler may change the original by calling Watch
    // or Unwatch.
    const auto tell = [&](const TComponent& watched) {
        for (TComponentObserver* observer : std::vector<TComponentObserver*>(watched.FObservers)) {
            // One told before may have stopped watching, or been freed.
            if (std::find(watched.FObservers.begin(), watched.FObservers.end(), observer) != watched.FObservers.end())
                observer->ComponentRenamed(*this, oldName);
        }
    };
    // An observer watching both this component and its owner is told twice.
    tell(*this);
    if (FOwner)
        tell(*FOwner);
}

void TComponent::IndexName(TComponent* component)
{
    // Components without a name stay out of the index, so an owner can hold several of them.
    if (!component->FName.empty())
        FNameIndex[UpperCase(component->FName)] = component;
}

void TComponent::UnindexName(const TComponent* component)
{
    if (component->FName.empty())
        return;
    const auto found = FNameIndex.find(UpperCase(component->FName));
    // Erases the entry only if it belongs to this component, so another one's entry under the same
    // key survives.
    if (found != FNameIndex.end() && found->second == component)
        FNameIndex.erase(found);
}

TComponent* TComponent::InsertComponent(std::unique_ptr<TComponent> component)
{
    return InsertComponentAt(std::move(component), ComponentCount());
}

int32_t TComponent::IndexOfComponent(const TComponent* component) const
{
    for (size_t i = 0; i < FComponents.size(); ++i) {
        if (FComponents[i].get() == component)
            return static_cast<int32_t>(i);
    }
    return -1;
}

TComponent* TComponent::InsertComponentAt(std::unique_ptr<TComponent> component, int32_t index)
{
    if (!component)
        throw EComponentError("Cannot insert a missing component");
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EComponentError("A component named " + component->FName + " already exists");
    // With three components owned, -2 becomes 0, and 7 becomes 3, the end.
    const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, FComponents.size());
    // Indexed before the list grows: if this throws, nothing has changed, and if the insertion
    // below throws, the handler takes the entry out again, leaving no name that leads to a freed
    // component.
    IndexName(component.get());
    TComponent* inserted = component.get();
    try {
        FComponents.insert(FComponents.begin() + static_cast<std::ptrdiff_t>(at), std::move(component));
    } catch (...) {
        UnindexName(inserted);
        throw;
    }
    inserted->FOwner = this;
    return inserted;
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* component)
{
    // Compares addresses only, so a pointer to something not owned here is refused without being
    // dereferenced.
    auto it = std::find_if(FComponents.begin(), FComponents.end(),
        [&](const std::unique_ptr<TComponent>& c) { return c.get() == component; });
    if (it == FComponents.end())
        throw EListError("Component is not owned by " + ClassName());
    UnindexName(component);
    std::unique_ptr<TComponent> result = std::move(*it);
    FComponents.erase(it);
    result->FOwner = nullptr;
    // Observers are told once the list, the index and the owner pointer all agree that the
    // component is gone. `result` still owns it, so it is alive during the calls.
    for (TComponentObserver* observer : std::vector<TComponentObserver*>(FObservers)) {
        if (std::find(FObservers.begin(), FObservers.end(), observer) != FObservers.end())
            observer->ComponentRemoved(*this, *result);
    }
    return result;
}

TComponent* TComponent::Components(int32_t index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FComponents[static_cast<size_t>(index)].get();
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    const auto found = FNameIndex.find(UpperCase(name));
    return found == FNameIndex.end() ? nullptr : found->second;
}

void TComponent::SetParentComponent(TComponent* parent)
{
}

TComponent* TComponent::GetParentComponent() const
{
    return nullptr;
}

PTypeInfo TypeInfo_TNotifyEvent()
{
    // One object for the whole program: TEvent::SetMethod compares event types by address, so a
    // second copy would count as another type.
    static const TTypeInfo info = MakeMethodType("TNotifyEvent", { { "Sender", "TObject", false } });
    return &info;
}

// ---- Class registry ----------------------------------------------------

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

// A class registered by its information, or by where to get it.
struct TRegistered {
    // At least one of the two is set. Info, once known, is used from then on without calling
    // Source again.
    const TClassInfo* Info = nullptr;
    TClassInfoSource Source = nullptr;

    const TClassInfo& Get(const std::string& name)
    {
        if (!Info) {
            const TClassInfo& made = Source();
            // Checked before Info is stored, so a wrong registration raises the error at every
            // lookup instead of only the first.
            if (!SameText(made.ClassName(), name))
                throw EComponentError("Class " + name + " was registered with the information of " + made.ClassName());
            Info = &made;
        }
        return *Info;
    }
};

using TRegistry = std::map<std::string, TRegistered, CaseInsensitiveLess>;

TRegistry& ClassRegistry(TClassGroup group)
{
    // Local statics are made on the first call, so classes can be registered from static
    // initialisers of other sources, whatever order those run in.
    static TRegistry design;
    static TRegistry runtime;
    return group == TClassGroup::cgRuntime ? runtime : design;
}

const TClassInfo* FindIn(TClassGroup group, const std::string& name)
{
    TRegistry& registry = ClassRegistry(group);
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second.Get(it->first);
}

// Everything runs on the user-interface thread; the flag is per thread all
// the same, so that a reader on another thread cannot see it.
thread_local bool RuntimeScopeActive = false;

}

void RegisterClass(const TClassInfo& classInfo, TClassGroup group)
{
    // Keeps the address only, so the information must live as long as the registry is used. A
    // later registration under the same name in the group replaces the earlier one.
    ClassRegistry(group)[classInfo.ClassName()] = { &classInfo, nullptr };
}

void RegisterClass(const std::string& name, TClassInfoSource classInfo, TClassGroup group)
{
    ClassRegistry(group)[name] = { nullptr, classInfo };
}

std::vector<const TClassInfo*> RegisteredClasses(TClassGroup group)
{
    std::vector<const TClassInfo*> classes;
    // Makes the information of each class that was registered by its source, so one wrongly named
    // entry makes the whole listing fail.
    for (auto& [name, entry] : ClassRegistry(group))
        classes.push_back(&entry.Get(name));
    return classes;
}

const TClassInfo* GetClass(const std::string& name)
{
    if (RuntimeScopeActive) {
        if (const TClassInfo* info = FindIn(TClassGroup::cgRuntime, name))
            return info;
    }
    return FindIn(TClassGroup::cgDesign, name);
}

TRuntimeClassScope::TRuntimeClassScope()
    : FWasActive(RuntimeScopeActive)
{
    // The previous value is kept and put back, so scopes nest: leaving an inner one still finds
    // the flag set for the outer one.
    RuntimeScopeActive = true;
}

TRuntimeClassScope::~TRuntimeClassScope()
{
    RuntimeScopeActive = FWasActive;
}

const TClassInfo& FindClass(const std::string& name)
{
    const TClassInfo* info = GetClass(name);
    if (!info)
        throw EClassNotFound("Class " + name + " not found");
    return *info;
}

}
