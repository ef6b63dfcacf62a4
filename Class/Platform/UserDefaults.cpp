/*
 * Keeps the program's settings in memory and writes them to a JSON file from a thread of its own.
 * load fills _values from the file; a change goes into _values and _unwritten and raises
 * _changeSerial, which wakes runWriter, and save writes once the changes have come to rest. Before
 * a change or a write the file is compared with its last known stamp, and if it differs it is read
 * again with the unwritten changes laid on top. A recursive mutex guards this state and is
 * released while the file is flushed. The destructor does not write, so synchronize has to come
 * before the exit.
 */
#include "Platform/UserDefaults.h"

#include "Platform/BackgroundPriority.h"
#include "Platform/Localization.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SafeFileWrite.h"
#include "Platform/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>
#include <sys/stat.h>

namespace {

// Each value is stored as {"t": type, "v": value} so types survive the trip.
QJsonValue encode(const QVariant &value)
{
    QJsonObject tagged;
    switch (value.typeId()) {
    case QMetaType::Bool:
        tagged = {{"t", "bool"}, {"v", value.toBool()}};
        break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
        // Stored as text because a JSON number is commonly read as a double, which is exact only
        // up to 2^53: 9007199254740993 would come back as 9007199254740992.
        tagged = {{"t", "int"}, {"v", QString::number(value.toLongLong())}};
        break;
    case QMetaType::Double: case QMetaType::Float:
        tagged = {{"t", "real"}, {"v", value.toDouble()}};
        break;
    case QMetaType::QByteArray:
        // JSON text cannot hold arbitrary bytes, so they go in as base64.
        tagged = {{"t", "data"}, {"v", QString::fromLatin1(value.toByteArray().toBase64())}};
        break;
    case QMetaType::QDateTime:
        // Stored in UTC, so that the moment survives a change of time zone: 14:00 at UTC+2 is
        // written as 12:00Z.
        tagged = {{"t", "date"}, {"v", value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
        break;
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        QJsonArray items;
        // Items carry tags of their own, so a list may mix types. A QStringList comes back from
        // the file as a QVariantList.
        for (const QVariant &item : value.toList())
            items.append(encode(item));
        tagged = {{"t", "array"}, {"v", items}};
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject items;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            items.insert(it.key(), encode(it.value()));
        tagged = {{"t", "dict"}, {"v", items}};
        break;
    }
    default:
        tagged = {{"t", "string"}, {"v", value.toString()}};
        break;
    }
    return tagged;
}

// Declared ahead because decode and decodeUntagged call each other: tagged and plain values may be
// nested in one another.
QVariant decode(const QJsonValue &json);

// A value without its type tag, as a user writes one by hand.
QVariant decodeUntagged(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        const double number = json.toDouble();
        // JSON does not tell 3 from 3.0, so a whole number becomes an integer and 2.5 stays real.
        // The bound lies just under 2^53 (about 9.007e15), below which a double holds whole
        // numbers exactly.
        const bool integral = std::trunc(number) == number && std::fabs(number) < 9.0e15;
        return integral ? QVariant(qint64(number)) : QVariant(number);
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Array: {
        QVariantList items;
        for (const QJsonValue &item : json.toArray())
            items.append(decode(item));
        return items;
    }
    case QJsonValue::Object: {
        QVariantMap items;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            items.insert(it.key(), decode(it.value()));
        return items;
    }
    default:
        return QVariant();
    }
}

QVariant decode(const QJsonValue &json)
{
    // Anything but an object gives an empty one here and so goes to decodeUntagged. Only an object
    // with exactly the two keys t and v, t being text, counts as tagged; any other object is read
    // as a plain dictionary.
    const QJsonObject tagged = json.toObject();
    if (tagged.size() != 2 || !tagged.value("t").isString() || !tagged.contains("v"))
        return decodeUntagged(json);
    const QString type = tagged.value("t").toString();
    const QJsonValue v = tagged.value("v");
    if (type == "bool")
        return v.toBool();
    if (type == "int")
        return v.toString().toLongLong();
    if (type == "real")
        return v.toDouble();
    if (type == "data")
        return QByteArray::fromBase64(v.toString().toLatin1());
    if (type == "date")
        return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (type == "array") {
        QVariantList items;
        for (const QJsonValue &item : v.toArray())
            items.append(decode(item));
        return items;
    }
    if (type == "dict") {
        QVariantMap items;
        const QJsonObject object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            items.insert(it.key(), decode(it.value()));
        return items;
    }
    // Reached by the tag "string" and by a tag not known here; a v that is not text gives an empty
    // string.
    return v.toString();
}

// A settings file larger than this, or holding a value past these limits,
// is no file this program writes: it is taken as damaged (kept aside, the
// defaults used, the user told once), and a file too large is not read at
// all. Paths, addresses and font names fit in a string; the playlist
// archive is the largest value.
constexpr qint64 kMaximumFileSize = 32 * 1024 * 1024;
// Counted in UTF-16 units; it holds for keys as well as for text values.
constexpr qsizetype kMaximumStringLength = 4096;
// Counted after the base64 is undone: 16 MiB of data takes about 21.3 MiB in the file, which still
// fits under the file limit.
constexpr qsizetype kMaximumDataBytes = 16 * 1024 * 1024;
// Holds for each list or dictionary by itself, not for the sum of nested ones.
constexpr qsizetype kMaximumListLength = 65536;

// Why a key or its decoded value passes its limit; empty when neither does.
QString entryOverLimit(const QString &key, const QVariant &value);

// Goes down through lists and dictionaries and stops at the first value past its limit. The limit
// itself still passes: a text of 4096 characters is accepted, one of 4097 is not. Numbers,
// booleans and dates have no limit.
QString valueOverLimit(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().size() > kMaximumStringLength
                   ? QStringLiteral("a text of %1 characters").arg(value.toString().size())
                   : QString();
    case QMetaType::QByteArray:
        return value.toByteArray().size() > kMaximumDataBytes
                   ? QStringLiteral("data of %1 bytes").arg(value.toByteArray().size())
                   : QString();
    case QMetaType::QVariantList: {
        const QVariantList items = value.toList();
        if (items.size() > kMaximumListLength)
            return QStringLiteral("a list of %1 values").arg(items.size());
        for (const QVariant &item : items)
            if (QString reason = valueOverLimit(item); !reason.isEmpty())
                return reason;
        return QString();
    }
    case QMetaType::QVariantMap: {
        const QVariantMap items = value.toMap();
        if (items.size() > kMaximumListLength)
            return QStringLiteral("a dictionary of %1 values").arg(items.size());
        for (auto it = items.begin(); it != items.end(); ++it)
            if (QString reason = entryOverLimit(it.key(), it.value()); !reason.isEmpty())
                return reason;
        return QString();
    }
    default:
        return QString();
    }
}

QString entryOverLimit(const QString &key, const QVariant &value)
{
    if (key.size() > kMaximumStringLength)
        return QStringLiteral("a key of %1 characters").arg(key.size());
    return valueOverLimit(value);
}

QString defaultFolder()
{
    // The variable names the settings folder itself; only the standard location gets "/zelvik"
    // added. An empty variable counts as unset.
    const QByteArray overridden = qgetenv("ZELVIK_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/zelvik";
}

}

UserDefaults &UserDefaults::standard()
{
    // Made at the first call, which reads the file and starts the writer thread; its destructor at
    // exit joins that thread.
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() : _folder(defaultFolder())
{
    // Read before the thread starts, so that nothing else touches the values yet.
    load();
    _writer = std::thread([this] {
        lowerThreadPriorityForBackgroundWork();
        runWriter();
    });
}

UserDefaults::~UserDefaults()
{
    {
        // Set under the mutex, so that the writer cannot check the flag, miss the notification and
        // then sleep on, which would leave join waiting.
        std::lock_guard guard(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _writer.join();
}

void UserDefaults::setStorageFolder(const QString &folder)
{
    std::unique_lock lock(_mutex);
    // Moving the settings (tests) tells no one of a failed write.
    if (folder == _folder)
        save(lock, false);
    else
        _unwritten.clear();
    // A write under way finishes in the folder it began in.
    _changed.wait(lock, [&] { return !_writing; });
    _folder = folder;
    load();
}

void UserDefaults::setWriteDelay(std::chrono::milliseconds delay)
{
    std::lock_guard guard(_mutex);
    _writeDelay = delay;
    _changed.notify_all();
}

// Waits for a change, then until no further change has come for _writeDelay, and saves. With a
// delay of 2 s, changes at 0 s and 1.5 s lead to one write at 3.5 s. The lock is held throughout
// except in the waits and where save lets it go.
void UserDefaults::runWriter()
{
    std::unique_lock lock(_mutex);
    uint64_t seen = 0;  // the serial at construction
    while (!_stopping) {
        // The serial is compared as well as the notification awaited, so a change made while save
        // had released the lock is not missed.
        _changed.wait(lock, [&] { return _stopping || _changeSerial != seen; });
        // Each change pushes the write back until the values rest.
        for (uint64_t serial = _changeSerial; !_stopping; serial = _changeSerial) {
            // False means the time ran out with the serial unchanged: the values have rested.
            // Otherwise the loop goes round with the new serial and a later deadline.
            if (!_changed.wait_until(lock, _lastChange + _writeDelay,
                                     [&] { return _stopping || _changeSerial != serial; }))
                break;
        }
        // At exit the program has written what it keeps (synchronize).
        if (_stopping)
            return;
        // Taken before save, which releases the lock on the way: a change made during the write
        // then differs from it and starts another round. After a failed write this thread waits
        // for the next change before it tries again.
        seen = _changeSerial;
        save(lock, true);
    }
}

QString UserDefaults::filePath() const
{
    // Locks again when the caller already holds the mutex, which is why the mutex has to be
    // recursive.
    std::lock_guard guard(_mutex);
    return _folder + "/settings.json";
}

UserDefaults::FileStamp UserDefaults::currentFileStamp() const
{
    struct stat info;
    // A missing file has the empty stamp, so one that stays missing does not count as changed.
    if (::stat(QFile::encodeName(filePath()).constData(), &info) != 0)
        return {};
    // The time is in nanoseconds: 5 s and 20 ns give 5000000020. The inode tells a file renamed
    // into place from the one before, even at equal size and time.
    return {int64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            uint64_t(info.st_ino)};
}

// setObject and save call this first, so that an edit from outside is merged instead of
// overwritten. objectForKey does not look at the disk.
void UserDefaults::reloadIfChangedOnDisk()
{
    std::lock_guard guard(_mutex);
    // While the writer replaces the file, the change on disk is its own.
    if (_writing || currentFileStamp() == _fileStamp)
        return;
    zLog("UserDefaults: %s changed on disk; read again", qUtf8Printable(filePath()));
    load();
}

// Resets the values and the failure state and reads the file anew. Each way out lays the unwritten
// changes over the result, so that a missing, damaged or unreadable file does not lose them.
void UserDefaults::load()
{
    _values.clear();
    _writesBlocked = false;
    _lastWriteFailed = false;
    _damagedFileNotice.clear();
    const QString path = filePath();
    SafeFileWrite::removeStaleTemporaryFiles(path);
    // This stamp stands when the file is missing or cannot be read; the other paths take it again
    // at their end.
    _fileStamp = currentFileStamp();
    QFile file(path);
    if (!file.exists()) {
        applyUnwrittenChanges();
        return;
    }
    // A file far larger than any settings this program writes is not read.
    if (file.size() > kMaximumFileSize) {
        keepDamagedFile(QStringLiteral("%1 bytes, more than the %2 a settings file may have")
                            .arg(file.size())
                            .arg(kMaximumFileSize));
        // keepDamagedFile may have renamed the file away. With the old stamp the next check would
        // see a change on disk and load again, which clears the notice before anyone has taken it.
        _fileStamp = currentFileStamp();
        applyUnwrittenChanges();
        return;
    }
    // A file that is there but cannot be read is not replaced either.
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray text = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        zLog("UserDefaults: cannot read %s: %s; the settings are not saved in this run", qUtf8Printable(path),
             qUtf8Printable(file.errorString()));
        // save and setObject report a failure while this is set and leave the file as it is.
        _writesBlocked = true;
        applyUnwrittenChanges();
        return;
    }
    file.close();
    QString reason;
    // All or nothing: one value past its limit gives up the whole file, not just that value.
    if (std::optional<QVariantMap> values = valuesFromSettingsText(text, &reason))
        _values = std::move(*values);
    else
        keepDamagedFile(reason);
    _fileStamp = currentFileStamp();
    applyUnwrittenChanges();
}

void UserDefaults::applyUnwrittenChanges()
{
    for (auto it = _unwritten.begin(); it != _unwritten.end(); ++it) {
        // An invalid variant in _unwritten marks a key that was removed; without it the key would
        // come back from the file.
        if (it.value().isValid())
            _values.insert(it.key(), it.value());
        else
            _values.remove(it.key());
    }
}

// Returns the decoded values, or nothing with the reason if the text is not JSON, is not an object
// or holds an entry past its limit. The reason pointer may be null.
std::optional<QVariantMap> UserDefaults::valuesFromSettingsText(const QByteArray &text, QString *reason)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (reason)
            *reason = parseError.error != QJsonParseError::NoError
                          ? QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)
                          : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    QVariantMap values;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QVariant value = decode(it.value());
        if (const QString over = entryOverLimit(it.key(), value); !over.isEmpty()) {
            // The key is cut to 64 characters, as it may be the overlong part itself.
            if (reason)
                *reason = QStringLiteral("the value of %1 is %2").arg(it.key().left(64), over);
            return std::nullopt;
        }
        values.insert(it.key(), value);
    }
    return values;
}

void UserDefaults::keepDamagedFile(const QString &reason)
{
    const QString path = filePath();
    QString kept = path + ".damaged";
    // The first damaged file gets the plain name; a later one gets the time added, so that the
    // earlier copy stays. QFile::rename does not replace an existing file.
    if (QFile::exists(kept))
        kept += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss-zzz"));
    if (!QFile::rename(path, kept)) {
        // Writing now would destroy the only copy of the user's settings.
        _writesBlocked = true;
        zLog("UserDefaults: %s is damaged (%s) and cannot be kept aside; the settings are not saved in this run",
             qUtf8Printable(path), qUtf8Printable(reason));
        _damagedFileNotice = ZLocalized("The settings file is damaged; the default settings are used and "
                                        "changes are not saved.");
        return;
    }
    zLog("UserDefaults: %s is damaged (%s); kept as %s, starting with the default settings", qUtf8Printable(path),
         qUtf8Printable(reason), qUtf8Printable(kept));
    _damagedFileNotice = ZLocalized("The settings file was damaged and the default settings are used. "
                                    "The damaged file was kept as %@.")
                             .replace(QLatin1String("%@"), QFileInfo(kept).fileName());
}

// Writes all values to the file if some change is unwritten, and returns whether the settings are
// saved. The caller must hold the mutex exactly once through lock: the mutex is recursive, and a
// second hold would keep it locked during the flush. With postFailure false, a failed write is
// recorded but not announced.
bool UserDefaults::save(std::unique_lock<std::recursive_mutex> &lock, bool postFailure)
{
    // The writer thread and synchronize can both get here; only one write runs at a time.
    _changed.wait(lock, [&] { return !_writing; });
    // An edit made by hand since the last read is kept, under the changes.
    reloadIfChangedOnDisk();
    // The writer thread also ends here when synchronize has already written the change that woke
    // it.
    if (_unwritten.isEmpty())
        return !_lastWriteFailed;
    // setObject has told of a file that must not be replaced.
    if (_writesBlocked) {
        _lastError = blockedWriteError();
        _lastWriteFailed = true;
        return false;
    }
    QJsonObject root;
    for (auto it = _values.begin(); it != _values.end(); ++it)
        root.insert(it.key(), encode(it.value()));
    // Remembered with the copy of the values, to tell after the write whether anything changed
    // meanwhile.
    const uint64_t serial = _changeSerial;
    const QString folder = _folder;
    const QString path = filePath();
    // Readers and writers of values go on while the copy is flushed.
    _writing = true;
    lock.unlock();
    QDir().mkpath(folder);
    const std::optional<QString> failure = SafeFileWrite::replaceFileContents(path, QJsonDocument(root).toJson());
    lock.lock();
    _writing = false;
    // Wakes those waiting for _writing to end: another save, or setStorageFolder.
    _changed.notify_all();
    // Only the first of a row of failures is announced; a successful write or a new load ends the
    // row.
    const bool firstFailure = failure && !_lastWriteFailed;
    _lastWriteFailed = failure.has_value();
    if (failure) {
        _lastError = ZError{"UserDefaults", 1, *failure};
    } else {
        // Without the new stamp, the next check would take this write for an edit from outside.
        _fileStamp = currentFileStamp();
        // If the copy was made at serial 7 and setObject has raised it to 8, the newest change is
        // not in the file. The whole list then stays, and writing some entries twice does no harm.
        if (serial == _changeSerial)
            _unwritten.clear();
    }
    // Posted with the lock released, so that other threads can use the settings meanwhile.
    if (firstFailure && postFailure) {
        lock.unlock();
        postWriteFailure(*failure);
        lock.lock();
    }
    return !failure;
}

ZError UserDefaults::blockedWriteError() const
{
    // Code 2 stands for a file that must not be replaced, code 1 in save for a write that failed.
    return ZError{"UserDefaults", 2, filePath() + ": damaged or unreadable, left as it is"};
}

void UserDefaults::postWriteFailure(const QString &reason)
{
    zLog("UserDefaults: %s", qUtf8Printable(reason));
    NotificationCenter::defaultCenter().post(UserDefaultsWriteFailedNotification, this,
                                             {{QStringLiteral("Description"), reason}});
}

// Writes at once on the calling thread, without the writer's delay, and returns whether that
// worked.
bool UserDefaults::synchronize()
{
    std::unique_lock lock(_mutex);
    return save(lock, true);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    std::lock_guard guard(_mutex);
    // Adds to what is registered; a key given again takes the newer default. Defaults are kept
    // apart from _values, so save does not write them.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        _registered.insert(it.key(), it.value());
}

QVariantMap UserDefaults::registeredDefaults() const
{
    std::lock_guard guard(_mutex);
    return _registered;
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    std::lock_guard guard(_mutex);
    // The user's value hides the registered default. A key found in neither gives an invalid
    // variant, which the typed getters turn into false, 0 or an empty value.
    auto it = _values.find(key);
    if (it != _values.end())
        return it.value();
    return _registered.value(key);
}

bool UserDefaults::hasUserValue(const QString &key) const
{
    std::lock_guard guard(_mutex);
    return _values.contains(key);
}

QStringList UserDefaults::userKeys() const
{
    std::lock_guard guard(_mutex);
    return _values.keys();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        // For text, as a hand-edited file may hold: "YES", " true " and "2" are true, "no" and "0"
        // are false.
        return text == "yes" || text == "true" || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // The fraction is cut off, not rounded: 2.9 gives 2 and -2.9 gives -2. Text goes through a
    // double for the same result, so "3.7" gives 3.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return qint64(value.toDouble());
    if (value.typeId() == QMetaType::QString)
        return qint64(value.toString().trimmed().toDouble());
    return value.toLongLong();
}

float UserDefaults::floatForKey(const QString &key) const
{
    return float(doubleForKey(key));
}

double UserDefaults::doubleForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble();
    return value.toDouble();
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // Only text, numbers and booleans have a text form here, such as "5" or "true"; data, dates,
    // lists and dictionaries give a null string.
    switch (value.typeId()) {
    case QMetaType::QString: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::Double: case QMetaType::Bool:
        return value.toString();
    default:
        return {};
    }
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // Checked by type, because toByteArray would also turn a text into bytes.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    return objectForKey(key).toList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    return objectForKey(key).toMap();
}

// Changes the value in memory and leaves the file to the writer thread. The result tells whether
// the last write known so far failed; true does not mean that this value is on disk yet.
bool UserDefaults::setObject(const QVariant &value, const QString &key)
{
    bool blockedFirst;
    QString reason;
    bool writable;
    {
        std::lock_guard guard(_mutex);
        // Done before the change, so that the new value lands on top of what the file now holds.
        reloadIfChangedOnDisk();
        if (!value.isValid())
            _values.remove(key);
        else
            _values.insert(key, value);
        _unwritten.insert(key, value);
        ++_changeSerial;
        _lastChange = std::chrono::steady_clock::now();
        // Wakes the writer, or moves its deadline back if it is already waiting for the values to
        // rest.
        _changed.notify_all();
        // A file that must not be replaced fails at once, without a write.
        blockedFirst = _writesBlocked && !_lastWriteFailed;
        if (_writesBlocked) {
            _lastError = blockedWriteError();
            _lastWriteFailed = true;
        }
        writable = !_lastWriteFailed;
        reason = _lastError.description;
    }
    // Posted after the guard is gone, with the reason copied while it was held.
    if (blockedFirst)
        postWriteFailure(reason);
    return writable;
}

bool UserDefaults::removeObjectForKey(const QString &key)
{
    // An invalid variant means removal; a registered default for the key then shows again.
    return setObject(QVariant(), key);
}

ZError UserDefaults::lastError() const
{
    std::lock_guard guard(_mutex);
    return _lastError;
}

QString UserDefaults::takeDamagedFileNotice()
{
    std::lock_guard guard(_mutex);
    // Hands the notice over once; the next call gets an empty string unless a load has set a new
    // one.
    return std::exchange(_damagedFileNotice, QString());
}
