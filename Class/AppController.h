#pragma once
// The application's hub: it owns both playlists, the dashcam state and the
// remembered last played state, runs the start-up and shut-down sequence and
// answers the system's open requests. Its member functions are spread over
// AppController_*.cpp files by concern; the fields below are grouped the
// same way.
#include "Dashcam/ControlPanelDelegate.h"
#include "Dashcam/DashcamSession.h"
#include "Dashcam/GpsDashboard.h"
#include "Dashcam/PictureColorControl.h"
#include "Dashcam/RecordingKind.h"
#include "Dashcam/RecordingRecords.h"
#include "Interface/PlaylistControllerDelegate.h"
#include "MenuValidation.h"
#include "Movie/MovieCloser.h"
#include "MovieOpenPreparation.h"
#include "Movie/MovieOpenCancel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/RemoteControl.h"
#include "Platform/RunLoopTimer.h"
#include "Platform/ZError.h"
#include "Playlist/Playlist.h"
#include "Shared/ZelvikString.h"
#include "Subtitle/ZSubtitle.h"
#include "SubtitleMenu.h"
#include "View/SubtitleAttributes.h"
#include "View/ZMovieViewDelegate.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class AudioOutputDevice;
class ControlPanel;
class DashcamArea;
struct DashcamToolbar;
class DisplaySleepInhibitor;
class HoverButton;
class MainWindow;
struct MovieInfo;
class MoviePictureControls;
class PlayPanel;
class PlayPanelForFullScreen;
class PicturePrinter;
class PlaylistController;
class PreferenceController;
class QAbstractButton;
class QAction;
class QApplication;
class QLabel;
class QMenu;
class QMenuBar;
class QMessageBox;
class QSlider;
class RecordingTableView;
class RemoteScreenModes;
class SeekSlider;
class SetupPanel;
class TRSlider;
class TDrawView;
class UpdateChecker;
class UserDefaults;
class WorkerThread;
class ZMovie;
class FullNavDelegate;
class FullScreenPlayPanel;
class FullScreener;
class ZMovieView;

class AppController : public QObject,
                      public ZMovieViewDelegate,
                      public PlaylistControllerDelegate,
                      public ControlPanelDelegate {
    Q_OBJECT
public:
    // Class initialisation: the OS version class and the registered
    // defaults. Runs once per process, before the first controller exists.
    static void initialize();

    // The initialiser: playlists, sets and the dashcam state.
    AppController();
    ~AppController() override;

    // Outlets, set before awakeFromNib: the main window and its controls.
    void setMainWindow(MainWindow *mainWindow);
    MainWindow *mainWindow() const { return _mainWindow; }
    void setGpsDisplayItems(const GpsDisplayItems &items) { mGpsDashboard.setItems(items); }
    // The main window's dashcam column: the kind buttons (wired to their
    // actions), the recording table, the graph views and the GPS items.
    void setDashcamArea(DashcamArea *area);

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

    // Opening and closing movies (AppController_Open.cpp). A movie class is
    // an engine's name ("FFmpeg"); none means: the one the codec binding
    // chooses first. A subtitle encoding of -1 means: the "SubtitleEncoding"
    // setting. *madeBy (may be null) is set to the name of the engine that
    // made the movie. With `recording`, the recorder's own data of the file
    // is read as well: its reading is put there, unless the open was
    // superseded, with its index read and its records still being read.
    std::unique_ptr<ZMovie> movieFromURL(const QUrl &url, const QString &movieClass, ZError *error,
                                         QString *madeBy = nullptr,
                                         std::unique_ptr<RecordingDataReading> *recording = nullptr);
    // What an open of the URL by movieFromURL asks for now.
    MovieOpenRequest openRequest(const QUrl &url, const QString &movieClass, bool recording);
    // The part of movieFromURL that probes the file and opens it with the
    // engines, on a worker thread.
    std::unique_ptr<ZMovie> openMovieOnWorker(const MovieOpenRequest &request, MovieOpenCancel &cancel,
                                              ZError *error, QString *madeBy);
    // What a preparation opens the request with: openMovieOnWorker, then the
    // first picture decoded.
    MovieOpenPreparation::Opener movieOpener(const MovieOpenRequest &request);
    // Begins reading, probing and opening the recording of a row
    // double-clicked in the table, which opens after the pause.
    void prepareOpeningRow(qint64 row);
    // A recording's own data (length, GPS, G-sensor) is read with the movie
    // when asked for, and shown before the movie's first picture.
    bool openMovie(const QUrl &movieURL, const QString &movieClass, const QList<QUrl> &subtitleURLs,
                   int subtitleEncoding, bool withRecordingData = false);
    void updateUIForOpenedMovieAndSubtitle(const QString &subtitleMessage);
    bool reopenMovieWithMovieClass(const QString &movieClass);
    // Closes the open movie and clears its recorder data from the dashboard.
    void closeMovie() override;
    // Each fills the full playlist and returns true when it is not empty;
    // option: Playlist::InsertOption. A folder of more than a few hundred
    // entries is listed on a worker thread: the playlist and the table fill
    // when it is done, the table showing its busy indicator meanwhile, and
    // the result tells whether the playlist will be empty.
    // Without an option: the file and its series when "AutodetectMovieSeries"
    // is set, else the file alone. openFiles without an option takes a drop
    // on the movie view, and opens the given movie after (openGivenMovie).
    bool openFile(const QString &path);
    bool openFile(const QString &path, int option);
    bool openFiles(const QStringList &paths) override;
    bool openFiles(const QStringList &paths, int option);
    int givenFilesOption() const;
    bool openURL(const QUrl &url);
    // A folder's listing runs on the worker thread.
    bool isListingFolder() const;
    // Runs the step at once, or when the folder being listed has filled the
    // playlist (or another open took its place).
    void whenFolderListed(std::function<void()> step);
    void updateDecoderUI();
    void updateDataSizeBpsUI();
    void updateSystemActivity();
    void openFileAction();
    // Opens the current movie again with the other engine.
    void reopenMovieAction();
    void moviePropertyAction() {}

    // Loading subtitle files for the open movie
    // (AppController_SubtitleLoading.cpp). An encoding of -1 means the
    // "SubtitleEncoding" setting. Errors: domain the application's name,
    // code 0 not a file URL, 1 no parser for the extension, 2 nothing parsed.
    std::optional<ZSubtitleList> subtitleFromURL(const QUrl &url, int encoding, ZError *error);
    // The tracks of every URL that loads (read again as UTF-8, then UTF-16,
    // when the setting's encoding yields nothing); none when nothing loaded
    // and some URL failed.
    std::optional<ZSubtitleList> subtitleFromURLs(const QList<QUrl> &urls, int encoding, ZError *error);
    // Stops what still reads or decodes the current subtitle tracks in the
    // background (Matroska walks, VobSub decoding) before they are let go.
    void stopSubtitleBackgroundWork();
    // The names of the enabled tracks; none without tracks.
    std::optional<QString> subtitleInfoMessageString() const;
    // Replaces the tracks by those of the URLs; true when they were replaced.
    bool openSubtitles(const QList<QUrl> &urls, int encoding);
    // Adds the tracks of the URLs, disabled, to those of the current item.
    void addSubtitles(const QList<QUrl> &urls);
    // Files dropped on the movie view: taken only when every one is a
    // subtitle file and a movie is open.
    bool openSubtitleFiles(const QStringList &paths) override;
    void addSubtitleFiles(const QStringList &paths) override;
    void reopenSubtitles() override;
    void openSubtitleFileAction();
    void addSubtitleFileAction();
    // The tag is the encoding chosen in an encodings menu.
    void reopenSubtitleAction(int tag);
    // The tracks of the open movie; none when none were loaded.
    const std::optional<ZSubtitleList> &subtitles() const { return _subtitles; }

    // Subtitle commands (AppController_Subtitle.cpp). Each confirms itself
    // in the movie view's message line.
    void autoenableSubtitles();
    void updateExternalSubtitleTrackNames();
    void updateSubtitleLanguageMenuItems();
    void updateMovieViewSubtitles();
    // The subtitle style of the settings, applied at start-up.
    void applySubtitleSettings();
    void subtitleVisibleAction();
    void subtitleLanguageAction(QAction *sender);
    void subtitlePositionAction(QAction *sender);
    void letterBoxHeightAction(QAction *sender);
    void changeSubtitleVisible();
    int enabledSubtitleCount() const;
    void setSubtitleEnable(bool enable);
    // 0 to 3 lines; anything else is automatic.
    void setLetterBoxHeight(int height);
    void setSubtitleScreenMargin(float margin);
    void setSubtitleHMargin(float margin);
    void setSubtitleVMargin(float margin);
    void setSubtitleLineSpacing(float spacing);
    // A negative step is smaller (or later), 0 the default, positive bigger
    // (or earlier).
    void changeSubtitleFontSize(int step);
    void changeSubtitleVMargin(int step);
    void changeSubtitleSync(int step);
    // 0 to 3 stay, anything else is the letter box (4).
    void setSubtitlePosition(int position);
    void changeSubtitlePosition();
    // An index enables that track alone; -1 rotates to the next one.
    void changeSubtitleLanguage(int index);
    void updateSubtitlePositionMenuItem();
    void updateControlPanelSubtitleUI();
    const SubtitleMenu &subtitleMenu() const { return _subtitleMenu; }

    // Playlist navigation and the last played state.
    // Reads the display playlist's current recording's own data, then opens it.
    bool openCurrentPlaylistItem() override;
    void openPrevPlaylistItem();
    void openNextPlaylistItem();
    // The playlist ran out: the screen modes end and the movie view shows its logo.
    void playlistEnded();
    // Previous (negative tag) or next, while a recording is open.
    void prevNextMovieAction(int tag);
    // Movie files dropped with the add gesture join the full playlist.
    void addFiles(const QStringList &paths) override;
    // The playlist window (AppController_PlaylistWindow.cpp), made on first
    // use with the display playlist: floating when "FloatingPlaylist" is
    // set (Shift held: the opposite), in full screen or desktop background,
    // else a sheet on the main window.
    bool playlistWindowVisible() const override;
    bool playlistWindowIsKey() const;
    void showPlaylistWindow() override;
    void hidePlaylistWindow() override;
    QWidget *playlistWindowOwner() const override;
    void playlistAction();
    // The display playlist changed: the playlist window shows it again.
    void playlistUpdated();
    // The playlist window added, removed or moved items of the display
    // playlist: the full playlist, which the table rebuilds the display
    // playlist from, takes the change, and the table shows it.
    void playlistWindowEdited() override;
    // The display playlist's repeat mode (0 off, 1 all, 2 one; the repeat
    // menu items' tags), shown in the message line, the menu and the window.
    void setRepeatMode(uint32_t mode) override;
    void updateRepeatUI();
    void repeatAction(int tag);
    PlaylistController *playlistController() const { return _playlistController.get(); }
    void loadLastPlayedMovieInfo();
    void saveLastPlayedMovieInfo();
    // At start-up: opens the restored last movie paused. The settings mark
    // the reopen as under way until a movie plays, so that a movie that
    // failed or took the program down while being reopened is not reopened
    // at the next start: the message line says so instead.
    void reopenLastPlayedMovie();
    // After files opened at launch replaced the restored playlist: the last
    // played movie becomes their current item when they hold it, else it
    // is forgotten and nothing reopens.
    void keepLastPlayedMovieAmongOpenedFiles();
    // The launch files: each path that does not exist gets the open alert,
    // and when nothing opened yet the given movie opens (openGivenMovie).
    void answerLaunchFiles(const QStringList &files);
    // After files were given by the user (at launch, by a drop): the current
    // item opens and plays, in place of the open movie, when it is a movie
    // file given by itself, whatever its name, or one the recording table
    // does not list (a plain movie in a given folder). A folder's
    // recordings wait in the table for a double click.
    void openGivenMovie(const QStringList &paths);

    // Transport, play rate, range repeat and the movie's notifications
    // (AppController_Playback.cpp). Every command does nothing without a movie.
    void play();
    void pause();
    void gotoBeginning();
    void gotoEnd();
    void gotoTime(float time);
    void seekBackward(int index);
    void seekForward(int index);
    void seekMicroForward();
    void stepBackward();
    void stepForward();
    void setSeekInterval(float interval, int atIndex);
    void setPlayRate(float rate) override;
    void changePlayRate(int step);
    void setRangeRepeatRange(const ZRange &range);
    void setRangeRepeatBeginning(float time);
    void setRangeRepeatEnd(float time);
    void clearRangeRepeat();
    QString stringByGotoTime(float time) const;
    void updateTimeUI();
    void updatePlayUI();
    void updateRangeRepeatUI();
    // Actions; the tag is the sender's.
    void playAction() override;

    // What the movie view asks of the controller (screen modes and window
    // commands answer "no" and do nothing until those are built).
    bool isFullScreen() const override;
    bool isDesktopBackground() const override;
    void fullScreenAction() override;
    void desktopBackgroundAction() override;
    void scrollWheelAction(QWheelEvent *event) override;
    void updateLetterBoxHeightMenuItems() override;
    void seekAction(int tag);
    void rangeRepeatAction(int tag);
    void rateAction(int tag);
    // The dashcam transport and channel buttons, disabled while a recording
    // changes and in the first and last 0.3 s of a movie.
    void enableControlButton();
    void disableControlButton();

    // The menu bar (AppController_MenuBar.cpp): every menu of the main
    // window, validated before it shows and whenever a state its rules read
    // changes.
    void buildMenuBar(QMenuBar *menuBar);
    void validateMenus();

    // Window commands and menu validation (AppController_WindowCommands.cpp).
    // validateMenuItem enables the item by the rules of its action (and
    // ticks the always-on-top item); items of no action are left alone.
    // The state the rules read is taken once for a whole menu.
    bool validateMenuItem(QAction *item, const MenuState &state);
    void validateMenuItems(const QList<QAction *> &items);
    MenuState menuState() const;
    void setAlwaysOnTopEnabled(bool enabled) override;
    void updateAlwaysOnTop(bool flag);
    void alwaysOnTopAction();
    void viewDurationAction();
    bool viewDuration() const { return _viewDuration; }
    // An open failure: the alert on the main window, or a lasting error in
    // the movie view in a screen mode.
    void showOpenAlert(const ZError &error, const QUrl &url);
    void updateUI();

    // Volume (AppController_Volume.cpp). The application scale is a gain of
    // 0 to 4 ("Volume", step 0.1), the system scale the default output
    // device's level of 0 to 1 (step 0.05); "UpdateSystemVolume" chooses the
    // scale and Alt held the other one. The device level is read at
    // start-up: -1 when it could not be.
    float systemVolume();
    void setSystemVolume(float volume);
    bool isUpdateSystemVolume() const;
    void volumeUp();
    void volumeDown();
    void setVolume(float volume);
    void setMuted(bool muted);
    // The movie's mute state (the user's without a movie).
    bool isMuted() const;
    void updateVolumeUI();
    void updateVolumeMenuItems();
    // A menu item's tag (negative down, positive up), or 0 and a slider's
    // value on the 0 to 4 scale. The items of tags 2 and -2 drive the scale
    // "UpdateSystemVolume" does not choose: menus here show no alternate
    // items for Alt to reveal.
    void volumeAction(int tag, float sliderValue = 0);
    void muteAction();
    float systemVolumeLevel() const { return _systemVolume; }
    // Outlets: the main window's volume slider and mute button; the control
    // menu, which gets the four volume items and the mute item.
    void setVolumeControls(QSlider *volumeSlider, QAbstractButton *muteButton);
    void setControlMenu(QMenu *controlMenu);
    // The sliders' positions per unit of the 0 to 4 scale.
    static constexpr int volumeSliderSteps = 100;
    static int volumeSliderPosition(float level);

    // Digital output (AppController_DigitalAudio.cpp): the default output
    // device is asked at start-up and whenever it reports a change; a
    // changed answer reopens the open movie with the same engine, at the
    // same time and in the same play state.
    void initDigitalAudioOut();
    // The output device opened, asked whether it takes digital streams and
    // for its level, and the volume controls shown by the answers; once.
    void initAudioOutput();
    bool detectDigitalOutputStream();
    bool isCurrentlyDigitalAudioOut() const;
    // Updates the two fields; fromController: a device change, which also
    // sets the movie's level for the new output.
    bool updateDigitalAudioOut(bool fromController);
    void audioDeviceChanged();
    bool audioDeviceSupportsDigital() const { return _audioDeviceSupportsDigital; }
    // The device field ("Digital"/"Analog") and the output field
    // ("Digital"/"Analog"/"None"), and the labels that show them.
    const QString &audioDeviceText() const { return _audioDeviceText; }
    const QString &audioOutText() const { return _audioOutText; }
    void setAudioTextFields(QLabel *device, QLabel *output)
    {
        _audioDeviceTextField = device;
        _audioOutTextField = output;
    }

    // Audio tracks (AppController_AudioTracks.cpp). Every track outside the
    // set is disabled, then every track in it enabled, in track order.
    void enableAudioTracksInIndexSet(const std::set<int> &set);
    // After a movie opened: the tracks the user chose last (kept within a
    // movie series), else the first track only.
    void autoenableAudioTracks();
    // The open movie's sound output is set up on the closer's thread once
    // the movies closed before have let their devices go, and its tracks
    // are enabled then: the pictures do not wait for a slow device (ALSA
    // looking for a card), the sound joins them in step as after a seek.
    void prepareAudioOutputThenEnableTracks();
    const std::set<int> &audioTrackIndexSet() const { return _audioTrackIndexSet; }
    // The open movie's audio tracks wait for their output to be set up.
    bool isAudioOutputPending() const { return _audioOutputPending; }
    // Enables the track of that index only; a negative index rotates to the
    // track after the first enabled one. The play rate is kept.
    void changeAudioTrack(int index);
    void audioTrackAction(int tag);
    // The movie menu's audio-track items: one per track (ticked when
    // enabled), a rotation item with more than one, "No Sound Track"
    // without any.
    void updateAudioTrackMenuItems();
    void setMovieMenu(QMenu *movieMenu);

    // Remote control (AppController_RemoteControl.cpp): IR receivers,
    // multimedia remotes and the desktop's media keys, heard while
    // "SupportAppleRemote" is on and the application is active. Plus,
    // minus and held left/right act at the press, again after 0.5 s, then
    // every 0.01 s until released.
    void initRemoteControl();
    void startRemoteControl();
    void stopRemoteControl();
    void cleanupRemoteControl();
    void sendRemoteButtonEvent(int buttonID, bool pressedDown, RemoteControl *remoteControl);
    void remoteButton(int buttonID, bool pressedDown, int clickCount);
    void startRemoteControlRepeatTimer(double interval);
    void stopRemoteControlRepeatTimer();
    // timer: the repeat timer that fired, or none for the press itself.
    void remoteControlRepeat(RunLoopTimer *timer);
    void remoteControlPlusAction();
    void remoteControlMinusAction();
    void remoteControlLeftAction();
    void remoteControlRightAction();
    void remoteControlPlayAction();
    void remoteControlPlayHoldAction();
    void remoteControlMenuAction();
    void remoteControlMenuHoldAction();
    RemoteControl *remoteControl() const { return _remoteInput.get(); }
    // The screen modes the remote drives (tests give their own); none: the
    // controller's.
    void setRemoteScreenModes(RemoteScreenModes *modes);
    // Media keys (AppController_MediaKeys.cpp).
    void mediaPlayerCommand(MediaCommand command, qint64 microseconds);
    // A client sets the volume: the application's (the "Volume" setting's).
    void mediaPlayerSetVolume(double volume);
    MediaPlayerState mediaPlayerState() const;
    // The play state, the volume or the open movie changed: the media keys'
    // clients hear it.
    void remoteControlStateChanged();
    // The open movie jumped to `time` (a seek): the clients hear it.
    void mediaPlayerSeeked(float time);

    // The full-screen play panel (AppController_PlayPanel.cpp), made with
    // the main window; its transport, time fields and volume slider work like
    // the main window's. The full-screen controller shows, moves and hides it
    // (showPanel, mouseMoved, autoHidePanel, orderOut).
    PlayPanel *playPanel() const;
    // Fades the panel out when it shows (a window opens over full screen).
    void fadeOutPlayPanel();

    // Screen modes (AppController_Screen.cpp): full screen, desktop
    // background and the full-screen navigation, carried out by one
    // FullScreener made when a mode begins and let go when the last one
    // ends. Each begin and end runs under the full-screen lock and does
    // nothing while another screen transition runs.
    bool isFullNavigation() const;
    void beginFullScreen();
    void endFullScreen();
    void beginDesktopBackground();
    void endDesktopBackground();
    void beginFullNavigation();
    void endFullNavigation();
    void fullNavigationAction();
    // The main window closes: a screen mode ends first (the navigation
    // before a full screen it may be playing), then the movie closes.
    void mainWindowClosing();
    // A tag below 0 steps the fill, any other is the fill.
    void fullScreenFillAction(int tag);
    // checked: the under-scan item's state before the command.
    void fullScreenUnderScanAction(bool checked);
    void movieSizeAction(int tag);
    void setFullScreenFill(int fill);
    // The fill applies only when the open movie's wideness matches.
    void setFullScreenFill(int fill, bool forWideMovie);
    void setFullScreenUnderScan(float underScan);
    void updateFullScreenFillMenu();
    void resizeWithMagnification(float magnification);
    void resizeToScreen();
    int aspectRatio() const;
    FullScreener *fullScreener() const { return _fullScreener.get(); }
    // The full-screen play panel the screen modes show and hide; none: no
    // panel (its calls are not made).
    void setFullScreenPlayPanel(FullScreenPlayPanel *panel) { _fullScreenPlayPanel = panel; }

    // Update check (AppController_UpdateCheck.cpp). Start-up asks when
    // "UpdateCheckInterval" has passed since "LastUpdateCheckTime"; manual:
    // the user asked (alerts), else the message line tells the result. The
    // fetch runs on a worker; without an update server nothing is asked.
    void checkForUpdatesOnStartup();
    void checkForUpdates(bool manual);
    bool isCheckingForUpdates() const;
    // Seams: the clock of the interval rule and of the recorded check time,
    // and the system's opener of web addresses (QDesktopServices).
    void setUpdateCheckClock(std::function<QDateTime()> now);
    void setURLOpener(std::function<bool(const QUrl &)> opener);
    // Hands an absolute https address (or http on 127.0.0.1) to the opener;
    // any other address is refused.
    bool openURLInBrowser(const QUrl &url);

    // Preferences (PreferenceController): made on first use and kept.
    void preferencePanelAction();
    PreferenceController *preferenceController() const { return _preferenceController.get(); }
    // The application menu's "Preferences..." and "Check for Updates..." items.

    // Dashcam view (AppController_Dashcam.cpp).
    void initUIItem();
    // Redraws the dashcam controls; its last step reloads the recording table.
    void refreshUIItem();
    // Outlet: the main window's G-sensor graph (the curves' view).
    void setGraphView(TDrawView *view) { mViewDraw = view; }

    // Kind buttons (AppController_DashcamKinds.cpp): they show the kinds the
    // table lists.
    void touchBtnFileTypeN();
    void touchBtnFileTypeE();
    void touchBtnFileTypeP();

    // Dashcam toolbar (AppController_DashcamToolbar.cpp). The outlets; their
    // actions are connected.
    void setDashcamToolbar(const DashcamToolbar &toolbar);
    // Hides the zoom button.
    void initButtonItem();
    // The file list, or the map in map mode.
    void setViewItem();
    // The state images of the camera, list, map, kind, speed-unit and flip
    // buttons, and the folder of the current recording on the file-open button.
    void setButtonItem();
    void setButtonToolTipItem() override;
    // After files were opened: the full playlist's current item becomes the
    // current recording, whose folder holds setup.cfg.
    void refreshAfterFileOpenUIItem();
    // A newly opened movie shows its front camera.
    void resetVideoModeData();
    // Enabling also selects the track, whose sizes the view follows. Nothing
    // for a track the movie does not have.
    void setVideoTrackAtIndex(int index, bool enabled);
    // The cameras: without a movie an alert; the chosen camera is shown half
    // a second later. A movie of one camera keeps it.
    void touchBtn1ch() override;
    void touchBtn2ch() override;
    void touchBtnFileList();
    void touchBtnMap();
    // The tag chooses the alternative capture size.
    void touchBtnPrint(int tag);
    void touchBtnCapture();
    void touchBtnZoom();
    void touchBtnFileOpen();
    // One mirroring at a time; a second click restores the picture.
    void touchBtnRightLeftTurn() override;
    void touchBtnTopBottomTurn() override;
    // Closes the movie; the view shows its logo, the GPS items their defaults.
    void touchBtnStop();
    void touchBtnVelocity();
    // The colour sliders (AppController_DashcamColor.cpp), by the sender's tag.
    void initSliderItem();
    void tarvioVideoColorControlsAction(int tag);
    void tarvioVideoColorControlsDefaultsAction(int tag);
    void resetColorSliderItem() override;
    void setSliderBrightness(double value) override;
    void setSliderContrast(double value) override;
    void setSliderSaturation(double value) override;
    // The printer every print uses, with its settings; none when the print
    // module cannot be loaded.
    PicturePrinter *sharedPrinter();
    // The settings panels (AppController_DashcamPanels.cpp): the recorder
    // settings of the card (the setup button) and the viewer settings (the
    // viewer button), each shown, or hidden when it is visible; the viewer
    // settings' OK brings the tool tips up to date.
    void touchBtnSetup();
    void touchBtnViewer();
    void controlPanelAction();
    void touchBtnViewerSettingOk() override;
    void showMovieMessage(const QString &message) override;
    // The movie view's picture controls (tests may give others); none while
    // the view has none.
    MoviePictureControls *pictureControls() const override;
    void setPictureControls(MoviePictureControls *controls) { mPictureControls = controls; }
    // State shared with the viewer-settings panel.
    bool getmIs1ChMode() const override { return mDashcam.is1ChMode(); }
    void setmIs1ChMode(bool front) { mDashcam.set1ChMode(front); }
    bool getmAlwaysOnTop() const override;
    void setmAlwaysOnTop(bool enabled);
    bool getmIsTopBottomTurn() const override { return mDashcam.isTopBottomTurn(); }
    void setmIsTopBottomTurn(bool turned) { mDashcam.setTopBottomTurn(turned); }
    bool getmIsRightLeftTurn() const override { return mDashcam.isRightLeftTurn(); }
    void setmIsRightLeftTurn(bool turned) { mDashcam.setRightLeftTurn(turned); }
    const QUrl &currFileURL() const { return mDashcam.currFileURL(); }
    // The folder of the current recording (its path without the last
    // component), which holds the card's setup.cfg.
    QString currFileFolder() const;
    SetupPanel *setupPanel() const;
    ControlPanel *controlPanel() const;
    const QVariantMap &settingDictionary() const { return mDashcam.settingDictionary(); }
    double currentBrightness() const { return mDashcam.colorValue(BrightnessTag); }
    double currentContrast() const { return mDashcam.colorValue(ContrastTag); }
    double currentChroma() const { return mDashcam.colorValue(SaturationTag); }

    // Recording table (AppController_RecordingTable.cpp).
    // Outlet: the main window's recording table; initTableViewItem connects it.
    void setRecordingTable(RecordingTableView *table) { mTlvFileList = table; }
    void initTableViewItem();
    // Rebuilds the display playlist from the full playlist by kind and
    // reloads the table's rows.
    void setTableViewItem();

    // GPS, speed and position display, the map pin and the G-sensor cursor
    // (AppController_DashcamSensors.cpp).
    void initGPSData();
    void refreshGPSUIItem();
    // A closed movie leaves no recorder data behind: no fix, speed or
    // position, the pin at its default place, an empty graph and no cursor.
    void clearRecordingDashboard();
    // For every time notification: the GPS record of that second, then the
    // G-sensor cursor.
    void checkCurrTimeAction(float time);
    void refreshGSensorUIItem();
    // Decimal degrees as text; none stands for the default position.
    void setMapItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);
    void setMapPinItemWithLati(const std::optional<QString> &lati, const std::optional<QString> &Long);

    // Captures and the aspect ratio (the movie menu). The alternate form of
    // a capture takes the other of the whole view and the picture alone.
    void buildMovieMenu(QMenuBar *menuBar);
    void buildScreenModeItems(QMenu *menu);
    void setIncludeLetterBoxOnCapture(bool include);
    void saveCurrentImage(bool alternative);
    void copyCurrentImage(bool alternative);
    void aspectRatioAction(int tag);
    void setAspectRatio(int mode);
    void updateAspectRatioMenu();

    // State read by tests and by the other concerns.
    Playlist &playlist() override { return *_playlist; }
    Playlist &displayPlaylist() { return *mDisplayPlaylist; }
    ZMovie *movie() const override { return _movie.get(); }
    // The name of the engine that made the open movie; empty without one.
    const QString &movieClass() const { return _movieClass; }
    float playRate() const { return _playRate; }
    float seekInterval(int index) const { return _seekInterval.at(size_t(index)); }
    const QUrl &lastPlayedMovieURL() const { return _lastPlayedMovieURL; }
    float lastPlayedMovieTime() const { return _lastPlayedMovieTime; }
    const ZRange &lastPlayedMovieRepeatRange() const { return _lastPlayedMovieRepeatRange; }
    bool isEnableControlButton() const { return mDashcam.isEnableControlButton(); }
    bool isRunning() const { return mDashcam.isRunning(); }
    QAction *reopenWithMenuItem() const { return _reopenWithMenuItem; }
    DisplaySleepInhibitor &displaySleepInhibitor() { return *_displaySleepInhibitor; }
    bool alwaysOnTopEnabled() const override { return _alwaysOnTopEnabled; }
    bool isFirstStart() const { return mIsFirstStart; }
    const DashcamSession &dashcamSession() const { return mDashcam; }
    qint64 currentPlayFileCnt() const { return mDashcam.currentPlayFileCnt(); }
    const GpsDashboard &gpsDashboard() const { return mGpsDashboard; }

private:
    // The volume steps and levels on a scale given by the caller.
    void stepVolume(int direction, bool systemScale);
    void setVolumeOnScale(float volume, bool systemScale);
    // A mute button's click mutes or unmutes; its state follows the movie.
    void connectMuteButton(QAbstractButton *button);
    void initTarvioData();
    // The movie view's capture, drag and under-scan settings.
    void setMovieViewCaptureSettings();
    void initMovieState();
    // Opening: the movie's notifications, each handled on the main thread for
    // the movie that posted it only.
    void observeMovie();
    void stopObservingMovie();
    void onMainThreadForMovie(uint64_t movieSerial, void (AppController::*handler)());
    void showMessage(const QString &message);
    // Opens a warning sheet on the main window with the string-table text of
    // the key and the table's "ok" button; it deletes itself when closed.
    QMessageBox *openStringTableSheet(const QString &key);
    // The movie's own subtitles and those of the URLs, for opening it; the
    // message says what went wrong, empty when nothing did.
    ZSubtitleList subtitlesForOpenedMovie(const QUrl &movieURL, const QList<QUrl> &subtitleURLs, int encoding,
                                          QString *message);
    // An AVI movie just opened is searched for a script stored in it on a
    // worker, its picture already up; a script found joins the movie's
    // tracks, first, as though read at the open.
    void searchOpenedMovieForScript(const QUrl &movieURL, int encoding);
    void addOpenedMovieScript(const ZSubtitleList &script);
    // The file chooser of the two subtitle panels; the chosen URLs.
    QList<QUrl> chooseSubtitleFiles();
    // A movie plays: the mark of a reopen under way at start-up goes.
    void clearReopenMark();
    // Settings that cannot be written, or were found damaged, are reported
    // in the message line.
    void observeSettingsProblems();
    // The three loading notifications of subtitle tracks, from any sender.
    void observeSubtitleLoading();
    void setSubtitleTrackLoadingTime(float time);
    // The subtitle menu's items connected to their commands.
    void connectSubtitleMenu();
    // The encodings menu's items, one for each encoding this system decodes.
    void fillSubtitleEncodingMenu(QMenu *encodings);
    void buildFileMenu(QMenu *menu);
    void buildEditMenu(QMenu *menu);
    void buildControlMenu(QMenu *menu);
    void buildWindowMenu(QMenu *menu);
    void buildHelpMenu(QMenu *menu);
    // A style value by its table: set within its range (and returned).
    struct SubtitleValue;
    float setSubtitleValue(const SubtitleValue &value, float to);
    // The font size, vertical margin and sync steps, each by its table.
    struct SubtitleStep;
    static const SubtitleStep FontSizeStep, VMarginStep, SyncStep;
    // Sets the value a step smaller (negative), to its default (0) or a
    // step bigger, within its range, and returns it.
    float stepSubtitleValue(const SubtitleStep &value, int step);
    // The same, confirmed by the item's title and the value in the message.
    void changeSubtitleValue(const SubtitleStep &value, int step);
    // The movie view's style fields of the mask.
    SubtitleAttributes subtitleAttributes(uint32_t mask) const;
    void setSubtitleAttributes(const SubtitleAttributes &attributes);

    // Closes the open movie, remembering its position, range and enabled
    // audio tracks; the recorder data read for the next movie stay. The
    // window lets go of the movie at once; the closer ends it.
    void releaseMovie();
    // The worker's listing is done: its movies fill the full playlist.
    void insertListedMovies(const std::vector<PlaylistOffer> &offers);
    void runAfterFolderListing();
    // Transport: the notification handlers.
    void movieIndexDurationChanged();
    void movieRateChanged();
    void movieCurrentTimeChanged();
    void movieEnded();
    // The movie stopped on an error while playing: the message line says why.
    void moviePlaybackFailed();
    void followClipEdges(float currentTime);
    // The play panel's controls follow the movie like the main window's.
    void initPlayPanel();
    void updatePlayPanelRangeRepeatUI();
    void updatePlayPanelForMovie();
    void connectVolumeSlider(QSlider *slider);
    void setTimeFields(const QString &left, const QString &right);
    // Outlets: the kind buttons, each connected to its action.
    void setKindButtons(QAbstractButton *normal, QAbstractButton *event, QAbstractButton *parking);
    void touchBtnFileType(const QString &kind);
    // The table selects the current recording's row and scrolls to it; the
    // row is marked as playing when `marked` (its movie is open, or its open
    // just failed: the mark follows the recording that failed).
    void markTableCurrentRow(bool marked);
    // The double-clicked row (or none) becomes current in both playlists,
    // the open movie closes and the row's recording opens.
    void doubleClickTableViewRow(qint64 row);
    // Toolbar steps.
    void setControlButtonsEnabled(bool enabled);
    void showCamera(bool front);
    void switchToChosenCamera();
    void showNoMovieAlert();
    void flipPicture(DashcamSession::FlipAxis axis, void (MoviePictureControls::*turn)(bool));
    void connectColorSliders(const DashcamToolbar &toolbar);
    TRSlider *colorSlider(int tag) const;
    void moveColorSliders();
    // The graph gets the X, Y and Z samples of the recording's data (none
    // without index entries) and redraws.
    void refreshGraphWithRecordingData();
    // The recorder's data of the recording being opened: its length for the
    // movie, its G-sensor samples in the graph.
    void showRecordingData(RecordingData data);
    // The opened recording's GPS records and G-sensor samples are shown
    // as its reading reads them.
    void showRecordsWhenRead(std::unique_ptr<RecordingDataReading> reading);
    void showGpsRecords(std::vector<GpsRecord> gps);
    void showGSensorRecords(std::vector<GSensorRecord> gSensor);
    // The records being read are no longer wanted: the reading is
    // cancelled and given back, for the caller to end where it may wait.
    std::unique_ptr<RecordingDataReading> abandonRecordsReading();
    // Opens the display playlist's current item; the playlist ends when
    // nothing plays afterwards.
    void openCurrentPlaylistItemOrEnd();

    // Settings store.
    UserDefaults &_defaults;
    ObserverRegistration _settingsWriteObserver;
    // The loading of embedded subtitle tracks: 0.1 when it starts, the
    // reported progress while it runs, 0 once it has ended; passed to the
    // viewer-settings panel.
    std::array<ObserverRegistration, 3> _subtitleLoadingObservers;
    float _subtitleTrackLoadingTime = 0;
    // The settings hold the mark of a reopen under way at start-up.
    bool _reopenMarked = false;

    // Window commands.
    bool _alwaysOnTopEnabled = false;
    QAction *_alwaysOnTopMenuItem = nullptr;
    // The playlist's changes revalidate the menus.
    ObserverRegistration _playlistMenuObserver;

    // Volume and output device.
    bool _checkForAltVolumeChange = false;
    bool _audioDeviceSupportsDigital = false;
    // The launch opens the output device once the window is on the screen.
    bool _audioOutputAfterExposure = false;
    float _systemVolume = -1;
    bool _mutedByUser = false;
    QSlider *_volumeSlider = nullptr;
    QAbstractButton *_muteButton = nullptr;
    QAction *_muteMenuItem = nullptr;
    // The menus may go first (a window's, a test's).
    QPointer<QMenu> _controlMenu;
    QPointer<QMenu> _movieMenu;
    QLabel *_audioDeviceTextField = nullptr;
    QLabel *_audioOutTextField = nullptr;
    QString _audioDeviceText;
    QString _audioOutText;
    // Raised by the device's thread; cleared by the main thread's check.
    std::atomic<bool> _audioDeviceChangePending{false};

    // The open movie, the engine that made it, and the serial number that
    // tells a queued notification of this movie from one of a closed movie.
    std::unique_ptr<ZMovie> _movie;
    // Ends the movies let go of, off the window's thread.
    MovieCloser _movieCloser;
    QString _movieClass;
    // Cancels the open under way (none when none is).
    std::shared_ptr<MovieOpenCancel> _openCancel;
    // What a double click began for the next open (none when nothing is).
    std::unique_ptr<MovieOpenPreparation> _openPreparation;
    // The open recording's records still being read, and the serial number
    // that tells its records from those of a reading abandoned.
    std::unique_ptr<RecordingDataReading> _recordsReading;
    uint64_t _recordsReadingSerial = 0;
    uint64_t _movieSerial = 0;
    std::vector<ObserverRegistration> _movieObservers;
    // The movie was muted by the time handler near its end (not by the user).
    bool _clipEdgeMuted = false;
    // The movie has posted its end.
    bool _movieEnded = false;
    QTimer _updateSystemActivityTimer;
    std::unique_ptr<DisplaySleepInhibitor> _displaySleepInhibitor;
    QAction *_reopenWithMenuItem = nullptr;

    // The full playlist and what the next open of a movie restores.
    std::unique_ptr<Playlist> _playlist;
    // Lists large folders; declared after the playlist its results fill, so
    // that it goes first.
    std::unique_ptr<WorkerThread> _folderListing;
    // Searches the open AVI movie for its script.
    std::unique_ptr<WorkerThread> _scriptSearch;
    std::function<void()> _afterFolderListing;
    std::set<int> _audioTrackIndexSet;
    // The open movie's sound output is being set up: until it is, the set
    // above is what its tracks are to be and none of them is enabled.
    bool _audioOutputPending = false;
    QSet<QString> _subtitleNameSet;
    std::optional<ZSubtitleList> _subtitles;
    SubtitleMenu _subtitleMenu;
    float _playRate = 1.0f;
    std::array<float, 3> _seekInterval{5, 60, 300};
    QUrl _lastPlayedMovieURL;
    float _lastPlayedMovieTime = 0;
    ZRange _lastPlayedMovieRepeatRange;
    int _lastPlayedMovieAspectRatio = 0;

    // Main window and its controls (none until a main window is set; the
    // viewer-settings fields stay none until that panel exists).
    MainWindow *_mainWindow = nullptr;
    QMenu *_aspectRatioMenu = nullptr;
    QAction *_saveImageAlternateItem = nullptr;
    QAction *_copyImageAlternateItem = nullptr;
    QPointer<ZMovieView> _movieView;  // the window may go first
    SeekSlider *_seekSlider = nullptr;
    QLabel *_lTimeTextField = nullptr;
    QLabel *_rTimeTextField = nullptr;
    HoverButton *_playButton = nullptr;
    QAbstractButton *_prevSeekButton = nullptr;
    QAbstractButton *_nextSeekButton = nullptr;
    QLabel *_repeatBeginningTextField = nullptr;
    QLabel *_repeatEndTextField = nullptr;
    QLabel *_dataSizeBpsTextField = nullptr;
    QLabel *_fpsTextField = nullptr;
    float _prevMovieTime = 0;
    bool _viewDuration = false;
    // The play panel and its controls (none until a main window is set).
    std::unique_ptr<PlayPanel> _playPanel;
    std::unique_ptr<PlayPanelForFullScreen> _playPanelForFullScreen;
    SeekSlider *_fsSeekSlider = nullptr;
    HoverButton *_fsPlayButton = nullptr;
    QLabel *_fsLTimeTextField = nullptr;
    QLabel *_fsRTimeTextField = nullptr;
    QSlider *_fsVolumeSlider = nullptr;
    HoverButton *_fsMuteButton = nullptr;

    // Dashcam state.
    // The open recording's data and the rules of its views.
    DashcamSession mDashcam;
    std::unique_ptr<Playlist> mDisplayPlaylist;
    RecordingTableView *mTlvFileList = nullptr;
    TDrawView *mViewDraw = nullptr;
    TDrawView *mViewLine = nullptr;
    QWidget *mViewMapArea = nullptr;
    QAbstractButton *mBtnFileTypeN = nullptr;
    QAbstractButton *mBtnFileTypeE = nullptr;
    QAbstractButton *mBtnFileTypeP = nullptr;
    bool mIsFirstStart = true;
    // The GPS items of the main window.
    GpsDashboard mGpsDashboard{GpsDisplayItems()};
    // The toolbar, the panels and the picture controls (none until set).
    const DashcamToolbar *mToolbar = nullptr;
    QPointer<SetupPanel> mSetupPanel;
    QPointer<ControlPanel> mControlPanel;
    MoviePictureControls *mPictureControls = nullptr;
    // The camera switch follows the camera button after half a second.
    std::unique_ptr<RunLoopTimer> _cameraSwitchTimer;
    std::unique_ptr<PicturePrinter> mSharedPrinter;

    // The playlist window, made on first use.
    std::unique_ptr<PlaylistController> _playlistController;

    // Remote control.
    bool isMovieViewFirstResponder() const;
    RemoteScreenModes &remoteScreenModes() const;
    std::unique_ptr<RemoteControlDelegate> _remoteDelegate;
    std::unique_ptr<RemoteControl> _remoteInput;
    int32_t _remoteControlRepeatButtonID = 0;
    std::unique_ptr<RunLoopTimer> _remoteControlRepeatTimer;
    std::mutex _remoteControlRepeatTimerLock;
    RemoteScreenModes *_remoteScreenModes = nullptr;

    // The preferences window and the update check's worker with its seams.
    struct UpdateCheckState;
    QDateTime updateCheckNow() const;
    void reportUpdateCheck(bool manual, const UpdateChecker &checker, int result, const ZError &error);
    std::shared_ptr<PreferenceController> _preferenceController;
    std::shared_ptr<UpdateCheckState> _updateCheck;
    std::function<QDateTime()> _updateCheckClock;
    std::function<bool(const QUrl &)> _urlOpener;

    // Screen modes.
    // Runs a begin or end of a screen mode under the full-screen lock, as
    // one screen transition; nothing while another one runs (a timer or a
    // notification in a transition's event loop).
    void changeScreenMode(const std::function<void()> &change);
    void initScreenModes();
    void applyOpeningFill();
    void applyOpeningView();
    // With the movie URL (none for the navigation).
    void makeFullScreener(const QUrl &movieURL);
    // A resize of the picture, with the subtitles and the seek bar's time
    // tip hidden while it runs.
    void resizeWithSubtitlesHidden(const std::function<void()> &resize);
    void releaseFullScreener();
    std::mutex _fullScreenLock;
    std::unique_ptr<FullNavDelegate> _fullNavDelegate;
    std::unique_ptr<FullScreener> _fullScreener;
    FullScreenPlayPanel *_fullScreenPlayPanel = nullptr;
    QPointer<QMenu> _fullScreenFillMenu;
    std::unique_ptr<RemoteScreenModes> _ownScreenModes;

    // Declared last so that it goes first: its thread calls the controller.
    std::unique_ptr<AudioOutputDevice> _audioOutputDevice;
};
