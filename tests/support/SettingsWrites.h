#pragma once
// The settings file as the program leaves it on disk: how many times it was
// put in place (each write renames a complete copy over "settings.json"),
// and the values it holds.
#include <QString>
#include <QVariantMap>

namespace TestSupport {

class SettingsWrites {
public:
    // Counts from now the writes of the settings file in the folder.
    explicit SettingsWrites(const QString &folder);
    ~SettingsWrites();
    SettingsWrites(const SettingsWrites &) = delete;
    SettingsWrites &operator=(const SettingsWrites &) = delete;

    int count();

private:
    int _fd;
    int _count = 0;
};

// The values of the settings file at the path (none when it does not read).
QVariantMap settingsOnDisk(const QString &path);

}
