#pragma once
// The user's settings. Registered defaults live in memory only and are never
// written; user values are kept, typed, in one JSON file in the XDG config
// folder, rewritten atomically on each change.
#include "Platform/ZError.h"

#include <QVariant>
#include <QVariantMap>
#include <mutex>

class UserDefaults {
public:
    static UserDefaults &standard();

    // The folder of the settings file: $ZELVIK_CONFIG_DIR when set, else the
    // XDG config folder's "zelvik". Setting it (tests) reloads the values.
    void setStorageFolder(const QString &folder);
    QString filePath() const;

    void registerDefaults(const QVariantMap &defaults);
    QVariantMap registeredDefaults() const;

    // The user value, else the registered default, else an invalid QVariant.
    QVariant objectForKey(const QString &key) const;
    bool hasUserValue(const QString &key) const;
    QStringList userKeys() const;

    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    float floatForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;

    // An invalid value removes the key. Returns false when the file could
    // not be written (the value is kept in memory; lastError says why).
    bool setObject(const QVariant &value, const QString &key);
    bool removeObjectForKey(const QString &key);
    ZError lastError() const;

private:
    UserDefaults();
    void load();
    bool save();

    mutable std::recursive_mutex _mutex;
    QString _folder;
    QVariantMap _registered;
    QVariantMap _values;
    ZError _lastError;
};
