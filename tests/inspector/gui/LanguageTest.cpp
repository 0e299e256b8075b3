// The window in German: the inspector's own texts, Qt's texts in its
// standard buttons, and the month names, from the catalogs the program
// installs for --lang de.

#include "WindowTestSupport.h"

#include "inspector/core/Language.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"

#include <QAccessible>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <sstream>

namespace {

using namespace inspector;
using namespace inspector::testing;

class LanguageTest : public WindowTest {
protected:
    void SetUp() override
    {
        std::ostringstream warnings;
        ASSERT_TRUE(InstallLanguage("de", { QCoreApplication::applicationDirPath().toStdString() }, warnings))
            << warnings.str();
        WindowTest::SetUp();
    }

    // The other tests of this program run in English.
    void TearDown() override
    {
        WindowTest::TearDown();
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        vcl::SetUILanguage("");
        QLocale::setDefault(QLocale::c());
        vcl::FormatSettings() = vcl::TFormatSettings();
    }
};

TEST_F(LanguageTest, TheWindowsMenusBoxesAndMonthsAreGerman)
{
    QStringList menus;
    for (QAction* action : Window().menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({ "&Datei", "&Bearbeiten", "&Hilfe" }));
    EXPECT_EQ(Window().FilterBox().placeholderText(), "Eigenschaften filtern");
    EXPECT_EQ(vcl::LongMonthNames()[2], "März");
    // The grid's own texts, as a screen reader reads them.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(QAccessible::Name), "Eigenschaften");

    // The box about unsaved changes, with Qt's own buttons in German.
    TypeValue("Width", "120");
    ASSERT_TRUE(Window().IsModified());
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = true;
        EXPECT_EQ(box->text(), "Das Formular hat Änderungen, die nicht gespeichert sind.");
        QStringList buttons;
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove('&');
        EXPECT_TRUE(buttons.contains("Abbrechen")) << buttons.join(", ").toStdString();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(Window().MayDiscardChanges());
    EXPECT_TRUE(asked);
}

}
