// The Events page of the window: a double click makes a handler's name, a
// handler is picked from the form's handlers that fit or typed, for every
// selected component as one undo step, and the form file keeps them.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"

#include <QTabBar>

namespace {

using namespace inspector::testing;

const std::string EventForm = "object Form1: TForm\n"
                              "  OnCreate = FormCreate\n"
                              "  object Button1: TButton\n"
                              "    OnClick = Button1Click\n"
                              "  end\n"
                              "  object Button2: TButton\n"
                              "    Top = 40\n"
                              "  end\n"
                              "  object Edit1: TEdit\n"
                              "    Top = 80\n"
                              "    OnChange = Edit1Change\n"
                              "    OnKeyPress = Edit1KeyPress\n"
                              "  end\n"
                              "end\n";

class EventsPageTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        WriteFile(FFile.Str(), EventForm);
        ASSERT_TRUE(Window().OpenFile(QString::fromStdString(FFile.Str())));
    }

    void ShowEvents()
    {
        QTabBar& pages = Window().Pages();
        QTest::mouseClick(&pages, Qt::LeftButton, {}, pages.tabRect(1).center());
        ASSERT_EQ(Window().Model().Page(), inspector::TInspectorModel::TPage::pgEvents);
    }

    std::string Handler(const std::string& component, const char* event)
    {
        return vcl::GetMethodProp(&Component(component), vcl::GetPropInfo(&Component(component), event)).HandlerName();
    }

    TTempPath FFile { "events.txt" };
};

TEST_F(EventsPageTest, ADoubleClickMakesTheHandlersName)
{
    Select({ "Button2" });
    ShowEvents();
    // On the value, and on the name of another event.
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("OnClick")).center());
    EXPECT_EQ(Handler("Button2", "OnClick"), "Button2Click");
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().NameRect(Line("OnDblClick")).center());
    EXPECT_EQ(Handler("Button2", "OnDblClick"), "Button2DblClick");
    EXPECT_EQ(Window().Document().UndoCount(), 2u);
    // A handler that is there stays: the user's code has it.
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("OnClick")).center());
    EXPECT_EQ(Window().Document().UndoCount(), 2u);

    // The form's own events are named after the form.
    Select({ "Form1" });
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("OnShow")).center());
    EXPECT_EQ(Handler("Form1", "OnShow"), "FormShow");
    ASSERT_TRUE(Window().Document().Undo());
    EXPECT_EQ(Handler("Form1", "OnShow"), "");
}

TEST_F(EventsPageTest, SeveralComponentsTakeOneHandlerAsOneStepAndTheFileKeepsIt)
{
    Select({ "Button1", "Button2" });
    ShowEvents();
    // The form's handlers of the same parameters, a key press's not.
    inspector::gui::TValueList* list = DropDown("OnClick");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(*list), (std::vector<std::string> { "Button1Click", "Edit1Change", "FormCreate" }));
    ClickEntry(*list, "Edit1Change");
    EXPECT_EQ(Handler("Button1", "OnClick"), "Edit1Change");
    EXPECT_EQ(Handler("Button2", "OnClick"), "Edit1Change");
    EXPECT_EQ(Window().Document().UndoCount(), 1u);
    ASSERT_TRUE(Window().Document().Undo());
    EXPECT_EQ(Handler("Button1", "OnClick"), "Button1Click");
    EXPECT_EQ(Handler("Button2", "OnClick"), "");

    // Typed: a name, and nothing that is none.
    TypeValue("OnClick", "ButtonsClick");
    EXPECT_EQ(Handler("Button1", "OnClick"), "ButtonsClick");
    EXPECT_EQ(Handler("Button2", "OnClick"), "ButtonsClick");
    TypeValue("OnClick", "1st click");
    EXPECT_EQ(Grid().MessageKind(), inspector::gui::TMessageKind::mkWriteError);
    EXPECT_NE(Grid().Message().indexOf("not a valid method name"), -1) << Grid().Message().toStdString();
    Grid().CancelEdit();
    EXPECT_EQ(Handler("Button2", "OnClick"), "ButtonsClick");
    // A double click on several gives each the first one's name.
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(Line("OnEnter")).center());
    EXPECT_EQ(Handler("Button1", "OnEnter"), "Button1Enter");
    EXPECT_EQ(Handler("Button2", "OnEnter"), "Button1Enter");

    ASSERT_TRUE(Window().SaveFile(QString::fromStdString(FFile.Str())));
    const std::string saved = ReadFile(FFile.Str());
    std::string expected = EventForm;
    expected.replace(expected.find("Button1Click"), 12, "ButtonsClick\n    OnEnter = Button1Enter");
    expected.insert(expected.find("  end\n  object Edit1"), "    OnClick = ButtonsClick\n    OnEnter = Button1Enter\n");
    EXPECT_EQ(saved, expected);

    // Opened again, the page shows them.
    ASSERT_TRUE(Window().OpenFile(QString::fromStdString(FFile.Str())));
    Select({ "Button2" });
    ShowEvents();
    EXPECT_EQ(Window().Model().FindRow("OnClick")->Editor().GetValue(), "ButtonsClick");
    EXPECT_EQ(Window().Model().FindRow("OnEnter")->Editor().GetValue(), "Button1Enter");
}

}
