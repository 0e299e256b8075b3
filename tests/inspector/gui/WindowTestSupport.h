#pragma once

// The inspector's window on the demo form with the package's editors, as
// the program shows it, and the clicks and keys the window tests send.

#include "inspector/core/DemoForm.h"
#include "inspector/core/PackageHost.h"
#include "inspector/gui/InspectorWindow.h"
#include "inspector/gui/PropertyGrid.h"
#include "inspector/gui/ValueEditor.h"
#include "inspector/gui/ValueList.h"
#include "platform/TypInfo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace inspector::testing {

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Package() = std::make_unique<TPackageHost>(VANTOR_PACKAGE_FILE); }
    static void TearDownTestSuite() { Package().reset(); }

    void SetUp() override
    {
        // The window's settings (its favourites) go to a folder of the test's own.
        ASSERT_TRUE(FSettings.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FSettings.path()));
        SetUpSettings();
        FWindow = std::make_unique<gui::TInspectorWindow>(CreateDemoForm(), QString(), false);
        FWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    void TearDown() override
    {
        // Nothing may ask about unsaved changes on the way out.
        FWindow->Document().SetClean();
        FWindow.reset();
    }

    // Before the window opens: a test may put a settings file in place.
    virtual void SetUpSettings() { }
    // The settings file the window reads and writes.
    QString SettingsFile() const { return FSettings.path() + "/Vantor52/Inspector.ini"; }

    gui::TInspectorWindow& Window() { return *FWindow; }
    gui::TPropertyGrid& Grid() { return FWindow->Grid(); }
    vcl::TComponent& Component(const std::string& name) { return *FWindow->Model().FindComponent(name); }

    void Select(const std::vector<std::string>& names)
    {
        std::vector<vcl::TPersistent*> selection;
        for (const std::string& name : names)
            selection.push_back(&Component(name));
        FWindow->Select(std::move(selection));
    }

    static int64_t Ord(vcl::TObject& object, const char* name)
    {
        return vcl::GetOrdProp(&object, vcl::GetPropInfo(&object, name));
    }

    // The grid line that shows the row; fails the test when none does.
    int Line(const std::string& path)
    {
        const int line = Grid().Lines().IndexOf(path);
        EXPECT_GE(line, 0) << "no line shows " << path;
        return line;
    }

    // Clicks the row's value cell, which opens the in-place editor there.
    QLineEdit* ClickValue(const std::string& path)
    {
        EXPECT_TRUE(Grid().SetCurrentPath(path)) << path;
        const int line = Line(path);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().ValueRect(line).center());
        EXPECT_NE(Grid().Editor(), nullptr) << "no editor opened on " << path;
        return Grid().Editor() ? Grid().Editor()->LineEdit() : nullptr;
    }

    // Types the text into the row's value cell and presses Enter.
    void TypeValue(const std::string& path, const QString& text)
    {
        QLineEdit* edit = ClickValue(path);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Types into the open editor and lets the event loop run until the
    // preview of the text has come, as it does with the next frame.
    void TypeAndPreview(QLineEdit* edit, const QString& text)
    {
        QTest::keyClicks(edit, text);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Grid().Editing().PreviewPending(); }))
            << "no preview came for " << text.toStdString();
    }

    // Opens the row's value list with its drop-down button.
    gui::TValueList* DropDown(const std::string& path)
    {
        ClickValue(path);
        gui::TValueEditor* editor = Grid().Editor();
        if (!editor || !editor->DropDownButton()) {
            ADD_FAILURE() << path << " has no drop-down button";
            return nullptr;
        }
        QTest::mouseClick(editor->DropDownButton(), Qt::LeftButton);
        gui::TValueList* list = Grid().ValueList();
        EXPECT_TRUE(list && list->isVisible()) << "no value list opened on " << path;
        return list;
    }

    // The value list's entries in the order they show.
    static std::vector<std::string> Entries(gui::TValueList& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.count(); ++i)
            entries.push_back(list.item(i)->data(Qt::UserRole).toString().toStdString());
        return entries;
    }

    static void ClickEntry(gui::TValueList& list, const std::string& entry)
    {
        const QList<QListWidgetItem*> found = list.findItems(QString::fromStdString(entry), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.front()).center());
    }

    // Opens the row's context menu with a right click and picks the action
    // (by its object name); `enabled` tells whether the menu offered it.
    void PickFromMenu(int line, const char* action, bool* enabled = nullptr)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = true;
            QAction* found = menu->findChild<QAction*>(action);
            ASSERT_NE(found, nullptr) << action;
            if (enabled)
                *enabled = found->isEnabled();
            if (found->isEnabled())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
            else
                menu->close();
        });
        const QPoint at = Grid().NameRect(line).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Grid().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Grid().viewport(), &event);
        EXPECT_TRUE(shown) << "no menu opened";
    }

private:
    static std::unique_ptr<TPackageHost>& Package()
    {
        static std::unique_ptr<TPackageHost> package;
        return package;
    }

    QTemporaryDir FSettings;
    std::unique_ptr<gui::TInspectorWindow> FWindow;
};

}
