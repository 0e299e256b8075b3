#pragma once

// Rows for what a form kept without knowing it: each property of the form
// file that no class of ours publishes, shown read-only with its name
// marked as not known and its value as the file gave it.

#include "host/DsgnIntf.h"
#include "platform/formfile/FormKept.h"

#include <optional>
#include <string>
#include <vector>

namespace inspector {

struct TDocumentChange;

class TKeptPropertyEditor : public dsgn::TPropertyEditor {
public:
    VCL_CLASS(TKeptPropertyEditor)
    TKeptPropertyEditor(dsgn::TFormDesigner* designer, vcl::TPersistent& component, const vcl::TKeptProperty& kept);

    bool AllEqual() override;
    dsgn::TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    // EPropertyError: nothing knows how to write the property.
    void SetValue(const std::string& value) override;
    // The name and " (not known)".
    void PropDrawName(vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected) override;

private:
    vcl::TPropInfo FInfo;
    std::string FValue;
};

// A kept property's value text before and after a write; nullopt where
// the text had no such line.
struct TKeptChange {
    vcl::TComponent* Component = nullptr;
    std::string Path;
    std::optional<std::string> Before;
    std::optional<std::string> After;
};
// Writes each change's After in order, or with `back` each Before in the
// reverse order.
void WriteKeptChanges(const std::vector<TKeptChange>& changes, bool back);
// Adds the components and properties written, each once, to `change`.
void DescribeKeptChanges(const std::vector<TKeptChange>& changes, TDocumentChange& change);

// A row for each property the component kept, in the order of its text.
void GetKeptProperties(dsgn::TFormDesigner* designer, vcl::TPersistent& component, const dsgn::TGetPropEditProc& proc);

// Says once, on standard error, what the form opened from `path` kept
// without knowing it; nothing when it knew everything.
void ReportKept(const std::string& path, const vcl::TComponent& form);

// "Name: Class" for lists of components, with " (not known)" after a class
// nobody registered.
std::string ComponentCaption(const vcl::TComponent& component);

}
