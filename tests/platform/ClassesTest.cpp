/*
 * Exercises the component model: class information, ownership, observers, lookup by name and the
 * registry that finds classes by their names. TPart writes its name into the shared list
 * FreedParts when destroyed, so a test can read both whether and in which order parts were freed;
 * the fixture clears that list before each test. Parts enter an owner through AddPart, which hands
 * back a plain pointer that is good only while the part is alive. Registrations outlast a single
 * test, so a test that expects to find a class registers it first.
 */
#include "platform/Classes.h"
#include "platform/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Records the names of the parts it is made of as they are freed.
std::vector<std::string> FreedParts;

// The destructor body runs while the TComponent base is still whole, so the name can still be read
// there.
class TPart : public TComponent {
public:
    VCL_CLASS(TPart)
    ~TPart() override { FreedParts.push_back(Name()); }
};

const TClassInfo& TPart::StaticClass()
{
    // Built once, on the first call, and kept for the rest of the run, so addresses of class
    // information can be compared. Asking for the parent's information here makes sure that it
    // exists first.
    static const auto info = TClassBuilder<TPart>("TPart", &TComponent::StaticClass()).Creatable().Build();
    return *info;
}

class TSpecialPart : public TPart {
public:
    VCL_CLASS(TSpecialPart)
};

VCL_CLASS_INFO(TSpecialPart, TPart)

class ComponentTest : public testing::Test {
protected:
    void SetUp() override { FreedParts.clear(); }

    // Names the part before the insert, so a clash with a sibling is raised by Insert and not by
    // SetName. The owner holds the part; the returned pointer only refers to it.
    static TPart* AddPart(TComponent& owner, const std::string& name)
    {
        auto part = std::make_unique<TPart>();
        part->SetName(name);
        return owner.Insert(std::move(part));
    }
};

TEST(ObjectModel, ClassNamesAndInheritance)
{
    TSpecialPart special;
    TMemoryStream stream;
    EXPECT_EQ(special.ClassName(), "TSpecialPart");
    EXPECT_EQ(stream.ClassName(), "TMemoryStream");
    EXPECT_EQ(special.ClassType().ClassParent(), &TPart::StaticClass());
    EXPECT_EQ(TObject::StaticClass().ClassParent(), nullptr);
    struct Case {
        const TObject* Object;
        const TClassInfo* Class;
        bool Inherits;
    };
    const Case cases[] = {
        { &special, &TSpecialPart::StaticClass(), true },
        { &special, &TPart::StaticClass(), true },
        { &special, &TComponent::StaticClass(), true },
        { &special, &TPersistent::StaticClass(), true },
        { &special, &TObject::StaticClass(), true },
        { &special, &TStream::StaticClass(), false },
        { &stream, &TStream::StaticClass(), true },
        { &stream, &TComponent::StaticClass(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Object->ClassName() + " from " + c.Class->ClassName());
        EXPECT_EQ(c.Object->InheritsFrom(*c.Class), c.Inherits);
    }
    // A cast that fits gives back the same object and makes no copy; one that does not fit raises
    // an exception, as there is no null reference to return.
    EXPECT_EQ(&ClassCast<TPart>(special), &special);
    EXPECT_THROW(ClassCast<TStream>(special), EInvalidCast);
}

TEST(ObjectModel, AssignWithoutAWayToCopyNamesBothClasses)
{
    TPart part;
    TComponent component;
    try {
        component.Assign(part);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPart to a TComponent");
    }
}

TEST_F(ComponentTest, TheOwnerFreesWhatItOwnsLastInsertedFirst)
{
    {
        // The inner scope ends the owner's life, so the list can be compared after everything it
        // owns has been freed.
        TComponent owner;
        TPart* a = AddPart(owner, "A");
        TPart* b = AddPart(owner, "B");
        // B1 belongs to B, so it does not count among the owner's two components and is freed only
        // as part of freeing B.
        AddPart(*b, "B1");
        EXPECT_EQ(a->Owner(), &owner);
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.Components(0), a);
        EXPECT_EQ(owner.Components(1), b);
        EXPECT_TRUE(FreedParts.empty());
    }
    // A part records itself as its destruction begins, before it frees its own.
    EXPECT_EQ(FreedParts, (std::vector<std::string> { "B", "B1", "A" }));
}

TEST_F(ComponentTest, RemovedComponentsBelongToTheCaller)
{
    TComponent owner;
    TPart* a = AddPart(owner, "A");
    AddPart(owner, "B");
    // Removal hands ownership to the caller: the part is alive and without an owner until the
    // pointer is reset, which is when its name reaches FreedParts.
    std::unique_ptr<TComponent> removed = owner.RemoveComponent(a);
    EXPECT_EQ(removed.get(), a);
    EXPECT_EQ(removed->Owner(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.FindComponent("A"), nullptr);
    EXPECT_TRUE(FreedParts.empty());
    removed.reset();
    EXPECT_EQ(FreedParts, (std::vector<std::string> { "A" }));
    // A component that the owner does not hold is refused with an exception. Handing it out in a
    // unique_ptr would delete an object that lives on the stack.
    TPart stranger;
    EXPECT_THROW(owner.RemoveComponent(&stranger), EListError);
}

// Writes down what it is told, as "removed A from owner".
class TRecordingObserver : public TComponentObserver {
public:
    std::vector<std::string> Told;
    // Stops watching the owner when told that this component went.
    const TComponent* StopOn = nullptr;
    // Has to be set together with StopOn; while it is null the observer goes on watching.
    TComponent* Owner = nullptr;

protected:
    void ComponentRemoved(TComponent& owner, TComponent& component) override
    {
        Told.push_back("removed " + component.Name() + " from " + owner.Name());
        if (&component == StopOn && Owner)
            Unwatch(*Owner);
    }
    void ComponentRenamed(TComponent& component, const std::string& oldName) override
    {
        // The component already bears its new name when this is called, so the old one has to come
        // as an argument.
        Told.push_back("renamed " + oldName + " to " + component.Name());
    }
    void WatchedFreed(TComponent& component) override { Told.push_back("freed " + component.Name()); }
};

TEST_F(ComponentTest, AnObserverHearsOfRemovalsRenamesAndFreesOfWhatItWatches)
{
    auto owner = std::make_unique<TComponent>();
    owner->SetName("Owner");
    TPart* a = AddPart(*owner, "A");
    TPart* b = AddPart(*owner, "B");
    TPart* nested = AddPart(*b, "B1");
    TRecordingObserver observer;
    observer.Watch(*owner);
    // Watching twice is deliberate: each event must still be told once.
    observer.Watch(*owner);
    a->SetName("A2");
    // Only the owner's own components are its news.
    nested->SetName("B2");
    // The reset frees the removed part at once. The list below holds only the removal, as freeing
    // a part that has left its owner is no news of that owner.
    owner->RemoveComponent(a).reset();
    owner->SetName("Form");
    EXPECT_EQ(observer.Told,
        (std::vector<std::string> { "renamed A to A2", "removed A2 from Owner", "renamed Owner to Form" }));

    observer.Told.clear();
    // B and B1 go with their owner, yet no removal is told for them: the end of the watched
    // component is the only entry.
    owner.reset();
    EXPECT_EQ(observer.Told, (std::vector<std::string> { "freed Form" })) << "told once, before the owned go";
}

TEST_F(ComponentTest, AnObserverMayStopWatchingWhileItIsToldAndGoFirst)
{
    TComponent owner;
    owner.SetName("Owner");
    TPart* a = AddPart(owner, "A");
    AddPart(owner, "B");
    {
        TRecordingObserver first;
        TRecordingObserver second;
        // `first` leaves while the removal of A is being told. That must not disturb the round of
        // calls, so `second` still has to hear of the same removal.
        first.StopOn = a;
        first.Owner = &owner;
        first.Watch(owner);
        // `second` never calls Unwatch. Its destruction at the end of this scope has to end the
        // watch, or the later removal of C would call an object that no longer exists.
        second.Watch(owner);
        owner.RemoveComponent(a).reset();
        EXPECT_EQ(first.Told, (std::vector<std::string> { "removed A from Owner" }));
        EXPECT_EQ(second.Told, (std::vector<std::string> { "removed A from Owner" }));
        owner.FindComponent("B")->SetName("C");
        EXPECT_EQ(first.Told.size(), 1u) << "no longer watching";
        EXPECT_EQ(second.Told.back(), "renamed B to C");
    }
    // Both observers are gone; the owner tells no one.
    owner.RemoveComponent(owner.FindComponent("C")).reset();
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST_F(ComponentTest, FindsComponentsByNameIgnoringCase)
{
    TComponent owner;
    TPart* button = AddPart(owner, "Button1");
    // A component without a name is owned like the others but cannot be looked up: searching for
    // the empty name gives null and not this part.
    AddPart(owner, "");
    EXPECT_EQ(owner.FindComponent("Button1"), button);
    EXPECT_EQ(owner.FindComponent("BUTTON1"), button);
    EXPECT_EQ(owner.FindComponent("Button2"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    // With two components the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int32_t index : { -1, 2, 100 }) {
        SCOPED_TRACE(index);
        EXPECT_THROW(owner.Components(index), EListError);
    }
}

TEST_F(ComponentTest, NamesAreIdentifiersUniqueAmongTheOwnersComponents)
{
    TComponent owner;
    TPart* a = AddPart(owner, "A");
    TPart* b = AddPart(owner, "B");
    struct Case {
        const char* Name;
        bool Valid;
    };
    const Case cases[] = {
        { "Edit_2", true }, { "_x", true }, { "", true }, { "2nd", false }, { "a b", false }, { "a-b", false },
        { "b", false }, // taken by B, whatever the case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the name back before each row, so a refused name can be seen to leave "A" in place.
        a->SetName("A");
        if (c.Valid) {
            a->SetName(c.Name);
            EXPECT_EQ(a->Name(), c.Name);
        } else {
            EXPECT_THROW(a->SetName(c.Name), EComponentError);
            EXPECT_EQ(a->Name(), "A");
        }
    }
    // A component does not clash with itself, so changing only the case of its own name is
    // allowed.
    b->SetName("b");
    EXPECT_EQ(b->Name(), "b");
    auto duplicate = std::make_unique<TPart>();
    // A part without an owner has no siblings to clash with, so this name is accepted here. The
    // last row left `a` named "A", so the insert is where the duplicate is refused.
    duplicate->SetName("a");
    EXPECT_THROW(owner.Insert(std::move(duplicate)), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 2);
}

// Names are looked up in an index of the owner's; every change of a name or
// of the owner keeps it in step.
TEST_F(ComponentTest, LookupFollowsRenamesInsertsAndRemoves)
{
    TComponent owner;
    TComponent other;
    TPart* a = AddPart(owner, "A");
    TPart* b = AddPart(owner, "B");

    a->SetName("Renamed");
    EXPECT_EQ(owner.FindComponent("A"), nullptr);
    EXPECT_EQ(owner.FindComponent("RENAMED"), a);
    a->SetName("RENAMED"); // only the case changes
    EXPECT_EQ(owner.FindComponent("renamed"), a);
    EXPECT_EQ(a->Name(), "RENAMED");
    // The old name is free for another component.
    b->SetName("A");
    EXPECT_EQ(owner.FindComponent("a"), b);
    EXPECT_EQ(owner.FindComponent("B"), nullptr);
    a->SetName("");
    EXPECT_EQ(owner.FindComponent("Renamed"), nullptr);
    // "B" became free when `b` took the name "A", so the two parts have now swapped names.
    a->SetName("B");
    EXPECT_EQ(owner.FindComponent("b"), a);

    // A refused name or insert leaves the index as it was.
    EXPECT_THROW(a->SetName("a"), EComponentError);
    EXPECT_EQ(owner.FindComponent("A"), b);
    EXPECT_EQ(owner.FindComponent("B"), a);

    // A removed component takes its name along; renaming it touches the
    // old owner no more.
    std::unique_ptr<TComponent> removed = owner.RemoveComponent(b);
    EXPECT_EQ(owner.FindComponent("A"), nullptr);
    // `a` holds "B" in the old owner, but the removed part is no longer compared with it. The
    // lookup must go on finding `a`, before and after the next rename.
    removed->SetName("B");
    EXPECT_EQ(owner.FindComponent("B"), a);
    removed->SetName("Moved");
    EXPECT_EQ(owner.FindComponent("B"), a);
    EXPECT_EQ(owner.FindComponent("Moved"), nullptr);
    TComponent* moved = other.InsertComponent(std::move(removed));
    EXPECT_EQ(other.FindComponent("MOVED"), moved);
    EXPECT_EQ(owner.FindComponent("Moved"), nullptr);
    // Names are unique within one owner only: `other` holds a "Moved" at the same time. The
    // owner's two components are now `a` and this new part.
    AddPart(owner, "Moved");
    EXPECT_EQ(owner.ComponentCount(), 2);
}

int PartInfosMade = 0;

// Stands in for TPart::StaticClass as a source and counts its calls, which shows when the registry
// really asks for the information.
const TClassInfo& CountedPartInfo()
{
    ++PartInfosMade;
    return TPart::StaticClass();
}

// A class registered by where its information comes from costs nothing
// until a look-up or the list asks for it, and then once.
TEST(ClassRegistry, MakesTheInformationOfAClassRegisteredByItsSourceWhenAskedFor)
{
    PartInfosMade = 0;
    RegisterClass("TPart", &CountedPartInfo);
    EXPECT_EQ(PartInfosMade, 0);
    EXPECT_EQ(GetClass("tpart"), &TPart::StaticClass());
    EXPECT_EQ(GetClass("TPart"), &TPart::StaticClass());
    // The first look-up called the source; the second, in another case, used the information
    // already obtained.
    EXPECT_EQ(PartInfosMade, 1);
    // Registering the name again drops the information kept for it, so listing the classes calls
    // the source once more and the count becomes 2.
    RegisterClass("TPart", &CountedPartInfo);
    const std::vector<const TClassInfo*> listed = RegisteredClasses();
    EXPECT_NE(std::find(listed.begin(), listed.end(), &TPart::StaticClass()), listed.end());
    EXPECT_EQ(PartInfosMade, 2);

    // A source that gives another class's information is refused by name.
    RegisterClass("TSpecialPart", &TPart::StaticClass);
    // Registering the mismatched source raised nothing, as it had not been called yet; the
    // mismatch shows at the first look-up.
    try {
        GetClass("TSpecialPart");
        FAIL() << "no exception";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "Class TSpecialPart was registered with the information of TPart");
    }
    // Registering the class itself replaces the refused source, and the same look-up now succeeds.
    RegisterClass(TSpecialPart::StaticClass());
    EXPECT_EQ(GetClass("TSpecialPart"), &TSpecialPart::StaticClass());
}

TEST(ClassRegistry, FindsRegisteredClassesIgnoringCase)
{
    RegisterClass(TPart::StaticClass());
    RegisterClass(TSpecialPart::StaticClass());
    EXPECT_EQ(GetClass("TPart"), &TPart::StaticClass());
    EXPECT_EQ(GetClass("tpart"), &TPart::StaticClass());
    EXPECT_EQ(&FindClass("TSPECIALPART"), &TSpecialPart::StaticClass());
    // GetClass answers null for an unknown name, where FindClass raises an exception that names
    // it.
    EXPECT_EQ(GetClass("TNoSuchPart"), nullptr);
    try {
        FindClass("TNoSuchPart");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNoSuchPart not found");
    }
}

TEST(ClassRegistry, MakesInstancesOfCreatableClassesOnly)
{
    const std::unique_ptr<TComponent> part = TPart::StaticClass().NewInstance();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->ClassName(), "TPart");
    EXPECT_TRUE(TPart::StaticClass().CanCreate());
    // TPart's information was built with Creatable(), and a derived class does not inherit that,
    // so TSpecialPart refuses to make an instance.
    EXPECT_FALSE(TSpecialPart::StaticClass().CanCreate());
    EXPECT_THROW(TSpecialPart::StaticClass().NewInstance(), EAbstractError);
}

}
