/*
 * Sorts recordings into kinds by their file names and picks the rows that the table lists. Names
 * are cut to their base and split into fields, the first field decides the kind, and the filter's
 * three switches decide which kinds pass. Kinds travel as strings, compared with the shared
 * constants.
 */
#include "Dashcam/RecordingKind.h"

#include "Platform/SystemLog.h"

namespace {

constexpr qsizetype kMinimumFields = 5;

QStringList baseFields(const QString &fileName)
{
    return recordingBaseName(fileName).split(QLatin1Char('_'));
}

}

QString recordingBaseName(const QString &fileName)
{
    // "evt0_a.b.mp4" gives "evt0_a": the cut is at the first dot, not at the file extension.
    return fileName.section(QLatin1Char('.'), 0, 0);
}

QString getFileTypeWithFileName(const QString &fileName)
{
    const QStringList fields = baseFields(fileName);
    // "evt0_1_2.avi" has three fields and gets no kind, although its first field is a known one.
    // An empty name splits into one empty field and ends here too.
    if (fields.size() < kMinimumFields) {
        zLog("Exception: %s", qUtf8Printable(QStringLiteral("%1 has %2 of the %3 name fields")
                                                 .arg(fileName, QString::number(fields.size()),
                                                      QString::number(kMinimumFields))));
        return RecordingKind::None;
    }
    // The comparison is exact and case-sensitive, so "EVT0" falls through to parking.
    const QString &first = fields.first();
    if (first == QLatin1String("evt0") || first == QLatin1String("evt1") || first == QLatin1String("man0") ||
        first == QLatin1String("man1"))
        return RecordingKind::Event;
    if (first == QLatin1String("inf0") || first == QLatin1String("inf1"))
        return RecordingKind::Normal;
    return RecordingKind::Parking;
}

QString recordingRowLabel(const QString &fileName)
{
    const QStringList fields = baseFields(fileName);
    // value(2) gives an empty text when the field is missing, so short names still get a row.
    // Passing both texts to one arg() call keeps a "%1" inside a file name from being replaced.
    return QStringLiteral("%1   %2").arg(fields.value(2), recordingBaseName(fileName));
}

QString recordingKindIconName(const QString &kind)
{
    if (kind == RecordingKind::Event)
        return QStringLiteral("e_img");
    if (kind == RecordingKind::Normal)
        return QStringLiteral("n_img");
    if (kind == RecordingKind::Parking)
        return QStringLiteral("p_img");
    // An unknown kind, including "-", gets this image name, so the result is never empty.
    return QStringLiteral("window_bg");
}

bool RecordingKindFilter::listsKind(const QString &kind) const
{
    // Each switch counts for its own kind alone; a kind that matches none of the three gives
    // false.
    return (kind == RecordingKind::Event && mIsFileTypeE) || (kind == RecordingKind::Normal && mIsFileTypeN) ||
           (kind == RecordingKind::Parking && mIsFileTypeP);
}

void RecordingKindFilter::invert(const QString &kind)
{
    // A kind outside these three changes no switch.
    if (kind == RecordingKind::Event)
        mIsFileTypeE = !mIsFileTypeE;
    else if (kind == RecordingKind::Normal)
        mIsFileTypeN = !mIsFileTypeN;
    else if (kind == RecordingKind::Parking)
        mIsFileTypeP = !mIsFileTypeP;
}

std::vector<qsizetype> displayPlaylistRows(const QStringList &fileNames, const RecordingKindFilter &filter)
{
    std::vector<qsizetype> rows;
    // The rows are indexes into the full list, in ascending order: kinds E, P, E with parking
    // hidden give 0 and 2. Names are classified anew on each call, so one with too few fields is
    // logged each time.
    for (qsizetype i = 0; i < fileNames.size(); ++i)
        if (filter.listsKind(getFileTypeWithFileName(fileNames[i])))
            rows.push_back(i);
    return rows;
}
