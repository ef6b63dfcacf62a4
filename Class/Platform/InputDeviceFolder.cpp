/*
 * Turns inotify events on one folder into Qt signals about its event devices. watch() opens the
 * inotify descriptor, ties a notifier to it and returns the paths already there; from then on
 * readChanges() runs from the event loop and emits the later changes. _inotify is both descriptor
 * and state, with -1 for not watching. A device may be listed and also reported as appeared, and
 * again at each change of its attributes, so receivers have to cope with repeats.
 */
#include "Platform/InputDeviceFolder.h"

#include "Platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

InputDeviceFolder::InputDeviceFolder(const QString &folder, QObject *parent) : QObject(parent), _folder(folder) {}

InputDeviceFolder::~InputDeviceFolder()
{
    stopWatching();
}

// "event12" passes; "event", "mouse0" and "event1x" do not.
bool InputDeviceFolder::isEventDeviceName(const QString &name)
{
    if (!name.startsWith(QLatin1String("event")) || name.size() == 5)
        return false;
    for (qsizetype i = 5; i < name.size(); ++i)
        if (!name[i].isDigit())
            return false;
    return true;
}

QStringList InputDeviceFolder::watch()
{
    stopWatching();
    _inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_inotify < 0) {
        zLog("remote: input devices not watched (inotify: %s)", strerror(errno));
    } else if (inotify_add_watch(_inotify, QFile::encodeName(_folder).constData(),
                                 IN_CREATE | IN_ATTRIB | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR) < 0) {
        zLogDebug("remote: %s not watched (%s)", QFile::encodeName(_folder).constData(), strerror(errno));
        ::close(_inotify);
        _inotify = -1;
    } else {
        _notifier = std::make_unique<QSocketNotifier>(_inotify, QSocketNotifier::Read);
        connect(_notifier.get(), &QSocketNotifier::activated, this, &InputDeviceFolder::readChanges);
    }
    // Listed after the watch began, so that no device falls between the two.
    QStringList paths;
    // Device nodes are listed only with QDir::System. This runs even when the watch failed, so the
    // caller still gets the devices present now.
    for (const QString &name : QDir(_folder).entryList(QDir::System | QDir::Files, QDir::Name))
        if (isEventDeviceName(name))
            paths.append(_folder + QLatin1Char('/') + name);
    return paths;
}

void InputDeviceFolder::stopWatching()
{
    // The notifier goes first, as it must not outlive the descriptor it listens on.
    _notifier.reset();
    if (_inotify >= 0)
        ::close(_inotify);
    _inotify = -1;
}

void InputDeviceFolder::readChanges()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(_inotify, buffer, sizeof buffer);
        // EAGAIN means the queue is empty; after EINTR the notifier fires again for what is left.
        if (length <= 0) {
            if (length < 0 && errno != EAGAIN && errno != EINTR) {
                zLog("remote: watching input devices stopped (%s)", strerror(errno));
                stopWatching();
            }
            return;
        }
        for (ssize_t at = 0; at < length;) {
            const auto *change = reinterpret_cast<const inotify_event *>(buffer + at);
            // The step is taken before the checks below, so that a skipped event is not read
            // again.
            at += ssize_t(sizeof(inotify_event) + change->len);
            if (change->len == 0)
                continue;
            const QString name = QFile::decodeName(change->name);
            if (!isEventDeviceName(name))
                continue;
            const QString path = _folder + QLatin1Char('/') + name;
            if (change->mask & (IN_DELETE | IN_MOVED_FROM))
                emit deviceVanished(path);
            else
                emit deviceAppeared(path);
            // A receiver may have stopped the watch.
            if (_inotify < 0)
                return;
        }
    }
}
