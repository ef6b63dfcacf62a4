#pragma once
// The application's hub: it owns both playlists, the dashcam state and the
// remembered last played state, runs the start-up and shut-down sequence and
// answers the system's open requests. Its member functions are spread over
// AppController_*.cpp files by concern; the fields below are grouped the
// same way.
#include "Dashcam/RecordingKind.h"
#include "Dashcam/GpsDashboard.h"
#include "Dashcam/RecordingRecords.h"
#include "Playlist/Playlist.h"
#include "ZelvikString.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

class MainWindow;
class QApplication;
class RecordingTableView;
class TDrawView;
class UserDefaults;

class AppController : public QObject {
    Q_OBJECT
public:
    // Class initialisation: the OS version class and the registered
    // defaults. Runs once per process, before the first controller exists.
    static void initialize();

    // The initialiser: playlists, sets and the dashcam state.
    AppController();
    ~AppController() override;

    // Outlets, set before awakeFromNib.
    void setMainWindow(MainWindow *mainWindow) { _mainWindow = mainWindow; }
    MainWindow *mainWindow() const { return _mainWindow; }
    void setGpsDisplayItems(const GpsDisplayItems &items) { mGpsDashboard.setItems(items); }

    // The whole launch on a running application object: awake, will finish,
    // the files given on the command line as one open request, the window
    // shown, did finish; and the application's signals wired to the
    // controller (activation, last window closed, quit).
    void launch(QApplication &application, const QStringList &files);

    // Start-up and shut-down steps.
    void awakeFromNib();
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillBecomeActive();
    void applicationWillResignActive();
    bool applicationShouldTerminateAfterLastWindowClosed() const;
    void applicationWillTerminate();

    // The system's open requests.
    bool application(const QString &openFile);
    bool application(const QStringList &openFiles);
    void checkProcessArguments() {}

    // Settings.
    void checkLegacyPreferences();
    // The subtitle font check: a font that is not installed is reported once
    // and replaced by the bold system font.
    void checkSubtitleFont();
    static QString boldSystemFontName();

    // Opening and closing movies.
    // Opens a movie with the engine the codec binding chooses (none: that
    // choice), its subtitle files and their encoding (-1: the setting).
    bool openMovie(const QUrl &movieURL, const QString &movieClass, const QList<QUrl> &subtitleURLs,
                   int subtitleEncoding);
    bool openFile(const QString &path);
    bool openFiles(const QStringList &paths);
    void closeMovie();
    void updateDecoderUI();
    void updateDataSizeBpsUI();

    // Playlist navigation and the last played state.
    // Reads the display playlist's current recording's own data, then opens it.
    bool openCurrentPlaylistItem();
    void openPrevPlaylistItem();
    void openNextPlaylistItem();
    // The playlist ran out: the screen modes end and the movie view shows its logo.
    void playlistEnded();
    // Previous (negative tag) or next, while a recording is open.
    void prevNextMovieAction(int tag);
    void loadLastPlayedMovieInfo();
    void saveLastPlayedMovieInfo();

    // Transport and play rate.
    void updatePlayUI();
    void setSeekInterval(float interval, int atIndex);

    // Window commands and menus.
    void setAlwaysOnTopEnabled(bool enabled);
    void updateUI();

    // Volume and output device.
    void updateVolumeUI();
    void initDigitalAudioOut();

    // Remote control.
    void initRemoteControl();
    void startRemoteControl();
    void stopRemoteControl();
    void cleanupRemoteControl();

    // Screen modes.
    bool isFullNavigation() const;
    void beginFullNavigation();

    // Update check.
    void checkForUpdatesOnStartup();

    // Dashcam view.
    void initUIItem();
    // Redraws the dashcam controls; its last step reloads the recording table.
    void refreshUIItem();

    // GPS, speed and position display, the map pin and the G-sensor cursor.
    void initGPSData();
    // The transport and channel buttons, disabled while a recording changes.
    void disableControlButton();

    // Recording table and kind filters.
    // Outlet: the main window's recording table; initTableViewItem connects it.
    void setRecordingTable(RecordingTableView *table) { mTlvFileList = table; }
    void initTableViewItem();
    // Outlet: the main window's G-sensor graph (the curves' view).
    void setGraphView(TDrawView *view) { mViewDraw = view; }
    // Rebuilds the display playlist from the full playlist by kind and
    // reloads the table's rows.
    void setTableViewItem();
    void touchBtnFileTypeN();
    void touchBtnFileTypeE();
    void touchBtnFileTypeP();
    void refreshGPSUIItem();
    // For every time notification: the GPS record of that second, then the
    // G-sensor cursor.
    void checkCurrTimeAction(float time);
    void refreshGSensorUIItem();
    // Decimal degrees as text; none stands for the default position.
    void setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);
    void setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);

    // State read by tests and by the other concerns.
    Playlist &playlist() { return *_playlist; }
    Playlist &displayPlaylist() { return *mDisplayPlaylist; }
    float playRate() const { return _playRate; }
    bool alwaysOnTopEnabled() const { return _alwaysOnTopEnabled; }
    bool isFirstStart() const { return mIsFirstStart; }
    const RecordingKindFilter &fileTypeFilter() const { return mFileTypeFilter; }
    const RecordingData &recordingData() const { return mRecordingData; }
    qint64 currentPlayFileCnt() const { return mCurrPlayFileCnt; }
    bool isRunning() const { return mIsRunning; }
    const QUrl &lastPlayedMovieURL() const { return _lastPlayedMovieURL; }
    const GpsDashboard &gpsDashboard() const { return mGpsDashboard; }

private:
    void initTarvioData();
    void touchBtnFileType(const QString &kind);
    // The double-clicked row (or none) becomes current in both playlists,
    // the open movie closes and the row's recording opens.
    void doubleClickTableViewRow(qint64 row);
    // The graph gets the X, Y and Z samples of the recording's data (none
    // without index entries) and redraws.
    void refreshGraphWithRecordingData();

    // Settings store.
    UserDefaults &_defaults;

    // Window commands.
    bool _alwaysOnTopEnabled = false;

    // Volume.
    bool _checkForAltVolumeChange = false;

    // The full playlist and what the next open of a movie restores.
    std::unique_ptr<Playlist> _playlist;
    std::set<int> _audioTrackIndexSet;
    QSet<QString> _subtitleNameSet;
    float _playRate = 1.0f;
    QUrl _lastPlayedMovieURL;
    float _lastPlayedMovieTime = 0;
    ZRange _lastPlayedMovieRepeatRange;

    // Main window.
    MainWindow *_mainWindow = nullptr;
    float _prevMovieTime = 0;
    bool _viewDuration = false;

    // Dashcam state.
    float mFrameWithTotalTime = 0;
    bool mIs1ChMode = true;
    bool mIsMapMode = false;
    RecordingKindFilter mFileTypeFilter;
    bool mIsKmMode = true;
    bool mIsTopBottomTurn = false;
    bool mIsRightLeftTurn = false;
    std::unique_ptr<Playlist> mDisplayPlaylist;
    RecordingTableView *mTlvFileList = nullptr;
    TDrawView *mViewDraw = nullptr;
    QVariantMap mSettingDic;
    double mCurrBrightness = 0.0;
    double mCurrContrast = 1.0;
    double mCurrChroma = 1.0;
    qint64 mCurrPlayFileCnt = -1;
    bool mIsRunning = false;
    bool mIsFirstStart = true;
    // The recorder's data of the open recording, filled by the reading
    // sequence when a recording opens.
    RecordingData mRecordingData;
    // The GPS items of the main window with the current GPS state.
    GpsDashboard mGpsDashboard{GpsDisplayItems()};
};
