/*
 * Reads name, version and document types from the embedded property list and answers queries from
 * that one result. Every function goes through bundleInfo, whose first call does the reading.
 */
#include "ZelvikApp.h"

#include "Platform/PropertyList.h"

#include <QVariantMap>
#include <utility>
#include <vector>

namespace {

struct BundleInfo {
    QString name;
    QString version;
    std::vector<std::pair<QString, QStringList>> documentTypes;  // type name, extensions
};

BundleInfo readBundleInfo()
{
    BundleInfo info;
    // If the list cannot be read, the map is empty, and the name, version and document types come
    // out empty instead of failing.
    const QVariantMap root = PropertyList::read(QStringLiteral(":/Info.plist")).value_or(QVariant()).toMap();
    info.name = root.value(QStringLiteral("CFBundleName")).toString();
    info.version = root.value(QStringLiteral("CFBundleVersion")).toString();
    for (const QVariant &type : root.value(QStringLiteral("CFBundleDocumentTypes")).toList()) {
        const QVariantMap entry = type.toMap();
        info.documentTypes.emplace_back(entry.value(QStringLiteral("CFBundleTypeName")).toString(),
                                        entry.value(QStringLiteral("CFBundleTypeExtensions")).toStringList());
    }
    return info;
}

const BundleInfo &bundleInfo()
{
    // A local static is initialised once, even when several threads make the first call together.
    static const BundleInfo info = readBundleInfo();
    return info;
}

}

namespace ZApp {

QString localizedAppName()
{
    const QString &name = bundleInfo().name;
    return name.isEmpty() ? QStringLiteral("Zelvik") : name;
}

QString appVersion()
{
    return bundleInfo().version;
}

QStringList supportedFileExtensionsWithPrefix(const QString &prefix)
{
    QStringList extensions;
    // An extension listed under two matching types appears twice, and an empty prefix matches
    // every type.
    for (const auto &[typeName, typeExtensions] : bundleInfo().documentTypes)
        if (typeName.startsWith(prefix))
            extensions += typeExtensions;
    return extensions;
}

}
