#pragma once
// Asks the update server whether a newer version exists. The server's
// resource "latest" answers with two blank-separated parts: the newest
// version (dot-separated numbers) and the address to download it from.
// Anything else (another first part, bytes that are not UTF-8, a reply cut
// at the fetch's size limit) is not understood.
// A checker lives for one check; checkUpdate blocks, so it runs on a worker.
#include "Platform/HttpGet.h"
#include "Platform/ZError.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

class UpdateChecker {
public:
    enum Result { Failed = 0, NoUpdate = 1, NewVersion = 2 };

    // The fetch gives up after this long.
    static constexpr int timeoutSeconds = 10;
    static inline const QString errorDomain = QStringLiteral("ZelvikUpdateErrorDomain");

    // The own version and both addresses from the application and the
    // settings ("UpdateServerURL", "UpdatePageURL"; both empty by default).
    // Without a download page the server's address stands for it.
    UpdateChecker();
    UpdateChecker(const QString &currentVersion, const QUrl &serverURL, const QUrl &homepageURL);

    // No update server is set: nothing may be asked.
    bool hasServer() const { return !_serverURL.isEmpty(); }
    // The resource fetched: "latest" at the root of the update server.
    QUrl latestURL() const;

    // Fetches and judges the reply; the result code, with *error set on
    // Failed. *cancel (may be null) abandons the fetch at once.
    int checkUpdate(ZError *error, HttpGetCancel *cancel = nullptr);
    // Judges a reply already fetched.
    int checkReply(const HttpGetReply &reply, ZError *error);

    const QString &currentVersion() const { return _currentVersion; }
    const QString &newVersion() const { return _newVersion; }
    const QUrl &homepageURL() const { return _homepageURL; }
    const QUrl &downloadURL() const { return _downloadURL; }

    // An address the program may hand to the system's opener: absolute
    // https with a host, or http on the loopback address 127.0.0.1.
    static bool isOpenableURL(const QUrl &url);

    // The start-up rule for "UpdateCheckInterval": 0 never, 1 daily,
    // 2 weekly, any other value monthly.
    static qint64 intervalSeconds(qint64 interval);
    static bool isStartupCheckDue(qint64 interval, const QDateTime &lastCheck, const QDateTime &now);

private:
    QString _currentVersion;
    QUrl _serverURL;
    QUrl _homepageURL;
    QString _newVersion;
    QUrl _downloadURL;
};
