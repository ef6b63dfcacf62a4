#pragma once
// Facts of the application bundle, read from the resource ":/Info.plist".
#include <QString>
#include <QStringList>

namespace ZApp {

// "CFBundleName" of the bundle information, "Zelvik" when it has none.
QString localizedAppName();
// "CFBundleVersion" of the bundle information.
QString appVersion();

// The extensions of every document type whose "CFBundleTypeName" begins with
// prefix, in declaration order ("Movie-", "Subtitle-"). The document types
// are read once and kept.
QStringList supportedFileExtensionsWithPrefix(const QString &prefix);

}
