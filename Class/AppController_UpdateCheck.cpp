// The application controller's update check: at start-up when the chosen
// interval has passed, and when the user asks. The fetch runs on a worker
// thread of its own, so neither the start-up nor the window waits on the
// network; the result comes back to the main thread, where the check time
// is recorded and the result reported: in alerts when the user asked, in
// the movie view's message line at start-up.
#include "AppController.h"

#include "MainWindow.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "Platform/WorkerThread.h"
#include "PlaybackRules.h"
#include "PreferenceController.h"
#include "Shared/AlertPanel.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "UpdateChecker.h"

#include <QDesktopServices>

struct AppController::UpdateCheckState {
    // The worker's destruction waits for the fetch, which the cancel ends at
    // once: quitting never waits on the network.
    ~UpdateCheckState() { cancel.cancel(); }

    HttpGetCancel cancel;
    WorkerThread worker;
};

void AppController::setUpdateCheckClock(std::function<QDateTime()> now)
{
    _updateCheckClock = std::move(now);
}

void AppController::setURLOpener(std::function<bool(const QUrl &)> opener)
{
    _urlOpener = std::move(opener);
}

QDateTime AppController::updateCheckNow() const
{
    return _updateCheckClock ? _updateCheckClock() : QDateTime::currentDateTimeUtc();
}

bool AppController::openURLInBrowser(const QUrl &url)
{
    // The addresses come from the network or the settings: only web
    // addresses reach the system's opener.
    if (!UpdateChecker::isOpenableURL(url)) {
        zLogLine(QStringLiteral("Refused to open %1").arg(url.toString()));
        return false;
    }
    return _urlOpener ? _urlOpener(url) : QDesktopServices::openUrl(url);
}

bool AppController::isCheckingForUpdates() const
{
    return _updateCheck && _updateCheck->worker.isBusy();
}

void AppController::checkForUpdatesOnStartup()
{
    const qint64 interval = _defaults.integerForKey(ZKey::UpdateCheckInterval);
    const QDateTime last = _defaults.objectForKey(ZKey::LastUpdateCheckTime).toDateTime();
    if (UpdateChecker::isStartupCheckDue(interval, last, updateCheckNow()))
        checkForUpdates(false);
}

void AppController::checkForUpdates(bool manual)
{
    auto checker = std::make_shared<UpdateChecker>();
    if (!checker->hasServer()) {
        // Without an update server there is nothing to ask.
        if (manual)
            runAlertPanel(_mainWindow, ZLocalized("Cannot check for update."),
                          ZLocalized("No update server is set."), ZLocalized("OK"));
        return;
    }
    if (isCheckingForUpdates())
        return;
    if (!_updateCheck)
        _updateCheck = std::make_shared<UpdateCheckState>();
    showMessage(ZLocalized("Checking for Updates..."));
    auto result = std::make_shared<int>(UpdateChecker::Failed);
    auto error = std::make_shared<ZError>();
    HttpGetCancel *cancel = &_updateCheck->cancel;
    _updateCheck->worker.start([checker, result, error, cancel] { *result = checker->checkUpdate(error.get(), cancel); },
                               [this, manual, checker, result, error] {
                                   reportUpdateCheck(manual, *checker, *result, *error);
                               });
}

void AppController::reportUpdateCheck(bool manual, const UpdateChecker &checker, int result, const ZError &error)
{
    // Recorded whatever the result, so that a failing server is asked again
    // only after a full interval.
    _defaults.setObject(updateCheckNow(), ZKey::LastUpdateCheckTime);
    if (_preferenceController)
        _preferenceController->updateLastUpdateCheckTimeTextField();

    if (result == UpdateChecker::NewVersion) {
        const int choice = runAlertPanel(
            _mainWindow, ZPlayback::localizedFormat("New version %@ is available.", {checker.newVersion()}), QString(),
            ZLocalized("Show Updates"), ZLocalized("Download"), ZLocalized("Cancel"));
        if (choice == ZAlertDefaultReturn)
            openURLInBrowser(checker.homepageURL());
        else if (choice == ZAlertAlternateReturn)
            openURLInBrowser(checker.downloadURL());
    } else if (result == UpdateChecker::NoUpdate) {
        if (manual)
            runAlertPanel(_mainWindow, ZLocalized("No update available."), QString(), ZLocalized("OK"));
        else
            showMessage(ZLocalized("No update available."));
    } else if (manual) {
        runAlertPanel(_mainWindow, ZLocalized("Cannot check for update."), error.description, ZLocalized("OK"));
    } else {
        showMessage(error.description);
    }
}
