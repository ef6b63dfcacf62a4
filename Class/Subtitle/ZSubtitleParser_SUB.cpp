#include "Subtitle/ZSubtitleParser_SUB.h"

#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"
#include "Subtitle/VobSubCues.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The open set, one decoder and one track per stream, and the count of
// streams still being decoded; shared by the parser and its stream threads.
// Each thread lets go of its track when it ends, and the last one of the
// set and its decoders, so that a finished set holds nothing.
struct ZSubtitleParser_SUB::Streams {
    std::unique_ptr<vsub_handle> vobsub;
    std::vector<std::unique_ptr<spudec>> decoders; // one per track
    ZSubtitleList subtitles;
    std::vector<const ZSubtitle *> trackIds;       // of each track, to know the set by
    std::vector<uint32_t> streamIndex;             // of each track
    std::vector<std::thread> threads;
    std::atomic<bool> stopRequested{false};

    mutable std::mutex lock;
    mutable std::condition_variable done;
    size_t running = 0;

    void parseSubtitle(size_t track)
    {
        ZSubtitlePtr subtitle = subtitles[track];
        vobSubDecodeStream(
            *vobsub, streamIndex[track], *decoders[track],
            [&](VobSubCue &&cue) {
                subtitle->addPicture(std::move(cue.picture), cue.beginTime, cue.endTime,
                                     QPoint(int(cue.x), int(cue.y)));
            },
            &stopRequested);
        std::lock_guard guard(lock);
        subtitles[track].reset();
        if (--running == 0) {
            decoders.clear();
            vobsub.reset();
        }
        done.notify_all();
    }

    bool fills(const ZSubtitleList &tracks) const
    {
        return std::any_of(tracks.begin(), tracks.end(), [&](const ZSubtitlePtr &track) {
            return std::find(trackIds.begin(), trackIds.end(), track.get()) != trackIds.end();
        });
    }

    bool isRunning() const
    {
        std::lock_guard guard(lock);
        return running > 0;
    }
};

namespace {

using StreamsPtr = std::shared_ptr<ZSubtitleParser_SUB::Streams>;

// The sets whose threads have not been waited for. Finished sets are waited
// for (at once) when another set comes; the program's end stops every set.
class DecodingSets {
public:
    static DecodingSets &shared()
    {
        static DecodingSets sets;
        return sets;
    }
    ~DecodingSets() { stop([](const ZSubtitleParser_SUB::Streams &) { return true; }); }

    void add(const StreamsPtr &streams)
    {
        stop([](const ZSubtitleParser_SUB::Streams &set) { return !set.isRunning(); });
        std::lock_guard guard(_lock);
        _sets.push_back(streams);
    }

    // Stops the sets that match and joins their threads.
    template <typename Match> void stop(Match match)
    {
        std::vector<StreamsPtr> stopping;
        {
            std::lock_guard guard(_lock);
            for (auto it = _sets.begin(); it != _sets.end();) {
                if (match(**it)) {
                    stopping.push_back(std::move(*it));
                    it = _sets.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const StreamsPtr &set : stopping) {
            set->stopRequested = true;
            for (std::thread &thread : set->threads)
                thread.join();
        }
    }

    size_t runningThreadCount() const
    {
        std::lock_guard guard(_lock);
        size_t count = 0;
        for (const StreamsPtr &set : _sets) {
            std::lock_guard setGuard(set->lock);
            count += set->running;
        }
        return count;
    }

private:
    mutable std::mutex _lock;
    std::vector<StreamsPtr> _sets;
};

}

ZSubtitleParser_SUB::ZSubtitleParser_SUB(const QUrl &subtitleURL)
    : ZSubtitleParser(subtitleURL)
{
}

ZSubtitleParser_SUB::~ZSubtitleParser_SUB() = default;

std::optional<ZSubtitleList> ZSubtitleParser_SUB::parseWithOptions(const QVariantMap &, ZError *error)
{
    const QFileInfo file(subtitleURL().toLocalFile());
    const QString base = file.path() + "/" + file.completeBaseName();
    auto streams = std::make_shared<Streams>();
    std::unique_ptr<spudec> first;
    std::string refusal;
    streams->vobsub = vsub_open(FileSystemName::encode(base).toStdString(), nullptr, 0, &first, &refusal);
    if (!streams->vobsub) {
        if (error && !refusal.empty())
            *error = ZError{QStringLiteral("VobSub"), 3,
                            ZLocalized("The VobSub set is refused: %1.").arg(QString::fromStdString(refusal))};
        return std::nullopt;
    }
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
        streams->trackIds.push_back(subtitle.get());
        streams->streamIndex.push_back(i);
        streams->decoders.push_back(streams->decoders.empty() ? std::move(first) : spuDecoderCopy(*streams->decoders.front()));
    }
    const ZSubtitleList tracks = streams->subtitles;
    streams->running = tracks.size();
    // The set list holds the set until its threads are joined.
    for (size_t track = 0; track < tracks.size(); ++track)
        streams->threads.emplace_back([set = streams.get(), track] { set->parseSubtitle(track); });
    DecodingSets::shared().add(streams);
    _streams = streams;
    return tracks;
}

bool ZSubtitleParser_SUB::waitUntilParsed(int timeoutMs) const
{
    if (!_streams)
        return true;
    std::unique_lock guard(_streams->lock);
    return _streams->done.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                   [&] { return _streams->running == 0; });
}

void ZSubtitleParser_SUB::stopDecoding(const ZSubtitleList &tracks)
{
    DecodingSets::shared().stop([&](const Streams &set) { return set.fills(tracks); });
}

size_t ZSubtitleParser_SUB::runningThreadCount()
{
    return DecodingSets::shared().runningThreadCount();
}

QImage ZSubtitleParser_SUB::imageWithSpudec(const spudec &decoder)
{
    return spuDecoderImage(decoder);
}

bool ZSubtitleParser_SUB::isVobSubPacketFile(const QString &path)
{
    QFile file;
    if (!FileSystemName::openExisting(file, path))
        return true;
    const QByteArray head = file.read(4);
    return head == QByteArray("\x00\x00\x01\xBA", 4);
}
