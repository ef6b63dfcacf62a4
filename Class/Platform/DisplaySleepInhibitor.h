#pragma once
// Keeps the display awake while a movie plays, through the session bus's
// screensaver service ("org.freedesktop.ScreenSaver"): an inhibition is held
// while the display is to stay awake and released otherwise. The calls are
// asynchronous, so a slow or missing service never stalls the caller; without
// a session bus nothing happens. Main thread.
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class DisplaySleepInhibitor : public QObject {
    Q_OBJECT
public:
    explicit DisplaySleepInhibitor(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                   QObject *parent = nullptr);
    ~DisplaySleepInhibitor() override;

    // Asks for the inhibition (once) or releases it.
    void setKeepAwake(bool keepAwake);
    bool keepAwake() const { return _keepAwake; }
    // True while the service holds an inhibition of ours.
    bool isInhibiting() const { return _cookie.has_value(); }

    static inline const QString serviceName = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/ScreenSaver");

signals:
    // The service answered an inhibit or release request.
    void inhibitionChanged(bool inhibiting);

private:
    void requestInhibit();
    void release();

    QDBusConnection _bus;
    bool _keepAwake = false;
    bool _requestPending = false;
    std::optional<uint32_t> _cookie;
};
