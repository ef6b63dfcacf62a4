#pragma once
// Recorder card folders written by the make_card tool, cached in the fixture
// folder: made once and kept while the tool and its arguments stay the same.
// A card is declared as a CardFixture at namespace scope, so that the
// fixture step (FixtureRegistry.h) writes it before any test runs.
#include <QString>
#include <QStringList>

namespace TestSupport {

class CardFixture {
public:
    // The folder `name` in the fixture folder, written by make_card with
    // `arguments`.
    CardFixture(const QString &name, const QStringList &arguments);

    // The folder, written when it is missing or stale; empty when the tool
    // failed (its output then goes to stderr).
    QString path() const;

private:
    QString _name;
    QStringList _arguments;
};

// The card of the recording reader's tests: two recordings of each kind of
// shortCardSeconds, the first shortCardNoFixSeconds of each without a fix,
// the first recording without index entries.
inline constexpr int shortCardSeconds = 4;
inline constexpr int shortCardNoFixSeconds = 2;
extern const CardFixture shortCard;

}
