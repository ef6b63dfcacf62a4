#pragma once
// A remote source the test presses by hand; the latest one made (of the
// input-device kind) is at hand while the factory is installed. The
// media-keys kind gets the media-player service on the given bus, or none.
#include "Platform/RemoteControl.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace TestSupport {

class FakeRemoteSource : public RemoteSource {
public:
    explicit FakeRemoteSource(RemoteControl &remote) : _remote(remote) {}
    void start(bool exclusive) override
    {
        listening = true;
        grabbed = exclusive;
    }
    void stop() override { listening = false; }

    void press(int buttonID) { _remote.reportButton(buttonID, true); }
    void release(int buttonID) { _remote.reportButton(buttonID, false); }

    bool listening = false;
    bool grabbed = false;

private:
    RemoteControl &_remote;
};

// Installs the factory for its lifetime.
class FakeRemoteSources {
public:
    explicit FakeRemoteSources(std::optional<QDBusConnection> mediaKeysBus = std::nullopt);
    ~FakeRemoteSources();
    FakeRemoteSource *source() const { return _source; }

private:
    FakeRemoteSource *_source = nullptr;
};

}
