/*
 * Turns the wish to keep the display awake into at most one inhibition at the screensaver service.
 * setKeepAwake records the wish and asks or releases; the answer to a request arrives later,
 * through the event loop, with the cookie that the release has to hand back. Since the wish can
 * change in between, the answer is checked against it once more.
 */
#include "Platform/DisplaySleepInhibitor.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(DisplaySleepInhibitor::serviceName, DisplaySleepInhibitor::objectPath,
                                          DisplaySleepInhibitor::serviceName, method);
}

}

DisplaySleepInhibitor::DisplaySleepInhibitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), _bus(bus)
{
}

DisplaySleepInhibitor::~DisplaySleepInhibitor()
{
    _keepAwake = false;
    release();
}

void DisplaySleepInhibitor::setKeepAwake(bool keepAwake)
{
    if (keepAwake == _keepAwake)
        return;
    _keepAwake = keepAwake;
    if (keepAwake)
        requestInhibit();
    else
        release();
}

void DisplaySleepInhibitor::requestInhibit()
{
    // A request in flight counts like a held inhibition: turning the wish off and on again before
    // the answer sends no second Inhibit, whose cookie would overwrite the first.
    if (_cookie || _requestPending || !_bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Playing a movie");
    _requestPending = true;
    auto *watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        _requestPending = false;
        const QDBusPendingReply<uint32_t> reply = *w;
        if (reply.isError()) {
            zLogLine(QStringLiteral("screensaver inhibit: ") + reply.error().message());
            return;
        }
        _cookie = reply.value();
        emit inhibitionChanged(true);
        // The movie may have stopped while the service answered.
        if (!_keepAwake)
            release();
    });
}

void DisplaySleepInhibitor::release()
{
    if (!_cookie)
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *_cookie;
    // Cleared before the signal goes out, so a listener already sees isInhibiting() false and a
    // repeated release sends nothing.
    _cookie.reset();
    _bus.asyncCall(call);
    emit inhibitionChanged(false);
}
