#include "CSRegex.h"

#include <QByteArray>

#include <vector>

CSRegex::CSRegex(const QString &pattern, int options)
{
    const QByteArray bytes = pattern.toUtf8();
    const int result = regcomp(&_preg, bytes.constData(), options | REG_EXTENDED);
    if (result != 0) {
        char reason[256];
        regerror(result, &_preg, reason, sizeof reason);
        throw CSRegexException(
            QStringLiteral("Could not compile regex \"%1\": %2").arg(pattern, QString::fromUtf8(reason)).toStdString());
    }
}

CSRegex::~CSRegex()
{
    regfree(&_preg);
}

const QString &CSRegex::null()
{
    static const QString empty;
    return empty;
}

bool CSRegex::matchesString(const QString &string) const
{
    const QByteArray bytes = string.toUtf8();
    return regexec(&_preg, bytes.constData(), 0, nullptr, 0) == 0;
}

std::optional<QString> CSRegex::matchedSubstringOfString(const QString &string) const
{
    const QByteArray bytes = string.toUtf8();
    regmatch_t match;
    if (regexec(&_preg, bytes.constData(), 1, &match, 0) != 0)
        return std::nullopt;
    return QString::fromUtf8(bytes.constData() + match.rm_so, match.rm_eo - match.rm_so);
}

std::optional<QStringList> CSRegex::capturedSubstringsOfString(const QString &string) const
{
    const QByteArray bytes = string.toUtf8();
    std::vector<regmatch_t> matches(_preg.re_nsub + 1);
    if (regexec(&_preg, bytes.constData(), matches.size(), matches.data(), 0) != 0)
        return std::nullopt;
    QStringList groups;
    groups.reserve(qsizetype(matches.size()));
    for (const regmatch_t &match : matches) {
        if (match.rm_so < 0)
            groups << null();
        else
            groups << QString::fromUtf8(bytes.constData() + match.rm_so, match.rm_eo - match.rm_so);
    }
    return groups;
}

namespace CSRegexString {

bool matchedByPattern(const QString &string, const QString &pattern, int options)
{
    return CSRegex(pattern, options | REG_NOSUB).matchesString(string);
}

std::optional<QString> substringMatchedByPattern(const QString &string, const QString &pattern, int options)
{
    return CSRegex(pattern, options).matchedSubstringOfString(string);
}

std::optional<QStringList> substringsCapturedByPattern(const QString &string, const QString &pattern, int options)
{
    return CSRegex(pattern, options).capturedSubstringsOfString(string);
}

QString escapedPattern(const QString &string)
{
    static const QString special = QStringLiteral("$()*+.?[\\^{|");
    QString escaped;
    escaped.reserve(string.size() * 2);
    for (const QChar c : string) {
        if (special.contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

}
