// Writes seed inputs of the fuzz targets whose formats only our own code
// writes, with that code:
//   fuzz_seed_writer playlist DIR CARD   playlist archives of the card's recordings
//   fuzz_seed_writer settings DIR CARD   a settings file with every registered
//                                        setting and a last played state
//   fuzz_seed_writer playlist_rows DIR   row drags of the playlist window
//   fuzz_seed_writer encodings           the encodings menu: "position iconv-name"
//                                        for each encoding that has a converter
//   fuzz_seed_writer avi_script DIR AVI SCRIPT
//                                        the AVI movie keeping the script in an
//                                        indexed text chunk and in its padding
#include "LastPlayedState.h"
#include "Platform/UserDefaults.h"
#include "Playlist/Playlist.h"
#include "Playlist/PlaylistRowDrag.h"
#include "Shared/TextEncodings.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "support/AviScriptFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Replaces a file already at the path, as write-only opening truncates. QFile buffers, so a write
// can take every byte and the disk's refusal show only at the flush; that is why both are tested.
// A failure is printed here, and the callers only turn false into exit status 1.
bool writeSeed(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        QTextStream(stderr) << "fuzz_seed_writer: cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    return true;
}

// The card's recordings, as opening its folder lists them.
std::unique_ptr<Playlist> cardPlaylist(const QString &card)
{
    auto playlist = std::make_unique<Playlist>();
    playlist->addFile(card, Playlist::InsertFileAlone);
    return playlist;
}

int writePlaylists(const QString &folder, const QString &card)
{
    const std::unique_ptr<Playlist> playlist = cardPlaylist(card);
    // Stops before any seed is written: the code below needs at least one item for count() - 1 and
    // for itemAtIndex(0).
    if (playlist->count() == 0) {
        QTextStream(stderr) << "fuzz_seed_writer: no recordings in " << card << "\n";
        return 1;
    }
    bool written = writeSeed(folder + "/empty.cbor", Playlist().archivedData());
    playlist->setCurrentItemAtIndex(playlist->count() - 1);
    playlist->setRepeatMode(Playlist::RepeatAll);
    // &= does not short-circuit as && would: after a failed write the remaining seeds are still
    // written and each failure is printed, while the result stays false.
    written &= writeSeed(folder + "/card.cbor", playlist->archivedData());
    Playlist single;
    single.addPlaylistItem(playlist->itemAtIndex(0));
    single.setCurrentItemAtIndex(0);
    single.setRepeatMode(Playlist::RepeatOne);
    written &= writeSeed(folder + "/single.cbor", single.archivedData());
    return written ? 0 : 1;
}

int writeSettings(const QString &folder, const QString &card)
{
    // Lives until the function returns and then deletes its folder, so the settings file has to be
    // read back before that. The folder is set ahead of the first setObject because the defaults
    // object is shared by the whole process.
    QTemporaryDir storage;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(storage.path());
    const QVariantMap registered = ZSettings::zelvikDefaults(QStringLiteral("DejaVu Sans Bold"));
    for (auto it = registered.begin(); it != registered.end(); ++it)
        defaults.setObject(it.value(), it.key());
    const std::unique_ptr<Playlist> playlist = cardPlaylist(card);
    playlist->setCurrentItemAtIndex(0);
    // Comes after the loop so that a registered value for the same key cannot replace it.
    defaults.setObject(true, ZKey::RememberLastPlay);
    // Values are written after a quiet time: synchronize writes them now.
    if (!saveLastPlayedState(defaults, {playlist->archivedData(), 42.5f, {3, 7}}) || !defaults.synchronize()) {
        QTextStream(stderr) << "fuzz_seed_writer: " << defaults.lastError().description << "\n";
        return 1;
    }
    // The seed is a copy of the file the defaults object wrote itself, so it has the exact form
    // the program stores.
    QFile written(defaults.filePath());
    if (!written.open(QIODevice::ReadOnly))
        return 1;
    return writeSeed(folder + "/settings.json", written.readAll()) ? 0 : 1;
}

// The number printed is the index in the whole menu, the one the targets choose with their first
// byte modulo the menu's size: in a menu of more than 5 entries, byte 5 picks entry 5. Skipped
// entries still count, so the printed positions can have gaps.
int listEncodings()
{
    const auto menu = TextEncodings::menuTable();
    QTextStream out(stdout);
    for (size_t i = 0; i < menu.size(); ++i)
        if (!menu[i].isSeparator() && menu[i].iconvName && TextEncodings::isAvailable(menu[i].number))
            out << i << " " << menu[i].iconvName << "\n";
    return 0;
}

int writeRowDrags(const QString &dir)
{
    const QString table = PlaylistRowDrag::newTableIdentity();
    // One row, a run, and rows with gaps. The playlist_rows target decodes with a count of 8, so
    // in the last set 0 and 7 lie within the list, 8 is the first index past it and 1000 is far
    // out. This process's identity need not match there: that target puts the rows into a map with
    // its own process and table.
    const std::vector<std::set<int>> drags = {{0}, {1, 2, 3}, {0, 7, 8, 1000}};
    for (size_t i = 0; i < drags.size(); ++i)
        if (!writeSeed(dir + QStringLiteral("/rows%1").arg(i), PlaylistRowDrag::encode(drags[i], table)))
            return 1;
    return 0;
}

int writeAviScripts(const QString &dir, const QString &aviPath, const QString &scriptPath)
{
    QFile avi(aviPath), script(scriptPath);
    if (!avi.open(QIODevice::ReadOnly) || !script.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "fuzz_seed_writer: cannot read " << aviPath << " or " << scriptPath << "\n";
        return 1;
    }
    const QByteArray movie = avi.readAll(), text = script.readAll();
    // Both movies are built and checked before either is written, so a movie without room for the
    // script leaves no seed behind.
    const QByteArray indexed = TestSupport::aviWithIndexedTextChunk(movie, text);
    const QByteArray junk = TestSupport::aviWithScriptInJunk(movie, text);
    if (indexed.isEmpty() || junk.isEmpty()) {
        QTextStream(stderr) << "fuzz_seed_writer: " << aviPath << " has no room for the script\n";
        return 1;
    }
    return writeSeed(dir + "/indexed-chunk.avi", indexed) && writeSeed(dir + "/junk.avi", junk) ? 0 : 1;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == "encodings" && arguments.size() == 1)
        return listEncodings();
    // The order of the tests matters: the size is checked before arguments[1] is read, and mkpath
    // runs last, so a wrong count creates no folder. mkpath also succeeds for a folder that
    // exists; when it fails, control falls through to the usage text and status 2.
    if (arguments.value(0) == "playlist_rows" && arguments.size() == 2 && QDir().mkpath(arguments[1]))
        return writeRowDrags(arguments[1]);
    if (arguments.size() == 3 && QDir().mkpath(arguments[1])) {
        if (arguments[0] == "playlist")
            return writePlaylists(arguments[1], arguments[2]);
        if (arguments[0] == "settings")
            return writeSettings(arguments[1], arguments[2]);
    }
    if (arguments.value(0) == "avi_script" && arguments.size() == 4 && QDir().mkpath(arguments[1]))
        return writeAviScripts(arguments[1], arguments[2], arguments[3]);
    // Reached when no command matched; value(0) above gives an empty string for a missing
    // argument, so a call without arguments ends here too.
    QTextStream(stderr) << "usage: fuzz_seed_writer playlist|settings DIR CARD, fuzz_seed_writer playlist_rows DIR, "
                           "fuzz_seed_writer avi_script DIR AVI SCRIPT, or fuzz_seed_writer encodings\n";
    return 2;
}
