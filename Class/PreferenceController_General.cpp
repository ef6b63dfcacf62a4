// The general, video and audio panes of the preferences window.
#include "PreferenceController.h"

#include "AppController.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One item of a pop-up: the number that is stored, and the title as its translation key.
struct TaggedTitle {
    int tag;
    const char *title;
};

// A pop-up of the titles, each item's data its tag (the stored value), with
// the item of the stored tag selected.
QComboBox *taggedPopUp(std::initializer_list<TaggedTitle> items, qint64 stored, const char *name)
{
    auto *popUp = new QComboBox;
    popUp->setObjectName(QLatin1String(name));
    for (const TaggedTitle &item : items)
        popUp->addItem(ZLocalized(item.title), item.tag);
    // The stored number is narrowed to int, the type the items carry. A number with no item gives
    // -1, which max() turns into the first item: an opening view stored as 9 shows "Don't Change",
    // and the setting stays 9 until the user chooses.
    popUp->setCurrentIndex(std::max(0, popUp->findData(int(stored))));
    return popUp;
}

// The slider's positions per per cent of under-scan.
constexpr double kUnderScanSteps = 100;

}

// Makes a check box tied to one boolean setting. The handler keeps the key's pointer, not a copy
// of its text, so the key must outlive the box.
QCheckBox *PreferenceController::settingCheckBox(const char *title, const char *key, const char *name)
{
    auto *box = new QCheckBox(ZLocalized(title));
    box->setObjectName(QLatin1String(name));
    // Set before the connection below, so that showing the stored state does not write it again.
    box->setChecked(_defaults.boolForKey(key));
    // Qt calls slots in the order they were connected. A handler that a caller adds to the
    // returned box therefore runs after this one and finds the new value already stored.
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { _defaults.setObject(on, key); });
    return box;
}

// Builds the pane in display order. Boxes that depend on another are enabled or greyed once by
// hand here, because toggled is not sent for the state they start with.
void PreferenceController::initGeneralPane()
{
    _generalPane = new QWidget;
    _generalPane->setObjectName(QStringLiteral("_generalPane"));
    auto *layout = new QVBoxLayout(_generalPane);

    _openingViewPopUpButton = taggedPopUp({{0, "Don't Change"}, {1, "Half Size"}, {2, "Actual Size"},
                                           {3, "Double Size"}, {4, "Fit to Screen"}, {5, "Full Screen"},
                                           {6, "Desktop Background"}},
                                          _defaults.integerForKey(ZKey::OpeningView), "_openingViewPopUpButton");
    connect(_openingViewPopUpButton, &QComboBox::activated, this,
            [this] { _defaults.setObject(_openingViewPopUpButton->currentData(), ZKey::OpeningView); });
    auto *opening = new QFormLayout;
    opening->addRow(ZLocalized("Opening Movie:"), _openingViewPopUpButton);
    layout->addLayout(opening);

    layout->addWidget(settingCheckBox("Auto-detect Movie Series", ZKey::AutodetectMovieSeries,
                                      "_autodetectMovieSeriesButton"));
    layout->addWidget(settingCheckBox("Auto Play on Full Screen", ZKey::AutoPlayOnFullScreen,
                                      "_autoPlayOnFullScreenButton"));
    _alwaysOnTopButton = settingCheckBox("Keep on Top of All Other Windows", ZKey::AlwaysOnTop, "_alwaysOnTopButton");
    _alwaysOnTopOnPlayingButton =
        settingCheckBox("Apply on Playing Only", ZKey::AlwaysOnTopOnPlaying, "_alwaysOnTopOnPlayingButton");
    // Gives the starting state; the handler below keeps it in step afterwards.
    _alwaysOnTopOnPlayingButton->setEnabled(_defaults.boolForKey(ZKey::AlwaysOnTop));
    // The setting itself is already stored by settingCheckBox(). This second handler only updates
    // the dependent box and the application.
    connect(_alwaysOnTopButton, &QCheckBox::toggled, this, [this](bool on) {
        _alwaysOnTopOnPlayingButton->setEnabled(on);
        _appController->setAlwaysOnTopEnabled(on);
    });
    // Hands over the main always-on-top setting and not this box's own state, which has already
    // been stored when the call is made.
    connect(_alwaysOnTopOnPlayingButton, &QCheckBox::toggled, this,
            [this] { _appController->updateAlwaysOnTop(_defaults.boolForKey(ZKey::AlwaysOnTop)); });
    layout->addWidget(_alwaysOnTopButton);
    auto *onPlaying = new QHBoxLayout;
    onPlaying->addSpacing(20);
    onPlaying->addWidget(_alwaysOnTopOnPlayingButton);
    layout->addLayout(onPlaying);
    layout->addWidget(settingCheckBox("Deactivate Screen Saver While Playing", ZKey::DeactivateScreenSaver,
                                      "_deactivateScreenSaverButton"));
    layout->addWidget(settingCheckBox("Quit When Main Window Closes", ZKey::QuitWhenWindowClose,
                                      "_quitWhenWindowCloseButton"));
    layout->addWidget(settingCheckBox("Remember Last Play", ZKey::RememberLastPlay, "_rememberLastPlayButton"));
    QCheckBox *remote = settingCheckBox("Support Remote Control", ZKey::SupportAppleRemote, "_supportAppleRemoteButton");
    // toggled comes only when the state changes, so building the pane with the box already checked
    // starts nothing.
    connect(remote, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            _appController->startRemoteControl();
        else
            _appController->stopRemoteControl();
    });
    layout->addWidget(remote);

    _fullNavUseButton = settingCheckBox("Use Full Screen Navigation", ZKey::FullNavUse, "_fullNavUseButton");
    // The slot uses four boxes that are made further down, so nothing may toggle this one before
    // they exist.
    connect(_fullNavUseButton, &QCheckBox::toggled, this, &PreferenceController::setFullNavShowItemsEnabled);
    layout->addWidget(_fullNavUseButton);
    // Titles and keys here and the object names in folderNames are matched by position, so an
    // entry added or moved in one list must be added or moved in the other. The size is also that
    // of _showFullNavItemsButtons.
    const std::array<std::pair<const char *, const char *>, 3> folders{{
        {"Show Movies Folder", ZKey::FullNavShowiTunesMovies},
        {"Show Podcasts Folder", ZKey::FullNavShowiTunesPodcasts},
        {"Show TV Shows Folder", ZKey::FullNavShowiTunesTVShows},
    }};
    static const char *const folderNames[] = {"_showiTunesMoviesButton", "_showiTunesPodcastsButton",
                                              "_showiTunesTVShowsButton"};
    auto *navigation = new QVBoxLayout;
    navigation->setContentsMargins(20, 0, 0, 0);
    for (size_t tag = 0; tag < folders.size(); ++tag) {
        _showFullNavItemsButtons[tag] = settingCheckBox(folders[tag].first, folders[tag].second, folderNames[tag]);
        navigation->addWidget(_showFullNavItemsButtons[tag]);
    }
    _fullNavOnStartupButton = settingCheckBox("Start in Navigation", ZKey::FullNavOnStartup, "_fullNavOnStartupButton");
    navigation->addWidget(_fullNavOnStartupButton);
    layout->addLayout(navigation);
    // Can only come now, after the three folder boxes and the startup box are made, because the
    // method uses their pointers unchecked.
    setFullNavShowItemsEnabled(_defaults.boolForKey(ZKey::FullNavUse));

    auto *seekBox = new QGroupBox(ZLocalized("Seek Intervals"));
    auto *seekLayout = new QFormLayout(seekBox);
    static const char *const seekTitles[] = {"Seek 1:", "Seek 2:", "Seek 3:"};
    // The tag counts from 0 and picks the key, the field and the application controller's interval
    // alike, while the titles count from 1: tag 0 is "Seek 1:".
    for (int tag = 0; tag < 3; ++tag) {
        auto *field = new QDoubleSpinBox;
        field->setObjectName(QStringLiteral("_seekInterval%1TextField").arg(tag));
        // The range has to come before the value. A new QDoubleSpinBox ends at 99.99, so a stored
        // 300 would be cut to that if it were set first.
        field->setRange(1, 3600);
        field->setDecimals(0);
        field->setSuffix(ZLocalized(" sec."));
        field->setValue(_defaults.floatForKey(ZKey::SeekIntervals[tag]));
        // Connected after setValue(), so filling the field neither writes the setting nor calls
        // the application controller. A stored value outside 1 to 3600 is shown as the nearest
        // limit but stays stored as it is until the field changes.
        connect(field, &QDoubleSpinBox::valueChanged, this, [this, tag](double value) { seekIntervalAction(tag, value); });
        _seekIntervalTextFields[size_t(tag)] = field;
        seekLayout->addRow(ZLocalized(seekTitles[tag]), field);
    }
    layout->addWidget(seekBox);
    layout->addStretch();
}

// Only enables or greys the boxes. Their check marks and stored settings stay, so switching
// navigation off and on again brings back the same choices.
void PreferenceController::setFullNavShowItemsEnabled(bool enabled)
{
    _fullNavOnStartupButton->setEnabled(enabled);
    for (QCheckBox *box : _showFullNavItemsButtons)
        box->setEnabled(enabled);
}

void PreferenceController::seekIntervalAction(int tag, double value)
{
    // The tag indexes the array of keys below, which is used here for three intervals, so any
    // other number is dropped before it can read past them.
    if (tag < 0 || tag > 2)
        return;
    _defaults.setObject(float(value), ZKey::SeekIntervals[tag]);
    // The argument order is value first and tag second, the reverse of this method's own.
    _appController->setSeekInterval(float(value), tag);
}

// Builds the video pane as a form. Each control is filled from the defaults before it is
// connected, so opening the pane changes no setting and sends nothing to the application.
void PreferenceController::initVideoPane()
{
    _videoPane = new QWidget;
    _videoPane->setObjectName(QStringLiteral("_videoPane"));
    auto *layout = new QFormLayout(_videoPane);
    _fullScreenEffectPopUpButton = taggedPopUp({{0, "None"}, {1, "Fade"}, {2, "Animation"}},
                                               _defaults.integerForKey(ZKey::FullScreenEffect),
                                               "_fullScreenEffectPopUpButton");
    connect(_fullScreenEffectPopUpButton, &QComboBox::activated, this,
            [this] { _defaults.setObject(_fullScreenEffectPopUpButton->currentData(), ZKey::FullScreenEffect); });
    layout->addRow(ZLocalized("Full Screen Effect:"), _fullScreenEffectPopUpButton);

    // Both fill pop-ups offer the same three choices, and the numbers are both the stored values
    // and what the application controller receives.
    const std::initializer_list<TaggedTitle> fills{{0, "Keep Aspect Ratio"}, {1, "Vertical Full"}, {2, "Horizontal Full"}};
    _fullScreenFillForWideMoviePopUpButton = taggedPopUp(fills, _defaults.integerForKey(ZKey::FullScreenFillForWideMovie),
                                                         "_fullScreenFillForWideMoviePopUpButton");
    // Qt widgets have no tag of their own, so a dynamic property marks which kind of movie the
    // pop-up is for: 0 wide, 1 standard. fullScreenFillAction() reads it back.
    _fullScreenFillForWideMoviePopUpButton->setProperty("tag", 0);
    _fullScreenFillForStdMoviePopUpButton = taggedPopUp(fills, _defaults.integerForKey(ZKey::FullScreenFillForStdMovie),
                                                        "_fullScreenFillForStdMoviePopUpButton");
    _fullScreenFillForStdMoviePopUpButton->setProperty("tag", 1);
    for (QComboBox *popUp : {_fullScreenFillForWideMoviePopUpButton, _fullScreenFillForStdMoviePopUpButton})
        connect(popUp, &QComboBox::activated, this, [this, popUp] { fullScreenFillAction(popUp); });
    layout->addRow(ZLocalized("Fill for Wide Movie:"), _fullScreenFillForWideMoviePopUpButton);
    layout->addRow(ZLocalized("Fill for Standard Movie:"), _fullScreenFillForStdMoviePopUpButton);

    _fullScreenUnderScanSlider = new QSlider(Qt::Horizontal);
    _fullScreenUnderScanSlider->setObjectName(QStringLiteral("_fullScreenUnderScanSlider"));
    // A slider holds whole numbers only, so 0 to 30 per cent becomes 0 to 3000, a hundred
    // positions to one per cent.
    _fullScreenUnderScanSlider->setRange(0, int(30 * kUnderScanSteps));
    // Rounding matters because a stored 2.3 is held as slightly less and gives 229.99 and so on.
    // Cut off, that would be position 229, which fullScreenUnderScanAction() would read as 2.2;
    // rounded, it is 230 and stays 2.3.
    _fullScreenUnderScanSlider->setValue(int(std::lround(_defaults.floatForKey(ZKey::FullScreenUnderScan) * kUnderScanSteps)));
    _fullScreenUnderScanTextField = new QLabel;
    _fullScreenUnderScanTextField->setObjectName(QStringLiteral("_fullScreenUnderScanTextField"));
    _fullScreenUnderScanTextField->setMinimumWidth(50);
    _fullScreenUnderScanTextField->setText(QString::number(_defaults.floatForKey(ZKey::FullScreenUnderScan), 'f', 1) + " %");
    // Connected after setValue(), so placing the slider does not store the value again or send it
    // to the application.
    connect(_fullScreenUnderScanSlider, &QSlider::valueChanged, this, &PreferenceController::fullScreenUnderScanAction);
    auto *underScan = new QHBoxLayout;
    underScan->addWidget(_fullScreenUnderScanSlider);
    underScan->addWidget(_fullScreenUnderScanTextField);
    layout->addRow(ZLocalized("Under Scan:"), underScan);
    layout->addRow(settingCheckBox("Black Out Other Screens in Full Screen", ZKey::FullScreenBlackScreens,
                                   "_fullScreenBlackScreensButton"));
}

// Serves both fill pop-ups, storing the choice under the key for its kind of movie before passing
// it to the application controller.
void PreferenceController::fullScreenFillAction(QComboBox *popUp)
{
    // A missing property also reads as 0, so a pop-up connected here without its tag would count
    // as the one for wide movies.
    const bool forWideMovie = popUp->property("tag").toInt() == 0;
    const int fill = popUp->currentData().toInt();
    _defaults.setObject(fill, forWideMovie ? ZKey::FullScreenFillForWideMovie : ZKey::FullScreenFillForStdMovie);
    _appController->setFullScreenFill(fill, forWideMovie);
}

// The step is 100 / 10 = 10 positions and the first division is between whole numbers: position
// 257 gives 25 and then 2.5, and 3000 gives 30.0. Positions 250 to 259 all mean 2.5, so the value
// moves in tenths although the slider moves more finely.
void PreferenceController::fullScreenUnderScanAction(int position)
{
    // Cut toward zero to one decimal: whole tenths of the position.
    const float value = float(position / int(kUnderScanSteps / 10)) / 10;
    // The slider reports each position while it is being dragged, so the store, the label and the
    // application follow the movement and do not wait for the release.
    _defaults.setObject(value, ZKey::FullScreenUnderScan);
    _fullScreenUnderScanTextField->setText(QString::number(value, 'f', 1) + " %");
    _appController->setFullScreenUnderScan(value);
}

// Builds the audio pane. Its boxes are kept in no fields, as their handlers need only the setting
// and the application controller.
void PreferenceController::initAudioPane()
{
    _audioPane = new QWidget;
    _audioPane->setObjectName(QStringLiteral("_audioPane"));
    auto *layout = new QVBoxLayout(_audioPane);
    layout->addWidget(settingCheckBox("Auto-detect Digital Audio Output", ZKey::AutodetectDigitalAudioOut,
                                      "_autodetectDigitalAudioOutButton"));
    QCheckBox *systemVolume =
        settingCheckBox("Update System Volume", ZKey::UpdateSystemVolume, "_updateSystemVolumeButton");
    // Neither call takes the new state as an argument. Because settingCheckBox() connected its
    // handler first, the setting is already stored when the menu items and the volume display are
    // updated.
    connect(systemVolume, &QCheckBox::toggled, this, [this] {
        _appController->updateVolumeMenuItems();
        _appController->updateVolumeUI();
    });
    layout->addWidget(systemVolume);
    // Takes up the spare height, so the boxes stay together at the top of the pane.
    layout->addStretch();
}
