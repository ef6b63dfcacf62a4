// Opening and closing movies: from a chosen folder or file to an open,
// playing movie and back.
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Dashcam/RecordingReader.h"
#include "Dashcam/RecordingTableView.h"
#include "Dashcam/TRLanguageManager.h"
#include "Interface/FullScreener.h"
#include "Interface/HoverButton.h"
#include "Interface/OpenPanel.h"
#include "Interface/ScreenTransition.h"
#include "Interface/SeekSlider.h"
#include "Interface/TRSlider.h"
#include "Interface/TimeTextField.h"
#include "MainWindow.h"
#include "Movie/MovieInfo.h"
#include "Movie/ZMovie.h"
#include "Movie/ZMovieClass.h"
#include "MovieOpenPreparation.h"
#include "Platform/DisplaySleepInhibitor.h"
#include "Platform/FatalAssert.h"
#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Platform/WorkerThread.h"
#include "PlaybackRules.h"
#include "Shared/AlertPanel.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "Subtitle/ZSubtitleParser_MKV.h"
#include "Subtitle/ZSubtitleParser_SUB.h"
#include "View/ZMovieView.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Opening more entries than this lists them on the worker thread.
constexpr qsizetype kEntriesListedInPlace = 300;

// Runs the work on a thread of its own while the window goes on
// repainting; input waits until it is done. The window's thread waits for
// the work alone, not for the thread's end: on a busy machine the ending
// thread may wait long for a processor.
void runWhileWindowAnswers(const std::function<void()> &work)
{
    struct Finish {
        std::mutex mutex;
        bool done = false;
        QEventLoop *loop = nullptr;   // none once the window's thread has gone on
    };
    const auto finish = std::make_shared<Finish>();
    QEventLoop loop;
    finish->loop = &loop;
    std::thread([&work, finish] {
        work();
        std::lock_guard lock(finish->mutex);
        finish->done = true;
        QMetaObject::invokeMethod(finish->loop, &QEventLoop::quit, Qt::QueuedConnection);
    }).detach();
    for (;;) {
        {
            std::lock_guard lock(finish->mutex);
            if (finish->done) {
                finish->loop = nullptr;
                return;
            }
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

}

void AppController::initMovieState()
{
    _displaySleepInhibitor = std::make_unique<DisplaySleepInhibitor>();
    _reopenWithMenuItem = new QAction(ZPlayback::localizedFormat("Reopen With %@", {QStringLiteral("...")}), this);
    connect(_reopenWithMenuItem, &QAction::triggered, this, &AppController::reopenMovieAction);
    _updateSystemActivityTimer.setInterval(1000);
    connect(&_updateSystemActivityTimer, &QTimer::timeout, this, &AppController::updateSystemActivity);
}

void AppController::setMainWindow(MainWindow *mainWindow)
{
    _mainWindow = mainWindow;
    _movieView = mainWindow ? mainWindow->movieView() : nullptr;
    _seekSlider = mainWindow ? mainWindow->seekSlider() : nullptr;
    _lTimeTextField = mainWindow ? mainWindow->lTimeTextField() : nullptr;
    _rTimeTextField = mainWindow ? mainWindow->rTimeTextField() : nullptr;
    _playButton = mainWindow ? mainWindow->button(QStringLiteral("mBtnPlay")) : nullptr;
    _prevSeekButton = mainWindow ? mainWindow->prevSeekButton() : nullptr;
    _nextSeekButton = mainWindow ? mainWindow->nextSeekButton() : nullptr;
    if (!mainWindow)
        return;
    _movieView->setDelegate(this);
    connect(_playButton, &QAbstractButton::clicked, this, &AppController::playAction);
    connect(_prevSeekButton, &QAbstractButton::clicked, this, [this] { seekAction(-10); });
    connect(_nextSeekButton, &QAbstractButton::clicked, this, [this] { seekAction(10); });
    connect(_seekSlider, &SeekSlider::seekRequested, this, [this] { seekAction(0); });
    connect(mainWindow->rTimeTextField(), &TimeTextField::clicked, this, [this] { viewDurationAction(); });
    connect(mainWindow, &MainWindow::closing, this, &AppController::mainWindowClosing);
    setVolumeControls(mainWindow->volumeSlider(), mainWindow->muteButton());
    setDashcamArea(mainWindow->dashcamArea());
    setDashcamToolbar(mainWindow->dashcamToolbar());
    buildMenuBar(mainWindow->menuBar());
    initPlayPanel();
}

MovieOpenRequest AppController::openRequest(const QUrl &url, const QString &movieClass, bool recording)
{
    // A binding edited in the settings file counts from this open, and the
    // output device says whether digital sound can go out.
    _defaults.reloadIfChangedOnDisk();
    initAudioOutput();
    return {url, movieClass, _audioDeviceSupportsDigital && _defaults.boolForKey(ZKey::AutodetectDigitalAudioOut),
            recording};
}

MovieOpenPreparation::Opener AppController::movieOpener(const MovieOpenRequest &request)
{
    return [this, request](MovieOpenCancel &cancel, ZError *error, QString *madeBy) {
        std::unique_ptr<ZMovie> movie = openMovieOnWorker(request, cancel, error, madeBy);
        // Its first picture is decoded while the pause runs, and shown as
        // soon as the view takes the movie.
        if (movie)
            movie->gotoBeginning();
        return movie;
    };
}

std::unique_ptr<ZMovie> AppController::movieFromURL(const QUrl &url, const QString &movieClass, ZError *error,
                                                    QString *madeBy, std::unique_ptr<RecordingDataReading> *recording)
{
    zLog("99-1. Movie open..");
    const MovieOpenRequest request = openRequest(url, movieClass, recording != nullptr);
    // A newer open or a close cancels this one.
    if (_openCancel)
        _openCancel->cancel();
    std::unique_ptr<RecordingDataReading> abandonedReading = abandonRecordsReading();
    // What a double click began counts when it opens the same; begun for
    // another, it is cancelled and ends on the worker.
    std::unique_ptr<MovieOpenPreparation> preparation = std::move(_openPreparation);
    const bool prepared = preparation && preparation->request() == request;
    if (preparation && !prepared)
        preparation->abandon();
    const std::shared_ptr<MovieOpenCancel> cancel =
        prepared ? preparation->cancel() : std::make_shared<MovieOpenCancel>();
    _openCancel = cancel;

    // Probing and opening read the file, which a slow or damaged card can
    // make last long: they run on a worker while the window goes on
    // repainting; input waits until the open is done. The recording's
    // records are read on after it.
    std::unique_ptr<ZMovie> movie;
    ZError workerError;
    QString name;
    std::unique_ptr<RecordingDataReading> reading;
    runWhileWindowAnswers([&] {
        abandonedReading.reset();
        if (prepared) {
            preparation->wait();
            reading = preparation->takeRecordingReading();
            movie = preparation->takeMovie();
            workerError = preparation->openError();
            name = preparation->madeBy();
        } else {
            if (recording)
                reading = std::make_unique<RecordingDataReading>(url.toLocalFile());
            movie = openMovieOnWorker(request, *cancel, &workerError, &name);
            if (reading)
                reading->waitForIndex();
        }
        preparation.reset();
    });
    if (_openCancel == cancel)
        _openCancel.reset();
    if (cancel->isCancelled()) {
        // Superseded while it ran: its movie, if any, is not wanted.
        _movieCloser.close(std::move(movie));
        if (error)
            *error = movieOpenCancelledError();
        return nullptr;
    }
    if (recording)
        *recording = std::move(reading);
    if (error)
        *error = workerError;
    if (movie && madeBy)
        *madeBy = name;
    return movie;
}

std::unique_ptr<ZMovie> AppController::openMovieOnWorker(const MovieOpenRequest &request, MovieOpenCancel &cancel,
                                                         ZError *error, QString *madeBy)
{
    const QUrl &url = request.url;
    MovieInfo info;
    ZMovie::ProbeLimits limits;
    limits.cancel = &cancel.flag();
    limits.firstPicturesOnly = request.recording;
    const bool probed = ZMovie::getMovieInfo(info, url, error, limits);
    int decoder = ZSettings::DecoderFFmpeg;
    if (probed && !info.videoTracks.empty())
        decoder = ZSettings::defaultDecoderForCodecId(info.videoTracks.front()->codecId());
    const QStringList candidates =
        ZPlayback::movieClassCandidates(probed, request.movieClass, decoder);
    // The view makes the textures of the movie's pictures meanwhile.
    std::vector<QSize> pictureSizes;
    for (const std::shared_ptr<ZTrack> &track : info.videoTracks)
        pictureSizes.push_back(track->encodedSize().toSize());
    if (!pictureSizes.empty())
        QMetaObject::invokeMethod(this, [this, pictureSizes] {
            if (_movieView)
                _movieView->preparePictureSizes(pictureSizes);
        }, Qt::QueuedConnection);

    // When every engine fails, the error names each one's reason; a probe
    // that failed is the FFmpeg engine's.
    QStringList reasons;
    if (!probed && error)
        reasons << QStringLiteral("%1: %2").arg(ZPlayback::ffmpegEngineName, error->description);
    for (const QString &name : candidates) {
        const ZMovieClass *candidate = movieClassNamed(name);
        if (!candidate || cancel.isCancelled())
            continue;
        QMetaObject::invokeMethod(this, [this, name, url] {
            if (_movieView)
                _movieView->setMessageWithURL(url, ZPlayback::localizedFormat("Opening with %@...", {name}));
        }, Qt::QueuedConnection);
        std::unique_ptr<ZMovie> movie = candidate->make();
        cancel.setOpeningMovie(movie.get());
        const bool opened = movie->initWithURL(url, info, request.digitalAudioOut, error);
        cancel.setOpeningMovie(nullptr);
        if (opened) {
            zLog("Movie opened with %s", qUtf8Printable(name));
            *madeBy = name;
            return movie;
        }
        movie->cleanup();
        if (error)
            reasons << QStringLiteral("%1: %2").arg(name, error->description);
    }
    if (error && reasons.size() > 1)
        error->description = reasons.join(u'\n');
    // The alert always names a reason, also when no engine was tried.
    if (error && error->description.isEmpty())
        error->description = ZLocalized("No movie engine can open the file");
    return nullptr;
}

bool AppController::openMovie(const QUrl &url, const QString &movieClass, const QList<QUrl> &subtitleURLs,
                              int subtitleEncoding, bool withRecordingData)
{
    if (url.isEmpty()) {
        closeMovie();
        return false;
    }
    ZError error;
    QString newClass;
    std::unique_ptr<RecordingDataReading> recording;
    std::unique_ptr<ZMovie> movie =
        movieFromURL(url, movieClass, &error, &newClass, withRecordingData ? &recording : nullptr);
    // An open superseded while it ran (a newer open or a close, from a
    // timer or a notification handled meanwhile) leaves the movie to what
    // superseded it: the newer open may have put its own movie in place.
    if (error.is(movieOpenCancelledError().domain, movieOpenCancelledError().code))
        return false;
    if (recording)
        showRecordingData(recording->takeIndex());
    // A recording's own length makes the whole recording seekable.
    if (const float length = mDashcam.frameWithTotalTime(); movie && length > 0) {
        movie->setDuration(length);
        movie->setIndexDuration(length);
    }
    releaseMovie();

    if (!movie) {
        clearRecordingDashboard();
        // "Opening with ..." no longer holds.
        if (_movieView)
            _movieView->setMessage(QString());
        runOpenErrorAlert(_mainWindow, error, url);
        return false;
    }
    Z_ASSERT(_movie == nullptr);
    _movie = std::move(movie);
    _movieClass = newClass;
    ++_movieSerial;
    _clipEdgeMuted = false;
    _movieEnded = false;
    observeMovie();
    resetVideoModeData();
    if (recording)
        showRecordsWhenRead(std::move(recording));
    if (mControlPanel)
        mControlPanel->setMovieURL(url);
    _checkForAltVolumeChange = false;

    const bool sameSeries = !_lastPlayedMovieURL.isEmpty() &&
        isMovieSeriesName(QFileInfo(_lastPlayedMovieURL.path()).fileName(), QFileInfo(url.path()).fileName());
    if (sameSeries)
        _movie->setAspectRatio(_lastPlayedMovieAspectRatio);
    else {
        _audioTrackIndexSet.clear();
        _subtitleNameSet.clear();
    }

    updateDigitalAudioOut(false);
    prepareAudioOutputThenEnableTracks();
    // Passed-through sound cannot be scaled.
    _movie->setVolume(isCurrentlyDigitalAudioOut() ? 1.0f : _defaults.floatForKey(ZKey::Volume));
    _movie->setMuted(_muteButton ? _muteButton->isChecked() : _mutedByUser);

    if (_lastPlayedMovieURL.isEmpty() || _lastPlayedMovieURL != url) {
        _lastPlayedMovieURL = url;
        _lastPlayedMovieTime = 0;
        _lastPlayedMovieRepeatRange.length = 0;
    } else if (_lastPlayedMovieTime > 0) {
        _movie->gotoTime(_lastPlayedMovieTime);
    }

    QString subtitleMessage;
    if (_defaults.boolForKey(ZKey::SubtitleEnable)) {
        ZSubtitleList tracks = subtitlesForOpenedMovie(url, subtitleURLs, subtitleEncoding, &subtitleMessage);
        if (!tracks.empty()) {
            _subtitles = std::move(tracks);
            updateExternalSubtitleTrackNames();
            autoenableSubtitles();
        }
    }

    updateUIForOpenedMovieAndSubtitle(subtitleMessage);
    if (_defaults.boolForKey(ZKey::SubtitleEnable))
        searchOpenedMovieForScript(url, subtitleEncoding);
    _checkForAltVolumeChange = true;
    // A movie that has not started needs no pause; a play asked now is
    // carried out after the seek to the last position.
    if (_playRate != 0 || _movie->rate() != 0)
        _movie->setRate(_playRate);
    return true;
}

void AppController::updateUIForOpenedMovieAndSubtitle(const QString &subtitleMessage)
{
    if (_mainWindow)
        _mainWindow->setMovieURL(_movie->url());
    applyOpeningFill();
    if (_movieView) {
        _movieView->hideLogo();
        _movieView->setMovie(_movie.get());
        _movieView->setMessageWithURL(_movie->url(), ZPlayback::openedMovieMessage(
            _movieClass, _subtitles.has_value(), subtitleInfoMessageString().value_or(QString()), subtitleMessage));
    }
    applyOpeningView();
    updateMovieViewSubtitles();
    if (_seekSlider) {
        _seekSlider->setDuration(_movie->duration());
        _seekSlider->setIndexedDuration(0);
    }
    updatePlayPanelForMovie();
    updateDataSizeBpsUI();
    setRangeRepeatRange(_lastPlayedMovieRepeatRange);
    _reopenWithMenuItem->setText(
        ZPlayback::localizedFormat("Reopen With %@", {ZPlayback::otherEngineName(_movieClass)}));
    updateDecoderUI();
    _prevMovieTime = 0;
    // Also rebuilds the subtitle menu's track items and validates the menus.
    updateUI();
    _updateSystemActivityTimer.start();
}

void AppController::reopenMovieAction()
{
    if (_movie)
        reopenMovieWithMovieClass(ZPlayback::otherEngineName(_movieClass));
}

void AppController::moviePlaybackFailed()
{
    if (_movie)
        showMessage(_movie->playbackError());
}

bool AppController::reopenMovieWithMovieClass(const QString &movieClass)
{
    releaseMovie();
    if (_defaults.boolForKey(ZKey::GotoBegginingWhenReopenMovie))
        _lastPlayedMovieURL.clear();
    const PlaylistItemPtr item = mDisplayPlaylist->currentItem();
    if (!item)
        return openMovie(QUrl(), movieClass, {}, -1);
    return openMovie(item->movieURL(), movieClass, item->subtitleURLs(), -1);
}

void AppController::closeMovie()
{
    if (_openCancel)
        _openCancel->cancel();
    abandonRecordsReading();
    if (!_movie)
        return;
    releaseMovie();
    if (_mainWindow)
        _mainWindow->setMovieURL({});
    clearRecordingDashboard();
    markTableCurrentRow(false);
    if (mControlPanel)
        mControlPanel->setMovieURL(QUrl());
    updatePlayPanelForMovie();
}

void AppController::releaseMovie()
{
    if (!_movie)
        return;
    // The subtitles embedded in a Matroska movie are still being read.
    if (QFileInfo(_movie->url().path()).suffix().toLower() == QLatin1String("mkv"))
        ZSubtitleParser_MKV::quitThreadForSubtitleURL(_movie->url());
    _movie->setRate(0);
    // A camera chosen for this movie is not switched to in the next.
    _cameraSwitchTimer->stop();
    _updateSystemActivityTimer.stop();
    _displaySleepInhibitor->setKeepAwake(false);

    _lastPlayedMovieTime = ZPlayback::rememberedTime(_movie->currentTime(), _movie->duration(), _movieEnded);
    if (_seekSlider)
        _lastPlayedMovieRepeatRange = _seekSlider->repeatRange();
    _lastPlayedMovieAspectRatio = _movie->aspectRatio();
    // Tracks still waiting for their output keep the set they were to take.
    if (!std::exchange(_audioOutputPending, false)) {
        _audioTrackIndexSet.clear();
        const ZMovie::TrackList &audioTracks = _movie->audioTracks();
        for (size_t i = 0; i < audioTracks.size(); ++i) {
            if (audioTracks[i]->isEnabled())
                _audioTrackIndexSet.insert(int(i));
        }
    }
    _subtitleNameSet.clear();
    for (const ZSubtitlePtr &track : _subtitles.value_or(ZSubtitleList()))
        if (track->isEnabled())
            _subtitleNameSet.insert(track->UIName());

    stopObservingMovie();
    if (_movieView) {
        _movieView->setMovie(nullptr);
        _movieView->setMessage(QString());
    }
    _movieCloser.close(std::move(_movie));
    stopSubtitleBackgroundWork();
    _subtitles.reset();
    updateSubtitleLanguageMenuItems();
    _movieClass.clear();
    ++_movieSerial;

    _reopenWithMenuItem->setText(ZPlayback::localizedFormat("Reopen With %@", {QStringLiteral("...")}));
    updateDecoderUI();
    updateDataSizeBpsUI();
    updateTimeUI();
    updatePlayUI();
    updateUI();
    updateDigitalAudioOut(false);
    mDashcam.setRunning(false);
}

bool AppController::openFile(const QString &path)
{
    return openFiles(QStringList{path}, givenFilesOption());
}

bool AppController::openFile(const QString &path, int option)
{
    return openFiles(QStringList{path}, option);
}

int AppController::givenFilesOption() const
{
    return _defaults.boolForKey(ZKey::AutodetectMovieSeries) ? Playlist::InsertMovieSeries : Playlist::InsertFileAlone;
}

bool AppController::openFiles(const QStringList &paths)
{
    const bool filled = openFiles(paths, givenFilesOption());
    whenFolderListed([this, paths] { openGivenMovie(paths); });
    return filled;
}

bool AppController::openFiles(const QStringList &paths, int option)
{
    if (_mainWindow && !_mainWindow->isVisible()) {
        _mainWindow->show();
        _mainWindow->activateWindow();
    }
    _playlist->removeAllItems();
    // An earlier listing still running would fill the list emptied here.
    _folderListing->cancel();
    if (mTlvFileList)
        mTlvFileList->setBusy(false);
    // One path with the option, several each alone.
    PlaylistInsertion insertion(paths, paths.size() == 1 ? option : Playlist::InsertFileAlone);
    if (insertion.entryCount() <= kEntriesListedInPlace) {
        _playlist->insert(insertion, 0);
        refreshUIItem();
        refreshAfterFileOpenUIItem();
        runAfterFolderListing();
        return _playlist->count() > 0;
    }
    const bool offersAnything = insertion.offersAnything();
    auto offers = std::make_shared<std::vector<PlaylistOffer>>();
    _folderListing->start([insertion = std::move(insertion), offers] { *offers = insertion.offers(); },
                          [this, offers] { insertListedMovies(*offers); });
    if (mTlvFileList)
        mTlvFileList->setBusy(true);
    refreshUIItem();
    return offersAnything;
}

void AppController::insertListedMovies(const std::vector<PlaylistOffer> &offers)
{
    _playlist->insertOffers(offers, _playlist->count());
    if (mTlvFileList)
        mTlvFileList->setBusy(false);
    refreshUIItem();
    refreshAfterFileOpenUIItem();
    runAfterFolderListing();
}

void AppController::whenFolderListed(std::function<void()> step)
{
    if (isListingFolder())
        _afterFolderListing = std::move(step);
    else
        step();
}

void AppController::runAfterFolderListing()
{
    if (const std::function<void()> step = std::exchange(_afterFolderListing, nullptr))
        step();
}

bool AppController::isListingFolder() const
{
    return _folderListing->isBusy();
}

void AppController::answerLaunchFiles(const QStringList &files)
{
    for (const QString &path : files) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        // Reported once the event loop runs, so that a quit request while
        // the alert shows ends the program.
        if (ZError error; !FileSystemName::isDirectory(path) && !ZMovie::checkMovieURL(url, &error))
            QMetaObject::invokeMethod(this, [this, error, url] { runOpenErrorAlert(_mainWindow, error, url); },
                                      Qt::QueuedConnection);
    }
    if (!files.isEmpty() && !_movie)
        openGivenMovie(files);
}

void AppController::openGivenMovie(const QStringList &paths)
{
    const PlaylistItemPtr current = _playlist->currentItem();
    if (!current)
        return;
    // A name of five "_" fields reads as a recording's, but a file given
    // by itself is no recording waiting in the table for a double click.
    const QString file = QDir::cleanPath(current->movieURL().toLocalFile());
    const bool given = std::any_of(paths.begin(), paths.end(), [&](const QString &path) {
        return !FileSystemName::isDirectory(path) && QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == file;
    });
    if (!given && mDisplayPlaylist->indexOfItem(current) >= 0)
        return;
    closeMovie();
    openCurrentPlaylistItem();
}

QMessageBox *AppController::openStringTableSheet(const QString &key)
{
    const TRLanguageManager &texts = TRLanguageManager::sharedInstance();
    auto *sheet = new QMessageBox(QMessageBox::Warning, ZApp::localizedAppName(),
                                  texts.userLanguageStringForStringTableWithKey(key), QMessageBox::NoButton,
                                  _mainWindow);
    sheet->setTextFormat(Qt::PlainText);
    sheet->addButton(texts.userLanguageStringForStringTableWithKey("ok"), QMessageBox::AcceptRole);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    openAsSheet(sheet);
    return sheet;
}

bool AppController::openURL(const QUrl &)
{
    runAlertPanel(_mainWindow, ZLocalized("\"Open URL...\" is not implemented yet."), QString(), ZLocalized("OK"));
    return false;
}

void AppController::openFileAction()
{
    if (mDashcam.isRunning()) {
        QMessageBox *sheet = openStringTableSheet("msg_path_cannot_be_changes");
        connect(sheet, &QMessageBox::finished, this, [] { zLog("FileopenFileAction.."); });
        return;
    }
    const QStringList chosen = OpenPanel::choose(
        {OpenPanelOptions::Choice::Folder, ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Movie-")),
         ZLocalized("Find Directory"), ZLocalized("&Choose")},
        _mainWindow);
    if (!chosen.isEmpty())
        openFile(chosen.front());
}

void AppController::updateDecoderUI()
{
    zLog(_movie ? "MOVIE NOT NULL.." : "MOVIE NULL..");
}

void AppController::updateDataSizeBpsUI()
{
    if (!_dataSizeBpsTextField)
        return;
    _dataSizeBpsTextField->setText(_movie ? ZPlayback::dataSizeBpsText(_movie->fileSize(), _movie->bitRate())
                                          : QString());
}

void AppController::updateSystemActivity()
{
    // A screen transition's own event loop runs: the next tick does it.
    if (ScreenTransition::isRunning())
        return;
    _displaySleepInhibitor->setKeepAwake(_movie && _movie->rate() != 0 &&
                                         _defaults.boolForKey(ZKey::DeactivateScreenSaver));
    if (isFullScreen())
        _fullScreener->autoHidePlayPanel();
}

void AppController::observeMovie()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const uint64_t serial = _movieSerial;
    const auto observe = [&](const QString &name, void (AppController::*handler)()) {
        _movieObservers.emplace_back(
            center, center.addObserver(name, _movie.get(), [this, handler, serial](const Notification &) {
                onMainThreadForMovie(serial, handler);
            }));
    };
    observe(ZMovieIndexedDurationNotification, &AppController::movieIndexDurationChanged);
    observe(ZMovieRateChangeNotification, &AppController::movieRateChanged);
    observe(ZMovieCurrentTimeNotification, &AppController::movieCurrentTimeChanged);
    observe(ZMovieEndNotification, &AppController::movieEnded);
    observe(ZMovieErrorNotification, &AppController::moviePlaybackFailed);
}

void AppController::stopObservingMovie()
{
    _movieObservers.clear();
}

void AppController::onMainThreadForMovie(uint64_t serial, void (AppController::*handler)())
{
    // A movie closed before the call runs has left another serial behind, so
    // its late notification is dropped; so is one that comes while another
    // movie is being opened, which closes this one.
    QMetaObject::invokeMethod(this, [this, handler, serial] {
        if (_movie && serial == _movieSerial && !_openCancel)
            (this->*handler)();
    }, Qt::QueuedConnection);
}

void AppController::showMessage(const QString &message)
{
    if (_movieView)
        _movieView->setMessage(message);
}
