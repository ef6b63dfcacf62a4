#pragma once
// The parser of the subtitle tracks embedded in a Matroska file ("mkv",
// "mks", and a Matroska movie itself). The caller gets one track per
// subtitle track as soon as the file's track list is read; a background
// thread then reads the clusters and fills the tracks' cues while the movie
// may already play, posting ZSubtitleTrackWillLoadNotification (on the
// caller's thread, when the file opens), ZSubtitleTrackIsLoadingNotification
// after each cluster ("progress": seconds read) and
// ZSubtitleTrackDidLoadNotification once the file is closed, each with the
// parser as object. Text tracks ("UTF8", "USF", "SSA", "ASS") get cues;
// picture tracks are listed without cues. A damaged file gives what could
// be read before the damage.
#include "Subtitle/ZSubtitleParser.h"

#include <memory>

class MatroskaSubtitleWalk;

class ZSubtitleParser_MKV : public ZSubtitleParser {
public:
    explicit ZSubtitleParser_MKV(const QUrl &subtitleURL);
    // The background read, when one runs, goes on: the tracks keep it.
    ~ZSubtitleParser_MKV() override;

    // The subtitle tracks, in order of their track numbers, with the track
    // name "Subtitle Track" (numbered when there are several), which is
    // also the name of a track the file names not; in the track's language,
    // English when the file gives none; embedded. Empty when the file cannot be opened, is no Matroska file or has no
    // subtitle track. Never sets the error.
    std::optional<ZSubtitleList> parseWithOptions(const QVariantMap &options, ZError *error) override;

    // Asks every background read of the file to stop after the cluster it
    // is reading; the controller calls it when it closes a Matroska movie.
    static void quitThreadForSubtitleURL(const QUrl &url);
    // Asks the background reads of the files these tracks come from to
    // stop, a movie's own and its external ".mks" files alike.
    static void quitThreadsOfTracks(const ZSubtitleList &tracks);
    // Asks this parser's background read to stop.
    void quitThread();
    // True while this parser's background read runs.
    bool isLoading() const;
    // Waits until the background read has ended and posted DidLoad; false
    // when it still runs after the timeout.
    bool waitUntilLoaded(int timeoutMs) const;

private:
    std::shared_ptr<MatroskaSubtitleWalk> _walk;
};
