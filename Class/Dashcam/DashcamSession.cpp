#include "Dashcam/DashcamSession.h"

#include "Platform/SystemLog.h"

std::vector<qsizetype> DashcamSession::displayPlaylistRows(const QStringList &fileNames) const
{
    return ::displayPlaylistRows(fileNames, mFileTypeFilter);
}

KindFilterChange DashcamSession::touchBtnFileType(const QString &kind, bool playlistEmpty, bool running,
                                                  const std::optional<QString> &currentFileName)
{
    const QString currentKind = currentFileName ? getFileTypeWithFileName(*currentFileName) : QString();
    zLog("touchBtnFileType%s..", qUtf8Printable(kind));
    if (playlistEmpty)
        return KindFilterChange::Unchanged;
    if (running && currentKind == kind)
        return KindFilterChange::Refused;
    mFileTypeFilter.invert(kind);
    return KindFilterChange::Toggled;
}
