/*
 * Keeps the pinned property paths in memory and in the settings file: the constructor loads them,
 * and each real change rewrites the whole list. Paths are compared by their PathKey, so two
 * spellings with one key are one pin.
 */
#include "inspector/gui/Favourites.h"

#include "inspector/gui/GridModel.h"
#include "inspector/gui/QtText.h"
#include "inspector/gui/Settings.h"

#include <algorithm>

namespace inspector::gui {

namespace {

const char* const Key = "Grid/Favourites";

}

TFavourites::TFavourites()
{
    const TSettingsFile settings;
    FReadProblem = settings.Problem();
    for (const QString& path : settings.TextList(Key).value_or(QStringList())) {
        const std::string text = FromQt(path.trimmed());
        // Blank entries and repeats are dropped, so the list holds one entry per key.
        if (!text.empty() && !Contains(text))
            FPaths.push_back(text);
    }
}

bool TFavourites::Contains(const std::string& path) const
{
    const std::string key = PathKey(path);
    return std::any_of(FPaths.begin(), FPaths.end(), [&](const std::string& pinned) { return PathKey(pinned) == key; });
}

void TFavourites::SetPinned(const std::string& path, bool pinned)
{
    // A path that is already in the wanted state causes no write.
    if (Contains(path) == pinned)
        return;
    if (pinned) {
        FPaths.push_back(path);
    } else {
        const std::string key = PathKey(path);
        std::erase_if(FPaths, [&](const std::string& entry) { return PathKey(entry) == key; });
    }
    Save();
}

void TFavourites::Save() const
{
    QStringList paths;
    for (const std::string& path : FPaths)
        paths << ToQt(path);
    UpdateSettings([&](TSettingsFile& settings) { settings.SetTextList(Key, paths); });
}

}
