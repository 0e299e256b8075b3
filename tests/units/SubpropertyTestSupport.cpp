/*
 * Gathers what a property editor passes to callbacks into vectors, in the order the calls come,
 * and swaps the package's message module for a German one. SampleProperty supplies the property
 * info that MakeEditor hands to its editors, and the sample's class info binds the properties
 * straight to fields.
 */
#include "SubpropertyTestSupport.h"

#include "common/Messages.h"

#include <QCoreApplication>

namespace subproptest {

const vcl::TClassInfo& TSubpropertySample::StaticClass()
{
    using T = TSubpropertySample;
    static const auto info = vcl::TClassBuilder<T>("TSubpropertySample", &vcl::TComponent::StaticClass())
                                 .Field("Color", vcl::TypeInfo_TColor(), &T::FColor)
                                 .Field("Created", vcl::TypeInfo_TDateTime(), &T::FCreated)
                                 .Field("Date", vcl::TypeInfo_TDateTime(), &T::FDate)
                                 .Field("Time", vcl::TypeInfo_TDateTime(), &T::FTime)
                                 .Build();
    return *info;
}

vcl::PPropInfo SampleProperty(const std::string& name)
{
    vcl::PPropInfo info = vcl::GetPropInfo(TSubpropertySample::StaticClass(), name);
    // An unknown name stops the test here instead of passing a null info on to SetPropEntry.
    if (info == nullptr)
        throw vcl::EPropertyError("TSubpropertySample has no property " + name);
    return info;
}

std::vector<std::unique_ptr<dsgn::TPropertyEditor>> SubProperties(dsgn::TPropertyEditor& editor)
{
    std::vector<std::unique_ptr<dsgn::TPropertyEditor>> rows;
    editor.GetProperties([&rows](std::unique_ptr<dsgn::TPropertyEditor> row) { rows.push_back(std::move(row)); });
    return rows;
}

std::vector<std::string> SubPropertyNames(dsgn::TPropertyEditor& editor)
{
    std::vector<std::string> names;
    // The temporary vector is bound to the loop's range, so the rows live until the loop ends.
    for (const auto& row : SubProperties(editor))
        names.push_back(row->GetName());
    return names;
}

std::vector<std::string> ValueList(dsgn::TPropertyEditor& editor)
{
    std::vector<std::string> values;
    editor.GetValues([&values](const std::string& value) { values.push_back(value); });
    return values;
}

// FPrevious is read before the swap; afterwards the German module would be the current one.
TGermanMessages::TGermanMessages()
    : FPrevious(Vantor52::GetMessageModule())
{
    const std::string package = QCoreApplication::applicationDirPath().toStdString() + "/Vantor52.so";
    FModule = std::make_unique<vcl::TLanguageModule>(vcl::LanguageModuleFileName(package, "de"), "Vantor52");
    Vantor52::SetMessageModule(FModule.get());
}

TGermanMessages::~TGermanMessages()
{
    // Runs before the members are destroyed, so the package no longer uses FModule when it is
    // freed.
    Vantor52::SetMessageModule(FPrevious);
}

}
