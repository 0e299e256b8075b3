#include "inspector/gui/Desktop.h"

#include <QApplication>

namespace inspector::gui {

void SetUpDesktopIdentity(const char* version)
{
    QApplication::setApplicationName(QStringLiteral("vantor-inspector"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantor52 Inspector"));
    QApplication::setApplicationVersion(QString::fromLatin1(version));
    QApplication::setOrganizationName(QStringLiteral("Vantor52"));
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
