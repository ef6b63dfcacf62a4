/*
 * Turns key events of input devices into button reports for a RemoteControl. start opens what the
 * watched folder lists, and later arrivals come through the folder's signals; openDevice keeps a
 * device only if it looks like a remote. A socket notifier then calls readDevice when events are
 * waiting, and the device's own RemoteKeyTranslator makes buttons of them. Each Device owns its
 * descriptor, libevdev handle, notifier and translator, so removing it from _devices ends the
 * listening.
 */
#include "Platform/EvdevRemoteSource.h"

#include "Platform/InputDeviceFolder.h"
#include "Platform/RemoteKeyTranslator.h"
#include "Platform/SystemLog.h"

#include <QFile>
#include <QSocketNotifier>

#include <libevdev/libevdev.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

struct EvdevRemoteSource::Device {
    QString path;
    int fd = -1;
    libevdev *evdev = nullptr;
    bool grabbed = false;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<RemoteKeyTranslator> keys;

    // The notifier goes while its descriptor is still open, and the grab is undone before the
    // handle is freed. libevdev leaves the descriptor open, so it is closed last. The checks let
    // this run for a device given up halfway through openDevice.
    ~Device()
    {
        notifier.reset();
        if (keys)
            keys->reset();
        if (evdev) {
            if (grabbed)
                libevdev_grab(evdev, LIBEVDEV_UNGRAB);
            libevdev_free(evdev);
        }
        if (fd >= 0)
            ::close(fd);
    }
};

EvdevRemoteSource::EvdevRemoteSource(RemoteControl &remote, const QString &folder)
    : _remote(remote), _folder(std::make_unique<InputDeviceFolder>(folder))
{
    connect(_folder.get(), &InputDeviceFolder::deviceAppeared, this, &EvdevRemoteSource::openDevice);
    connect(_folder.get(), &InputDeviceFolder::deviceVanished, this,
            qOverload<const QString &>(&EvdevRemoteSource::closeDevice));
}

EvdevRemoteSource::~EvdevRemoteSource()
{
    stop();
}

bool EvdevRemoteSource::isRemoteDevice(const libevdev *device)
{
    if (!libevdev_has_event_type(device, EV_KEY))
        return false;
    // Mouse buttons are EV_KEY events too, so having axes rules a device out; below, two letter
    // keys stand for a whole keyboard.
    if (libevdev_has_event_type(device, EV_REL) || libevdev_has_event_type(device, EV_ABS))
        return false;
    if (libevdev_has_event_code(device, EV_KEY, KEY_A) || libevdev_has_event_code(device, EV_KEY, KEY_Q))
        return false;
    const auto &keys = RemoteKeyTranslator::remoteKeys();
    return std::any_of(keys.begin(), keys.end(),
                       [device](unsigned code) { return libevdev_has_event_code(device, EV_KEY, code); });
}

void EvdevRemoteSource::start(bool exclusive)
{
    // A second start reopens every device, so the new exclusive setting holds for all of them.
    stop();
    _exclusive = exclusive;
    for (const QString &path : _folder->watch())
        openDevice(path);
}

bool EvdevRemoteSource::isWatchingFolder() const
{
    return _folder->isWatching();
}

void EvdevRemoteSource::openDevice(const QString &path)
{
    // A change of a device already heard (its permissions) changes nothing.
    if (std::any_of(_devices.begin(), _devices.end(), [&path](const auto &device) { return device->path == path; }))
        return;
    const QByteArray name = QFile::encodeName(path);
    auto device = std::make_unique<Device>();
    device->path = path;
    // Non-blocking, so that readDevice can drain the queue and get -EAGAIN at its end instead of
    // stalling the thread.
    device->fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (device->fd < 0) {
        zLogDebug("remote: %s not opened (errno %d)", name.constData(), errno);
        return;
    }
    if (libevdev_new_from_fd(device->fd, &device->evdev) < 0 || !isRemoteDevice(device->evdev))
        return;
    // A failed grab does not drop the device: it is still read, just not exclusively.
    if (_exclusive)
        device->grabbed = libevdev_grab(device->evdev, LIBEVDEV_GRAB) == 0;
    zLog("remote: listening to %s (%s)%s", name.constData(), libevdev_get_name(device->evdev),
         device->grabbed ? ", grabbed" : "");
    device->keys = std::make_unique<RemoteKeyTranslator>(
        [this](int button, bool pressed) { _remote.reportButton(button, pressed); });
    device->notifier = std::make_unique<QSocketNotifier>(device->fd, QSocketNotifier::Read);
    // The pointer stays valid as long as the connection can fire, because the Device owns the
    // notifier.
    Device *raw = device.get();
    connect(device->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { readDevice(*raw); });
    _devices.push_back(std::move(device));
}

void EvdevRemoteSource::stop()
{
    _folder->stopWatching();
    _devices.clear();
}

void EvdevRemoteSource::readDevice(Device &device)
{
    input_event event;
    for (;;) {
        int status = libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (status == LIBEVDEV_READ_STATUS_SYNC) {
            // Events were dropped: the state is read again and the buttons
            // start over from it.
            device.keys->reset();
            while (status == LIBEVDEV_READ_STATUS_SYNC)
                status = libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_SYNC, &event);
            continue;
        }
        if (status == -EAGAIN)
            return;
        if (status < 0) {
            // The device went away: it is closed once this read is over.
            zLog("remote: %s stopped (%d)", libevdev_get_name(device.evdev), status);
            // Silenced so that it does not fire again before the queued close runs. Closing right
            // here would destroy the notifier whose signal is being handled, and the device this
            // loop is using.
            device.notifier->setEnabled(false);
            QMetaObject::invokeMethod(this, [this, raw = &device] { closeDevice(raw); }, Qt::QueuedConnection);
            return;
        }
        device.keys->inputEvent(event.type, event.code, event.value);
    }
}

void EvdevRemoteSource::closeDevice(Device *device)
{
    // The pointer is only compared, not followed, since the device may already be gone when the
    // queued call arrives.
    std::erase_if(_devices, [device](const std::unique_ptr<Device> &entry) { return entry.get() == device; });
}

void EvdevRemoteSource::closeDevice(const QString &path)
{
    std::erase_if(_devices, [&path](const std::unique_ptr<Device> &entry) { return entry->path == path; });
}
