// Events through the batch commands: listed with their handlers, the
// form's handlers of the same kind offered, a handler typed, made by name
// or given to several components at once, and kept in the form file.

#include "BatchRunSupport.h"

#include "inspector/core/InspectorModel.h"
#include "inspector/core/SampleComponent.h"
#include "platform/formfile/FormFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vcl;

const std::string EventForm = R"(object Form1: TForm
  OnCreate = FormCreate
  object Button1: TButton
    OnClick = Button1Click
  end
  object Button2: TButton
  end
  object Edit1: TEdit
    OnChange = Edit1Change
    OnKeyPress = Edit1KeyPress
  end
end
)";

class EventsTest : public ::testing::Test {
protected:
    std::string Run(const std::string& script, int status = 0)
    {
        return inspector::testing::RunBatchOutput(FDocument, script, status);
    }

    inspector::TFormDocument FDocument { [] {
        inspector::RegisterInspectorClasses();
        return ReadComponentText(EventForm);
    }() };
    TComponent* FForm = &FDocument.Form();
};

TEST_F(EventsTest, EventsAreListedAndTheirHandlersOfferedByKind)
{
    const std::string events = Run("select Button1\nevents\n");
    EXPECT_EQ(events.substr(0, events.find('\n')), "OnClick = Button1Click");
    EXPECT_NE(events.find("\nOnKeyDown = \n"), std::string::npos) << events;
    // Events are not properties: rows leaves them out.
    EXPECT_EQ(Run("select Button1\nrows\n").find("OnClick"), std::string::npos);

    // Every handler of the form that takes what OnClick gives, sorted; a
    // key press handler is not one of them.
    EXPECT_EQ(Run("values OnClick\n"), "Button1Click\nEdit1Change\nFormCreate\n");
    EXPECT_EQ(Run("values OnKeyPress\n"), "Edit1KeyPress\n");
    EXPECT_EQ(Run("values OnKeyDown\n"), "");
    EXPECT_EQ(Run("get OnClick\neditor OnClick\n"), "Button1Click\nTMethodProperty\n");
}

TEST_F(EventsTest, HandlersAreTypedMadeSharedAndSaved)
{
    EXPECT_EQ(Run("select Button1 Button2\nset OnClick Shared\nget OnClick\n"), "Shared\n");
    EXPECT_EQ(Run("select Button2\nedit OnDblClick\nget OnDblClick\nselect Form1\nedit OnShow\nget OnShow\n"),
        "Button2DblClick\nFormShow\n");
    // A handler that is there stays when edit runs again.
    EXPECT_EQ(Run("select Button1\nedit OnClick\nget OnClick\n"), "Shared\n");
    EXPECT_EQ(Run("set OnClick 1bad\nset OnClick Two Words\nget OnClick\n", 1),
        "error: EPropertyError: '1bad' is not a valid method name\n"
        "error: EPropertyError: 'Two Words' is not a valid method name\n"
        "Shared\n");
    // An empty text takes the handler away.
    EXPECT_EQ(Run("select Edit1\nset OnChange \"\"\nget OnChange\n"), "\n");

    const std::string written = WriteComponentText(*FForm);
    for (const char* line : { "    OnClick = Shared\n", "    OnDblClick = Button2DblClick\n", "  OnShow = FormShow\n",
             "  OnCreate = FormCreate\n", "    OnKeyPress = Edit1KeyPress\n" })
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
    EXPECT_EQ(written.find("OnChange"), std::string::npos);
    const auto again = ReadComponentText(written);
    EXPECT_EQ(WriteComponentText(*again), written);
}

}
