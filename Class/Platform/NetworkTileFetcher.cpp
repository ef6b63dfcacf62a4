// The tile-fetching module (libzelvik_tiles.so): QNetworkAccessManager with a
// disk cache, preferring what the cache holds.
#include "Platform/TileFetcher.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>

namespace {

constexpr qint64 kDiskCacheBytes = 64 * 1024 * 1024;

class NetworkTileFetcher : public TileFetcher {
public:
    NetworkTileFetcher() : _diskCache(new QNetworkDiskCache(&_network))
    {
        _diskCache->setMaximumCacheSize(kDiskCacheBytes);
    }

    ~NetworkTileFetcher() override
    {
        // The replies may outlive the manager's deletion of its children by
        // an event: none may call back.
        for (QNetworkReply *reply : std::as_const(_replies))
            drop(reply);
    }

    void setCacheFolder(const QString &folder) override
    {
        // The manager takes the cache once and owns it from then on.
        _diskCache->setCacheDirectory(folder);
        if (_network.cache() != _diskCache)
            _network.setCache(_diskCache);
    }

    quint64 get(const QUrl &url, Answer answer) override
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zelvik"));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        QNetworkReply *reply = _network.get(request);
        const quint64 id = ++_lastRequest;
        _replies.insert(id, reply);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, id, answer = std::move(answer)] {
            _replies.remove(id);
            reply->deleteLater();
            answer(reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray());
        });
        return id;
    }

    void cancel(quint64 request) override
    {
        if (QNetworkReply *reply = _replies.take(request))
            drop(reply);
    }

private:
    static void drop(QNetworkReply *reply)
    {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }

    QNetworkAccessManager _network;
    QNetworkDiskCache *_diskCache;
    QHash<quint64, QNetworkReply *> _replies;
    quint64 _lastRequest = 0;
};

}

TileFetcher *zelvik_make_tile_fetcher()
{
    return new NetworkTileFetcher;
}
