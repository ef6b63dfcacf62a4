// Transport, play rate, range repeat and the handlers of the open movie's
// notifications, which keep the time display in step with the picture and
// move on to the next item at the end.
#include "AppController.h"

#include "Interface/HoverButton.h"
#include "Interface/SeekSlider.h"
#include "MainWindow.h"
#include "MenuItem.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "PlaybackRules.h"
#include "Shared/ZelvikFunctions.h"
#include "View/ZMovieView.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

// Puts a seek bar's knob at the current time and its indexed part at the
// indexed duration, each only when it moves by a pixel or more; shownTime is
// the time the knob shows now. True when the knob was moved.
bool moveSeekSlider(SeekSlider &slider, float currentTime, float indexedDuration, float duration, float shownTime)
{
    // updateTimeUI disables the bars when no movie is open, so the first update of a new movie
    // enables them again here.
    if (!slider.isEnabled())
        slider.setEnabled(true);
    const double width = slider.width();
    if (ZPlayback::knobMoves(indexedDuration - slider.indexedDuration(), width, duration))
        slider.setIndexedDuration(indexedDuration);
    // The comparison is with the time last shown, not the last sample, so small advances add up
    // until they are worth a pixel. The result tells the caller whether to record a new shown
    // time.
    if (!ZPlayback::knobMoves(currentTime - shownTime, width, duration))
        return false;
    slider.setValue(currentTime);
    return true;
}

// The time handler leaves the first and the last 0.3 s of a movie to the
// automatic mute and the disabled transport buttons.
constexpr float clipEdge = 0.3f;

QString stepMessage(const char *phrase, float step, const QString &timeString)
{
    // The cast drops any fraction of the step: 2.5 appears as 2.
    return ZPlayback::localizedFormat(phrase, {QString::number(int(step))}) + u' ' + timeString;
}

}

void AppController::play()
{
    if (!_movie)
        return;
    // A movie that is already playing keeps its rate; only a stopped one is given _playRate. The
    // message appears in both cases.
    if (_movie->rate() == 0)
        _movie->setRate(_playRate);
    showMessage(ZLocalized("Play"));
}

void AppController::pause()
{
    if (!_movie)
        return;
    if (_movie->rate() != 0)
        _movie->setRate(0);
    showMessage(ZLocalized("Pause"));
}

void AppController::gotoBeginning()
{
    if (!_movie)
        return;
    _movie->gotoBeginning();
    // After a jump the new position is reported through mediaPlayerSeeked, as the other seek
    // methods here do too.
    mediaPlayerSeeked(0);
    showMessage(ZLocalized("Beginning"));
}

void AppController::gotoEnd()
{
    if (!_movie)
        return;
    // Stops 0.01 s short, so a 120 s movie lands on 119.99. At the full duration
    // movieCurrentTimeChanged would take the movie as finished and open the next item.
    _movie->gotoTime(_movie->duration() - 0.01f);
    mediaPlayerSeeked(_movie->duration() - 0.01f);
    showMessage(ZLocalized("End"));
}

void AppController::gotoTime(float time)
{
    if (!_movie)
        return;
    _movie->gotoTime(time);
    mediaPlayerSeeked(time);
    showMessage(stringByGotoTime(time));
}

void AppController::seekBackward(int index)
{
    if (!_movie)
        return;
    const float step = seekInterval(index);
    // The clamped target serves the report and the message, while the movie receives the whole
    // step. At 4 s with a 10 s interval the target is 0 and the movie is asked to move by -10.
    const float target = std::max(_movie->currentTime() - step, 0.0f);
    _movie->seekByTime(-step);
    mediaPlayerSeeked(target);
    showMessage(stepMessage("Backward %d sec.", step, stringByGotoTime(target)));
}

void AppController::seekForward(int index)
{
    if (!_movie)
        return;
    const float step = seekInterval(index);
    const float target = _movie->currentTime() + step;
    // A step that reaches the end moves on to the next item instead of seeking. At 95 s of a 100 s
    // movie, a 10 s step gives 105, so the buttons are disabled and the playlist advances.
    if (target >= _movie->duration()) {
        disableControlButton();
        openNextPlaylistItem();
        return;
    }
    _movie->seekByTime(step);
    mediaPlayerSeeked(target);
    showMessage(stepMessage("Forward %d sec.", step, stringByGotoTime(std::min(target, _movie->duration()))));
}

void AppController::seekMicroForward()
{
    if (!_movie)
        return;
    const float step = 0.01f;
    const float target = _movie->currentTime() + step;
    // Unlike seekForward, reaching the end here closes the movie and shows the logo; the playlist
    // does not advance.
    if (target >= _movie->duration()) {
        closeMovie();
        if (_movieView)
            _movieView->showLogo();
        return;
    }
    _movie->seekByTime(step);
    mediaPlayerSeeked(target);
    showMessage(stepMessage("Forward %d sec.", 0, stringByGotoTime(std::min(target, _movie->duration()))));
}

void AppController::stepBackward()
{
    if (!_movie)
        return;
    // Playback is stopped before the step, so the picture stays on the frame that was stepped to.
    _movie->setRate(0);
    _movie->stepBackward();
    showMessage(ZLocalized("Previous Frame"));
}

void AppController::stepForward()
{
    if (!_movie)
        return;
    _movie->setRate(0);
    _movie->stepForward();
    showMessage(ZLocalized("Next Frame"));
}

void AppController::setSeekInterval(float interval, int atIndex)
{
    // The check comes before the cast to size_t, which would turn a negative index into a huge
    // one. An index out of range changes nothing.
    if (atIndex < 0 || atIndex >= int(_seekInterval.size()))
        return;
    _seekInterval[size_t(atIndex)] = interval;
    // The control menu's seek items of that step show it.
    if (!_controlMenu)
        return;
    // Maps the index to the menu tags that seekAction understands: index 1 gives 20, which matches
    // the items tagged -20 and 20. The sign then picks the backward or forward wording.
    const int step = 10 * (atIndex + 1);
    const QString seconds = QString::number(int(interval));
    for (QAction *item : _controlMenu->actions()) {
        if (menuItemAction(item) != QLatin1String("seekAction") || std::abs(menuItemTag(item)) != step)
            continue;
        const char *format = menuItemTag(item) < 0 ? "Backward %d sec." : "Forward %d sec.";
        item->setText(QString(ZLocalized(format)).replace(QStringLiteral("%d"), seconds));
    }
}

void AppController::setPlayRate(float rate)
{
    _playRate = ZPlayback::clampedPlayRate(rate);
    showMessage(ZPlayback::localizedFormat("%@ %.1fx", {ZLocalized("Play Rate"), QString::number(_playRate, 'f', 1)}));
    // A playing movie is stopped and restarted at the new rate. A paused one stays paused and gets
    // the rate when play or playAction next starts it.
    if (_movie && _movie->rate() != 0) {
        _movie->setRate(0);
        _movie->setRate(_playRate);
    }
}

void AppController::changePlayRate(int step)
{
    // An empty result means the step leads to no new rate; then neither the rate nor the display
    // changes and no message appears.
    if (const std::optional<float> rate = ZPlayback::changedPlayRate(_playRate, step))
        setPlayRate(*rate);
}

void AppController::setRangeRepeatRange(const ZRange &range)
{
    if (_seekSlider) {
        // A range of zero or negative length means no repeat. Unlike the single-end setters, this
        // one shows no message.
        if (range.length > 0)
            _seekSlider->setRepeatRange(range);
        else
            _seekSlider->clearRepeat();
    }
    updateRangeRepeatUI();
}

void AppController::setRangeRepeatBeginning(float time)
{
    if (!_seekSlider)
        return;
    _seekSlider->setRepeatBeginning(time);
    updateRangeRepeatUI();
    // The time is read back from the seek bar, so the message shows the value it holds rather than
    // the one passed in.
    showMessage(ZPlayback::localizedFormat("Range Repeat Beginning %@",
                                           {timeStringFromSeconds(_seekSlider->repeatBeginning())}));
}

void AppController::setRangeRepeatEnd(float time)
{
    if (!_seekSlider)
        return;
    _seekSlider->setRepeatEnd(time);
    updateRangeRepeatUI();
    showMessage(ZPlayback::localizedFormat("Range Repeat End %@", {timeStringFromSeconds(_seekSlider->repeatEnd())}));
}

void AppController::clearRangeRepeat()
{
    if (!_seekSlider)
        return;
    _seekSlider->clearRepeat();
    updateRangeRepeatUI();
    showMessage(ZLocalized("Range Repeat Clear"));
}

QString AppController::stringByGotoTime(float time) const
{
    return ZPlayback::stringByGotoTime(time, _movie ? _movie->duration() : 0);
}

void AppController::updateRangeRepeatUI()
{
    // The main seek bar is the one holder of the repeat range. The text fields and the full-screen
    // bar are refreshed from it, so a change to the range has to be followed by this call.
    const bool enabled = _seekSlider && _seekSlider->repeatEnabled();
    const QString beginning = enabled ? timeStringFromSeconds(_seekSlider->repeatBeginning()) : ZNoMovieTimeString;
    const QString end = enabled ? timeStringFromSeconds(_seekSlider->repeatEnd()) : ZNoMovieTimeString;
    if (_repeatBeginningTextField)
        _repeatBeginningTextField->setText(beginning);
    if (_repeatEndTextField)
        _repeatEndTextField->setText(end);
    updatePlayPanelRangeRepeatUI();
}

void AppController::setTimeFields(const QString &left, const QString &right)
{
    // A label is touched only when its text differs, since this runs on every time update and the
    // string is often the same.
    for (QLabel *field : {_lTimeTextField, _fsLTimeTextField})
        if (field && field->text() != left)
            field->setText(left);
    for (QLabel *field : {_rTimeTextField, _fsRTimeTextField})
        if (field && field->text() != right)
            field->setText(right);
}

void AppController::updateTimeUI()
{
    if (!_movie) {
        for (SeekSlider *slider : {_seekSlider, _fsSeekSlider})
            if (slider) {
                slider->setEnabled(false);
                slider->setValue(0);
                slider->setIndexedDuration(0);
            }
        setTimeFields(ZNoMovieTimeString, ZNoMovieTimeString);
        if (_fpsTextField)
            _fpsTextField->clear();
        return;
    }
    const float currentTime = _movie->currentTime();
    const float duration = _movie->duration();
    const float indexedDuration = _movie->indexedDuration();
    // _prevMovieTime is the time the main knob shows, so it advances only when that knob moved.
    // Storing every sample would keep each difference below a pixel and the knob could stand
    // still.
    if (_seekSlider && moveSeekSlider(*_seekSlider, currentTime, indexedDuration, duration, _prevMovieTime))
        _prevMovieTime = currentTime;
    // The full-screen bar may have another width, so it is compared with its own value and moves
    // independently of the main one.
    if (_fsSeekSlider)
        moveSeekSlider(*_fsSeekSlider, currentTime, indexedDuration, duration, _fsSeekSlider->value());
    setTimeFields(timeStringFromSeconds(currentTime), ZPlayback::rightTimeString(currentTime, duration, _viewDuration));
    if (_fpsTextField) {
        const bool playing = _movie->rate() != 0;
        const QString text = ZPlayback::fpsText(playing, _movieView ? _movieView->currentFps() : 0, _movie->fps());
        if (_fpsTextField->text() != text)
            _fpsTextField->setText(text);
    }
}

void AppController::updatePlayUI()
{
    // No movie counts as not playing, so the buttons then offer Play.
    const bool playing = _movie && _movie->rate() != 0;
    for (HoverButton *button : {_playButton, _fsPlayButton})
        if (button) {
            button->setText(playing ? ZLocalized("Pause") : ZLocalized("Play"));
            button->setImageName(playing ? QStringLiteral("pause_btn") : QStringLiteral("play_btn"));
        }
    if (_prevSeekButton)
        _prevSeekButton->setEnabled(bool(_movie));
    if (_nextSeekButton)
        _nextSeekButton->setEnabled(bool(_movie));
    // The playlist window's mark and the media keys' clients follow.
    playlistUpdated();
    remoteControlStateChanged();
}

void AppController::playAction()
{
    if (!_movie)
        return;
    if (_movie->rate() != 0) {
        _movie->setRate(0);
        showMessage(ZLocalized("Pause"));
        return;
    }
    // Starting outside the repeat range jumps to its beginning before the rate is set. With a
    // range of 30 to 60 s, starting at 75 goes to 30, while starting at 45 plays on from there.
    if (_seekSlider && _seekSlider->repeatEnabled()) {
        const float currentTime = _movie->currentTime();
        if (currentTime < _seekSlider->repeatBeginning() || currentTime > _seekSlider->repeatEnd()) {
            _movie->gotoTime(_seekSlider->repeatBeginning());
            mediaPlayerSeeked(_seekSlider->repeatBeginning());
        }
    }
    _movie->setRate(_playRate);
    showMessage(ZLocalized("Play"));
}

void AppController::seekAction(int tag)
{
    // Held modifier keys can turn the tag into another one before the choice is made. The sign
    // gives the direction: 1 is a frame, 10, 20 and 30 are interval indexes 0 to 2, and 100 is an
    // end of the movie. Unknown tags do nothing.
    switch (ZPlayback::seekTagWithModifiers(tag, QGuiApplication::keyboardModifiers())) {
    case -100: gotoBeginning(); break;
    case -30: seekBackward(2); break;
    case -20: seekBackward(1); break;
    case -10: seekBackward(0); break;
    case -1: stepBackward(); break;
    // Tag 0 means the seek bar itself was used, so its value is the target time.
    case 0:
        if (_seekSlider)
            gotoTime(_seekSlider->value());
        break;
    case 1: stepForward(); break;
    case 10: seekForward(0); break;
    case 20: seekForward(1); break;
    case 30: seekForward(2); break;
    case 100: gotoEnd(); break;
    default: break;
    }
}

void AppController::rangeRepeatAction(int tag)
{
    if (!_movie)
        return;
    // Only the sign counts: negative sets the beginning at the current time, positive sets the
    // end, and zero clears the range.
    if (tag < 0)
        setRangeRepeatBeginning(_movie->currentTime());
    else if (tag > 0)
        setRangeRepeatEnd(_movie->currentTime());
    else
        clearRangeRepeat();
}

void AppController::rateAction(int tag)
{
    changePlayRate(tag);
}

void AppController::movieIndexDurationChanged()
{
    updateTimeUI();
}

void AppController::movieRateChanged()
{
    updatePlayUI();
    // "AlwaysOnTopOnPlaying" follows play and pause.
    if (_alwaysOnTopEnabled && _mainWindow && _mainWindow->isActiveWindow())
        updateAlwaysOnTop(_alwaysOnTopEnabled);
}

void AppController::movieCurrentTimeChanged()
{
    // Sampled once; the repeat test, the timed action, the clip edges and the end test below all
    // work from this one value.
    const float currentTime = _movie->currentTime();
    zLogDebug("movieCurrentTimeChanged..");
    zLogDebug("movie currentTime: %f", double(currentTime));
    clearReopenMark();
    // Only a playing movie loops, so a paused one can be placed beyond the range. With a range of
    // 30 to 60 s, a sample of 60 plays on and the first one above it returns to 30.
    if (_movie->rate() != 0 && _seekSlider && _seekSlider->repeatEnabled() &&
        currentTime > _seekSlider->repeatEnd()) {
        _movie->gotoTime(_seekSlider->repeatBeginning());
        mediaPlayerSeeked(_seekSlider->repeatBeginning());
    }
    updateTimeUI();
    checkCurrTimeAction(currentTime);
    followClipEdges(currentTime);
    // A clip shorter than a whole second has no duration to reach: its end
    // notification moves on.
    const float duration = _movie->duration();
    if (duration > 0 && currentTime >= duration)
        openNextPlaylistItem();
}

void AppController::followClipEdges(float currentTime)
{
    // The end edge is silent from its first sample, also the sound the
    // output was given before this is told.
    if (_movie->duration() > clipEdge)
        _movie->muteSoundFrom(_movie->duration() - clipEdge);
    // In a 100 s movie a sample at 99.8 s is in the end edge, since 99.8 + 0.3 exceeds 100.
    const bool inEndEdge = currentTime + clipEdge > _movie->duration();
    // The enabled state of the control buttons serves as memory of the last edge crossed, so each
    // branch acts on a change and not on every sample. In the first 0.3 s disabled buttons stay
    // disabled. A 0.5 s clip never enables them, because no time is past the first edge and before
    // the last.
    if (!mDashcam.isEnableControlButton() && currentTime > clipEdge && !inEndEdge) {
        // Sound is restored only if the mute was set here, so a mute chosen by the user survives
        // the edge.
        if (_clipEdgeMuted) {
            _movie->setMuted(false);
            _clipEdgeMuted = false;
        }
        enableControlButton();
    } else if (mDashcam.isEnableControlButton() && inEndEdge) {
        // Only the movie is muted, and only when the user has not muted it.
        if (!_movie->muted()) {
            _movie->setMuted(true);
            _clipEdgeMuted = true;
        }
        disableControlButton();
    }
}

void AppController::movieEnded()
{
    zLog("movieEnded..");
    // The display is brought up to date for the finished movie before the next item is opened.
    updateTimeUI();
    updatePlayUI();
    disableControlButton();
    // Set before the next item is requested, so the flag is already up while that call runs.
    _movieEnded = true;
    openNextPlaylistItem();
}
