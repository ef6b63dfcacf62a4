#pragma once
// The parser of VobSub picture subtitles (".sub" with its ".idx", or the
// ".rar" that holds them): one picture track per language stream, returned
// at once and filled by a thread of its own per stream. The tracks and the
// open set are shared with those threads, so the parser may go away before
// they are done.
#include "Subtitle/ZSubtitleParser.h"

#include <QImage>
#include <memory>

struct spudec;

class ZSubtitleParser_SUB : public ZSubtitleParser {
public:
    explicit ZSubtitleParser_SUB(const QUrl &subtitleURL);
    ~ZSubtitleParser_SUB() override;

    // One track per stream that has packets, in stream order; none when the
    // set cannot be opened. Options are not read and error is never set.
    std::optional<ZSubtitleList> parseWithOptions(const QVariantMap &options, ZError *error) override;

    // Waits until every stream thread has filled its track; false when they
    // are still at work after the timeout.
    bool waitUntilParsed(int timeoutMs) const;

    // The decoder's current picture cut to its visible columns, RGBA.
    static QImage imageWithSpudec(const spudec &decoder);

    // True for a ".sub" that holds an MPEG program stream (a VobSub packet
    // file), false for one that holds text (MicroDVD); a ".sub" that is not
    // on disk may still come from its archive and counts as VobSub.
    static bool isVobSubPacketFile(const QString &path);

private:
    struct Streams;
    std::shared_ptr<Streams> _streams;
};
