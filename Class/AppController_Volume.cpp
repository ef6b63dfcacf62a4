// The sound level: the application volume (a gain of 0 to 4 on the movie,
// the "Volume" setting) and the system volume (the default output device's
// level, 0 to 1), the scale "UpdateSystemVolume" chooses (Alt chooses the
// other), mute, and the controls that show them.
#include "AppController.h"

#include "Interface/HoverButton.h"
#include "MenuItem.h"
#include "Movie/ZMovie.h"
#include "Platform/AudioOutputDevice.h"
#include "Platform/ImageLoader.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "PlaybackRules.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr float maxVolume = 4.0f;
constexpr float volumeStep = 0.1f;
constexpr float systemVolumeStep = 0.05f;

// The full-screen mute button's image by the level on the 0 to 4 scale.
QString fullScreenMuteImageName(bool muted, float level)
{
    if (muted || level == 0)
        return QStringLiteral("FSVolumeMute");
    // The thirds end at about 1.33 and 2.67, so a level of 1 shows the first image, 2 the second
    // and 3 the third; a level of 0 has already gone to the mute image.
    if (level < maxVolume / 3)
        return QStringLiteral("FSVolume1");
    if (level < 2 * maxVolume / 3)
        return QStringLiteral("FSVolume2");
    return QStringLiteral("FSVolume3");
}

// The number becomes text here, so the second placeholder receives finished digits. The name is a
// key translated on its own.
QString volumeMessage(const char *name, float value, int decimals)
{
    return ZPlayback::localizedFormat(decimals == 1 ? "%@ %.1f" : "%@ %.2f",
                                      {ZLocalized(name), QString::number(double(value), 'f', decimals)});
}

}

// Returns -1 when no level can be read, without a device or when it reports none; otherwise the
// level is limited to 0 to 1 and rounded to hundredths.
float AppController::systemVolume()
{
    if (!_audioOutputDevice)
        return -1;
    const std::optional<float> level = _audioOutputDevice->volume();
    if (!level)
        return -1;
    return roundToHundredths(std::clamp(*level, 0.0f, 1.0f));
}

// Writes to the device alone and leaves _systemVolume untouched; setMuted relies on this to write
// 0 and still know the level to go back to.
void AppController::setSystemVolume(float volume)
{
    // Write failures are ignored: the device stays as it is.
    if (_audioOutputDevice)
        _audioOutputDevice->setVolume(roundToHundredths(std::clamp(volume, 0.0f, 1.0f)));
}

bool AppController::isUpdateSystemVolume() const
{
    const bool setting = _defaults.boolForKey(ZKey::UpdateSystemVolume);
    // Alt swaps the two scales while the flag is set; muteAction clears it around its call.
    if (_checkForAltVolumeChange && (QGuiApplication::keyboardModifiers() & Qt::AltModifier))
        return !setting;
    return setting;
}

void AppController::volumeUp()
{
    stepVolume(1, isUpdateSystemVolume());
}

void AppController::volumeDown()
{
    stepVolume(-1, isUpdateSystemVolume());
}

void AppController::stepVolume(int direction, bool systemScale)
{
    // Steps start from the remembered system level or the stored setting, not from the movie's
    // gain, so the application volume can be stepped without a movie.
    if (systemScale)
        setVolumeOnScale(_systemVolume + float(direction) * systemVolumeStep, true);
    else
        setVolumeOnScale(_defaults.floatForKey(ZKey::Volume) + float(direction) * volumeStep, false);
}

void AppController::setVolume(float volume)
{
    setVolumeOnScale(volume, isUpdateSystemVolume());
}

void AppController::setVolumeOnScale(float volume, bool systemScale)
{
    // A volume change ends muting first, so that the volume message follows the unmute message and
    // is the last one shown.
    if (_muteButton ? _muteButton->isChecked() : _mutedByUser)
        setMuted(false);
    volume = std::max(volume, 0.0f);
    if (_audioDeviceSupportsDigital) {
        // While digital output is running the request is dropped: the gain goes to 1, the stored
        // setting stays, and the refresh puts a moved slider back to the movie's gain.
        if (isCurrentlyDigitalAudioOut()) {
            _movie->setVolume(1.0f);
            showMessage(ZLocalized("Volume cannot be changed in Digital-Out"));
            updateVolumeUI();
            return;
        }
        // A device that supports digital output refuses the system scale even when it is not in
        // use; the application scale goes on below.
        if (systemScale) {
            showMessage(ZLocalized("System Volume cannot be changed in Digital-Out Device"));
            updateVolumeUI();
            return;
        }
    }
    if (systemScale) {
        volume = roundToHundredths(std::min(volume, 1.0f));
        _systemVolume = volume;
        setSystemVolume(volume);
        showMessage(volumeMessage("System Volume", volume, 2));
    } else {
        // Rounding to tenths keeps repeated steps of 0.1 from drifting and matches the one decimal
        // shown; a request for 4.1 ends at 4.
        volume = roundToTenths(std::min(volume, maxVolume));
        if (_movie)
            _movie->setVolume(volume);
        _defaults.setObject(double(volume), ZKey::Volume);
        showMessage(volumeMessage("Volume", volume, 1));
    }
    updateVolumeUI();
}

void AppController::setMuted(bool muted)
{
    if (_movie)
        _movie->setMuted(muted);
    showMessage(ZLocalized(muted ? "Mute" : "Unmute"));
    // On the system scale the device is silenced too, by writing 0. _systemVolume keeps the former
    // level, say 0.6, and unmuting writes it back; a remembered level outside 0 to 1 is not
    // written.
    if (!isCurrentlyDigitalAudioOut() && isUpdateSystemVolume()) {
        if (muted)
            setSystemVolume(0);
        else if (_systemVolume >= 0 && _systemVolume <= 1)
            setSystemVolume(_systemVolume);
    }
    _mutedByUser = muted;
    updateVolumeUI();
}

bool AppController::isMuted() const
{
    return _movie ? _movie->muted() : _mutedByUser;
}

void AppController::updateVolumeUI()
{
    remoteControlStateChanged();
    float level = 0;
    // Both scales are brought to 0 to 4 for the controls. The movie's gain, or the setting without
    // a movie, is used as it is; a system level is multiplied by 4, so 0.5 stands at 2. A negative
    // system level is unknown and leaves the controls as they are.
    if (_audioDeviceSupportsDigital || !isUpdateSystemVolume()) {
        level = _movie ? _movie->volume() : _defaults.floatForKey(ZKey::Volume);
    } else {
        if (_systemVolume < 0)
            return;
        level = roundToHundredths(maxVolume * _systemVolume);
    }
    const bool muted = isMuted();
    if (_muteMenuItem && _muteMenuItem->isChecked() != muted)
        _muteMenuItem->setChecked(muted);
    for (QAbstractButton *button : {_muteButton, static_cast<QAbstractButton *>(_fsMuteButton)})
        if (button && button->isChecked() != muted) {
            const QSignalBlocker blocker(button);
            button->setChecked(muted);
        }
    if (_fsMuteButton) {
        const QString image = fullScreenMuteImageName(muted, level);
        if (_fsMuteButton->imageName() != image) {
            _fsMuteButton->setImageName(image);
            _fsMuteButton->setPressedImageName(image + QStringLiteral("Pressed"));
        }
    }
    if (_muteButton) {
        const QString image = muted || level == 0 ? QStringLiteral("volume_off") : QStringLiteral("volume_on");
        if (_muteButton->property("imageName").toString() != image) {
            _muteButton->setProperty("imageName", image);
            _muteButton->setIcon(QIcon(loadNamedPixmap(image, _muteButton->iconSize())));
        }
    }
    const int position = volumeSliderPosition(level);
    for (QSlider *slider : {_volumeSlider, _fsVolumeSlider})
        if (slider && slider->value() != position) {
            // Without the blocker, valueChanged would reach volumeAction, which would set the
            // volume again and lift a mute that is on.
            const QSignalBlocker blocker(slider);
            slider->setValue(position);
        }
}

void AppController::updateVolumeMenuItems()
{
    if (!_controlMenu)
        return;
    const bool system = _defaults.boolForKey(ZKey::UpdateSystemVolume);
    for (QAction *item : _controlMenu->actions()) {
        if (menuItemAction(item) != QLatin1String("volumeAction"))
            continue;
        const int tag = menuItemTag(item);
        const bool up = tag > 0;
        // Tags 1 and -1 follow the setting, 2 and -2 take the other scale. With the setting off,
        // tag 2 compares false with false, so the item gets the system volume title.
        const bool systemItem = (std::abs(tag) == 1) == system;
        const char *title = systemItem ? (up ? "System Volume Up" : "System Volume Down")
                                       : (up ? "Volume Up" : "Volume Down");
        item->setText(ZLocalized(title));
    }
}

// Tag 0 is a slider's move, with a value from 0 to 4 that is quartered for the system scale: 3
// becomes 0.75. Other tags step by their sign.
void AppController::volumeAction(int tag, float sliderValue)
{
    const int direction = tag < 0 ? -1 : 1;
    // Reads the setting directly: these items have Alt in their shortcut, and isUpdateSystemVolume
    // would already have swapped the scale for the held key, so negating its answer would swap it
    // back.
    if (std::abs(tag) == 2)
        stepVolume(direction, !_defaults.boolForKey(ZKey::UpdateSystemVolume));
    else if (tag != 0)
        stepVolume(direction, isUpdateSystemVolume());
    else
        setVolume(isUpdateSystemVolume() ? sliderValue * 0.25f : sliderValue);
}

void AppController::muteAction()
{
    // Alt does not choose the scale for muting.
    _checkForAltVolumeChange = false;
    setMuted(!(_muteMenuItem ? _muteMenuItem->isChecked() : isMuted()));
    _checkForAltVolumeChange = true;
}

void AppController::scrollWheelAction(QWheelEvent *event)
{
    // Qt turns the wheel sideways while Alt is held.
    int delta = event->angleDelta().y();
    if (delta == 0 && (event->modifiers() & Qt::AltModifier))
        delta = event->angleDelta().x();
    if (delta < 0)
        volumeDown();
    else if (delta > 0)
        volumeUp();
}

// The slider's handler divides by the same factor, so the two conversions must change together.
int AppController::volumeSliderPosition(float level)
{
    return int(std::lround(double(level) * volumeSliderSteps));
}

void AppController::setVolumeControls(QSlider *volumeSlider, QAbstractButton *muteButton)
{
    _volumeSlider = volumeSlider;
    _muteButton = muteButton;
    connectVolumeSlider(_volumeSlider);
    connectMuteButton(_muteButton);
}

void AppController::connectMuteButton(QAbstractButton *button)
{
    if (!button)
        return;
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        // The button's own toggle is undone: the state follows the movie.
        const QSignalBlocker blocker(button);
        button->setChecked(isMuted());
        muteAction();
    });
}

void AppController::connectVolumeSlider(QSlider *slider)
{
    if (!slider)
        return;
    // Set before the connection, so that a value moved by the new limits does not change the
    // volume.
    slider->setRange(0, volumeSliderPosition(maxVolume));
    connect(slider, &QSlider::valueChanged, this,
            [this](int position) { volumeAction(0, float(position) / volumeSliderSteps); });
}

void AppController::setControlMenu(QMenu *controlMenu)
{
    _controlMenu = controlMenu;
    if (!_controlMenu)
        return;
    const std::pair<int, QKeyCombination> items[] = {{1, Qt::CTRL | Qt::Key_Up},
                                                     {-1, Qt::CTRL | Qt::Key_Down},
                                                     {2, Qt::ALT | Qt::Key_Up},
                                                     {-2, Qt::ALT | Qt::Key_Down}};
    for (const auto &[tag, key] : items) {
        QAction *item = addMenuItem(_controlMenu, QString(), "volumeAction", tag, QKeySequence(key));
        connectMenuItem(item, this, [this, tag = tag] { volumeAction(tag); });
    }
    _muteMenuItem = addMenuItem(_controlMenu, ZLocalized("Mute"), "muteAction");
    _muteMenuItem->setCheckable(true);
    connectMenuItem(_muteMenuItem, this, [this] {
        // Qt has already toggled the item; the mark is put back because muteAction takes it as the
        // state to reverse.
        const QSignalBlocker blocker(_muteMenuItem);
        _muteMenuItem->setChecked(isMuted());
        muteAction();
    });
    updateVolumeMenuItems();
}
