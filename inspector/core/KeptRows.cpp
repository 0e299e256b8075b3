/*
 * Turns the property texts a component kept into read-only rows, and writes or records changes to
 * those texts. GetKeptProperties passes one editor per kept property to the caller's proc, and
 * each editor carries a TPropInfo of its own, since no published one exists. A row reads its value
 * from the component again on each call, but refuses to write. Changes travel as TKeptChange lists
 * instead, which WriteKeptChanges applies in either direction and DescribeKeptChanges folds into a
 * TDocumentChange.
 */
#include "inspector/core/KeptRows.h"

#include "inspector/core/FormDocument.h"

#include "platform/Checked.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

#include <algorithm>

#include <iostream>

namespace inspector {

namespace {

// The type of a property no class of ours publishes.
vcl::PTypeInfo NotKnownType()
{
    // Static because each editor's FInfo holds on to this pointer.
    static const vcl::TTypeInfo info { vcl::TTypeKind::tkUnknown, "(not known)", {} };
    return &info;
}

}

VCL_CLASS_INFO(TKeptPropertyEditor, dsgn::TPropertyEditor)

TKeptPropertyEditor::TKeptPropertyEditor(
    dsgn::TFormDesigner* designer, vcl::TPersistent& component, const vcl::TKeptProperty& kept)
    : TPropertyEditor(designer, 1)
    , FValue(kept.Value)
{
    FInfo.Name = kept.Path;
    FInfo.PropType = NotKnownType();
    // The entry is given the address of the member, so FInfo is filled in first.
    SetPropEntry(0, &component, &FInfo);
}

bool TKeptPropertyEditor::AllEqual()
{
    // A row stands for one component, so there is nothing to compare.
    return true;
}

dsgn::TPropertyAttributes TKeptPropertyEditor::GetAttributes()
{
    return dsgn::paReadOnly;
}

std::string TKeptPropertyEditor::GetValue()
{
    // A designer may have placed the component since (a placeholder moved).
    const auto* component = dynamic_cast<const vcl::TComponent*>(GetComponent(0));
    // Falls back to the text read at construction when the component no longer holds a line for
    // this path.
    const std::optional<std::string> now = component ? vcl::KeptValue(*component, FInfo.Name) : std::nullopt;
    return now ? *now : FValue;
}

void TKeptPropertyEditor::SetValue(const std::string&)
{
    throw vcl::EPropertyError("Property '" + FInfo.Name + "' is not known; the form keeps it as it was read");
}

void TKeptPropertyEditor::PropDrawName(vcl::TCanvas& canvas, const vcl::TRect& rect, bool)
{
    canvas.TextRect(rect, vcl::CheckedAdd(rect.Left, 1), vcl::CheckedAdd(rect.Top, 1), GetName() + " (not known)");
}

void GetKeptProperties(dsgn::TFormDesigner* designer, vcl::TPersistent& component, const dsgn::TGetPropEditProc& proc)
{
    const auto* owned = dynamic_cast<const vcl::TComponent*>(&component);
    if (!owned)
        return;
    for (const vcl::TKeptProperty& kept : vcl::KeptProperties(*owned))
        proc(std::make_unique<TKeptPropertyEditor>(designer, component, kept));
}

void WriteKeptChanges(const std::vector<TKeptChange>& changes, bool back)
{
    if (back) {
        // With one path changed from 1 to 2 and then from 2 to 3, going backwards writes 2, then
        // 1; forward order would end at 2.
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            vcl::SetKeptValue(*change->Component, change->Path, change->Before);
    } else {
        for (const TKeptChange& change : changes)
            vcl::SetKeptValue(*change.Component, change.Path, change.After);
    }
}

void DescribeKeptChanges(const std::vector<TKeptChange>& changes, TDocumentChange& change)
{
    for (const TKeptChange& kept : changes) {
        if (std::find(change.Components.begin(), change.Components.end(), kept.Component) == change.Components.end())
            change.Components.push_back(kept.Component);
        if (!change.Touches(kept.Path))
            change.Properties.push_back(kept.Path);
    }
}

void ReportKept(const std::string& path, const vcl::TComponent& form)
{
    const std::string kept = vcl::DescribeKept(form);
    if (!kept.empty())
        std::cerr << path << ": " << kept << std::endl;
}

std::string ComponentCaption(const vcl::TComponent& component)
{
    return component.Name() + ": " + vcl::FormClassName(component) + (vcl::IsUnknownClass(component) ? " (not known)" : "");
}

}
