#include "inspector/core/KeptRows.h"

#include "platform/Checked.h"
#include "platform/Graphics.h"

#include <iostream>

namespace inspector {

namespace {

// The type of a property no class of ours publishes.
vcl::PTypeInfo NotKnownType()
{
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
    SetPropEntry(0, &component, &FInfo);
}

bool TKeptPropertyEditor::AllEqual()
{
    return true;
}

dsgn::TPropertyAttributes TKeptPropertyEditor::GetAttributes()
{
    return dsgn::paReadOnly;
}

std::string TKeptPropertyEditor::GetValue()
{
    return FValue;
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
