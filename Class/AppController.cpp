// Start-up and shut-down of the application controller.
#include "AppController.h"
#include "View/ZMovieView.h"

#include "Dashcam/ControlPanel.h"
#include "Dashcam/SetupPanel.h"
#include "Dashcam/TRLanguageManager.h"
#include "Interface/FirstExposure.h"
#include "Interface/FullNavDelegate.h"
#include "Interface/FullScreener.h"
#include "Interface/PlayPanel.h"
#include "Interface/PlayPanelForFullScreen.h"
#include "Interface/PlaylistController.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "MovieOpenPreparation.h"
#include "Platform/AudioOutputDevice.h"
#include "Platform/DisplaySleepInhibitor.h"
#include "Platform/PicturePrinter.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Platform/WorkerThread.h"
#include "RemoteScreenModes.h"
#include "Shared/AlertPanel.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikSettings.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <mutex>

void AppController::initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        zLog("[AppController] initialize..");
        detectSystemVersion();
        ZSettings::registerZelvikDefaults(boldSystemFontName());
    });
}

AppController::AppController()
    : _defaults(UserDefaults::standard()),
      _playlist(std::make_unique<Playlist>()),
      _folderListing(std::make_unique<WorkerThread>()),
      _scriptSearch(std::make_unique<WorkerThread>())
{
    initialize();
    zLog("[AppController] init..");
    initMovieState();
    observeSettingsProblems();
    observeSubtitleLoading();
    initTarvioData();
    initScreenModes();
    _cameraSwitchTimer = makeRunLoopTimer();
}

AppController::~AppController()
{
    cleanupRemoteControl();
    _fullScreener.reset();
    // Its opening thread calls on the controller.
    _openPreparation.reset();
    closeMovie();
    if (_movieView)
        _movieView->setDelegate(nullptr);
    // The panels act on the controller: they go with it.
    delete mControlPanel.data();
    delete mSetupPanel.data();
}

void AppController::initTarvioData()
{
    if (!_defaults.hasUserValue(ZKey::UserLanguage))
        _defaults.setObject(QStringLiteral("1"), ZKey::UserLanguage);
    TRLanguageManager::sharedInstance().setSelectLangCode(_defaults.stringForKey(ZKey::UserLanguage).toInt());
    mDisplayPlaylist = std::make_unique<Playlist>();
    mDashcam.settingDictionary().clear();
    mDashcam.resetColorValues();
    mDashcam.setCurrentPlayFileCnt(-1);
    mDashcam.setRunning(false);
    mIsFirstStart = true;
}

void AppController::launch(QApplication &app, const QStringList &files)
{
    // Whether closing the last window quits is asked each time, since the
    // setting may change while the application runs.
    app.setQuitOnLastWindowClosed(false);
    connect(&app, &QGuiApplication::lastWindowClosed, this, [this] {
        if (applicationShouldTerminateAfterLastWindowClosed())
            QCoreApplication::quit();
    });
    connect(&app, &QGuiApplication::applicationStateChanged, this,
            [this, active = false](Qt::ApplicationState state) mutable {
        if (state == Qt::ApplicationActive && !active)
            applicationWillBecomeActive();
        else if (state != Qt::ApplicationActive && active)
            applicationWillResignActive();
        active = state == Qt::ApplicationActive;
    });
    connect(&app, &QCoreApplication::aboutToQuit, this, &AppController::applicationWillTerminate);

    // The first frame needs nothing of the output device unless the volume
    // slider shows the system's level, and opening it loads the sound
    // server's client library and asks the server three times: it is opened
    // once the window is drawn, or by an open that comes first.
    _audioOutputAfterExposure = !_defaults.boolForKey(ZKey::UpdateSystemVolume);
    awakeFromNib();
    applicationWillFinishLaunching();
    if (!files.isEmpty())
        application(files);
    _mainWindow->show();
    if (_audioOutputAfterExposure)
        afterFirstExposure(_mainWindow, this, [this] { initAudioOutput(); });
    // A large folder is still being listed: the rest waits for its movies.
    whenFolderListed([this, files] {
        if (!files.isEmpty())
            keepLastPlayedMovieAmongOpenedFiles();
        applicationDidFinishLaunching();
        answerLaunchFiles(files);
    });
}

void AppController::awakeFromNib()
{
    zLog("[AppController] awakeFromNib..");
    if (!mIsFirstStart)
        return;
    if (!_audioOutputAfterExposure)
        initAudioOutput();
    initRemoteControl();
    updatePlayUI();

    _alwaysOnTopEnabled = false;
    _checkForAltVolumeChange = true;
    updateVolumeUI();

    _playRate = 1.0f;
    _prevMovieTime = 0;
    _lastPlayedMovieURL.clear();
    _lastPlayedMovieTime = 0;
    _lastPlayedMovieRepeatRange.length = 0;
    _viewDuration = _defaults.boolForKey(ZKey::ViewDuration);

    updateDecoderUI();
    updateDataSizeBpsUI();
    applySubtitleSettings();
    initUIItem();
    refreshUIItem();
    mIsFirstStart = false;
}

void AppController::applicationWillFinishLaunching()
{
    checkLegacyPreferences();
    // Windows start at the normal level whatever "AlwaysOnTop" holds; the
    // setting takes effect when the user changes it.
    setAlwaysOnTopEnabled(false);
    for (int i = 0; i < 3; ++i)
        setSeekInterval(_defaults.floatForKey(ZKey::SeekIntervals[i]), i);
    checkSubtitleFont();
    setMovieViewCaptureSettings();
    updateUI();
    checkForUpdatesOnStartup();
    loadLastPlayedMovieInfo();
}

void AppController::applicationDidFinishLaunching()
{
    if (_defaults.boolForKey(ZKey::FullNavUse) && _defaults.boolForKey(ZKey::FullNavOnStartup)) {
        beginFullNavigation();
        return;
    }
    if (!_lastPlayedMovieURL.isEmpty())
        reopenLastPlayedMovie();
    if (const QString notice = _defaults.takeDamagedFileNotice(); !notice.isEmpty())
        showMessage(notice);
}

void AppController::applicationWillBecomeActive()
{
    if (_defaults.boolForKey(ZKey::SupportAppleRemote))
        startRemoteControl();
}

void AppController::applicationWillResignActive()
{
    if (_playPanel)
        _playPanel->orderOut();
    if (_defaults.boolForKey(ZKey::SupportAppleRemote))
        stopRemoteControl();
}

bool AppController::applicationShouldTerminateAfterLastWindowClosed() const
{
    return _defaults.boolForKey(ZKey::QuitWhenWindowClose);
}

void AppController::applicationWillTerminate()
{
    closeMovie();
    // Nothing of the movie is left running when the program ends.
    _movieCloser.waitUntilClosed();
    saveLastPlayedMovieInfo();
    // The changes of the last moments are written before the program ends.
    if (!_defaults.synchronize())
        zLog("applicationWillTerminate: %s", qUtf8Printable(_defaults.lastError().description));
}

bool AppController::application(const QString &openFile)
{
    checkProcessArguments();
    if (isFullNavigation())
        return false;
    return this->openFile(openFile);
}

bool AppController::application(const QStringList &openFiles)
{
    checkProcessArguments();
    if (isFullNavigation())
        return false;
    return this->openFiles(openFiles, givenFilesOption());
}

void AppController::checkLegacyPreferences()
{
    ZSettings::checkLegacyPreferences(_defaults);
}

void AppController::checkSubtitleFont()
{
    const QString fontName = _defaults.stringForKey(ZKey::SubtitleFontName);
    if (QFontDatabase::families().contains(fontName, Qt::CaseInsensitive))
        return;
    const QString message = ZLocalized("\"%@\" not found\nSubtitle font setting will be restored to default.");
    runAlertPanel(_mainWindow, ZLocalized("Subtitle Font Not Found"), QString(message).replace("%@", fontName),
                  ZLocalized("OK"));
    _defaults.setObject(boldSystemFontName(), ZKey::SubtitleFontName);
    applySubtitleSettings();
}

QString AppController::boldSystemFontName()
{
    // The family the bold system font resolves to, so that it is one the
    // font check finds installed.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    const QString family = QFontInfo(font).family();
    // Subtitles and the recorder's texts are often Korean, Japanese or
    // Chinese: a family that has Hangul is taken, a sans-serif one first.
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Korean))
        return family;
    const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
    for (const QString &preferred : {QStringLiteral("Sans CJK KR"), QStringLiteral("Sans")}) {
        for (const QString &candidate : korean) {
            if (candidate.contains(preferred))
                return candidate;
        }
    }
    return korean.isEmpty() ? family : korean.first();
}
