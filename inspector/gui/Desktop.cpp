/*
 * Names the running Qt application, first through the core's identity and then with the names a
 * desktop shows, and sets its window icon in a separate call.
 */
#include "inspector/gui/Desktop.h"

#include "inspector/core/Identity.h"

#include <QApplication>

namespace inspector::gui {

void SetUpDesktopIdentity(const char* version)
{
    SetUpApplicationIdentity(version);
    QApplication::setApplicationDisplayName(QStringLiteral("Vantor52 Inspector"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantor-inspector"));
}

void SetUpWindowIcon()
{
    QApplication::setWindowIcon(ApplicationIcon());
}

QIcon ApplicationIcon()
{
    return QIcon(QStringLiteral(":/vantor-inspector.svg"));
}

}
