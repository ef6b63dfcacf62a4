/*
 * Generates card folders with an external tool and reuses them as long as a stamp file inside
 * matches. Declaring a CardFixture registers its making for the fixture step; path() goes through
 * the same function, so it normally just finds the folder ready.
 */
#include "support/GeneratedCard.h"

#include "support/FixtureRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTextStream>

namespace TestSupport {

namespace {

QString generatedCard(const QString &name, const QStringList &arguments)
{
    const QString tool = QStringLiteral(ZELVIK_MAKE_CARD);
    const QString folder = fixtureFolder() + "/" + name;
    const QString stampPath = folder + "/.generated";
    // Rebuilding the tool or changing an argument changes this text, which makes the cached folder
    // stale.
    const QByteArray stamp = (QFileInfo(tool).lastModified().toString(Qt::ISODateWithMs) + " " + arguments.join(' ')).toUtf8();
    // Test processes run in parallel: one of them writes, the others wait.
    QLockFile lock(folder + ".lock");
    // Held until the function returns, so a process that waited here then finds the finished stamp
    // and reuses the folder.
    if (!lock.lock())
        return {};
    QFile stampFile(stampPath);
    if (stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == stamp)
        return folder;
    // Removes the old stamp along with the old recordings, so nothing stale mixes with the new
    // card.
    QDir(folder).removeRecursively();
    QString output;
    // A card of long 1080p recordings (the benchmarks') takes minutes to encode.
    if (!runProgram(tool, QStringList{folder} + arguments, &output, 30 * 60 * 1000)) {
        QTextStream(stderr) << output;
        return {};
    }
    // Written last: a run that fails or is interrupted leaves no valid stamp, and the next call
    // starts over.
    QFile written(stampPath);
    if (!written.open(QIODevice::WriteOnly) || written.write(stamp) != stamp.size())
        return {};
    return folder;
}

}

CardFixture::CardFixture(const QString &name, const QStringList &arguments) : _name(name), _arguments(arguments)
{
    // Captures copies instead of this, so the registered maker does not depend on the lifetime of
    // the fixture object.
    registerFixture([name, arguments] { return !generatedCard(name, arguments).isEmpty(); });
}

QString CardFixture::path() const
{
    return generatedCard(_name, _arguments);
}

const CardFixture shortCard("card-short", {"--per-kind", "2", "--seconds", QString::number(shortCardSeconds),
                                           "--no-fix-seconds", QString::number(shortCardNoFixSeconds),
                                           "--without-index", "1"});

}
