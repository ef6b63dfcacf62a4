#include "UpdateChecker.h"

#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace {

ZError updateError(const char *description)
{
    return ZError{UpdateChecker::errorDomain, 1, ZLocalized(description)};
}

// A part that is not a number counts as 0.
qint64 versionPart(const QString &part)
{
    bool ok = false;
    const qint64 value = part.toLongLong(&ok);
    return ok ? value : 0;
}

// Dot-separated decimal numbers, each of at most 18 digits.
bool isVersion(const QString &text)
{
    // Anchored whole: "$" alone would let a line break follow.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}(\\.[0-9]{1,18})*")));
    return pattern.match(text).hasMatch();
}

// The body as UTF-8 text; none when it holds bytes that are not UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Negative when remote is older than own, 0 equal, positive newer.
int compareVersions(const QString &remote, const QString &own)
{
    const QStringList remoteParts = remote.split(QLatin1Char('.'));
    const QStringList ownParts = own.split(QLatin1Char('.'));
    const qsizetype shorter = std::min(remoteParts.size(), ownParts.size());
    for (qsizetype i = 0; i < shorter; ++i) {
        const qint64 r = versionPart(remoteParts[i]);
        const qint64 o = versionPart(ownParts[i]);
        if (r != o)
            return r < o ? -1 : 1;
    }
    return remoteParts.size() > ownParts.size() ? 1 : 0;
}

}

UpdateChecker::UpdateChecker()
    : UpdateChecker(ZApp::appVersion(), QUrl(UserDefaults::standard().stringForKey(ZKey::UpdateServerURL)),
                    QUrl(UserDefaults::standard().stringForKey(ZKey::UpdatePageURL)))
{
}

UpdateChecker::UpdateChecker(const QString &currentVersion, const QUrl &serverURL, const QUrl &homepageURL)
    : _currentVersion(currentVersion)
    , _serverURL(serverURL)
    , _homepageURL(homepageURL.isEmpty() ? serverURL : homepageURL)
{
}

QUrl UpdateChecker::latestURL() const
{
    return _serverURL.resolved(QUrl(QStringLiteral("/latest")));
}

int UpdateChecker::checkUpdate(ZError *error, HttpGetCancel *cancel)
{
    if (!hasServer()) {
        if (error)
            *error = updateError("No response received from update server");
        return Failed;
    }
    return checkReply(httpGet(latestURL(), timeoutSeconds, cancel), error);
}

int UpdateChecker::checkReply(const HttpGetReply &reply, ZError *error)
{
    auto fail = [error](const char *description) {
        if (error)
            *error = updateError(description);
        return int(Failed);
    };
    // An error page is no answer, whatever its text says.
    const bool success = reply.received && reply.status >= 200 && reply.status < 300;
    if (!success || reply.body.isEmpty())
        return fail("No response received from update server");

    _newVersion.clear();
    _downloadURL.clear();
    // A reply cut at the size limit, or not in UTF-8, is no answer of the
    // update server; nor is a first part that is not a version.
    const std::optional<QString> text = reply.truncated ? std::nullopt : utf8Text(reply.body);
    const QStringList parts = text ? text->split(QLatin1Char(' ')) : QStringList();
    if (parts.size() != 2 || !isVersion(parts[0]))
        return fail("Could not understand update server response");
    const QString &remote = parts[0];
    const QString address = parts[1].trimmed();
    if (remote == _currentVersion || compareVersions(remote, _currentVersion) <= 0)
        return NoUpdate;

    // Only an address a browser may safely be given is offered.
    const QUrl download(address, QUrl::StrictMode);
    if (!isOpenableURL(download))
        return fail("Could not understand update server response");
    _newVersion = remote;
    _downloadURL = download;
    return NewVersion;
}

bool UpdateChecker::isOpenableURL(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1"));
}

qint64 UpdateChecker::intervalSeconds(qint64 interval)
{
    switch (interval) {
    case 1:
        return 86400;
    case 2:
        return 604800;
    default:
        return 2592000;
    }
}

bool UpdateChecker::isStartupCheckDue(qint64 interval, const QDateTime &lastCheck, const QDateTime &now)
{
    if (interval == 0)
        return false;
    return lastCheck.secsTo(now) >= intervalSeconds(interval);
}
