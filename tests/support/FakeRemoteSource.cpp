/*
 * Replaces the program's remote-source factory while the object lives and remembers the last fake
 * source it made.
 */
#include "support/FakeRemoteSource.h"

#include "Platform/MediaPlayerService.h"

namespace TestSupport {

FakeRemoteSources::FakeRemoteSources(std::optional<QDBusConnection> mediaKeysBus)
{
    setRemoteSourceFactory([this, mediaKeysBus](RemoteDeviceKind kind,
                                                RemoteControl &remote) -> std::unique_ptr<RemoteSource> {
        if (kind == RemoteDeviceKind::MediaKeys) {
            if (!mediaKeysBus)
                return nullptr;
            return std::make_unique<MediaPlayerService>(remote, *mediaKeysBus);
        }
        auto source = std::make_unique<FakeRemoteSource>(remote);
        // Only a plain pointer is kept: the caller owns the source, and source() may be used only
        // while that owner keeps it.
        _source = source.get();
        return source;
    });
}

FakeRemoteSources::~FakeRemoteSources()
{
    // The factory captured this object, so it must not outlive it.
    setRemoteSourceFactory(nullptr);
}

}
