#pragma once

// The pinned rows: property paths ("Height", "Font.Size") shown in a
// section at the top of the grid for every selection that has them, kept
// between runs in the user's settings file.

#include <QString>

#include <string>
#include <vector>

namespace inspector::gui {

class TFavourites {
public:
    // Reads the pinned paths from the settings file.
    TFavourites();
    // Why the settings were not read, or some of them; empty when they were.
    const QString& ReadProblem() const { return FReadProblem; }

    // In the order they were pinned.
    const std::vector<std::string>& Paths() const { return FPaths; }
    bool Contains(const std::string& path) const;
    // Pins or unpins the path and writes the settings at once. The pin
    // holds for this run when they cannot be written: ESettingsError.
    void SetPinned(const std::string& path, bool pinned);

private:
    void Save() const;

    std::vector<std::string> FPaths;
    QString FReadProblem;
};

}
