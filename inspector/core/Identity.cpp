/*
 * Gives Qt its application-wide name, version and organisation, which a default-constructed
 * QSettings needs to have been set beforehand.
 */
#include "inspector/core/Identity.h"

#include <QCoreApplication>

namespace inspector {

void SetUpApplicationIdentity(const char* version)
{
    QCoreApplication::setApplicationName(QStringLiteral("vantor-inspector"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version));
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor52"));
}

}
