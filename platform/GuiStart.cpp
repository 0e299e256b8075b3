#include "GuiStart.h"

#include <QApplication>

#include <utility>

namespace vcl {

namespace {

std::function<void()>& Starter()
{
    static std::function<void()> starter;
    return starter;
}

}

void SetGuiApplicationStarter(std::function<void()> start)
{
    Starter() = std::move(start);
}

bool GuiApplicationPending()
{
    return Starter() && !qobject_cast<QApplication*>(QCoreApplication::instance());
}

void RequireGuiApplication()
{
    if (!GuiApplicationPending())
        return;
    std::function<void()>& starter = Starter();
    // Taken first, so that what the new application does cannot start
    // another.
    const std::function<void()> start = std::exchange(starter, nullptr);
    start();
}

}
