// Loading subtitle files for the open movie: the parser chosen by the
// file's extension, the encodings tried, and the tracks handed to the movie
// and their URLs to the current playlist item.
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Interface/OpenPanel.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Platform/WorkerThread.h"
#include "PlaybackRules.h"
#include "Shared/AlertPanel.h"
#include "Shared/TextEncodings.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "Subtitle/ZSubtitleParser_MKV.h"
#include "Subtitle/ZSubtitleParser_SMI.h"
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "Subtitle/ZSubtitleParser_SUB.h"
#include "Subtitle/ZSubtitleParser_TXT.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <initializer_list>

namespace {

ZError loadingError(int code, const QString &description)
{
    return ZError{ZApp::localizedAppName(), code, description};
}

// Takes what follows the last dot, in lower case, so "Movie.en.SRT" gives "srt" and the
// comparisons elsewhere need only lower-case names.
QString lowerExtension(const QUrl &url)
{
    return QFileInfo(url.path()).suffix().toLower();
}

void append(ZSubtitleList &to, const ZSubtitleList &tracks)
{
    to.insert(to.end(), tracks.begin(), tracks.end());
}

}

// Reads one file with the parser that fits it. No value means failure; an empty list means that
// the file was parsed but gave no tracks, which subtitleFromURLs takes as a hint to try other
// encodings. An encoding of -1 stands for the one in the settings. The error may be null, and it
// is left untouched for an empty URL.
std::optional<ZSubtitleList> AppController::subtitleFromURL(const QUrl &url, int encoding, ZError *error)
{
    if (url.isEmpty())
        return std::nullopt;
    const auto fail = [&](int code, const QString &description) -> std::optional<ZSubtitleList> {
        if (error)
            *error = loadingError(code, description);
        return std::nullopt;
    };
    if (!url.isLocalFile())
        return fail(0, ZLocalized("Subtitles can be read only from files."));
    if (encoding == -1)
        encoding = int(_defaults.integerForKey(ZKey::SubtitleEncoding));

    // A ".sub" holding text is MicroDVD, not a VobSub packet file. A
    // Matroska parser's background read goes on after it is released.
    const QString extension = lowerExtension(url);
    const auto isOneOf = [&](std::initializer_list<const char *> extensions) {
        return std::any_of(extensions.begin(), extensions.end(),
                           [&](const char *e) { return extension == QLatin1String(e); });
    };
    // The content is looked at only for the extension "sub", since the && stops before the call
    // otherwise. A "sub" file that fails the test goes on to the text parser below.
    const bool vobSub = extension == QLatin1String("rar")
                        || (extension == QLatin1String("sub")
                            && ZSubtitleParser_SUB::isVobSubPacketFile(url.toLocalFile()));
    std::unique_ptr<ZSubtitleParser> parser;
    QVariantMap options{{ZSubtitleOptionStringEncoding, encoding}};
    if (vobSub) {
        parser = std::make_unique<ZSubtitleParser_SUB>(url);
        // The VobSub parser is called without options, so the encoding has no effect on these
        // files.
        options.clear();
    } else if (isOneOf({"srt", "txt", "sub"})) {
        parser = std::make_unique<ZSubtitleParser_TXT>(url);
        // MicroDVD cues are given in frames, so the parser needs the movie's frame rate to turn
        // them into times. Without an open movie it receives 0.
        options.insert(ZSubtitleOptionMovieFps, _movie ? _movie->fps() : 0.0f);
    } else if (isOneOf({"smi", "sami"})) {
        parser = std::make_unique<ZSubtitleParser_SMI>(url);
        options.insert(ZSubtitleOptionReplaceNewLineWithBR, _defaults.boolForKey(ZKey::SubtitleReplaceNLWithBR));
    } else if (isOneOf({"ssa", "ass", "avi"})) {
        parser = std::make_unique<ZSubtitleParser_SSA>(url);
    } else if (isOneOf({"mkv", "mks"})) {
        parser = std::make_unique<ZSubtitleParser_MKV>(url);
    }
    // Reached with no parser when the extension is in none of the groups above. A new format needs
    // its branch there.
    if (!parser)
        return fail(1, ZLocalized("The file is not in a subtitle format this program reads."));

    ZError parseError;
    std::optional<ZSubtitleList> tracks = parser->parseWithOptions(options, &parseError);
    // The parser's own description is preferred; the general text is used only when it gave none.
    if (!tracks)
        return fail(2, parseError.description.isEmpty() ? ZLocalized("The file holds no subtitles this program can read.")
                                                        : parseError.description);
    // A parser can return tracks and still describe a problem. The caller then gets both, so a
    // filled error alone does not mean failure; the returned value decides.
    if (error && !parseError.description.isEmpty())
        *error = parseError;
    // Cues so many and overlapping so much that joining them would take
    // far more memory than the file: refused rather than shown in part.
    for (const ZSubtitlePtr &track : *tracks) {
        // One such track is enough to refuse the whole file, even if its other tracks could be
        // shown.
        if (track->joinLimitReached()) {
            zLog("%s: too many overlapping cues; refused", qUtf8Printable(url.toLocalFile()));
            return fail(3, ZLocalized("The file holds too many overlapping subtitles to be shown."));
        }
    }
    return tracks;
}

// Joins the tracks of several files in the order of the URLs. A file that fails is passed over: if
// one of two files fails and the other gives two tracks, the result is those two. Failure is
// returned only when nothing was loaded and at least one file could not be read; an empty list of
// URLs gives an empty result. All files share one error, so a later one overwrites an earlier one.
std::optional<ZSubtitleList> AppController::subtitleFromURLs(const QList<QUrl> &urls, int encoding, ZError *error)
{
    ZSubtitleList tracks;
    bool failed = false;
    for (const QUrl &url : urls) {
        std::optional<ZSubtitleList> result = subtitleFromURL(url, encoding, error);
        if (!result) {
            failed = true;
            continue;
        }
        // Only the setting's encoding is second-guessed, never one chosen.
        if (encoding == -1 && result->empty()) {
            // The retries name their encoding, so subtitleFromURL does not go back to the setting.
            // The first one that yields tracks ends the loop. If both bring nothing the file is
            // not marked as failed, and the caller can suggest another encoding instead of
            // reporting an unreadable file.
            for (const int retry : {TextEncodings::UTF8, TextEncodings::UTF16}) {
                result = subtitleFromURL(url, retry, error);
                if (result && !result->empty())
                    break;
            }
        }
        // The result may have lost its value in a retry, so it is tested again.
        if (result)
            append(tracks, *result);
    }
    if (tracks.empty() && failed)
        return std::nullopt;
    return tracks;
}

// Works on the tracks still held in _subtitles, so it has to be called before the list is
// replaced.
void AppController::stopSubtitleBackgroundWork()
{
    if (!_subtitles)
        return;
    ZSubtitleParser_SUB::stopDecoding(*_subtitles);
    ZSubtitleParser_MKV::quitThreadsOfTracks(*_subtitles);
}

// Gives the names of the enabled tracks, joined by commas, for the message on screen. Without a
// list there is no value; with a list but no enabled track the text says that the subtitles cannot
// be read.
std::optional<QString> AppController::subtitleInfoMessageString() const
{
    if (!_subtitles)
        return std::nullopt;
    QStringList names;
    for (const ZSubtitlePtr &track : *_subtitles)
        if (track->isEnabled())
            names << track->name();
    if (names.isEmpty())
        return ZLocalized("Cannot Read Subtitle");
    return names.join(QStringLiteral(", "));
}

// Replaces all tracks with those of the given files. There are three outcomes: the new tracks are
// taken over; an encoding chosen by the user gave no tracks, so the old ones stay and a message
// suggests another; or no file could be read, so the old ones stay and an alert lists the files.
// Only the first returns true.
bool AppController::openSubtitles(const QList<QUrl> &urls, int encoding)
{
    ZError error;
    const std::optional<ZSubtitleList> tracks = subtitleFromURLs(urls, encoding, &error);
    // With -1 an empty result is accepted too. That is how a playlist item without subtitle files
    // clears the tracks of the one before.
    if (tracks && (encoding == -1 || !tracks->empty())) {
        stopSubtitleBackgroundWork();
        _subtitles = *tracks;
        // The URLs are kept with the playlist item, from where reopenSubtitles and
        // reopenSubtitleAction read them again.
        if (const PlaylistItemPtr item = _playlist->currentItem())
            item->setSubtitleURLs(urls);
        // The flags come first, because the menu's ticks, the view and the message below are all
        // made from them.
        autoenableSubtitles();
        updateExternalSubtitleTrackNames();
        updateSubtitleLanguageMenuItems();
        updateMovieViewSubtitles();
        setLetterBoxHeight(int(_defaults.integerForKey(ZKey::LetterBoxHeight)));
        if (_defaults.boolForKey(ZKey::GotoBegginingWhenOpenSubtitle))
            gotoBeginning();
        showMessage(subtitleInfoMessageString().value_or(QString()));
        return true;
    }
    if (tracks) {
        showMessage(ZPlayback::fillFormat(QStringLiteral("%@: %@"), {ZLocalized("Cannot Read Subtitle"),
                                                                     ZLocalized("Reopen with other encodings")}));
        return false;
    }
    QString names;
    for (const QUrl &url : urls)
        names += QFileInfo(url.path()).fileName() + u'\n';
    // The names are collected one to a line for the alert. For the log the last line break is
    // trimmed and the others become commas, which keeps the entry on one line.
    zLog("Cannot open subtitle files: %s", qPrintable(names.trimmed().replace(u'\n', QStringLiteral(", "))));
    runAlertPanel(_mainWindow, ZLocalized("Cannot open file"), names, ZLocalized("OK"));
    setLetterBoxHeight(int(_defaults.integerForKey(ZKey::LetterBoxHeight)));
    return false;
}

// Adds files to the tracks already there. These keep their flags and the new ones come in turned
// off, so the subtitle on screen does not change. Only if there were no tracks before is one
// chosen automatically, as after opening.
void AppController::addSubtitles(const QList<QUrl> &urls)
{
    const PlaylistItemPtr item = _playlist->currentItem();
    if (!item)
        return;
    ZError error;
    const std::optional<ZSubtitleList> tracks = subtitleFromURLs(urls, -1, &error);
    if (!tracks) {
        for (const QUrl &url : urls)
            runOpenErrorAlert(_mainWindow, error, url);
        return;
    }
    // Has to be taken before the new tracks are appended, or the list would not be empty in the
    // test below.
    const bool hadTracks = _subtitles && !_subtitles->empty();
    for (const ZSubtitlePtr &track : *tracks)
        track->setEnabled(false);
    if (!_subtitles)
        _subtitles = ZSubtitleList();
    append(*_subtitles, *tracks);
    item->addSubtitleURLs(urls);
    updateExternalSubtitleTrackNames();
    updateSubtitleLanguageMenuItems();
    if (!hadTracks && !_subtitles->empty()) {
        autoenableSubtitles();
        // The menu was built while all new tracks were off; it is built again for the ticks that
        // autoenableSubtitles has just changed.
        updateSubtitleLanguageMenuItems();
        setLetterBoxHeight(int(_defaults.integerForKey(ZKey::LetterBoxHeight)));
        if (_defaults.boolForKey(ZKey::GotoBegginingWhenOpenSubtitle))
            gotoBeginning();
    }
}

// Refuses the whole list if one path has another extension, before anything in the playlist item
// is changed. True means that the files were accepted; whether they could be read is told to the
// user by openSubtitles.
bool AppController::openSubtitleFiles(const QStringList &paths)
{
    if (!_movie)
        return false;
    if (_mainWindow && !_mainWindow->isVisible()) {
        _mainWindow->show();
        _mainWindow->activateWindow();
    }
    const QStringList extensions = ZSubtitle::fileExtensions();
    for (const QString &path : paths)
        if (!ZString::hasAnyExtension(path, extensions))
            return false;
    // The URLs are stored first because reopenSubtitles takes its files from the playlist item,
    // not from an argument.
    if (const PlaylistItemPtr item = _playlist->currentItem())
        item->setSubtitleURLs(fileURLsFromPaths(paths));
    reopenSubtitles();
    return true;
}

void AppController::addSubtitleFiles(const QStringList &paths)
{
    addSubtitles(fileURLsFromPaths(paths));
}

// Loads the current item's files again with the encoding from the settings. Without an item the
// list of URLs is empty, which leaves the movie with no tracks.
void AppController::reopenSubtitles()
{
    if (!_movie)
        return;
    const PlaylistItemPtr item = _playlist->currentItem();
    openSubtitles(item ? item->subtitleURLs() : QList<QUrl>(), -1);
}

// The main window gives up its place on top while the panel is open, so that it does not cover it.
// The former state is remembered, and the window is put back on top only if it was there before.
QList<QUrl> AppController::chooseSubtitleFiles()
{
    const bool onTop = _alwaysOnTopEnabled;
    if (onTop)
        setAlwaysOnTopEnabled(false);
    const QStringList chosen = OpenPanel::choose(
        {OpenPanelOptions::Choice::Files, ZSubtitle::fileExtensions(), ZLocalized("Open"), ZLocalized("&Open")},
        _mainWindow);
    if (onTop)
        setAlwaysOnTopEnabled(true);
    return fileURLsFromPaths(chosen);
}

void AppController::openSubtitleFileAction()
{
    const QList<QUrl> urls = chooseSubtitleFiles();
    // Nothing chosen must not reach openSubtitles: it accepts an empty list with -1 and would
    // clear the current tracks.
    if (!urls.isEmpty())
        openSubtitles(urls, -1);
}

void AppController::addSubtitleFileAction()
{
    const QList<QUrl> urls = chooseSubtitleFiles();
    if (!urls.isEmpty())
        addSubtitles(urls);
}

// The tag is the encoding from the menu. As it is passed on explicitly, no other encodings are
// tried, and a result without tracks leaves the present ones in place.
void AppController::reopenSubtitleAction(int tag)
{
    if (!_movie)
        return;
    const PlaylistItemPtr item = _playlist->currentItem();
    openSubtitles(item ? item->subtitleURLs() : QList<QUrl>(), tag);
}

// Collects the tracks for a movie being opened and returns them without touching _subtitles.
// Embedded tracks of an "mkv" come before those of the files. The message is written only when the
// files fail or give no tracks, so the caller has to initialize it.
ZSubtitleList AppController::subtitlesForOpenedMovie(const QUrl &movieURL, const QList<QUrl> &subtitleURLs,
                                                     int encoding, QString *message)
{
    ZSubtitleList tracks;
    // An AVI movie's script is searched for after the open.
    if (_defaults.boolForKey(ZKey::AutoLoadMKVEmbeddedSubtitles) && lowerExtension(movieURL) == QLatin1String("mkv")) {
        // This error is not passed on: a movie without readable embedded subtitles opens with no
        // message about it.
        ZError error;
        if (const std::optional<ZSubtitleList> embedded = subtitleFromURL(movieURL, encoding, &error))
            append(tracks, *embedded);
    }
    if (subtitleURLs.isEmpty())
        return tracks;
    ZError error;
    const std::optional<ZSubtitleList> loaded = subtitleFromURLs(subtitleURLs, encoding, &error);
    if (!loaded) {
        zLog("Cannot open subtitle files: %s", qPrintable(error.description));
        *message = ZLocalized("No Subtitle");
    } else if (loaded->empty()) {
        *message = ZPlayback::fillFormat(QStringLiteral("%@ %@"), {ZLocalized("Cannot Read Subtitle"),
                                                                   ZLocalized("Reopen with other encodings")});
    } else {
        append(tracks, *loaded);
    }
    return tracks;
}

// Looks for a script inside a local "avi" file in the background, under the same setting as the
// embedded tracks of an "mkv". A script that is found joins the tracks later, through
// addOpenedMovieScript.
void AppController::searchOpenedMovieForScript(const QUrl &movieURL, int encoding)
{
    if (!_defaults.boolForKey(ZKey::AutoLoadMKVEmbeddedSubtitles) || lowerExtension(movieURL) != QLatin1String("avi")
        || !movieURL.isLocalFile())
        return;
    zLog("avi subtitle encoding...");
    // The parser is used directly here, not by way of subtitleFromURL, so -1 has to be replaced
    // first. Doing it before the start also keeps the work function from reading the settings.
    if (encoding == -1)
        encoding = int(_defaults.integerForKey(ZKey::SubtitleEncoding));
    // Carries the result from the first function to the second. Both hold a share of it, so it
    // lives until the last of them is gone.
    auto found = std::make_shared<std::optional<ZSubtitleList>>();
    // The work function uses only its own captures, no member of this object. The second one
    // compares the serial number captured at the start with the present one, so a result that
    // comes after another movie was opened is dropped.
    _scriptSearch->start(
        [movieURL, encoding, found] {
            ZSubtitleParser_SSA parser(movieURL);
            *found = parser.parseWithOptions({{ZSubtitleOptionStringEncoding, encoding}}, nullptr);
        },
        [this, found, serial = _movieSerial] {
            // Found for a movie that is still open.
            if (serial == _movieSerial && _movie && *found && !(*found)->empty())
                addOpenedMovieScript(**found);
        });
}

// Puts the script's tracks ahead of those already loaded, then chooses the enabled tracks anew
// over the joined list. The choice made at opening can therefore change when the script arrives.
void AppController::addOpenedMovieScript(const ZSubtitleList &script)
{
    ZSubtitleList tracks = script;
    append(tracks, _subtitles.value_or(ZSubtitleList()));
    _subtitles = std::move(tracks);
    updateExternalSubtitleTrackNames();
    autoenableSubtitles();
    updateSubtitleLanguageMenuItems();
    updateMovieViewSubtitles();
    showMessage(ZPlayback::openedMovieMessage(_movieClass, true, subtitleInfoMessageString().value_or(QString()),
                                              QString()));
}

// Turns the three loading notifications into one number for the control panel: 0.1 when a track
// begins, the reported progress while it loads, and 0 when it is done.
void AppController::observeSubtitleLoading()
{
    // The notifications come from the parse thread as well; each value is
    // taken there and handed to the main thread.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto observe = [&](const QString &name, std::function<float(const Notification &)> time) {
        return ObserverRegistration(center, center.addObserver(name, nullptr, [this, time](const Notification &note) {
            // The value is computed before the call is queued, so the queued function carries a
            // plain number and does not need the notification any more.
            QMetaObject::invokeMethod(this, [this, value = time(note)] { setSubtitleTrackLoadingTime(value); },
                                      Qt::QueuedConnection);
        }));
    };
    _subtitleLoadingObservers = {
        observe(ZSubtitleTrackWillLoadNotification, [](const Notification &) { return 0.1f; }),
        observe(ZSubtitleTrackIsLoadingNotification,
                [](const Notification &note) { return note.userInfo.value(QStringLiteral("progress")).toFloat(); }),
        observe(ZSubtitleTrackDidLoadNotification, [](const Notification &) { return 0.0f; }),
    };
}

// The value is stored even when there is no control panel, and passed on only if one exists.
void AppController::setSubtitleTrackLoadingTime(float time)
{
    _subtitleTrackLoadingTime = time;
    if (ControlPanel *panel = controlPanel())
        panel->setSubtitleTrackLoadingTime(time);
}
