#include "Subtitle/ZSubtitleParser_SUB.h"

#include "Platform/Localization.h"
#include "Subtitle/VobSubCues.h"

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>
#include <thread>

// The open set, one decoder and one track per stream, and the count of
// streams still being decoded; shared by the parser and its stream threads.
struct ZSubtitleParser_SUB::Streams {
    std::unique_ptr<vsub_handle> vobsub;
    std::vector<std::unique_ptr<spudec>> decoders; // one per track
    ZSubtitleList subtitles;
    std::vector<uint32_t> streamIndex; // of each track

    mutable std::mutex lock;
    mutable std::condition_variable done;
    size_t running = 0;

    void parseSubtitle(size_t track)
    {
        ZSubtitle &subtitle = *subtitles[track];
        vobSubDecodeStream(*vobsub, streamIndex[track], *decoders[track], [&](VobSubCue &&cue) {
            subtitle.addImage(cue.image, cue.beginTime, cue.endTime, QPoint(int(cue.x), int(cue.y)));
        });
        std::lock_guard guard(lock);
        --running;
        done.notify_all();
    }
};

ZSubtitleParser_SUB::ZSubtitleParser_SUB(const QUrl &subtitleURL)
    : ZSubtitleParser(subtitleURL)
{
}

ZSubtitleParser_SUB::~ZSubtitleParser_SUB() = default;

std::optional<ZSubtitleList> ZSubtitleParser_SUB::parseWithOptions(const QVariantMap &, ZError *)
{
    const QFileInfo file(subtitleURL().toLocalFile());
    const QString base = file.path() + "/" + file.completeBaseName();
    auto streams = std::make_shared<Streams>();
    std::unique_ptr<spudec> first;
    streams->vobsub = vsub_open(QFile::encodeName(base).toStdString(), nullptr, 0, &first);
    if (!streams->vobsub)
        return std::nullopt;
    // Without a frame size the set gets a decoder for the usual PAL frame;
    // decoding does not depend on it.
    if (!first)
        first = spuDecoderCreate(streams->vobsub->palette, streams->vobsub->customColours,
                                 streams->vobsub->custom, 720, 576);
    const QSize frame(int(streams->vobsub->width), int(streams->vobsub->height));
    for (uint32_t i = 0; i < vsub_stream_count(*streams->vobsub); ++i) {
        // Streams that only fill a gap in the numbering have nothing to show.
        if (streams->vobsub->streams[i].packets.empty())
            continue;
        auto subtitle = std::make_shared<ZSubtitle>(subtitleURL());
        subtitle->setType(QStringLiteral("VOBSUB"));
        const char *language = vsub_stream_language(*streams->vobsub, i);
        subtitle->setName(language ? QString::fromLatin1(language) : ZLocalized("Unnamed"));
        subtitle->setTrackName(ZLocalized("External Subtitle"));
        subtitle->setEmbedded(false);
        subtitle->setImageFrameSize(frame);
        streams->subtitles.push_back(subtitle);
        streams->streamIndex.push_back(i);
        streams->decoders.push_back(streams->decoders.empty() ? std::move(first) : spuDecoderCopy(*streams->decoders.front()));
    }
    streams->running = streams->subtitles.size();
    for (size_t track = 0; track < streams->subtitles.size(); ++track)
        std::thread([streams, track] { streams->parseSubtitle(track); }).detach();
    _streams = streams;
    return _streams->subtitles;
}

bool ZSubtitleParser_SUB::waitUntilParsed(int timeoutMs) const
{
    if (!_streams)
        return true;
    std::unique_lock guard(_streams->lock);
    return _streams->done.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                   [&] { return _streams->running == 0; });
}

QImage ZSubtitleParser_SUB::imageWithSpudec(const spudec &decoder)
{
    return spuDecoderImage(decoder);
}

bool ZSubtitleParser_SUB::isVobSubPacketFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(4);
    return head == QByteArray("\x00\x00\x01\xBA", 4);
}
