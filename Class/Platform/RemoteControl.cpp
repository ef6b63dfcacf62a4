/*
 * Connects remote-control sources to one delegate. Sources are made by a replaceable factory or,
 * without one, by the system's choice for the kind; start, stop and state changes go out to all of
 * them, and their reports come back through the report methods, which drop them unless the
 * component is listening.
 */
#include "Platform/RemoteControl.h"

#include "Platform/EvdevRemoteSource.h"
#include "Platform/MediaPlayerService.h"

#include <QDBusConnection>

#include <algorithm>
#include <mutex>

namespace {

std::mutex factoryLock;
RemoteSourceFactory currentFactory;

std::unique_ptr<RemoteSource> systemSource(RemoteDeviceKind kind, RemoteControl &remote)
{
    switch (kind) {
    case RemoteDeviceKind::InputDeviceRemotes:
        return std::make_unique<EvdevRemoteSource>(remote);
    case RemoteDeviceKind::MediaKeys:
        return std::make_unique<MediaPlayerService>(remote, QDBusConnection::sessionBus());
    }
    return nullptr;
}

}

void setRemoteSourceFactory(RemoteSourceFactory factory)
{
    std::lock_guard<std::mutex> guard(factoryLock);
    currentFactory = std::move(factory);
}

RemoteControl::RemoteControl(RemoteControlDelegate &delegate) : _delegate(delegate) {}

RemoteControl::~RemoteControl()
{
    stopListening();
}

void RemoteControl::addDevice(RemoteDeviceKind kind)
{
    // A second source of the same kind would report each of its inputs twice.
    if (std::any_of(_sources.begin(), _sources.end(), [kind](const auto &entry) { return entry.first == kind; }))
        return;
    // The factory is copied and called outside the lock, so it may itself set another factory
    // without deadlock.
    RemoteSourceFactory factory;
    {
        std::lock_guard<std::mutex> guard(factoryLock);
        factory = currentFactory;
    }
    std::unique_ptr<RemoteSource> source = factory ? factory(kind, *this) : systemSource(kind, *this);
    if (!source)
        return;
    if (_listening)
        source->start(_exclusive);
    _sources.emplace_back(kind, std::move(source));
}

void RemoteControl::startListening()
{
    if (_listening)
        return;
    // Set before the sources start, so that what they report while starting is passed on.
    _listening = true;
    for (auto &entry : _sources)
        entry.second->start(_exclusive);
}

void RemoteControl::stopListening()
{
    if (!_listening)
        return;
    // Cleared before the sources stop, so that a report made while stopping no longer reaches the
    // delegate.
    _listening = false;
    for (auto &entry : _sources)
        entry.second->stop();
}

void RemoteControl::stateChanged()
{
    for (auto &entry : _sources)
        entry.second->stateChanged();
}

void RemoteControl::seeked(qint64 positionMicroseconds)
{
    for (auto &entry : _sources)
        entry.second->seeked(positionMicroseconds);
}

void RemoteControl::reportButton(int buttonID, bool pressedDown)
{
    if (_listening)
        _delegate.sendRemoteButtonEvent(buttonID, pressedDown, this);
}

void RemoteControl::reportCommand(MediaCommand command, qint64 microseconds)
{
    if (_listening)
        _delegate.mediaPlayerCommand(command, microseconds);
}

void RemoteControl::reportVolume(double volume)
{
    if (_listening)
        _delegate.mediaPlayerSetVolume(volume);
}
