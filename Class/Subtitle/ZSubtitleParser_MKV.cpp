#include "ZSubtitleParser_MKV.h"

#include "Platform/Localization.h"
#include "Platform/NotificationCenter.h"
#include "Subtitle/StdIOCallback64.h"
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "Subtitle/ZSubtitleParser_TXT.h"

#include <ebml/EbmlHead.h>
#include <ebml/EbmlStream.h>
#include <ebml/EbmlSubHead.h>
#include <matroska/KaxBlock.h>
#include <matroska/KaxCluster.h>
#include <matroska/KaxContexts.h>
#include <matroska/KaxInfo.h>
#include <matroska/KaxSegment.h>
#include <matroska/KaxSemantic.h>
#include <matroska/KaxTracks.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace libebml;
using namespace libmatroska;

namespace {

// An element of that class: a dummy element read where its id was not
// expected carries the id without being one.
template <typename Kind>
bool isKind(const EbmlElement *element)
{
    return element && !element->IsDummy() && EbmlId(*element) == EBML_ID(Kind) &&
           dynamic_cast<const Kind *>(element);
}

uint64 unsignedValue(EbmlElement *element)
{
    return static_cast<EbmlUInteger *>(element)->GetValue();
}

constexpr uint64 subtitleTrackType = 17;

// Reads a master's children whole, nested masters too, as EbmlMaster::Read
// does, but each child is held until the master holds it, so that a child
// whose read throws on damaged data is freed: the library's own read drops
// it. Blocks are left unread (readBlock reads the few that are wanted: the
// library's block read drops its frames when it throws). An element met at
// an upper level goes to `upper` with upperLevel above 0, as the library
// reports it.
void readMasterWhole(EbmlStream &stream, EbmlMaster &master, int &upperLevel, std::unique_ptr<EbmlElement> &upper)
{
    for (size_t i = 0; i < master.ListSize(); ++i)
        if (!master[i]->IsLocked())
            delete master[i];
    master.RemoveAll();
    if (master.IsFiniteSize() && master.GetSize() == 0)
        return;
    uint64 sizeLeft = master.IsFiniteSize() ? master.GetSize() : 0x7FFFFFFF;
    stream.I_O().setFilePointer(master.GetElementPosition() + master.HeadSize(), seek_beginning);
    std::unique_ptr<EbmlElement> child(stream.FindNextElement(EBML_CONTEXT(&master), upperLevel, sizeLeft, true));
    while (child && upperLevel <= 0 && sizeLeft > 0) {
        if (master.IsFiniteSize() && child->IsFiniteSize())
            sizeLeft = master.GetEndPosition() - child->GetEndPosition();
        std::unique_ptr<EbmlElement> childUpper;
        if (auto *childMaster = dynamic_cast<EbmlMaster *>(child.get())) {
            readMasterWhole(stream, *childMaster, upperLevel, childUpper);
        } else if (!dynamic_cast<KaxInternalBlock *>(child.get())) {
            EbmlElement *unused = nullptr;
            child->Read(stream, EBML_CONTEXT(child.get()), upperLevel, unused, true, SCOPE_ALL_DATA);
        }
        EbmlElement &read = *child;
        master.PushElement(*child.release());
        if (!read.IsFiniteSize())
            break;
        stream.I_O().setFilePointer(read.GetEndPosition(), seek_beginning);
        if (upperLevel > 0) {
            if (--upperLevel > 0 || sizeLeft == 0) {
                upper = std::move(childUpper);
                return;
            }
            child = std::move(childUpper);
            continue;
        }
        if (upperLevel < 0 && ++upperLevel < 0)
            return;
        if (sizeLeft == 0)
            return;
        child.reset(stream.FindNextElement(EBML_CONTEXT(&master), upperLevel, sizeLeft, true));
    }
    if (upperLevel > 0)
        upper = std::move(child);
}

// A block's head and its one frame: what a subtitle cue needs.
struct BlockData {
    uint64 track = 0;
    int16 timecode = 0;  // relative to the cluster's
    QByteArray frame;
};

// Frames longer than this are no subtitle text.
constexpr uint64 maximumFrameSize = 16 * 1024 * 1024;

// Reads a block's data from the file: the track number (an EBML variable
// size integer), the 16-bit timecode, the flags, then the frame. Laced
// blocks (several frames) carry no subtitle text and are not read. The file
// position is left as it was.
std::optional<BlockData> readBlock(IOCallback &file, const EbmlElement &block)
{
    if (!block.IsFiniteSize() || block.GetSize() < 4 || block.GetSize() > maximumFrameSize)
        return std::nullopt;
    const uint64 position = file.getFilePointer();
    QByteArray data(qsizetype(block.GetSize()), Qt::Uninitialized);
    file.setFilePointer(int64(block.GetElementPosition() + block.HeadSize()), seek_beginning);
    const uint32 read = file.read(data.data(), size_t(data.size()));
    file.setFilePointer(int64(position), seek_beginning);
    if (read != uint64(data.size()))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    // The number's length is told by its first set bit.
    int length = 1;
    while (length <= 8 && !(bytes[0] & (0x80 >> (length - 1))))
        ++length;
    if (length > 8 || data.size() < length + 3)
        return std::nullopt;
    BlockData result;
    result.track = bytes[0] & (0xFF >> length);
    for (int i = 1; i < length; ++i)
        result.track = result.track << 8 | bytes[i];
    result.timecode = int16(uint16(bytes[length] << 8 | bytes[length + 1]));
    const uint8_t flags = bytes[length + 2];
    if (flags & 0x06)
        return std::nullopt;
    result.frame = data.mid(length + 3);
    return result;
}

bool isSegmentChild(const EbmlElement &element)
{
    const EbmlSemanticContext &segment = EBML_CLASS_CONTEXT(KaxSegment);
    for (size_t i = 0; i < EBML_CTX_SIZE(segment); ++i)
        if (EbmlId(element) == EBML_CTX_IDX_ID(segment, i))
            return !element.IsDummy();
    return false;
}

}

// The walk over one file's elements: the caller's pass up to the track
// list, then the background pass over the clusters. Shared by the parser
// and the thread, so it outlives whichever lets go first.
class MatroskaSubtitleWalk {
public:
    MatroskaSubtitleWalk(const QUrl &url, const void *sender) : _url(url), _sender(sender) {}
    ~MatroskaSubtitleWalk() { closeStream(false); }

    const QUrl &url() const { return _url; }
    std::map<uint64, ZSubtitlePtr> tracks;
    std::atomic<bool> quitRequested{false};
    std::atomic<bool> running{false};
    // Signalled once the background pass has closed the file.
    void markEnded();
    bool waitUntilEnded(int timeoutMs);

    // The caller's pass: true when the clusters are left to a background
    // pass, false when the file is closed already.
    bool readTracks();
    // The background pass; closes the file at its end.
    void readClusters();

private:
    bool openStream();
    void closeStream(bool notify);
    // Reads the current level-1 element whole; an element a master read
    // met at an upper level is kept to go on from.
    void readMaster(EbmlMaster *master);
    void parseInfo();
    void parseTracks();
    void parseCluster();
    void parseBlockGroup(int64 clusterTimecode, EbmlMaster &group);
    // Handles the current level-1 element and moves to the next; true when
    // it was the track list.
    bool step();
    void postProgress();

    QUrl _url;
    const void *_sender;
    std::unique_ptr<StdIOCallback64> _file;
    std::unique_ptr<EbmlStream> _stream;
    std::unique_ptr<EbmlElement> _level0;
    std::unique_ptr<EbmlElement> _level1;
    std::unique_ptr<EbmlElement> _upperElement;  // met by a master read at level 1 or above
    int _upperLevel = 0;
    uint64 _segmentEnd = 0;
    bool _segmentSizeKnown = false;
    uint64 _timecodeScale = 1000000;
    std::mutex _endMutex;
    std::condition_variable _ended;
    ZSubtitleParser_TXT _parserTXT{QUrl()};
    ZSubtitleParser_SSA _parserSSA{QUrl()};
};

namespace {

// The background reads that run, each under its walk; the count of threads
// still running lets the program's end wait for them.
class WalkRegistry {
public:
    static WalkRegistry &shared()
    {
        // The notification center the threads post to outlives the registry.
        NotificationCenter::defaultCenter();
        static WalkRegistry registry;
        return registry;
    }
    ~WalkRegistry()
    {
        std::unique_lock lock(_mutex);
        for (MatroskaSubtitleWalk *walk : _walks)
            walk->quitRequested = true;
        _finished.wait(lock, [&] { return _threads == 0; });
    }
    void add(MatroskaSubtitleWalk *walk)
    {
        std::lock_guard lock(_mutex);
        _walks.push_back(walk);
        ++_threads;
    }
    void remove(MatroskaSubtitleWalk *walk)
    {
        std::lock_guard lock(_mutex);
        std::erase(_walks, walk);
    }
    void threadEnded()
    {
        std::lock_guard lock(_mutex);
        --_threads;
        _finished.notify_all();
    }
    void quitURL(const QUrl &url)
    {
        std::lock_guard lock(_mutex);
        for (MatroskaSubtitleWalk *walk : _walks)
            if (walk->url() == url)
                walk->quitRequested = true;
    }

private:
    std::mutex _mutex;
    std::condition_variable _finished;
    std::vector<MatroskaSubtitleWalk *> _walks;
    int _threads = 0;
};

}

bool MatroskaSubtitleWalk::openStream()
{
    NotificationCenter::defaultCenter().post(ZSubtitleTrackWillLoadNotification, _sender);
    _file = std::make_unique<StdIOCallback64>(_url.toLocalFile(), &quitRequested);
    if (!_file->isOpen()) {
        _file.reset();
        return false;
    }
    _stream = std::make_unique<EbmlStream>(*_file);
    _timecodeScale = 1000000;
    std::unique_ptr<EbmlElement> head(_stream->FindNextID(EBML_INFO(EbmlHead), 0xFFFFFFFFL));
    if (head) {
        head->SkipData(*_stream, EBML_CONTEXT(head.get()));
        head.reset();
        _level0.reset(_stream->FindNextID(EBML_INFO(KaxSegment), ~uint64(0)));
    }
    if (!_level0) {
        _stream.reset();
        _file.reset();
        return false;
    }
    _segmentSizeKnown = _level0->IsFiniteSize();
    _segmentEnd = _level0->GetElementPosition() + _level0->HeadSize() + _level0->GetSize();
    _upperLevel = 0;
    _level1.reset(_stream->FindNextElement(EBML_CONTEXT(_level0.get()), _upperLevel, 0xFFFFFFFFL, true, 1));
    return true;
}

void MatroskaSubtitleWalk::closeStream(bool notify)
{
    const bool wasOpen = _file != nullptr;
    _upperElement.reset();
    _level1.reset();
    _level0.reset();
    _stream.reset();
    _file.reset();
    if (wasOpen && notify)
        NotificationCenter::defaultCenter().post(ZSubtitleTrackDidLoadNotification, _sender);
}

void MatroskaSubtitleWalk::readMaster(EbmlMaster *master)
{
    _upperLevel = 0;
    std::unique_ptr<EbmlElement> upper;
    readMasterWhole(*_stream, *master, _upperLevel, upper);
    if (_upperLevel > 0 && upper)
        _upperElement = std::move(upper);
}

void MatroskaSubtitleWalk::parseInfo()
{
    auto *info = static_cast<EbmlMaster *>(_level1.get());
    readMaster(info);
    for (size_t i = 0; i < info->ListSize(); ++i)
        if (isKind<KaxTimecodeScale>((*info)[i]))
            _timecodeScale = std::max<uint64>(1, unsignedValue((*info)[i]));
}

void MatroskaSubtitleWalk::parseTracks()
{
    auto *list = static_cast<EbmlMaster *>(_level1.get());
    readMaster(list);
    for (size_t e = 0; e < list->ListSize(); ++e) {
        if (!isKind<KaxTrackEntry>((*list)[e]))
            continue;
        // Muxers write the name, language and codec before the type: the
        // whole entry is gathered first.
        auto *entry = static_cast<EbmlMaster *>((*list)[e]);
        std::optional<uint64> number;
        uint64 type = 0;
        QString name;
        QString language;
        QString codec;
        QByteArray codecPrivate;
        for (size_t i = 0; i < entry->ListSize(); ++i) {
            EbmlElement *child = (*entry)[i];
            if (isKind<KaxTrackNumber>(child))
                number = unsignedValue(child);
            else if (isKind<KaxTrackType>(child))
                type = unsignedValue(child);
            else if (isKind<KaxTrackName>(child))
                name = QString::fromStdString(static_cast<EbmlUnicodeString *>(child)->GetValueUTF8());
            else if (isKind<KaxTrackLanguage>(child))
                language = QString::fromStdString(static_cast<EbmlString *>(child)->GetValue());
            else if (isKind<KaxCodecID>(child))
                codec = QString::fromStdString(static_cast<EbmlString *>(child)->GetValue());
            else if (isKind<KaxCodecPrivate>(child)) {
                auto *data = static_cast<EbmlBinary *>(child);
                if (data->GetBuffer() && data->GetSize() > 0)
                    codecPrivate = QByteArray(reinterpret_cast<const char *>(data->GetBuffer()), qsizetype(data->GetSize()));
            }
        }
        if (type != subtitleTrackType || !number)
            continue;
        auto track = std::make_shared<ZSubtitle>(_url);
        // Without a name the track is named by its place (parseWithOptions);
        // without a Language element it is in Matroska's default, English.
        track->setName(name);
        track->setLanguage(language.isEmpty() ? QStringLiteral("eng") : language);
        if (codec.startsWith(QLatin1String("S_TEXT/")))
            codec.remove(0, 7);
        else if (codec.startsWith(QLatin1String("S_IMAGE/")))
            codec.remove(0, 8);
        else
            codec.remove(0, 2);
        track->setType(codec);
        if ((codec == QLatin1String("SSA") || codec == QLatin1String("ASS")) && !codecPrivate.isEmpty()) {
            const qsizetype end = codecPrivate.indexOf('\0');
            _parserSSA.setStyles(int(*number), QString::fromUtf8(end < 0 ? codecPrivate : codecPrivate.left(end)));
        }
        tracks[*number] = track;
    }
}

void MatroskaSubtitleWalk::parseCluster()
{
    auto *cluster = static_cast<KaxCluster *>(_level1.get());
    readMaster(cluster);
    // Blocks before the cluster's timecode have no time: they are skipped.
    std::optional<int64> timecode;
    for (size_t i = 0; i < cluster->ListSize(); ++i) {
        EbmlElement *child = (*cluster)[i];
        if (isKind<KaxClusterTimecode>(child))
            timecode = int64(unsignedValue(child));
        else if (isKind<KaxBlockGroup>(child) && timecode)
            parseBlockGroup(*timecode, *static_cast<EbmlMaster *>(child));
    }
}

void MatroskaSubtitleWalk::parseBlockGroup(int64 clusterTimecode, EbmlMaster &group)
{
    ZSubtitlePtr track;
    std::optional<ZAttributedString> pending;
    float beginTime = 0;
    for (size_t i = 0; i < group.ListSize(); ++i) {
        EbmlElement *child = group[i];
        if (isKind<KaxBlock>(child)) {
            pending.reset();
            track = nullptr;
            std::optional<BlockData> block = readBlock(*_file, *child);
            if (!block)
                continue;
            const auto found = tracks.find(block->track);
            if (found == tracks.end())
                continue;
            track = found->second;
            // In floating point: a damaged file's timecode and scale can
            // pass the 64-bit range when multiplied.
            const double nanoseconds = (double(clusterTimecode) + block->timecode) * double(_timecodeScale);
            beginTime = float(nanoseconds / 1000000000.0);
            const QString &type = track->type();
            QByteArray &bytes = block->frame;
            const qsizetype end = bytes.indexOf('\0');
            if (end >= 0)
                bytes.truncate(end);
            const QString text = QString::fromUtf8(bytes);
            if (type == QLatin1String("UTF8") || type == QLatin1String("USF"))
                pending = _parserTXT.parseSubtitleString(text);
            else if (type == QLatin1String("SSA") || type == QLatin1String("ASS"))
                pending = _parserSSA.parseSubtitleString(int(block->track), text);
        } else if (isKind<KaxBlockDuration>(child) && track && pending) {
            const float duration = float(unsignedValue(child) * _timecodeScale);
            const float endTime = beginTime + float(double(duration) / 1000000.0 / 1000.0);
            if (!pending->isEmpty())
                track->addString(*pending, beginTime, endTime);
            pending.reset();
        }
    }
}

void MatroskaSubtitleWalk::postProgress()
{
    const float progress = tracks.empty() ? 0 : tracks.begin()->second->endTime();
    NotificationCenter::defaultCenter().post(ZSubtitleTrackIsLoadingNotification, _sender,
                                             {{QStringLiteral("progress"), progress}});
}

bool MatroskaSubtitleWalk::step()
{
    bool tracksRead = false;
    if (isKind<KaxInfo>(_level1.get())) {
        parseInfo();
    } else if (isKind<KaxTracks>(_level1.get())) {
        parseTracks();
        tracksRead = true;
    } else if (isKind<KaxCluster>(_level1.get())) {
        parseCluster();
        postProgress();
    }
    if (_segmentSizeKnown && _file->getFilePointer() >= _segmentEnd) {
        _level1.reset();
        return tracksRead;
    }
    if (_upperElement) {
        // A master of unknown size ended at the next element: go on from it
        // when it is one of the Segment's, stop otherwise.
        const int level = _upperLevel;
        _upperLevel = 0;
        _level1 = std::move(_upperElement);
        if (level > 1)
            _level1.reset();
        return tracksRead;
    }
    _upperLevel = 0;
    // Skipping an element of unknown size reads the head of the element
    // after it and hands that one over.
    std::unique_ptr<EbmlElement> next(_level1->SkipData(*_stream, EBML_CONTEXT(_level1.get())));
    if (next) {
        _level1.reset(isSegmentChild(*next) ? next.release() : nullptr);
        return tracksRead;
    }
    _level1.reset(_stream->FindNextElement(EBML_CONTEXT(_level0.get()), _upperLevel, 0xFFFFFFFFL, true, 1));
    // Global elements (Void, CRC-32) are reported one level below; an
    // element of a level above ends the Segment.
    if (_upperLevel > 0 || _upperLevel < -1)
        _level1.reset();
    _upperLevel = 0;
    return tracksRead;
}

bool MatroskaSubtitleWalk::readTracks()
{
    if (!openStream())
        return false;
    try {
        while (_level1 && !quitRequested) {
            if (step()) {
                // The clusters are left to a background pass only when
                // there is a track to fill and something after the list.
                if (tracks.empty() || !_level1)
                    break;
                return true;
            }
        }
    } catch (...) {
        // A damaged file gives the tracks found so far.
    }
    closeStream(true);
    return false;
}

void MatroskaSubtitleWalk::readClusters()
{
    try {
        while (_level1 && !quitRequested)
            step();
    } catch (...) {
        // A damaged cluster ends the read with the cues found so far.
    }
    WalkRegistry::shared().remove(this);
    closeStream(true);
    markEnded();
}

void MatroskaSubtitleWalk::markEnded()
{
    std::lock_guard lock(_endMutex);
    running = false;
    _ended.notify_all();
}

bool MatroskaSubtitleWalk::waitUntilEnded(int timeoutMs)
{
    std::unique_lock lock(_endMutex);
    return _ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !running; });
}

ZSubtitleParser_MKV::ZSubtitleParser_MKV(const QUrl &subtitleURL) : ZSubtitleParser(subtitleURL)
{
    WalkRegistry::shared();
}

ZSubtitleParser_MKV::~ZSubtitleParser_MKV() = default;

std::optional<ZSubtitleList> ZSubtitleParser_MKV::parseWithOptions(const QVariantMap &, ZError *)
{
    _walk = std::make_shared<MatroskaSubtitleWalk>(subtitleURL(), this);
    const bool continues = _walk->readTracks();
    ZSubtitleList subtitles;
    for (const auto &[number, track] : _walk->tracks)
        subtitles.push_back(track);
    for (size_t i = 0; i < subtitles.size(); ++i) {
        const QString word = ZLocalized("Subtitle Track");
        subtitles[i]->setTrackName(subtitles.size() == 1 ? word : QStringLiteral("%1 %2").arg(word).arg(i + 1));
        if (subtitles[i]->name().isEmpty())
            subtitles[i]->setName(subtitles[i]->trackName());
        subtitles[i]->setEmbedded(true);
    }
    if (continues) {
        _walk->running = true;
        WalkRegistry::shared().add(_walk.get());
        std::thread([walk = _walk] {
            walk->readClusters();
            WalkRegistry::shared().threadEnded();
        }).detach();
    }
    return subtitles;
}

void ZSubtitleParser_MKV::quitThreadForSubtitleURL(const QUrl &url)
{
    WalkRegistry::shared().quitURL(url);
}

void ZSubtitleParser_MKV::quitThreadsOfTracks(const ZSubtitleList &tracks)
{
    for (const ZSubtitlePtr &track : tracks)
        if (track->isEmbedded())
            quitThreadForSubtitleURL(track->url());
}

void ZSubtitleParser_MKV::quitThread()
{
    if (_walk)
        _walk->quitRequested = true;
}

bool ZSubtitleParser_MKV::isLoading() const
{
    return _walk && _walk->running;
}

bool ZSubtitleParser_MKV::waitUntilLoaded(int timeoutMs) const
{
    return !_walk || _walk->waitUntilEnded(timeoutMs);
}
