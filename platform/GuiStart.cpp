#include "GuiStart.h"

#include "DesktopPart.h"
#include "WidgetSet.h"

#include <QCoreApplication>
#include <QVariant>

#include <utility>

namespace vcl {

namespace {

std::function<void()>& Starter()
{
    static std::function<void()> starter;
    return starter;
}

TDesktopPart* GDesktopPart = nullptr;

// Asked by class name, so that the class library need not link the GUI
// modules to tell the application objects apart.
bool HaveApplicationOf(const char* className)
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->inherits(className);
}

}

void SetDesktopPart(TDesktopPart* part)
{
    GDesktopPart = part;
}

TDesktopPart& DesktopPart()
{
    return WidgetSetPart(GDesktopPart, "desktop");
}

void SetGuiApplicationStarter(std::function<void()> start)
{
    Starter() = std::move(start);
}

bool GuiApplicationPending()
{
    return Starter() && !HaveApplicationOf("QApplication");
}

void RequireGuiApplication()
{
    if (!GuiApplicationPending())
        return;
    // The starter gives up the core application for the GUI one the widget
    // set makes: a widget set that cannot be loaded is reported before, and
    // the core application and the starter stay.
    LoadWidgetSet();
    std::function<void()>& starter = Starter();
    // Taken first, so that what the new application does cannot start
    // another.
    const std::function<void()> start = std::exchange(starter, nullptr);
    start();
}

std::unique_ptr<QCoreApplication> MakeGuiApplication(int& argc, char** argv)
{
    return DesktopPart().MakeApplication(argc, argv);
}

std::string GuiPlatformName()
{
    // The GUI application publishes its platform's name as a property.
    if (!HaveApplicationOf("QGuiApplication"))
        return {};
    return QCoreApplication::instance()->property("platformName").toString().toStdString();
}

}
