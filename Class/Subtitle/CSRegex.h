#pragma once
// One compiled POSIX extended regular expression, and the three questions
// the subtitle text parser asks of a line or a whole file: does it match,
// what did it match, what did each group capture. Matching works on the
// UTF-8 bytes of the string; "^" matches only at its very start. An instance
// is used by one thread at a time.
#include <QString>
#include <QStringList>

#include <optional>
#include <regex.h>
#include <stdexcept>

// Raised by a pattern that does not compile; what() is the reason.
class CSRegexException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static constexpr const char *name = "CSRegexException";
};

class CSRegex {
public:
    // options: POSIX compile flags, REG_EXTENDED always added.
    explicit CSRegex(const QString &pattern, int options = 0);
    ~CSRegex();
    CSRegex(const CSRegex &) = delete;
    CSRegex &operator=(const CSRegex &) = delete;

    // The text of a group that took part in no match: an empty string.
    static const QString &null();

    bool matchesString(const QString &string) const;
    // The whole match; none without a match.
    std::optional<QString> matchedSubstringOfString(const QString &string) const;
    // The whole match, then each group's text; none without a match.
    std::optional<QStringList> capturedSubstringsOfString(const QString &string) const;

private:
    regex_t _preg;
};

// The same questions with a pattern compiled for the one call.
namespace CSRegexString {

bool matchedByPattern(const QString &string, const QString &pattern, int options = 0);
std::optional<QString> substringMatchedByPattern(const QString &string, const QString &pattern, int options = 0);
std::optional<QStringList> substringsCapturedByPattern(const QString &string, const QString &pattern,
                                                       int options = 0);
// A backslash before each of $ ( ) * + . ? [ \ ^ { |.
QString escapedPattern(const QString &string);

}
