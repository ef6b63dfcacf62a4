/*
 * Keeps a list of observers and calls the matching ones on the thread that posts. The list has one
 * lock, and each entry has its own for the time its callback runs; post() and removeObserver()
 * meet at that second lock, which is how a removal waits for a running delivery.
 * ObserverRegistration ties a token to a scope.
 */
#include "Platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, const void *sender,
                                                          Callback callback)
{
    std::lock_guard guard(_mutex);
    auto entry = std::make_shared<Entry>();
    entry->token = _nextToken++;
    entry->name = name;
    entry->sender = sender;
    entry->callback = std::move(callback);
    _entries.push_back(entry);
    return entry->token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard guard(_mutex);
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [token](const auto &e) { return e->token == token; });
        if (it == _entries.end())
            return;
        entry = *it;
        _entries.erase(it);
    }
    // Waits for a delivery that runs on another thread; a removal from inside
    // the observer's own callback passes (the lock is recursive).
    std::lock_guard call(entry->callLock);
    entry->removed = true;
}

void NotificationCenter::post(const QString &name, const void *sender, const QVariantMap &userInfo)
{
    // A copy of the matches lets callbacks run without the list's lock, so they may add, remove or
    // post themselves. An observer added meanwhile first hears the next post.
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard guard(_mutex);
        for (const auto &entry : _entries)
            if (entry->name == name && (!entry->sender || entry->sender == sender))
                targets.push_back(entry);
    }
    const Notification notification{name, sender, userInfo};
    for (const auto &entry : targets) {
        std::lock_guard call(entry->callLock);
        // The entry may have been removed after the copy was made.
        if (!entry->removed)
            entry->callback(notification);
    }
}

ObserverRegistration &ObserverRegistration::operator=(ObserverRegistration &&other) noexcept
{
    // Moving onto itself would otherwise remove the observer it should keep.
    if (this != &other) {
        reset();
        _center = other._center;
        _token = other._token;
        other._center = nullptr;
        other._token = 0;
    }
    return *this;
}

void ObserverRegistration::reset()
{
    if (_center)
        _center->removeObserver(_token);
    _center = nullptr;
    _token = 0;
}
