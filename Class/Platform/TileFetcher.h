#pragma once
// Fetches the map's tiles (HTTP, or file: URLs) through a disk cache. Qt's
// network library, and what it links (Kerberos, the proxy resolver), is
// linked by a module of its own (libzelvik_tiles.so, NetworkTileFetcher)
// that is loaded when the map first asks for a tile, so that the launch does
// not load it and a map without a tile source never does.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class TileFetcher {
public:
    // The tile's bytes; empty when it could not be had.
    using Answer = std::function<void(const QByteArray &bytes)>;

    virtual ~TileFetcher() = default;
    // Where fetched tiles are kept between runs.
    virtual void setCacheFolder(const QString &folder) = 0;
    // Asks for the URL; the answer comes on the calling thread's event loop
    // unless the request is cancelled first.
    virtual quint64 get(const QUrl &url, Answer answer) = 0;
    // Stops a request whose answer has not come; its answer never comes.
    virtual void cancel(quint64 request) = 0;
};

// A fetcher of the module, or none when the module cannot be loaded.
std::unique_ptr<TileFetcher> loadTileFetcher();

// The module's entry point: a new fetcher, owned by the caller.
extern "C" TileFetcher *zelvik_make_tile_fetcher();
