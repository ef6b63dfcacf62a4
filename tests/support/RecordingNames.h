#pragma once
// Card folders of empty files named as the recorder names its recordings,
// for what reads names only (listing, the playlist, the recording table).
#include <QString>
#include <QStringList>

namespace TestSupport {

// `count` recording names, a minute apart from 2026-12-16 08:30, the kinds
// taking turns (normal, event, parking) with the recorder's kind codes.
QStringList recordingNames(int count);

// Makes an empty file of each name in the folder; false when one fails.
bool makeEmptyFiles(const QString &folder, const QStringList &names);

}
