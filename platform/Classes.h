#pragma once

// The object model: class information with published properties, objects,
// persistent objects, components with their owner, and the class registry.

#include "CharClasses.h"
#include "TypInfo.h"
#include "Variants.h"

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vcl {

class TObject;
class TComponent;

// A published field: a component reference of a form that the form reader
// sets to the component of the same name. Set raises EInvalidCast for a
// component of another class than the field's.
struct TFieldInfo {
    std::string Name;
    std::function<TComponent*(const TObject&)> Get;
    std::function<void(TObject&, TComponent*)> Set;
};

// Everything the run time knows of a class: its name, its parent, its
// published properties, fields and methods and, for components, how to
// make one.
class TClassInfo {
public:
    using TFactory = std::unique_ptr<TComponent> (*)();

    TClassInfo(std::string name, const TClassInfo* parent, std::vector<TPropInfo> ownProperties, TFactory factory,
        std::vector<TFieldInfo> ownFields = {}, std::vector<TMethodInfo> ownMethods = {});
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& ClassName() const { return FName; }
    const TClassInfo* ClassParent() const { return FParent; }
    bool InheritsFrom(const TClassInfo& other) const;
    // The type information of the class type (kind tkClass).
    PTypeInfo ClassTypeInfo() const { return &FTypeInfo; }
    // Inherited properties first, each class's in declaration order.
    const std::vector<PPropInfo>& Properties() const { return FAllProperties; }
    // The property of that name (ASCII case ignored), or nullptr; found
    // through the class's name index, without a scan.
    PPropInfo FindProperty(const std::string& name) const;
    // EAbstractError for a class that cannot be made (no factory).
    std::unique_ptr<TComponent> NewInstance() const;
    bool CanCreate() const { return FFactory != nullptr; }
    // The published field or method of that name, this class's or an
    // inherited one (ASCII case ignored); nullptr when there is none.
    const TFieldInfo* FieldAddress(const std::string& name) const;
    const TMethodInfo* MethodAddress(const std::string& name) const;
    // Every published field, inherited ones first.
    std::vector<const TFieldInfo*> Fields() const;

private:
    std::string FName;
    const TClassInfo* FParent = nullptr;
    std::vector<TPropInfo> FOwnProperties;
    std::vector<TFieldInfo> FOwnFields;
    std::vector<TMethodInfo> FOwnMethods;
    std::vector<PPropInfo> FAllProperties;
    // FAllProperties sorted by name, ASCII case ignored.
    std::vector<PPropInfo> FByName;
    TFactory FFactory = nullptr;
    TTypeInfo FTypeInfo;
};

namespace detail {

template<typename M>
constexpr bool IsOrdinalMember = (std::is_integral_v<M> && sizeof(M) <= 4) || std::is_enum_v<M>;

template<typename M>
struct PointeeObject : std::false_type {
};
template<typename M>
struct PointeeObject<M*> : std::is_base_of<TObject, M> {
};

std::string WideToAnsi(const std::u16string& text);
std::u16string AnsiToWide(const std::string& text);

}

template<typename T>
T& ClassCast(TObject& object);

// An event: a handler attached by code, or a published method bound by
// SetMethod (as the form reader does). Calling an event without a handler
// does nothing.
template<typename... Args>
class TEvent {
public:
    using THandler = std::function<void(Args...)>;
    using TInvoker = std::function<void(TObject&, Args...)>;

    TEvent& operator=(THandler handler)
    {
        FHandler = std::move(handler);
        FMethod = {};
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(FHandler); }
    void operator()(Args... args) const
    {
        if (FHandler)
            FHandler(args...);
    }

    // The published method bound, if any.
    const TMethod& Method() const { return FMethod; }
    // EInvalidCast for a method of another event type or without an object.
    // A handler held by its name alone is kept and does nothing when called.
    void SetMethod(PTypeInfo eventType, const TMethod& method)
    {
        if (!method.Code) {
            *this = nullptr;
            if (!method.Name.empty() && IsIdentifier(method.Name))
                FMethod.Name = method.Name;
            else if (!method.Name.empty())
                throw EInvalidCast();
            return;
        }
        const auto* invoker = std::any_cast<TInvoker>(&method.Code->Invoker);
        if (method.Code->MethodType != eventType || !invoker || !method.Data)
            throw EInvalidCast();
        FHandler = [invoke = *invoker, self = method.Data](Args... args) { invoke(*self, args...); };
        FMethod = method;
    }

private:
    THandler FHandler;
    TMethod FMethod;
};

// Collects the published properties of class T in declaration order.
// The member's C++ type decides how the property is read and written:
// integers up to 32 bits, chars, Booleans and enums as ordinals, int64_t
// as Int64, floating types as floats, std::string and std::u16string as
// strings, Variant as variant, and pointers to objects as objects.
template<typename T>
class TClassBuilder {
public:
    TClassBuilder(std::string name, const TClassInfo* parent)
        : FName(std::move(name))
        , FParent(parent)
    {
    }

    // A field of T or of a base class of T.
    template<typename M, typename C>
    TClassBuilder& Field(std::string name, PTypeInfo type, M C::*field)
    {
        static_assert(std::is_base_of_v<C, T>);
        return Property<M>(
            std::move(name), type, [field](const T& o) -> M { return o.*field; },
            [field](T& o, M value) { o.*field = value; });
    }

    template<typename M>
    TClassBuilder& ReadOnlyField(std::string name, PTypeInfo type, M T::*field)
    {
        return Property<M>(
            std::move(name), type, [field](const T& o) -> M { return o.*field; }, nullptr);
    }

    template<typename M, typename Getter>
    TClassBuilder& Accessors(std::string name, PTypeInfo type, Getter getter, void (T::*setter)(M))
    {
        using V = std::remove_cvref_t<M>;
        return Property<V>(
            std::move(name), type, [getter](const T& o) -> V { return (o.*getter)(); },
            [setter](T& o, V value) { (o.*setter)(value); });
    }

    template<typename M>
    TClassBuilder& Property(
        std::string name, PTypeInfo type, std::function<M(const T&)> get, std::function<void(T&, M)> set)
    {
        TPropInfo info;
        info.Name = std::move(name);
        info.PropType = type;
        auto self = [](const TObject& o) -> const T& { return static_cast<const T&>(o); };
        auto mut = [](TObject& o) -> T& { return static_cast<T&>(o); };
        if constexpr (std::is_same_v<M, bool>) {
            info.GetOrd = [get, self](const TObject& o) { return get(self(o)) ? 1 : 0; };
            if (set)
                info.SetOrd = [set, mut](TObject& o, int32_t v) { set(mut(o), v != 0); };
        } else if constexpr (detail::IsOrdinalMember<M>) {
            info.GetOrd = [get, self](const TObject& o) { return static_cast<int32_t>(get(self(o))); };
            if (set)
                info.SetOrd = [set, mut](TObject& o, int32_t v) { set(mut(o), static_cast<M>(v)); };
        } else if constexpr (std::is_same_v<M, int64_t>) {
            info.GetInt64 = [get, self](const TObject& o) { return get(self(o)); };
            if (set)
                info.SetInt64 = [set, mut](TObject& o, int64_t v) { set(mut(o), v); };
        } else if constexpr (std::is_floating_point_v<M>) {
            info.GetFloat = [get, self](const TObject& o) { return static_cast<long double>(get(self(o))); };
            if (set)
                info.SetFloat = [set, mut](TObject& o, long double v) { set(mut(o), static_cast<M>(v)); };
        } else if constexpr (std::is_same_v<M, std::string>) {
            info.GetStr = [get, self](const TObject& o) { return get(self(o)); };
            if (set)
                info.SetStr = [set, mut](TObject& o, const std::string& v) { set(mut(o), v); };
        } else if constexpr (std::is_same_v<M, std::u16string>) {
            info.GetStr = [get, self](const TObject& o) { return detail::WideToAnsi(get(self(o))); };
            if (set)
                info.SetStr = [set, mut](TObject& o, const std::string& v) { set(mut(o), detail::AnsiToWide(v)); };
        } else if constexpr (std::is_same_v<M, Variant>) {
            info.GetVariant = [get, self](const TObject& o) { return get(self(o)); };
            if (set)
                info.SetVariant = [set, mut](TObject& o, const Variant& v) { set(mut(o), v); };
        } else {
            static_assert(detail::PointeeObject<M>::value, "unsupported published property type");
            info.GetObject = [get, self](const TObject& o) -> TObject* { return get(self(o)); };
            if (set)
                info.SetObject = [set, mut](TObject& o, TObject* v) {
                    // An object of another class than the property's is refused, not reinterpreted.
                    M object = dynamic_cast<M>(v);
                    if (v && !object)
                        throw EInvalidCast();
                    set(mut(o), object);
                };
        }
        FProperties.push_back(std::move(info));
        return *this;
    }

    // An event property over an event member of T or of a base class of T.
    template<typename C, typename... Args>
    TClassBuilder& Event(std::string name, PTypeInfo type, TEvent<Args...> C::*field)
    {
        static_assert(std::is_base_of_v<C, T>);
        TPropInfo info;
        info.Name = std::move(name);
        info.PropType = type;
        info.GetMethod = [field](const TObject& o) { return (static_cast<const T&>(o).*field).Method(); };
        info.SetMethod
            = [field, type](TObject& o, const TMethod& m) { (static_cast<T&>(o).*field).SetMethod(type, m); };
        FProperties.push_back(std::move(info));
        return *this;
    }

    // A published method, a handler for events of `type`, whose parameters
    // it must have.
    template<typename... Args>
    TClassBuilder& Method(std::string name, PTypeInfo type, void (T::*method)(Args...))
    {
        typename TEvent<Args...>::TInvoker invoker
            = [method](TObject& self, Args... args) { (ClassCast<T>(self).*method)(args...); };
        FMethods.push_back({ std::move(name), type, std::move(invoker) });
        return *this;
    }

    // A published field holding a component of class C.
    template<typename C>
    TClassBuilder& ComponentField(std::string name, C* T::*field)
    {
        TFieldInfo info;
        info.Name = std::move(name);
        info.Get = [field](const TObject& o) -> TComponent* { return static_cast<const T&>(o).*field; };
        info.Set = [field](TObject& o, TComponent* component) {
            C* typed = dynamic_cast<C*>(component);
            if (component && !typed)
                throw EInvalidCast();
            static_cast<T&>(o).*field = typed;
        };
        FFields.push_back(std::move(info));
        return *this;
    }

    // The property added last follows from others; a form leaves it out.
    TClassBuilder& NotStored()
    {
        FProperties.back().Stored = false;
        return *this;
    }

    // Lets the class registry and the form reader make instances.
    TClassBuilder& Creatable()
    {
        static_assert(std::is_base_of_v<TComponent, T>);
        FFactory = []() -> std::unique_ptr<TComponent> { return std::make_unique<T>(); };
        return *this;
    }

    std::unique_ptr<TClassInfo> Build()
    {
        return std::make_unique<TClassInfo>(
            std::move(FName), FParent, std::move(FProperties), FFactory, std::move(FFields), std::move(FMethods));
    }

private:
    std::string FName;
    const TClassInfo* FParent = nullptr;
    std::vector<TPropInfo> FProperties;
    std::vector<TFieldInfo> FFields;
    std::vector<TMethodInfo> FMethods;
    TClassInfo::TFactory FFactory = nullptr;
};

// Declares the class information of a class inside its body, in a public
// section; it leaves the access of what follows as it was. The source
// defines `StaticClass` with VCL_CLASS_INFO or, for a class that publishes
// properties or can be made by name, with a TClassBuilder.
#define VCL_CLASS(Name)                                                                                                \
    static const ::vcl::TClassInfo& StaticClass();                                                                     \
    const ::vcl::TClassInfo& ClassType() const override                                                                \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }

// Defines the class information of `Name`, a class that publishes nothing
// beyond what its parent `Parent` publishes.
#define VCL_CLASS_INFO(Name, Parent)                                                                                   \
    const ::vcl::TClassInfo& Name::StaticClass()                                                                       \
    {                                                                                                                  \
        static const auto info = ::vcl::TClassBuilder<Name>(#Name, &Parent::StaticClass()).Build();                    \
        return *info;                                                                                                  \
    }

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassType() const { return StaticClass(); }

    const std::string& ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const TClassInfo& classInfo) const { return ClassType().InheritsFrom(classInfo); }
    template<typename T>
    bool Is() const
    {
        return InheritsFrom(T::StaticClass());
    }
};

// The checked class cast: EInvalidCast when the object is not a T.
template<typename T>
T& ClassCast(TObject& object)
{
    if (!object.Is<T>())
        throw EInvalidCast();
    return static_cast<T&>(object);
}

class TPersistent : public TObject {
public:
    VCL_CLASS(TPersistent)
    // Copies the source's state; EConvertError "Cannot assign a TX to a TY"
    // when neither side knows how.
    virtual void Assign(const TPersistent& source);

protected:
    virtual void AssignTo(TPersistent& dest) const;
};

// What a form file held of a component beyond its published values (the
// form file code derives the text it keeps from this), so that the form is
// written back as it was read. It goes with the component.
class TFormKeep {
public:
    virtual ~TFormKeep() = default;
};

// Told by the components it watches when one of the components they own
// is taken out (to be freed or handed back) or renamed, and when a watched
// component itself is freed. Watching costs nothing on the components not
// watched, so a designer watches the form once instead of looking for its
// components again.
class TComponentObserver {
public:
    TComponentObserver() = default;
    TComponentObserver(const TComponentObserver&) = delete;
    TComponentObserver& operator=(const TComponentObserver&) = delete;
    // Stops watching every component.
    virtual ~TComponentObserver();

    void Watch(TComponent& component);
    // Nothing happens for a component not watched, also one freed since.
    void Unwatch(TComponent& component);

protected:
    // `owner` is watched; `component` is no longer one of its components.
    virtual void ComponentRemoved(TComponent& /*owner*/, TComponent& /*component*/) {}
    // A watched component, or one a watched component owns, got another
    // name.
    virtual void ComponentRenamed(TComponent& /*component*/, const std::string& /*oldName*/) {}
    // A watched component is being freed; it is no longer watched.
    virtual void WatchedFreed(TComponent& /*component*/) {}

private:
    friend class TComponent;
    std::vector<TComponent*> FWatched;
};

class TComponent : public TPersistent {
public:
    VCL_CLASS(TComponent)
    TComponent() = default;
    ~TComponent() override;

    const std::string& Name() const { return FName; }
    // A valid identifier, unique among the owner's components (ASCII case
    // ignored); EComponentError otherwise.
    void SetName(const std::string& name);
    TComponent* Owner() const { return FOwner; }

    // Takes ownership of the component; it is freed with its owner, the
    // last inserted first.
    TComponent* InsertComponent(std::unique_ptr<TComponent> component);
    template<typename T>
    T* Insert(std::unique_ptr<T> component)
    {
        return static_cast<T*>(InsertComponent(std::unique_ptr<TComponent>(std::move(component))));
    }
    // Takes ownership at that place in the order (0: first; the count or
    // beyond: last), as a deleted component comes back where it was.
    TComponent* InsertComponentAt(std::unique_ptr<TComponent> component, int32_t index);
    // Gives the component back to the caller.
    std::unique_ptr<TComponent> RemoveComponent(TComponent* component);
    // The component's place in the order, or -1 when this does not own it.
    int32_t IndexOfComponent(const TComponent* component) const;

    int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
    // EListError for an index outside 0 .. ComponentCount - 1.
    TComponent* Components(int32_t index) const;
    // The owned component of that name (ASCII case ignored), or nullptr.
    TComponent* FindComponent(const std::string& name) const;

    // The form reader calls this with the component a component's text is
    // nested in, before reading its properties: controls take it as their
    // parent, menu items as their menu. By default nothing happens.
    virtual void SetParentComponent(TComponent* parent);
    // The component this one is nested in on its form (a control's parent
    // control, a menu item's menu), as a form file nests it; nullptr for
    // one directly on the form, the default.
    virtual TComponent* GetParentComponent() const;

    // nullptr for a component no form file was read into.
    TFormKeep* FormKeep() const { return FFormKeep.get(); }
    void SetFormKeep(std::unique_ptr<TFormKeep> keep) { FFormKeep = std::move(keep); }

private:
    friend class TComponentObserver;
    void IndexName(TComponent* component);
    void UnindexName(const TComponent* component);

    std::string FName;
    TComponent* FOwner = nullptr;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    // The named owned components by their name in upper case, kept in step
    // with every insert, remove and rename, so that a name is found without
    // a scan (a form of thousands of components loads in linear time).
    std::unordered_map<std::string, TComponent*> FNameIndex;
    std::unique_ptr<TFormKeep> FFormKeep;
    // Who watches this component; empty for almost every component.
    std::vector<TComponentObserver*> FObservers;
};

VCL_DECLARE_EXCEPTION(EComponentError, Exception, "Component error")

// The plain event: who raised it.
using TNotifyEvent = TEvent<TObject*>;
PTypeInfo TypeInfo_TNotifyEvent();

// The class registry the form reader makes components from. It keeps two
// groups under the same names: the classes of the components a designer
// puts on a form (a TPanel that only describes a panel), and the classes
// of the platform's own windows, which their form resources are made of
// (a TPanel that is a panel on the screen).
enum class TClassGroup : uint8_t { cgDesign, cgRuntime };
void RegisterClass(const TClassInfo& classInfo, TClassGroup group = TClassGroup::cgDesign);
// Registers the class `name` whose information `classInfo` (its
// StaticClass) gives; the information is made the first time the class is
// looked up or listed, so that classes no form uses cost nothing.
// EComponentError then when it names another class.
using TClassInfoSource = const TClassInfo& (*)();
void RegisterClass(const std::string& name, TClassInfoSource classInfo, TClassGroup group = TClassGroup::cgDesign);
// The classes of the group in name order (ASCII case ignored).
std::vector<const TClassInfo*> RegisteredClasses(TClassGroup group = TClassGroup::cgDesign);
// nullptr when no class of that name (ASCII case ignored) is registered.
// Looks in the design group, or while a TRuntimeClassScope lives in the
// run-time group first and then in the design group.
const TClassInfo* GetClass(const std::string& name);

// While it lives, GetClass finds the run-time group's classes first: the
// platform's windows read their form resources inside one.
class TRuntimeClassScope {
public:
    TRuntimeClassScope();
    ~TRuntimeClassScope();
    TRuntimeClassScope(const TRuntimeClassScope&) = delete;
    TRuntimeClassScope& operator=(const TRuntimeClassScope&) = delete;

private:
    bool FWasActive = false;
};
// EClassNotFound "Class TX not found" when none is registered.
const TClassInfo& FindClass(const std::string& name);

}
