// The README as a reference: its list of commands is the one help tells
// from the command table, and its sample form file opens.

#include "ProgramRunSupport.h"

#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace inspector::testing;

const std::string Readme = ReadFile(std::string(VANTOR_SOURCE_DIR) + "/README.md");

// The text between two lines of the README; empty when either is missing.
std::string Between(const std::string& first, const std::string& last)
{
    const size_t begin = Readme.find(first);
    if (begin == std::string::npos)
        return {};
    const size_t end = Readme.find(last, begin + first.size());
    if (end == std::string::npos)
        return {};
    return Readme.substr(begin + first.size(), end - begin - first.size());
}

TEST(Readme, ListsEveryCommandAsHelpTellsIt)
{
    const std::string listed = Between("<!-- commands: begin -->\n", "<!-- commands: end -->\n");
    const std::string reference = inspector::TBatchInterpreter::Reference();
    EXPECT_EQ(listed, reference) << "put this between the README's commands markers:\n" << reference;
    // Each command of the table has its line there.
    for (const std::string& usage : inspector::TBatchInterpreter::Usages())
        EXPECT_NE(listed.find("- `" + usage + "`: "), std::string::npos) << usage;
}

TEST(Readme, ItsSampleFormOpens)
{
    const std::string indented = Between("For example:\n\n    object Form1: TForm\n", "\n\nA malformed file");
    ASSERT_FALSE(indented.empty()) << "the README's sample form is missing";
    std::string text = "object Form1: TForm\n";
    std::istringstream lines(indented);
    for (std::string line; std::getline(lines, line);)
        text += line.substr(line.rfind("    ", 0) == 0 ? 4 : 0) + "\n";
    inspector::RegisterInspectorClasses();
    const std::unique_ptr<vcl::TComponent> form = vcl::ReadComponentText(text);
    for (const char* name : { "OkButton", "Sample1" })
        EXPECT_NE(form->FindComponent(name), nullptr) << name;
}

}
