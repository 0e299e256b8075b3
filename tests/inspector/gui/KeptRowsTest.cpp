// A form file of the user's own classes in the window: what no class of
// ours knows shows read-only and marked as not known, opening says once
// what was kept, and saving without an edit gives the file back.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTabBar>

namespace {

using namespace inspector::testing;

const char* const UsersForm = "object MainForm: TMainForm\n"
                              "  Caption = 'Main'\n"
                              "  object Grid1: TMyGrid\n"
                              "    Rows = 3\n"
                              "  end\n"
                              "  object Button1: TButton\n"
                              "    Caption = 'OK'\n"
                              "    ExplicitLeft = 4\n"
                              "    Items.Strings = (\n"
                              "      'a'\n"
                              "      'b')\n"
                              "    OnClick = Button1Click\n"
                              "  end\n"
                              "end\n";

class KeptRowsTest : public WindowTest {
protected:
    TTempPath FFile { "users-form.txt" };
};

TEST_F(KeptRowsTest, UnknownPropertiesShowReadOnlyAndTheFileComesBackAsItWas)
{
    WriteFile(FFile.Str(), UsersForm);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Window().OpenFile(QString::fromStdString(FFile.Str())));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        FFile.Str()
            + ": Kept without knowing them: 1 components of 1 classes (TMyGrid 1); 2 properties (ExplicitLeft 1, "
              "Items.Strings 1)\n");
    EXPECT_EQ(Window().Selector().itemText(0).toStdString(), "MainForm: TMainForm");
    EXPECT_EQ(Window().Selector().itemText(1).toStdString(), "Grid1: TMyGrid (not known)");

    Select({ "Button1" });
    EXPECT_EQ(Window().Model().FindRow("OnClick")->Editor().GetValue(), "Button1Click");
    EXPECT_EQ(Window().Model().FindRow("Items.Strings")->Editor().GetValue(), "( 'a' 'b')");
    // Clicking the value opens no writable editor; a paste says why.
    QLineEdit* edit = ClickValue("ExplicitLeft");
    EXPECT_TRUE(!edit || edit->isReadOnly());
    QApplication::clipboard()->setText("9");
    ASSERT_TRUE(Grid().SetCurrentPath("ExplicitLeft"));
    QTest::keyClick(Grid().viewport(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Grid().Message().toStdString(), "ExplicitLeft is read-only");
    EXPECT_EQ(Window().Model().FindRow("ExplicitLeft")->Editor().GetValue(), "4");

    // The placeholder's rows are all kept ones.
    Select({ "Grid1" });
    ASSERT_EQ(Window().Model().Rows().size(), 1u);
    EXPECT_EQ(Window().Model().Rows().front()->Name(), "Rows");

    // An edit of a known row changes its one line; an event takes a
    // handler's name, and nothing that is not one.
    Select({ "Button1" });
    TypeValue("Caption", "Go");
    // Events are on a page of their own.
    QTest::mouseClick(&Window().Pages(), Qt::LeftButton, {}, Window().Pages().tabRect(1).center());
    EXPECT_EQ(Window().Model().Page(), inspector::TInspectorModel::TPage::pgEvents);
    TypeValue("OnClick", "GoClick");
    TypeValue("OnClick", "1x");
    EXPECT_EQ(Grid().MessageKind(), inspector::gui::TMessageKind::mkWriteError);
    Grid().CancelEdit();
    Window().ShowPage(inspector::TInspectorModel::TPage::pgProperties);
    ASSERT_TRUE(Window().SaveFile(QString::fromStdString(FFile.Str())));
    std::string expected = UsersForm;
    expected.replace(expected.find("'OK'"), 4, "'Go'");
    expected.replace(expected.find("Button1Click"), 12, "GoClick");
    EXPECT_EQ(ReadFile(FFile.Str()), expected);
}

}
