// Reads arbitrary bytes as a text form into the demo form's classes. Every
// input either reads or raises the reader's EParserError. A form that
// reads, written without an edit, must be its input byte for byte; written
// anew in the ordinary layout, it must read back to the same components
// with the same values, value by value, and the same kept texts. Anything
// else (another exception, a second reading that fails or differs, a
// crash) ends the run as a finding.

#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "form_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Everything a reader gives of one component and those it owns, as text.
std::string Values(const vcl::TComponent& component, const vcl::TComponent& root)
{
    std::string text = component.Name() + ": " + vcl::FormClassName(component) + "\n";
    for (const vcl::formtext::TStoredValue& value : vcl::formtext::StoredValues(component, root))
        text += "  " + value.Path + " = " + value.Text + "\n";
    for (const vcl::TKeptProperty& kept : vcl::KeptProperties(component))
        text += "  kept " + kept.Path + " = " + kept.Value + "\n";
    for (int32_t i = 0; i < component.ComponentCount(); ++i)
        text += Values(*component.Components(i), root);
    return text;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    inspector::RegisterInspectorClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<vcl::TComponent> form;
    try {
        form = vcl::ReadComponentText(text);
    } catch (const vcl::EParserError& error) {
        if (error.Message().empty())
            Finding("an error without a message", text);
        return 0;
    } catch (const vcl::Exception& error) {
        Finding("an error other than the reader's", std::string(error.ClassName()) + ": " + error.Message());
    }
    if (vcl::WriteComponentText(*form) != text)
        Finding("a form written without an edit differs from its text", text + "\n----\n" + vcl::WriteComponentText(*form));
    const std::string written = vcl::WriteComponentText(*form, vcl::TFormLayout::flOrdinary);
    std::unique_ptr<vcl::TComponent> again;
    try {
        again = vcl::ReadComponentText(written);
    } catch (const vcl::Exception& error) {
        Finding("a written form does not read back", error.Message() + "\n" + written);
    }
    const std::string before = Values(*form, *form);
    const std::string after = Values(*again, *again);
    if (before != after)
        Finding("a written form reads back to other values", before + "\n----\n" + after);
    return 0;
}
