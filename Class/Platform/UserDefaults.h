#pragma once
// The user's settings. Registered defaults live in memory only and are never
// written; user values are kept, typed, in one JSON file in the XDG config
// folder. A change is seen by every reader at once; the file is replaced by
// a complete, flushed copy on a writer thread of its own once the values
// have stayed unchanged for the write delay, so that a slider dragged for a
// while writes once, and at quit by synchronize. A value written by hand
// without its type tag reads as its JSON type.
//
// A settings file that does not read as a whole JSON object (cut short, with
// garbage after it) is kept aside as "settings.json.damaged" (with a time
// stamp when that name is taken) before anything writes, and the user values
// start empty. When it cannot be kept aside, nothing is written in this run.
// A file larger than 32 MiB (not read at all), or holding a value past its
// limit (a text or key longer than 4096 characters, data over 16 MiB, a list
// of more than 65536 values), is damaged in the same way.
#include "Platform/ZError.h"

#include <QVariant>
#include <QVariantMap>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Posted (sender: the defaults, on the thread that changed a value or on the
// writer thread) when a change could not be written after the last one was;
// "Description" in the user info says why. The next failures are not posted
// until a write works.
inline const QString UserDefaultsWriteFailedNotification = QStringLiteral("UserDefaultsWriteFailedNotification");

class UserDefaults {
public:
    static UserDefaults &standard();

    // The folder of the settings file: $ZELVIK_CONFIG_DIR when set, else the
    // XDG config folder's "zelvik". Setting it (tests) reloads the values:
    // the same folder after writing the changes not yet written, another one
    // without them.
    void setStorageFolder(const QString &folder);
    QString filePath() const;

    // Reads the file again when it changed since this process last read or
    // wrote it (edited by hand while the program runs), so that the next
    // read sees the edit; a change also looks first, so as not to write over it.
    void reloadIfChangedOnDisk();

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

    // An invalid value removes the key; the file is written later. Returns
    // false when the file cannot be written or its last write failed (the
    // value is kept in memory; lastError says why).
    bool setObject(const QVariant &value, const QString &key);
    bool removeObjectForKey(const QString &key);
    ZError lastError() const;

    // Writes the changes not yet written now, on the calling thread (at quit,
    // and where a value must be on disk before going on). True when the file
    // holds every value.
    bool synchronize();
    // How long the values stay unchanged before the writer writes them.
    static constexpr std::chrono::milliseconds defaultWriteDelay{500};
    void setWriteDelay(std::chrono::milliseconds delay);

    // Once after a damaged settings file was kept aside: what to tell the
    // user. Empty otherwise and on later calls.
    QString takeDamagedFileNotice();

    // The user values a settings file's text holds; nothing, with the reason,
    // when it is not a whole JSON object.
    static std::optional<QVariantMap> valuesFromSettingsText(const QByteArray &text, QString *reason = nullptr);

private:
    UserDefaults();
    ~UserDefaults();
    void load();
    void applyUnwrittenChanges();
    void keepDamagedFile(const QString &reason);
    // Writes the values as they are when called; the lock is held on entry
    // and exit but not while the file is written. Posts the first failure
    // when asked to.
    bool save(std::unique_lock<std::recursive_mutex> &lock, bool postFailure);
    void postWriteFailure(const QString &reason);
    ZError blockedWriteError() const;
    void runWriter();

    // What tells one version of the settings file from another.
    struct FileStamp {
        int64_t size = -1;   // no file
        int64_t modifiedNs = 0;
        uint64_t node = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp currentFileStamp() const;

    mutable std::recursive_mutex _mutex;
    QString _folder;
    QVariantMap _registered;
    QVariantMap _values;
    // The changes not yet on disk (an invalid value: removed), applied again
    // over the file when it is read again before they are written.
    QVariantMap _unwritten;
    uint64_t _changeSerial = 0;  // counts the changes
    std::chrono::steady_clock::time_point _lastChange;
    std::chrono::milliseconds _writeDelay = defaultWriteDelay;
    bool _writing = false;  // a write runs without the lock
    bool _stopping = false;
    std::condition_variable_any _changed;
    std::mutex _writeMutex;  // one write at a time
    std::thread _writer;
    ZError _lastError;
    bool _lastWriteFailed = false;
    bool _writesBlocked = false;
    QString _damagedFileNotice;
    FileStamp _fileStamp;
};
