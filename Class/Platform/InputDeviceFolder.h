#pragma once
// The event devices of an input folder (/dev/input/event*) and their
// comings and goings, watched with inotify on the main thread: a device node
// created, moved in or whose permissions changed (udev grants access just
// after it makes the node) is reported as appeared; one deleted or moved away
// as vanished. A folder that does not exist is not watched.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;

class InputDeviceFolder : public QObject {
    Q_OBJECT
public:
    explicit InputDeviceFolder(const QString &folder, QObject *parent = nullptr);
    ~InputDeviceFolder() override;

    // Starts watching; the paths of the devices there now.
    QStringList watch();
    void stopWatching();
    bool isWatching() const { return _inotify >= 0; }

    static bool isEventDeviceName(const QString &name);

signals:
    void deviceAppeared(const QString &path);
    void deviceVanished(const QString &path);

private:
    void readChanges();

    QString _folder;
    int _inotify = -1;
    std::unique_ptr<QSocketNotifier> _notifier;
};
