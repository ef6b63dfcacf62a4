#pragma once
// One entry of a playlist: a movie URL and the subtitle files that go with
// it. Items are shared between the full playlist and the display playlist.
#include <QCborMap>
#include <QList>
#include <QUrl>

#include <memory>

class PlaylistItem {
public:
    explicit PlaylistItem(const QUrl &movieURL);

    const QUrl &movieURL() const { return _movieURL; }
    void setMovieURL(const QUrl &movieURL) { _movieURL = movieURL; }

    // The list itself, in order; it holds no URL twice unless set so.
    QList<QUrl> &subtitleURLs() { return _subtitleURLs; }
    const QList<QUrl> &subtitleURLs() const { return _subtitleURLs; }
    // Replaces the list by the given URLs as they are (no duplicate check).
    void setSubtitleURLs(const QList<QUrl> &subtitleURLs) { _subtitleURLs = subtitleURLs; }
    // Appends unless an equal URL is present.
    void addSubtitleURL(const QUrl &subtitleURL);
    void addSubtitleURLs(const QList<QUrl> &subtitleURLs);

    // Two items are the same movie when their URLs' absolute strings match.
    bool isEqualToMovieURL(const QUrl &movieURL) const;

    // Keyed archive: "MovieURL", "SubtitleURLs" (and, read only, the single
    // "SubtitleURL" of older archives). Decoding gives nothing when the
    // archive holds no movie URL.
    QCborMap encode() const;
    static std::shared_ptr<PlaylistItem> decode(const QCborMap &archive);

private:
    QUrl _movieURL;
    QList<QUrl> _subtitleURLs;
};

using PlaylistItemPtr = std::shared_ptr<PlaylistItem>;

// The absolute string of a URL, as item identity and the subtitle order use it.
QString absoluteString(const QUrl &url);
