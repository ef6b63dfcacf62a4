// A card folder of two thousand files gives the playlist its names give in
// small folders, in linear time rather than a search of the folder per movie.
#include "Playlist/Playlist.h"
#include "Shared/ZelvikFiles.h"
#include "support/RecordingNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <time.h>

namespace {

double threadProcessorSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

QStringList fileNames(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names << url.fileName();
    return names;
}

// The sorted names in folders of about `size` names, each movie in the
// folder of the subtitle files that follow it; the folders in order.
QStringList smallFolders(const QString &root, const QStringList &sortedNames, qsizetype size)
{
    QStringList folders;
    QStringList names;
    const auto flush = [&] {
        folders << QDir(root).filePath(QStringLiteral("%1").arg(folders.size(), 3, 10, QChar('0')));
        EXPECT_TRUE(TestSupport::makeEmptyFiles(folders.last(), names));
        names.clear();
    };
    for (const QString &name : sortedNames) {
        if (name.endsWith(QLatin1String(".avi")) && names.size() >= size)
            flush();
        names << name;
    }
    flush();
    return folders;
}

}

TEST(PlaylistLargeFolder, TwoThousandFilesGiveThePlaylistOfTheSameNamesInSmallFolders)
{
    QTemporaryDir root;
    const QString card = root.filePath(QStringLiteral("card"));
    const QStringList movies = TestSupport::recordingNames(1980);
    // Four subtitle files for each of five movies, in the case the recorder
    // writes and in capitals.
    QStringList subtitles;
    const std::vector<int> subtitled{0, 7, 990, 1500, 1979};
    for (int movie : subtitled) {
        const QString base = QFileInfo(movies[movie]).completeBaseName();
        subtitles << base + ".srt" << base.toUpper() + ".SMI" << base + ".eng.srt" << base + "_b.ass";
    }
    ASSERT_EQ(subtitles.size(), 20);
    ASSERT_TRUE(TestSupport::makeEmptyFiles(card, movies + subtitles));

    Playlist large;
    QElapsedTimer wall;
    wall.start();
    const double processor = threadProcessorSeconds();
    EXPECT_EQ(large.insertFile(card, 0, Playlist::InsertFileAlone), 1980);
    EXPECT_LT(threadProcessorSeconds() - processor, 1.0) << "wall " << wall.elapsed() << " ms";

    Playlist small;
    const std::optional<QStringList> sorted = ZFileManager::sortedDirectoryContentsAtPath(card);
    ASSERT_TRUE(sorted);
    small.insertFiles(smallFolders(root.filePath(QStringLiteral("small")), *sorted, 20), 0);

    ASSERT_EQ(large.count(), 1980);
    ASSERT_EQ(small.count(), 1980);
    for (int i = 0; i < large.count(); ++i) {
        SCOPED_TRACE(i);
        const PlaylistItemPtr &item = large.itemAtIndex(i);
        EXPECT_EQ(item->movieURL().fileName(), small.itemAtIndex(i)->movieURL().fileName());
        EXPECT_EQ(fileNames(item->subtitleURLs()), fileNames(small.itemAtIndex(i)->subtitleURLs()));
        EXPECT_EQ(QFileInfo(item->movieURL().toLocalFile()).path(), card);
    }
    EXPECT_EQ(large.currentItem(), large.itemAtIndex(0));

    // Each movie has its own four subtitle files, no other one has any.
    int withSubtitles = 0;
    for (int i = 0; i < large.count(); ++i) {
        const PlaylistItemPtr &item = large.itemAtIndex(i);
        if (item->subtitleURLs().isEmpty())
            continue;
        ++withSubtitles;
        const QString base = QFileInfo(item->movieURL().fileName()).completeBaseName();
        QStringList attached = fileNames(item->subtitleURLs());
        attached.sort();
        EXPECT_EQ(attached, QStringList({base.toUpper() + ".SMI", base + ".eng.srt", base + ".srt", base + "_b.ass"}));
    }
    EXPECT_EQ(withSubtitles, int(subtitled.size()));
}
