#pragma once
// IR receivers and multimedia remotes that the kernel shows as input
// devices (/dev/input/event*), read with libevdev on the main thread. A
// device counts as a remote when it has keys a remote sends and is neither a
// keyboard with letters nor a pointer. While listening with exclusive mode
// each device is grabbed, so that the desktop does not also act on it.
// Devices that cannot be opened (no permission) are left out.
#include "Platform/RemoteControl.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

struct libevdev;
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

    static bool isRemoteDevice(const libevdev *device);

private:
    struct Device;
    void readDevice(Device &device);
    void closeDevice(Device *device);

    RemoteControl &_remote;
    QString _folder;
    std::vector<std::unique_ptr<Device>> _devices;
};
