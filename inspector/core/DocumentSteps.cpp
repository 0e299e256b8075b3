/*
 * Finds out what a write changed and lets an undo step replay it. TPending reads the stored values
 * before the write and compares them with a second reading afterwards; what differs becomes a list
 * of value changes, each with its old and new value. TStep gathers such lists, merging repeated
 * writes of one value, and WriteBack puts either side back into the objects. DescribeChanges
 * reduces a list to the components and properties it touches, which also feeds the step's caption.
 */
#include "inspector/core/DocumentSteps.h"

#include "platform/forms/Forms.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace inspector {

using namespace vcl;

TDocumentChange DescribeChanges(const std::vector<TValueChange>& changes)
{
    TDocumentChange described;
    std::vector<PPropInfo> properties;
    for (const TValueChange& value : changes) {
        // A write reads component by component, so its changes come
        // grouped by component.
        if (described.Components.empty() || described.Components.back() != value.Component)
            described.Components.push_back(value.Component);
        if (std::find(properties.begin(), properties.end(), value.Top) == properties.end()) {
            properties.push_back(value.Top);
            described.Properties.push_back(value.Top->Name);
        }
    }
    // A group's writes may come back to a component.
    std::vector<TPersistent*> sorted = described.Components;
    // Sorting a copy shows whether a component repeats without disturbing the reported order. Only
    // then is the set built, and the first occurrence stays: A, B, A becomes A, B.
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        std::unordered_set<const TPersistent*> seen;
        std::erase_if(described.Components, [&](const TPersistent* component) { return !seen.insert(component).second; });
    }
    return described;
}

void TFormDocument::TStep::Add(std::vector<TValueChange> changes)
{
    // One write changes each value once; only a step that takes
    // several (a group) looks for the values it has.
    if (Changes.empty()) {
        // The index stays empty here; it is built from Changes when a second list arrives.
        Changes = std::move(changes);
        return;
    }
    if (FIndex.empty()) {
        for (size_t i = 0; i < Changes.size(); ++i)
            FIndex.emplace(TValueKey { Changes[i].Property.Instance, Changes[i].Property.Prop }, i);
    }
    for (TValueChange& change : changes) {
        const TValueKey key { change.Property.Instance, change.Property.Prop };
        // The position offered is the one a new entry would take at the end. If the key is already
        // known, only After is replaced: 10 to 20 followed by 20 to 30 leaves one change from 10
        // to 30.
        const auto [found, added] = FIndex.emplace(key, Changes.size());
        if (added)
            Changes.push_back(std::move(change));
        else
            Changes[found->second].After = std::move(change.After);
    }
}

// Property.Value is the old value, so a value that went from 10 to 20 and back to 10 is removed.
// Removal shifts positions, so the index is cleared and the next Add rebuilds it.
void TFormDocument::TStep::DropUnchanged()
{
    std::erase_if(Changes, [](const TValueChange& change) { return change.Property.Value == change.After; });
    FIndex.clear();
}

// The direction matters only to the structure edits, where added and removed swap; value changes
// name the same components both ways.
TDocumentChange TFormDocument::TStep::Describe(bool back) const
{
    TDocumentChange change = DescribeChanges(Changes);
    for (const auto& edit : Edits)
        edit->Describe(change, back);
    return change;
}

// Old values go back in reverse order, so a write that came after another is undone before it.
void TFormDocument::TStep::WriteBack(bool before) const
{
    if (before) {
        for (auto change = Changes.rbegin(); change != Changes.rend(); ++change)
            WriteStoredProperty(change->Property, change->Property.Value);
    } else {
        for (const TValueChange& change : Changes)
            WriteStoredProperty(change.Property, change.After);
    }
}

// The last structure edit names the step when there is one. Otherwise up to three property names
// are shown, as in "Change Left, Top, Width, ...".
std::string TFormDocument::TStep::Caption() const
{
    if (!Edits.empty())
        return Edits.back()->Caption();
    const TDocumentChange change = Describe();
    std::string text = "Change ";
    for (size_t i = 0; i < change.Properties.size() && i < 3; ++i)
        text += (i ? ", " : "") + change.Properties[i];
    if (change.Properties.size() > 3)
        text += ", ...";
    return text;
}

void TFormDocument::TPending::Read()
{
    Before.clear();
    Before.reserve(Components.size() * Properties.size());
    // Components of one class share their property information.
    const TClassInfo* lastClass = nullptr;
    std::vector<PPropInfo> props;
    std::vector<TStoredProperty> read;
    for (TPersistent* component : Components) {
        // Property information is looked up again only when the class differs from the previous
        // component's, so a run of one class costs one lookup per name. A name the class lacks
        // stays in the list as null and is skipped below.
        if (&component->ClassType() != lastClass) {
            lastClass = &component->ClassType();
            props.clear();
            for (const std::string& name : Properties)
                props.push_back(GetPropInfo(component, name));
        }
        for (const PPropInfo prop : props) {
            if (!prop)
                continue;
            read.clear();
            // One property can yield several stored values; each is kept with the component and
            // the top-level property it came from.
            ReadStoredProperty(*component, prop, read);
            for (TStoredProperty& property : read)
                Before.push_back({ std::move(property), TStoredValue(), component, prop });
        }
    }
}

bool TFormDocument::TPending::Changed() const
{
    return std::any_of(Before.begin(), Before.end(),
        [](const TValueChange& before) { return !(ReadStoredValueAgain(before.Property) == before.Property.Value); });
}

// Compacts Before in place: with three values of which the second is unchanged, the third moves to
// index 1 and the tail is erased. Before is moved out at the end, so Read has to run again before
// the next comparison.
std::vector<TValueChange> TFormDocument::TPending::TakeChanges()
{
    size_t kept = 0;
    for (size_t i = 0; i < Before.size(); ++i) {
        TStoredValue now = ReadStoredValueAgain(Before[i].Property);
        if (now == Before[i].Property.Value)
            continue;
        // Skips moving an element onto itself while nothing has been dropped yet.
        if (kept != i)
            Before[kept] = std::move(Before[i]);
        Before[kept++].After = std::move(now);
    }
    Before.erase(Before.begin() + static_cast<std::ptrdiff_t>(kept), Before.end());
    return std::move(Before);
}

// Copies the differences and leaves Before untouched, so the same reading can be compared again
// later.
std::vector<TValueChange> TFormDocument::TPending::Changes() const
{
    std::vector<TValueChange> changes;
    for (const TValueChange& before : Before) {
        TStoredValue now = ReadStoredValueAgain(before.Property);
        if (!(now == before.Property.Value)) {
            changes.push_back(before);
            changes.back().After = std::move(now);
        }
    }
    return changes;
}

}
