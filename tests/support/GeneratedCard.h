#pragma once
// Recorder card folders written by the make_card tool, cached in the fixture
// folder: made once and kept while the tool and its arguments stay the same.
#include <QString>
#include <QStringList>

namespace TestSupport {

// The folder `name` in the fixture folder, written by make_card with
// `arguments`; empty when the tool failed (its output then goes to stderr).
QString generatedCard(const QString &name, const QStringList &arguments);

}
