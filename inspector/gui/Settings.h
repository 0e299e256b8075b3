#pragma once

// The inspector's settings file, which keeps the favourites and the
// window's layout between runs: "Vantor52/Inspector.ini" in the user's
// configuration folder, in the INI layout of Qt's settings classes, so
// that the file an earlier version wrote still loads.
//
// It is read and written like every other file of the program: only a
// plain file is read, up to a limit, and it is written through the atomic
// write. What this version does not know is written back as it was read,
// a damaged line too.

#include "platform/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace inspector::gui {

// The settings could not be written, or the file is not one to write over.
VCL_DECLARE_EXCEPTION(ESettingsError, vcl::EWriteError, "The settings were not saved")

// $XDG_CONFIG_HOME/Vantor52/Inspector.ini, else under ~/.config.
QString SettingsPath();

class TSettingsFile {
public:
    // The most that is read of a settings file.
    static constexpr uint64_t SizeLimit = uint64_t { 1 } << 20;

    // Reads the file; a missing one reads as empty. One that cannot be
    // read (a device, a pipe, a folder, one too large) reads as empty too,
    // and a damaged line as absent; Problem() tells the user why.
    explicit TSettingsFile(QString path = SettingsPath());

    const QString& Path() const { return FPath; }
    // What was not read, in the user's language; empty when all was read.
    const QString& Problem() const { return FProblem; }

    // The values of "Group/Name" keys, as Qt's settings would read them;
    // nothing where the file has none or one of another kind.
    std::optional<QString> Text(const QString& key) const;
    std::optional<QStringList> TextList(const QString& key) const;
    std::optional<QByteArray> Bytes(const QString& key) const;
    std::optional<int> Integer(const QString& key) const;

    void SetTextList(const QString& key, const QStringList& list);
    void SetBytes(const QString& key, const QByteArray& bytes);
    void SetInteger(const QString& key, int value);

    // Writes the file: the values set in place of those read, the rest as
    // it was. ESettingsError when the file is there but was not read (it
    // is left as it is) or cannot be written, with the system's reason.
    void Save() const;

private:
    // One line of the file with its line end, or a line set.
    struct TEntry {
        QByteArray Raw;
        QString Section;
        // Empty for what is no value: a section's header, a comment, a
        // blank or damaged line.
        QString Key;
        // The value's bytes, undecoded.
        QByteArray Value;
        bool Header = false;
    };

    void Parse(const QByteArray& content);
    const TEntry* Find(const QString& key) const;
    void Set(const QString& key, const QByteArray& value);

    QString FPath;
    QString FProblem;
    // False when the file is there but was not read: writing it would
    // lose what it holds.
    bool FReplaceable = true;
    std::vector<TEntry> FEntries;
};

// Reads the settings file as it is now, lets `change` set values and
// writes it, so that what another window or run wrote meanwhile stays.
// ESettingsError as Save() raises it.
void UpdateSettings(const std::function<void(TSettingsFile&)>& change, const QString& path = SettingsPath());

}
