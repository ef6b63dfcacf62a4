#pragma once
// File names as other programs make them, for the tests of every road a
// name comes in by: valid UTF-8, and byte strings that are not UTF-8 (a
// Latin-1 "é", a lone continuation byte, a sequence cut short).
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace TestSupport {

struct OutsideName {
    const char *kind;
    QByteArray bytes;
};

// The base names, without an extension.
const std::vector<OutsideName> &outsideNames();

// Copies the file to the path (as FileSystemName carries it); false when it
// cannot be read or written.
bool copyFileTo(const QString &from, const QString &to);

// A temporary folder that takes with it the entries named in any bytes,
// which QTemporaryDir, listing through QDir, cannot see to remove.
class OutsideNamesFolder : public QTemporaryDir {
public:
    ~OutsideNamesFolder();
};

}
