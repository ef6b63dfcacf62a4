#pragma once
// IR receivers and multimedia remotes that the kernel shows as input
// devices (/dev/input/event*), read with libevdev on the main thread. A
// device counts as a remote when it has keys a remote sends and is neither a
// keyboard with letters nor a pointer. While listening with exclusive mode
// each device is grabbed, so that the desktop does not also act on it.
// Devices that cannot be opened (no permission) are left out. While it
// listens, devices plugged in are taken up as they appear (or are given
// access), and a device unplugged is let go.
#include "Platform/RemoteControl.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

struct libevdev;
class InputDeviceFolder;
class RemoteKeyTranslator;
class QSocketNotifier;

class EvdevRemoteSource : public QObject, public RemoteSource {
    Q_OBJECT
public:
    explicit EvdevRemoteSource(RemoteControl &remote, const QString &folder = QStringLiteral("/dev/input"));
    ~EvdevRemoteSource() override;

    void start(bool exclusive) override;
    void stop() override;
    int deviceCount() const { return int(_devices.size()); }
    // The folder's changes are watched while listening.
    bool isWatchingFolder() const;

    static bool isRemoteDevice(const libevdev *device);

private:
    struct Device;
    void openDevice(const QString &path);
    void readDevice(Device &device);
    void closeDevice(Device *device);
    void closeDevice(const QString &path);

    RemoteControl &_remote;
    std::unique_ptr<InputDeviceFolder> _folder;
    bool _exclusive = false;
    std::vector<std::unique_ptr<Device>> _devices;
};
