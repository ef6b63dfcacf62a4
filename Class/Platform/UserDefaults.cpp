#include "Platform/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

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
        tagged = {{"t", "int"}, {"v", QString::number(value.toLongLong())}};
        break;
    case QMetaType::Double: case QMetaType::Float:
        tagged = {{"t", "real"}, {"v", value.toDouble()}};
        break;
    case QMetaType::QByteArray:
        tagged = {{"t", "data"}, {"v", QString::fromLatin1(value.toByteArray().toBase64())}};
        break;
    case QMetaType::QDateTime:
        tagged = {{"t", "date"}, {"v", value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
        break;
    case QMetaType::QVariantList: case QMetaType::QStringList: {
        QJsonArray items;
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

QVariant decode(const QJsonValue &json)
{
    const QJsonObject tagged = json.toObject();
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
    return v.toString();
}

QString defaultFolder()
{
    const QByteArray overridden = qgetenv("ZELVIK_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/zelvik";
}

}

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() : _folder(defaultFolder())
{
    load();
}

void UserDefaults::setStorageFolder(const QString &folder)
{
    std::lock_guard guard(_mutex);
    _folder = folder;
    load();
}

QString UserDefaults::filePath() const
{
    std::lock_guard guard(_mutex);
    return _folder + "/settings.json";
}

void UserDefaults::load()
{
    _values.clear();
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it)
        _values.insert(it.key(), decode(it.value()));
}

bool UserDefaults::save()
{
    QJsonObject root;
    for (auto it = _values.begin(); it != _values.end(); ++it)
        root.insert(it.key(), encode(it.value()));
    QDir().mkpath(_folder);
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(root).toJson()) < 0
        || !file.commit()) {
        _lastError = ZError{"UserDefaults", 1, filePath() + ": " + file.errorString()};
        return false;
    }
    return true;
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    std::lock_guard guard(_mutex);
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
        return text == "yes" || text == "true" || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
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

bool UserDefaults::setObject(const QVariant &value, const QString &key)
{
    std::lock_guard guard(_mutex);
    if (!value.isValid())
        _values.remove(key);
    else
        _values.insert(key, value);
    return save();
}

bool UserDefaults::removeObjectForKey(const QString &key)
{
    return setObject(QVariant(), key);
}

ZError UserDefaults::lastError() const
{
    std::lock_guard guard(_mutex);
    return _lastError;
}
