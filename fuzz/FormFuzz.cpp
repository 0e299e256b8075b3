// Reads arbitrary bytes as a text form into the demo form's classes. Every
// input either reads or raises the reader's EParserError; a form that
// reads, written and read again, must give the same text. Anything else
// (another exception, a second reading that fails or differs, a crash)
// ends the run as a finding.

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
    const std::string written = vcl::WriteComponentText(*form);
    std::unique_ptr<vcl::TComponent> again;
    try {
        again = vcl::ReadComponentText(written);
    } catch (const vcl::Exception& error) {
        Finding("a written form does not read back", error.Message() + "\n" + written);
    }
    const std::string rewritten = vcl::WriteComponentText(*again);
    if (rewritten != written)
        Finding("a written form reads back differently", written + "\n----\n" + rewritten);
    return 0;
}
