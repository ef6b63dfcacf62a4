#pragma once
// Named notifications. Observers register for a name and, optionally, one
// sender; a post is delivered synchronously on the posting thread. An
// observer removed while a delivery runs is not called again once
// removeObserver has returned.
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    const void *sender = nullptr;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification &)>;
    using Token = uint64_t;

    static NotificationCenter &defaultCenter();

    // sender nullptr observes every sender.
    Token addObserver(const QString &name, const void *sender, Callback callback);
    void removeObserver(Token token);
    void post(const QString &name, const void *sender, const QVariantMap &userInfo = {});

private:
    struct Entry {
        Token token;
        QString name;
        const void *sender;
        Callback callback;
        std::recursive_mutex callLock;  // held while the callback runs
        bool removed = false;
    };
    std::mutex _mutex;
    std::vector<std::shared_ptr<Entry>> _entries;
    Token _nextToken = 1;
};

// Removes its observer when it goes out of scope.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(NotificationCenter &center, NotificationCenter::Token token)
        : _center(&center), _token(token) {}
    ObserverRegistration(ObserverRegistration &&other) noexcept { *this = std::move(other); }
    ObserverRegistration &operator=(ObserverRegistration &&other) noexcept;
    ~ObserverRegistration() { reset(); }
    void reset();

private:
    NotificationCenter *_center = nullptr;
    NotificationCenter::Token _token = 0;
};
