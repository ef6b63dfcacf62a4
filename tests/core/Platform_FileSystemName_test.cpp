// Paths whose bytes are not UTF-8: decoded into a text that gives the same
// bytes back, found in folder listings where QDir leaves them out, opened,
// carried by file URLs (drops, GStreamer's URI, the saved playlist) and shown
// with U+FFFD.
#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"
#include "Playlist/Playlist.h"
#include "Playlist/PlaylistInsertion.h"
#include "Playlist/PlaylistItem.h"
#include "Shared/ZelvikFunctions.h"

#include "support/OutsideNames.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool carriesByte(const QString &text)
{
    // The range has 128 values, as many as there are bytes from 0x80 to 0xFF, the only ones that
    // can be invalid in UTF-8.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xEF80 && c.unicode() <= 0xEFFF; });
}

}

TEST(FileSystemName, EveryByteStringComesBackAsItWasDecoded)
{
    // The utf8 flag speaks of the bytes, not of the decoded text. \xee\xbe\x80 is valid UTF-8 for
    // U+EF80, but that character stands for a carried byte, so its own bytes have to be carried to
    // come back whole. One literal is split before "b" because a hex escape would take the b as a
    // further digit.
    const struct {
        const char *kind;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"ASCII", "movie 01.avi", true},
        {"two-, three- and four-byte sequences", "caf\xc3\xa9 \xed\x95\x9c \xf0\x9f\x8e\xac", true},
        {"Latin-1", "caf\xe9.avi", false},
        {"lone continuation byte", "a\x80z", false},
        {"truncated sequence at the end", "cut\xe2\x82", false},
        {"truncated sequence before a dot", "cut\xe2\x82.avi", false},
        {"overlong slash", "a\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"bytes F5 to FF", "\xf5\xfe\xff", false},
        {"a character of the carrying range", "\xee\xbe\x80\xee\xbf\xbf", true},
        {"carried bytes beside a character of that range", "\xe9\xee\xbe\xa9", false},
        {"a zero-width no-break space (U+FEFF)", "a\xef\xbb\xbf" "b", true},
        {"U+FEFF after carried bytes", "/\xef\xee\xee/\xef\xbb\xbf\xbf", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString decoded = FileSystemName::decode(c.bytes);
        EXPECT_EQ(FileSystemName::encode(decoded), c.bytes);
        // Valid text of the carrying range takes the other branch: it is not what Qt reads, and it
        // is shown with replacement characters.
        if (c.utf8 && !carriesByte(decoded)) {
            EXPECT_EQ(decoded, QString::fromUtf8(c.bytes)) << "valid UTF-8 reads as Qt reads it";
            EXPECT_EQ(FileSystemName::displayed(decoded), decoded);
        } else {
            EXPECT_TRUE(carriesByte(decoded));
            EXPECT_TRUE(FileSystemName::displayed(decoded).contains(QChar::ReplacementCharacter));
            EXPECT_FALSE(carriesByte(FileSystemName::displayed(decoded)));
        }
    }
    // Each carried byte is one character.
    EXPECT_EQ(FileSystemName::decode("caf\xe9.avi").size(), 8);
    // One carried byte shows as one U+FFFD, between its untouched neighbours.
    EXPECT_EQ(FileSystemName::displayed(FileSystemName::decode("a\x80z")), QString::fromUtf8("a\xef\xbf\xbdz"));
}

TEST(FileSystemName, FilesMadeWithTheBytesAreListedStatedAndRead)
{
    TestSupport::OutsideNamesFolder folder;
    // The system calls below take bytes, so the folder is encoded once and the names are appended
    // without passing through QString.
    const QByteArray folderBytes = FileSystemName::encode(folder.path());
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        const QByteArray file = name.bytes + ".srt";
        // O_EXCL makes the open fail if the file exists, so two names that the file system takes
        // for one are noticed here.
        const int fd = ::open((folderBytes + '/' + file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        // Each file holds its own name. Reading it back shows that the right file was opened, and
        // its size is the length of the name.
        ASSERT_EQ(::write(fd, file.constData(), size_t(file.size())), file.size());
        ::close(fd);

        const std::optional<QStringList> names = FileSystemName::entryNames(folder.path());
        ASSERT_TRUE(names);
        const QString decoded = FileSystemName::decode(file);
        EXPECT_TRUE(names->contains(decoded));
        const QString path = folder.filePath(decoded);
        const std::optional<struct stat> status = FileSystemName::status(path);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->st_size, file.size());
        EXPECT_FALSE(FileSystemName::isDirectory(path));
        QFile opened;
        ASSERT_TRUE(FileSystemName::openExisting(opened, path));
        EXPECT_EQ(opened.readAll(), file);
    }
    // What the listing is for: Qt's own leaves out every name that is not UTF-8.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    // Equal counts also mean that "." and ".." are not listed and that no name comes twice.
    EXPECT_EQ(FileSystemName::entryNames(folder.path())->size(), qsizetype(TestSupport::outsideNames().size()));
    QFile missing;
    QString reason;
    EXPECT_FALSE(FileSystemName::openExisting(missing, folder.filePath(FileSystemName::decode("gone\xe9")), &reason));
    // The reason is the system's text for ENOENT, so this expects messages in English.
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(FileSystemName, FileURLsCarryTheBytes)
{
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        // The space in the folder name makes the URI need escapes even where the name itself is
        // plain.
        const QByteArray bytes = "/tmp/a b/" + name.bytes + ".avi";
        const QString path = FileSystemName::decode(bytes);
        // The URI the GStreamer engine opens and a file manager drags.
        const QByteArray uri = FileSystemName::fileURI(path);
        // Slashes are kept and other unsafe bytes are escaped one by one, so \xe9 becomes %E9
        // whatever the encoding of the name.
        EXPECT_EQ(uri, "file://" + bytes.toPercentEncoding("/"));
        EXPECT_EQ(FileSystemName::pathFromFileURI(uri), path);
        EXPECT_EQ(FileSystemName::pathFromFileURI("file://localhost" + uri.mid(7)), path);
        // The playlist and the movie keep Qt's URL of the decoded path.
        EXPECT_EQ(QUrl::fromLocalFile(path).toLocalFile(), path);
    }
    // Any other host is kept as the start of the path, in the form //server.
    EXPECT_EQ(FileSystemName::pathFromFileURI("file://server/share/a%20b.avi"), "//server/share/a b.avi");
    EXPECT_FALSE(FileSystemName::pathFromFileURI("https://example.com/a.avi"));
}

TEST(FileSystemName, ADragOffersTheFilesByTheirBytes)
{
    // A text/uri-list has lines ending in CRLF, and those starting with # are comments. The
    // comment and the web address added last must both be skipped, with the files kept in order.
    QByteArray list = "# a comment line\r\n";
    QStringList paths;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        const QString path = FileSystemName::decode("/tmp/" + name.bytes + ".avi");
        list += FileSystemName::fileURI(path) + "\r\n";
        paths << path;
    }
    list += "https://example.com/a.avi\r\n";
    QMimeData data;
    data.setData("text/uri-list", list);
    EXPECT_EQ(draggedFilePaths(&data), paths);
    EXPECT_EQ(dragActionFromPasteboard(&data, true), ZDragActionOpenMovies);
    // As Qt's own drags give valid names.
    QMimeData own;
    // setUrls() lets Qt write the list itself, the form in which other Qt programs offer files.
    // The .srt name makes the drag one of subtitles.
    own.setUrls({QUrl::fromLocalFile(QString::fromUtf8("/tmp/caf\xc3\xa9.srt"))});
    EXPECT_EQ(draggedFilePaths(&own), QStringList{QString::fromUtf8("/tmp/caf\xc3\xa9.srt")});
    EXPECT_EQ(dragActionFromPasteboard(&own, true), ZDragActionSubtitles);
    QMimeData web;
    web.setData("text/uri-list", "https://example.com/a.avi\r\n");
    // With no file in the list there is nothing to open, so no action is offered.
    EXPECT_EQ(dragActionFromPasteboard(&web, true), ZDragActionNone);
}

TEST(FileSystemName, TheSavedPlaylistKeepsTheBytes)
{
    Playlist playlist;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        auto item = std::make_shared<PlaylistItem>(
            QUrl::fromLocalFile(FileSystemName::decode("/tmp/" + name.bytes + ".avi")));
        // The subtitle gets the same odd bytes as the movie, since both kinds of URL have to
        // survive the archive.
        item->addSubtitleURL(QUrl::fromLocalFile(FileSystemName::decode("/tmp/" + name.bytes + ".srt")));
        playlist.addPlaylistItem(item);
    }
    const std::unique_ptr<Playlist> restored = Playlist::fromArchivedData(playlist.archivedData());
    ASSERT_TRUE(restored);
    // The loop uses one index for the restored items and for outsideNames(), so the counts must
    // agree first, and the order must be kept.
    ASSERT_EQ(restored->count(), playlist.count());
    for (int i = 0; i < playlist.count(); ++i) {
        SCOPED_TRACE(TestSupport::outsideNames()[size_t(i)].kind);
        const QByteArray bytes = "/tmp/" + TestSupport::outsideNames()[size_t(i)].bytes;
        EXPECT_EQ(FileSystemName::encode(restored->itemAtIndex(i)->movieURL().toLocalFile()), bytes + ".avi");
        ASSERT_EQ(restored->itemAtIndex(i)->subtitleURLs().size(), 1);
        EXPECT_EQ(FileSystemName::encode(restored->itemAtIndex(i)->subtitleURLs().front().toLocalFile()),
                  bytes + ".srt");
    }
}

TEST(FileSystemName, TheCommandLineIsDecodedFromArgvBytes)
{
    char program[] = "zelvik";
    char latin1[] = "/tmp/caf\xe9.avi";
    char utf8[] = "/tmp/caf\xc3\xa9.avi";
    // The array ends in a null pointer, as main() receives it, and its strings are writable
    // because argv is not const.
    char *argv[] = {program, latin1, utf8, nullptr};
    const QStringList arguments = FileSystemName::arguments(3, argv);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[0], "zelvik");
    // The Latin-1 argument is compared as bytes, the UTF-8 one below as text, since only the
    // latter has a reading that Qt agrees with.
    EXPECT_EQ(FileSystemName::encode(arguments[1]), QByteArray(latin1));
    EXPECT_EQ(arguments[2], QString::fromUtf8(utf8));
}

// A relative path on the command line is taken from the working folder by
// its bytes, whatever their encoding.
TEST(FileSystemName, ARelativePathIsTakenFromAWorkingFolderNamedInAnyBytes)
{
    const QTemporaryDir folder;
    const QByteArray working = FileSystemName::encode(folder.path()) + "/fold\xe9";
    ASSERT_EQ(::mkdir(working.constData(), 0700), 0);
    // The working folder belongs to the whole process, so it is remembered here and restored
    // before the result is checked; a failed check then leaves later tests where they were.
    const QByteArray before = QDir::currentPath().toLocal8Bit();
    ASSERT_EQ(::chdir(working.constData()), 0);
    const QString path = absolutePathFromWorkingFolder(QStringLiteral("clip.avi"));
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_EQ(FileSystemName::encode(path), working + "/clip.avi");
}

// A folder given (as the folder panel gives a card folder) offers every
// movie in it, named in any bytes, each with the subtitle file of its name.
TEST(FileSystemName, AFolderOffersItsMoviesNamedInAnyBytesWithTheirSubtitles)
{
    TestSupport::OutsideNamesFolder folder;
    QStringList movies;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        for (const char *extension : {".avi", ".srt"}) {
            // The files stay empty: the folder's movies and their subtitles are found by name, not
            // by content.
            const int fd = ::open((FileSystemName::encode(folder.path()) + '/' + name.bytes + extension).constData(),
                                  O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        movies << folder.filePath(FileSystemName::decode(name.bytes + ".avi"));
    }
    // The folder itself is given, not its files, and even with InsertFileAlone every movie in it
    // has to be offered.
    const PlaylistInsertion insertion({folder.path()}, Playlist::InsertFileAlone);
    QStringList offered;
    for (const PlaylistOffer &offer : insertion.offers()) {
        const QString movie = offer.movieURL.toLocalFile();
        offered << movie;
        // Names that differ only in invalid bytes look alike once shown with U+FFFD. Exactly one
        // subtitle each means that they were paired by the true name.
        ASSERT_EQ(offer.subtitleURLs.size(), 1) << movie.toStdString();
        // chopped(4) removes ".avi".
        EXPECT_EQ(offer.subtitleURLs.front().toLocalFile(), movie.chopped(4) + ".srt");
    }
    // Both lists are sorted because the offers need not come in the order in which the files were
    // made.
    offered.sort();
    movies.sort();
    EXPECT_EQ(offered, movies);
}
