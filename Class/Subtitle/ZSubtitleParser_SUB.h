#pragma once
// The parser of VobSub picture subtitles (".sub" with its ".idx", or the
// ".rar" that holds them): one picture track per language stream, returned
// at once and filled by a thread of its own per stream. The tracks and the
// open set are shared with those threads, so the parser may go away before
// they are done; a set's threads are stopped and waited for when its tracks
// are let go (stopDecoding) and at the program's end.
#include "Subtitle/ZSubtitleParser.h"

#include <QImage>
#include <memory>

struct spudec;

class ZSubtitleParser_SUB : public ZSubtitleParser {
public:
    explicit ZSubtitleParser_SUB(const QUrl &subtitleURL);
    ~ZSubtitleParser_SUB() override;

    // One track per stream that has packets, in stream order; none when the
    // set cannot be opened, with the error set when it is refused for its
    // size. Options are not read.
    std::optional<ZSubtitleList> parseWithOptions(const QVariantMap &options, ZError *error) override;

    // Waits until every stream thread has filled its track; false when they
    // are still at work after the timeout.
    bool waitUntilParsed(int timeoutMs) const;

    // The decoder's current picture cut to its visible columns, RGBA.
    static QImage imageWithSpudec(const spudec &decoder);

    // Stops the decoding of every set that fills one of the tracks and
    // returns once its threads have ended; the tracks keep the cues made so
    // far.
    static void stopDecoding(const ZSubtitleList &tracks);
    // The count of stream threads still decoding, in every set.
    static size_t runningThreadCount();

    // A set's decoding state, shared with its stream threads.
    struct Streams;

    // True for a ".sub" that holds an MPEG program stream (a VobSub packet
    // file), false for one that holds text (MicroDVD); a ".sub" that is not
    // on disk may still come from its archive and counts as VobSub.
    static bool isVobSubPacketFile(const QString &path);

private:
    std::shared_ptr<Streams> _streams;
};
