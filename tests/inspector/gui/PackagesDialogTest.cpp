// The Packages dialog of the Help menu: it lists the packages the window
// runs with, and Unload, Load and Reload change them while the window
// shows rows made by their editors.

#include "WindowTestSupport.h"

#include "inspector/core/PackageSet.h"
#include "inspector/gui/PackagesDialog.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace inspector::testing {
namespace {

// Drives the Packages dialog with mouse clicks and checks, after each change, which editor classes
// the window's rows have. The package set is built and loaded before the window is set up, handed
// to it as a plain pointer, and released only after the window's tear-down. OpenDialog reaches the
// dialog through the menu; the tests then compare the dialog's list with the editor class the
// model reports for a row, so both sides must follow an Unload, Load or Reload.
class PackagesDialogTest : public WindowTest {
protected:
    // The packages are the test's own, loaded as the program loads them.
    static void SetUpTestSuite() { }
    // Empty like SetUpTestSuite above: googletest calls this pair for the suite in place of
    // whatever WindowTest has or inherits.
    static void TearDownTestSuite() { }

    void SetUp() override
    {
        FPackages = std::make_unique<TPackageSet>();
        FPackages->Load(VANTOR_PACKAGE_FILE);
        WindowTest::SetUp();
        // FPackages keeps ownership, so the set must outlive the window's use of this pointer.
        Window().SetPackages(FPackages.get());
    }

    void TearDown() override
    {
        // The base tear-down goes first: resetting the set before it would leave the window with a
        // dangling pointer while it is torn down.
        WindowTest::TearDown();
        FPackages.reset();
    }

    // Opens Help, then Packages..., with the mouse.
    gui::TPackagesDialog& OpenDialog()
    {
        QMenuBar* bar = Window().menuBar();
        QMenu* help = bar->findChild<QMenu*>("helpMenu");
        // An ASSERT macro returns without a value, so it cannot stand in a function that returns a
        // reference; hence EXPECT here and below.
        EXPECT_NE(help, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        QAction* packages = help->findChild<QAction*>("packagesAction");
        EXPECT_NE(packages, nullptr);
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(packages).center());
        // The click has returned with the dialog still open, so a test can go on using the grid
        // beside it. The search finds the dialog only as a descendant of the window.
        auto* dialog = Window().findChild<gui::TPackagesDialog*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return *dialog;
    }

    std::string EditorOf(const std::string& path)
    {
        const TInspectorRow* row = Window().Model().FindRow(path);
        // "no row" keeps a missing row apart from a row with the wrong editor when a comparison
        // fails.
        return row ? TInspectorModel::GetEditorClassName(*row) : "no row";
    }

    static std::vector<std::string> Listed(const gui::TPackagesDialog& dialog)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog.List().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.List().topLevelItem(i);
            // Joins the three columns with spaces, giving name, version and file, as in the lines
            // the tests expect.
            lines.push_back((item->text(0) + " " + item->text(1) + " " + item->text(2)).toStdString());
        }
        return lines;
    }

    std::unique_ptr<TPackageSet> FPackages;
};

TEST_F(PackagesDialogTest, UnloadLoadAndReloadChangeTheEditorsOfTheRowsShown)
{
    Select({ "Sample1" });
    ASSERT_EQ(EditorOf("Width"), "TIntegerExpressionProperty");
    gui::TPackagesDialog& dialog = OpenDialog();
    // Taken from the loaded package and copied now, since the package object is gone after Unload
    // while the text is compared again after Load and Reload.
    const std::string own = FPackages->Packages().front()->Version() + " " + VANTOR_PACKAGE_FILE;
    EXPECT_EQ(Listed(dialog), (std::vector<std::string> { "Vantor52 " + own }));

    // An open edit is written before the package goes.
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "Width div 2");
    QTest::mouseClick(&dialog.UnloadButton(), Qt::LeftButton);
    // Width was 100, so "Width div 2" gives 50. The expression needs the package's editor, so the
    // write has to come before the unload.
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 50);
    EXPECT_EQ(Grid().Editor(), nullptr);
    EXPECT_TRUE(Listed(dialog).empty());
    EXPECT_FALSE(dialog.UnloadButton().isEnabled());
    // Without the package the same property falls back to the plain integer editor, and its row
    // stays in the grid.
    EXPECT_EQ(EditorOf("Width"), "TIntegerProperty");
    EXPECT_GE(Line("Width"), 0);

    // Supplies the path that Load would otherwise ask the user for, so the click runs through
    // without a file dialog.
    dialog.SetFileChooser([] { return QString(VANTOR_PACKAGE_FILE); });
    QTest::mouseClick(&dialog.LoadButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ErrorText(), "");
    EXPECT_EQ(Listed(dialog), (std::vector<std::string> { "Vantor52 " + own }));
    EXPECT_EQ(EditorOf("Width"), "TIntegerExpressionProperty");

    QTest::mouseClick(&dialog.ReloadButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ErrorText(), "");
    EXPECT_EQ(Listed(dialog), (std::vector<std::string> { "Vantor52 " + own }));
    // A row within Color, so its sub-rows must be there again after the reload too.
    EXPECT_EQ(EditorOf("Color.Red"), "TRedElementProperty");
}

TEST_F(PackagesDialogTest, AFailedChangeIsShownAndLosesNothing)
{
    Select({ "Sample1" });
    gui::TPackagesDialog& dialog = OpenDialog();
    // A file that is no package: the dialog says so, the package stays.
    dialog.SetFileChooser([] { return QString(VANTOR_NOT_A_PACKAGE); });
    QTest::mouseClick(&dialog.LoadButton(), Qt::LeftButton);
    EXPECT_NE(dialog.ErrorText().toStdString().find("is not a package"), std::string::npos)
        << dialog.ErrorText().toStdString();
    EXPECT_EQ(Listed(dialog).size(), 1u);
    EXPECT_EQ(EditorOf("Width"), "TIntegerExpressionProperty");

    // A pending text that cannot be written keeps the package and the text.
    QLineEdit* edit = ClickValue("Width");
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "Width +");
    QTest::mouseClick(&dialog.UnloadButton(), Qt::LeftButton);
    EXPECT_NE(dialog.ErrorText().toStdString().find("Syntax error"), std::string::npos)
        << dialog.ErrorText().toStdString();
    EXPECT_EQ(Listed(dialog).size(), 1u);
    // ASSERT, because the next line dereferences the editor.
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), "Width +");
    EXPECT_EQ(Ord(Component("Sample1"), "Width"), 100);
    // Drops the text that cannot be written, so that no edit is pending when the window is torn
    // down.
    Grid().CancelEdit();
}

}
}
