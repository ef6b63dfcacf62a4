#pragma once
// The kind of a recording, read from its file name, and the kind filters of
// the recording table. The name up to its first "." is split at "_"; with at
// least five fields, field 0 gives the kind and field 2 the row's label.
#include <QString>
#include <QStringList>
#include <vector>

namespace RecordingKind {
inline const QString Event = QStringLiteral("E");
inline const QString Normal = QStringLiteral("N");
inline const QString Parking = QStringLiteral("P");
inline const QString None = QStringLiteral("-");
}

// "E" for evt0, evt1, man0 and man1; "N" for inf0 and inf1; "P" for any
// other first field; "-" (logged as an exception) with fewer than five fields.
QString getFileTypeWithFileName(const QString &fileName);

// The part of the name before its first "." (the whole name without one).
QString recordingBaseName(const QString &fileName);

// The row text: field 2 of the base name, three blanks, the base name.
QString recordingRowLabel(const QString &fileName);

// The image name of a kind's icon.
QString recordingKindIconName(const QString &kind);

// Which kinds the recording table lists; all of them at first.
struct RecordingKindFilter {
    bool mIsFileTypeN = true;
    bool mIsFileTypeE = true;
    bool mIsFileTypeP = true;

    // Recordings without a kind are never listed.
    bool listsKind(const QString &kind) const;
    void invert(const QString &kind);
};

// The positions, in order, of the names the filter lists.
std::vector<qsizetype> displayPlaylistRows(const QStringList &fileNames, const RecordingKindFilter &filter);

// What a click on a kind's filter button did (DashcamSession).
enum class KindFilterChange {
    Unchanged,  // nothing loaded
    Refused,    // the kind of the recording that plays cannot be hidden
    Toggled,
};
