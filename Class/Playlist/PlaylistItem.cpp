/*
 * Holds a movie's URL with its subtitle URLs and moves both into and out of a CBOR map. The
 * absolute string defined at the end is the key by which the playlist recognises a movie it
 * already has.
 */
#include "Playlist/PlaylistItem.h"

#include <QCborArray>

PlaylistItem::PlaylistItem(const QUrl &movieURL) : _movieURL(movieURL) {}

void PlaylistItem::addSubtitleURL(const QUrl &subtitleURL)
{
    if (!_subtitleURLs.contains(subtitleURL))
        _subtitleURLs.append(subtitleURL);
}

void PlaylistItem::addSubtitleURLs(const QList<QUrl> &subtitleURLs)
{
    for (const QUrl &url : subtitleURLs)
        addSubtitleURL(url);
}

bool PlaylistItem::isEqualToMovieURL(const QUrl &movieURL) const
{
    return absoluteString(_movieURL) == absoluteString(movieURL);
}

QCborMap PlaylistItem::encode() const
{
    QCborArray subtitles;
    for (const QUrl &url : _subtitleURLs)
        subtitles.append(QCborValue(url));
    QCborMap archive;
    archive.insert(QStringLiteral("MovieURL"), QCborValue(_movieURL));
    archive.insert(QStringLiteral("SubtitleURLs"), subtitles);
    return archive;
}

std::shared_ptr<PlaylistItem> PlaylistItem::decode(const QCborMap &archive)
{
    const QCborValue movie = archive.value(QStringLiteral("MovieURL"));
    if (!movie.isUrl())
        return nullptr;
    auto item = std::make_shared<PlaylistItem>(movie.toUrl());
    // The single URL goes in first; if the list below repeats it, addSubtitleURL drops the second
    // one.
    const QCborValue single = archive.value(QStringLiteral("SubtitleURL"));
    if (single.isUrl())
        item->addSubtitleURL(single.toUrl());
    // A missing value, or one that is no array, converts to an empty array, so the loop does
    // nothing.
    for (const QCborValue &subtitle : archive.value(QStringLiteral("SubtitleURLs")).toArray()) {
        if (subtitle.isUrl())
            item->addSubtitleURL(subtitle.toUrl());
    }
    return item;
}

QString absoluteString(const QUrl &url)
{
    // Fully encoded, so a space in a path is compared as %20.
    return url.toString(QUrl::FullyEncoded);
}
