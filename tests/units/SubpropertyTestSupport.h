#pragma once

// What the colour and date/time editor tests share: a component with a
// colour and three date/time properties, editors made on a selection of
// such components as the host makes them, and the German messages.

#include "host/DsgnIntf.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace subproptest {

class TSubpropertySample : public vcl::TComponent {
public:
    VCL_CLASS(TSubpropertySample)
    vcl::TColor FColor = 0;
    vcl::TDateTime FCreated = 0;
    vcl::TDateTime FDate = 0;
    vcl::TDateTime FTime = 0;
};

vcl::PPropInfo SampleProperty(const std::string& name);

// An initialised editor of class T for the property `name` of `selection`.
template<typename T>
std::unique_ptr<T> MakeEditor(
    dsgn::TFormDesigner& designer, const std::vector<TSubpropertySample*>& selection, const std::string& name)
{
    auto editor = std::make_unique<T>(&designer, static_cast<int32_t>(selection.size()));
    for (size_t index = 0; index < selection.size(); ++index)
        editor->SetPropEntry(static_cast<int32_t>(index), selection[index], SampleProperty(name));
    editor->Initialize();
    return editor;
}

// The editors GetProperties hands out, in row order.
std::vector<std::unique_ptr<dsgn::TPropertyEditor>> SubProperties(dsgn::TPropertyEditor& editor);
// The row names of those editors.
std::vector<std::string> SubPropertyNames(dsgn::TPropertyEditor& editor);
// The entries GetValues lists, in order.
std::vector<std::string> ValueList(dsgn::TPropertyEditor& editor);

// While it lives, the package's messages come from the German catalog
// compiled beside the test program; the previous language comes back after.
class TGermanMessages {
public:
    TGermanMessages();
    ~TGermanMessages();
    TGermanMessages(const TGermanMessages&) = delete;
    TGermanMessages& operator=(const TGermanMessages&) = delete;

private:
    const vcl::TLanguageModule* FPrevious = nullptr;
    std::unique_ptr<vcl::TLanguageModule> FModule;
};

}
