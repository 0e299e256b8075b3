#pragma once

// The inspector's settings file, which keeps the favourites and the
// window's layout between runs ("Vantor52/Inspector.ini" in the user's
// configuration folder).

#include <QSettings>

namespace inspector::gui {

inline QSettings OpenSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Vantor52", "Inspector");
}

}
