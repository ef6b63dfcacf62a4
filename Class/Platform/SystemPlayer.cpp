/*
 * Plays a movie with GStreamer's playbin and keeps its newest picture for a display to fetch. open
 * discovers the duration and the tracks, builds a pipeline, waits until it has prerolled and then
 * starts the player thread. GStreamer's streaming threads put pictures into a single slot that
 * takePicture empties, while the player thread reads the bus and calls the time, end and error
 * callbacks. A change of rate and the destructor post a message on the bus to wake that thread.
 */
#include "Platform/SystemPlayer.h"

#include "Platform/FileSystemName.h"
#include "Platform/GstDecoderSetup.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>
#include <pthread.h>

namespace {

// playbin's flags: video, audio and its own volume; no text overlay (the
// view draws subtitles) and no visualisation.
constexpr int playFlags = 0x1 | 0x2 | 0x10;

constexpr GstClockTime preparingTimeout = 20 * GST_SECOND;

// Called by playbin for every element it makes, inside its bins too.
void setUpElement(GstElement *, GstElement *element, gpointer)
{
    GstDecoderSetup::setUp(element);
}

void initGStreamer()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

QString textOf(GError *error)
{
    return error && error->message ? QString::fromUtf8(error->message) : QString();
}

// A picture whose pixels stay in the sample's mapped buffer until it goes.
struct SamplePicture : ZPicture {
    GstSample *sample = nullptr;
    GstBuffer *buffer = nullptr;   // mapped, when set
    GstMapInfo map{};
    ~SamplePicture()
    {
        // The buffer belongs to the sample, so it is unmapped before the sample goes.
        if (buffer)
            gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
    }
};

// Takes over the caller's reference to the sample: it is dropped by hand until a SamplePicture
// holds it, and by that picture's destructor afterwards, also on the later failures.
ZPictureRef pictureOf(GstSample *sample)
{
    GstVideoInfo info;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstCaps *caps = gst_sample_get_caps(sample);
    if (!buffer || !caps || !gst_video_info_from_caps(&info, caps)) {
        gst_sample_unref(sample);
        return nullptr;
    }
    auto picture = std::make_shared<SamplePicture>();
    picture->sample = sample;
    if (!gst_buffer_map(buffer, &picture->map, GST_MAP_READ))
        return nullptr;
    picture->buffer = buffer;
    picture->data = picture->map.data + GST_VIDEO_INFO_PLANE_OFFSET(&info, 0);
    picture->width = GST_VIDEO_INFO_WIDTH(&info);
    picture->height = GST_VIDEO_INFO_HEIGHT(&info);
    picture->stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
    const GstSegment *segment = gst_sample_get_segment(sample);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (segment && GST_CLOCK_TIME_IS_VALID(pts)) {
        // A buffer's timestamp counts within its segment; the stream time is the position in the
        // movie, which stays right after a seek.
        const guint64 streamTime = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
        if (GST_CLOCK_TIME_IS_VALID(streamTime))
            picture->time = double(streamTime) / GST_SECOND;
    }
    // The rows a reader will walk must lie within the mapping: 1920 by 1080 in UYVY has a stride
    // of 3840 and needs 4147200 bytes.
    if (size_t(picture->stride) * size_t(picture->height) > picture->map.size)
        return nullptr;
    return picture;
}

}

struct SystemPlayer::Pipeline {
    GstElement *playbin = nullptr;
    GstElement *videoSink = nullptr;   // held by playbin
    GstBus *bus = nullptr;

    // An element must be in the null state before its last reference goes, and reaching it ends
    // the streaming threads that call into the player. The bus has a reference of its own;
    // videoSink goes with playbin.
    ~Pipeline()
    {
        if (playbin)
            gst_element_set_state(playbin, GST_STATE_NULL);
        if (bus)
            gst_object_unref(bus);
        if (playbin)
            gst_object_unref(playbin);
    }
};

SystemPlayer::SystemPlayer(const SystemPlayerOptions &options) : _options(options)
{
    initGStreamer();
}

SystemPlayer::~SystemPlayer()
{
    // Set before the wake, so the thread sees it when its wait, which may have no time limit,
    // returns. The pipeline goes after the join, since the thread uses its bus until then.
    _quit = true;
    wakePlayerThread();
    if (_thread.joinable())
        _thread.join();
    _pipeline.reset();
}

bool SystemPlayer::open(const QString &path, int *errorCode, QString *errorText)
{
    if (_openCancelled) {
        failCancelled(errorCode, errorText);
        return false;
    }
    const QString uri = QString::fromLatin1(FileSystemName::fileURI(path));
    if (!discover(uri, errorCode, errorText) || !buildPipeline(uri, errorCode, errorText))
        return false;
    // Started last, since the thread uses _pipeline without a check.
    _thread = std::thread(&SystemPlayer::playerThreadFunc, this);
    return true;
}

// The outcome of an asynchronous discovery, filled by the discoverer's signals
// on the opening thread, which iterates the discovery's main context.
struct SystemPlayer::Discovery {
    GstDiscovererInfo *info = nullptr;
    GError *error = nullptr;
    bool done = false;

    ~Discovery()
    {
        g_clear_error(&error);
        if (info)
            g_object_unref(info);
    }
    static void discovered(GstDiscoverer *, GstDiscovererInfo *info, GError *error, gpointer self)
    {
        auto *discovery = static_cast<Discovery *>(self);
        // The signal only lends the info and the error, so a reference and a copy are kept for use
        // after the loop.
        discovery->info = GST_DISCOVERER_INFO(g_object_ref(info));
        if (error)
            discovery->error = g_error_copy(error);
    }
    static void finished(GstDiscoverer *, gpointer self) { static_cast<Discovery *>(self)->done = true; }
};

// Sets the flag before waking anything, under the lock that also guards the two pointers.
// _openContext is set during discovery and _openBus while the pipeline prerolls; between the two
// the flag alone counts, as each stage tests it before waiting. A context woken before it blocks
// returns from its next iteration at once.
void SystemPlayer::cancelOpen()
{
    std::lock_guard lock(_openMutex);
    _openCancelled = true;
    if (_openContext)
        g_main_context_wakeup(_openContext);
    if (_openBus)
        gst_bus_post(_openBus, gst_message_new_application(nullptr, gst_structure_new_empty("cancel")));
}

void SystemPlayer::failCancelled(int *errorCode, QString *errorText) const
{
    *errorCode = openCancelled;
    *errorText = QStringLiteral("The opening was cancelled");
}

bool SystemPlayer::discover(const QString &uri, int *errorCode, QString *errorText)
{
    GError *error = nullptr;
    GstDiscoverer *discoverer =
        gst_discoverer_new(GstClockTime(_options.discoverySeconds * double(GST_SECOND)), &error);
    if (!discoverer) {
        *errorCode = discovererError;
        *errorText = textOf(error);
        g_clear_error(&error);
        return false;
    }
    // The discovery runs on a main context of this call's own, which
    // cancelOpen wakes: the wait ends at once, not at the time bound.
    GMainContext *context = g_main_context_new();
    // Pushed before the discoverer starts, because it attaches its sources to the thread's default
    // context at that time; otherwise the loop below would not run them.
    g_main_context_push_thread_default(context);
    Discovery discovery;
    g_signal_connect(discoverer, "discovered", G_CALLBACK(&Discovery::discovered), &discovery);
    g_signal_connect(discoverer, "finished", G_CALLBACK(&Discovery::finished), &discovery);
    GstDecoderSetup::watchDiscoverer(discoverer);
    gst_discoverer_start(discoverer);
    {
        std::lock_guard lock(_openMutex);
        _openContext = context;
    }
    if (gst_discoverer_discover_uri_async(discoverer, uri.toUtf8().constData()))
        while (!discovery.done && !_openCancelled)
            g_main_context_iteration(context, TRUE);
    {
        // Withdrawn under the lock before the context is released, so cancelOpen cannot wake one
        // that is gone.
        std::lock_guard lock(_openMutex);
        _openContext = nullptr;
    }
    gst_discoverer_stop(discoverer);
    g_object_unref(discoverer);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);

    if (_openCancelled) {
        failCancelled(errorCode, errorText);
        return false;
    }
    GstDiscovererInfo *info = discovery.info;
    // No info at all, as when the discovery could not start, counts as an error.
    const GstDiscovererResult result = info ? gst_discoverer_info_get_result(info) : GST_DISCOVERER_ERROR;
    if (result != GST_DISCOVERER_OK) {
        *errorCode = int(result);
        *errorText = discovery.error ? textOf(discovery.error) : QStringLiteral("GStreamer cannot read the file");
        return false;
    }
    _duration = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
    GList *streams = gst_discoverer_info_get_stream_list(info);
    for (GList *item = streams; item; item = item->next) {
        auto *stream = static_cast<GstDiscovererStreamInfo *>(item->data);
        SystemPlayerTrack track;
        if (GST_IS_DISCOVERER_VIDEO_INFO(stream)) {
            auto *video = GST_DISCOVERER_VIDEO_INFO(stream);
            const double width = gst_discoverer_video_info_get_width(video);
            // Pixels need not be square: 720 wide at a ratio of 16 to 15 shows as 768. A ratio
            // with a zero in it is ignored.
            const guint parN = gst_discoverer_video_info_get_par_num(video);
            const guint parD = gst_discoverer_video_info_get_par_denom(video);
            track.video = true;
            track.naturalSize = QSizeF(parN && parD ? width * parN / parD : width,
                                       gst_discoverer_video_info_get_height(video));
            // 30000 over 1001 gives 29.97; step divides by this to go back. An unknown rate, given
            // as 0, leaves _fps as it was.
            const guint rateN = gst_discoverer_video_info_get_framerate_num(video);
            const guint rateD = gst_discoverer_video_info_get_framerate_denom(video);
            if (rateN && rateD && _tracks.empty())
                _fps = double(rateN) / rateD;
        } else if (!GST_IS_DISCOVERER_AUDIO_INFO(stream)) {
            continue;
        }
        if (GstCaps *caps = gst_discoverer_stream_info_get_caps(stream)) {
            gchar *description = gst_pb_utils_get_codec_description(caps);
            track.codec = QString::fromUtf8(description);
            g_free(description);
            gst_caps_unref(caps);
        }
        _tracks.push_back(track);
    }
    gst_discoverer_stream_info_list_free(streams);
    return true;
}

bool SystemPlayer::buildPipeline(const QString &uri, int *errorCode, QString *errorText)
{
    auto pipeline = std::make_unique<Pipeline>();
    pipeline->playbin = gst_element_factory_make("playbin", nullptr);
    pipeline->videoSink = gst_element_factory_make("appsink", nullptr);
    GstElement *audioSink = _options.audioSink.isEmpty()
                                ? nullptr
                                : gst_element_factory_make(_options.audioSink.toUtf8().constData(), nullptr);
    // Until playbin takes them over, the sinks have to be released by hand; playbin itself goes
    // with the Pipeline.
    if (!pipeline->playbin || !pipeline->videoSink || (!_options.audioSink.isEmpty() && !audioSink)) {
        if (pipeline->videoSink)
            gst_object_unref(pipeline->videoSink);
        if (audioSink)
            gst_object_unref(audioSink);
        *errorCode = missingPlugins;
        *errorText = QStringLiteral("GStreamer's playbin, appsink or audio sink is missing");
        return false;
    }
    // A packed format has all its pixels in plane 0, the only plane pictureOf reads.
    GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "UYVY", nullptr);
    gst_app_sink_set_caps(GST_APP_SINK(pipeline->videoSink), caps);
    gst_caps_unref(caps);
    // Only the newest pictures count: the display takes the last one.
    gst_app_sink_set_max_buffers(GST_APP_SINK(pipeline->videoSink), 2);
    gst_app_sink_set_drop(GST_APP_SINK(pipeline->videoSink), TRUE);
    GstAppSinkCallbacks callbacks{};
    // Runs on a streaming thread. The preroll picture is the one to show while paused, at the
    // opening and after a seek; new_sample brings those of running playback.
    callbacks.new_preroll = [](GstAppSink *sink, gpointer self) {
        static_cast<SystemPlayer *>(self)->keepPicture(pictureOf(gst_app_sink_pull_preroll(sink)));
        return GST_FLOW_OK;
    };
    callbacks.new_sample = [](GstAppSink *sink, gpointer self) {
        static_cast<SystemPlayer *>(self)->keepPicture(pictureOf(gst_app_sink_pull_sample(sink)));
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(pipeline->videoSink), &callbacks, this, nullptr);
    // Some sinks, such as fakesink, take data as fast as it comes unless told to follow the clock.
    if (audioSink)
        g_object_set(audioSink, "sync", TRUE, nullptr);
    g_object_set(pipeline->playbin, "uri", uri.toUtf8().constData(), "video-sink", pipeline->videoSink,
                 "flags", playFlags, nullptr);
    if (audioSink)
        g_object_set(pipeline->playbin, "audio-sink", audioSink, nullptr);
    g_signal_connect(pipeline->playbin, "element-setup", G_CALLBACK(&setUpElement), nullptr);
    pipeline->bus = gst_element_get_bus(pipeline->playbin);

    {
        // Published before the flag is tested: a cancel before this line is seen in the flag, a
        // later one finds the bus and posts its message there.
        std::lock_guard lock(_openMutex);
        _openBus = pipeline->bus;
    }
    GstMessage *message = nullptr;
    if (!_openCancelled) {
        // Pausing makes the sinks preroll, and ASYNC_DONE says that they have. The wait drops
        // messages of other types and gives null after 20 seconds.
        gst_element_set_state(pipeline->playbin, GST_STATE_PAUSED);
        message = gst_bus_timed_pop_filtered(
            pipeline->bus, preparingTimeout,
            GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION));
    }
    {
        std::lock_guard lock(_openMutex);
        _openBus = nullptr;
    }
    const bool prerolled = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
    if (_openCancelled) {
        failCancelled(errorCode, errorText);
    } else if (!prerolled) {
        *errorCode = pipelineError;
        *errorText = QStringLiteral("The movie does not play in GStreamer");
        // A timeout leaves no message and keeps the general text. An application message comes
        // with the cancel flag set, so what is parsed here is an error.
        if (message) {
            GError *error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            *errorText = textOf(error);
            g_clear_error(&error);
        }
    }
    if (message)
        gst_message_unref(message);
    if (!prerolled)
        return false;
    gint64 duration = 0;
    if (gst_element_query_duration(pipeline->playbin, GST_FORMAT_TIME, &duration) && duration > 0)
        _duration = double(duration) / GST_SECOND;
    _pipeline = std::move(pipeline);
    return true;
}

void SystemPlayer::keepPicture(ZPictureRef picture)
{
    if (!picture)
        return;
    std::lock_guard lock(_pictureMutex);
    // A picture not yet taken is replaced, so a slow display skips pictures instead of falling
    // behind.
    _newPicture = std::move(picture);
    ++_picturesDelivered;
}

ZPictureRef SystemPlayer::takePicture()
{
    std::lock_guard lock(_pictureMutex);
    // Moving empties the slot: a second call before the next picture gives null.
    return std::move(_newPicture);
}

double SystemPlayer::currentTime() const
{
    if (_ended)
        return _duration;
    gint64 position = 0;
    if (_pipeline && gst_element_query_position(_pipeline->playbin, GST_FORMAT_TIME, &position) && position >= 0)
        return double(position) / GST_SECOND;
    // The position may be unknown while a seek is under way; the target then stands in for it.
    return _lastSeekTarget;
}

// _segmentRate is the rate of the last seek, while _rate is 0 during a pause. Going from 1 to 2
// therefore seeks to the current position at rate 2, but pausing and resuming at 2 needs no seek.
// The wake lets the thread start or stop its ticks.
void SystemPlayer::setRate(double rate)
{
    if (!_pipeline)
        return;
    _rate = rate;
    if (rate == 0) {
        gst_element_set_state(_pipeline->playbin, GST_STATE_PAUSED);
    } else {
        // Played to the end: play starts again from the beginning.
        if (_ended)
            seekAtRate(0, rate);
        else if (rate != _segmentRate)
            seekAtRate(currentTime(), rate);
        gst_element_set_state(_pipeline->playbin, GST_STATE_PLAYING);
    }
    wakePlayerThread();
}

void SystemPlayer::seek(double seconds)
{
    seekAtRate(seconds, _segmentRate);
}

void SystemPlayer::seekAtRate(double seconds, double rate)
{
    if (!_pipeline)
        return;
    const double target = std::clamp(seconds, 0.0, _duration);
    _lastSeekTarget = target;
    _segmentRate = rate;
    _ended = false;
    // The flush drops what is queued, so the seek takes effect at once, and the accurate flag asks
    // for the exact time instead of a key frame near it. 2.5 s is passed as 2500000000 ns.
    gst_element_seek(_pipeline->playbin, rate, GST_FORMAT_TIME,
                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                     gint64(std::llround(target * GST_SECOND)), GST_SEEK_TYPE_NONE, 0);
}

void SystemPlayer::step(int pictures)
{
    if (!_pipeline || pictures == 0)
        return;
    // A step event only goes forward, so going back is a seek: -1 at 25 pictures a second moves
    // 0.04 s, and seekAtRate stops at the start.
    if (pictures < 0) {
        seek(currentTime() + pictures / _fps);
        return;
    }
    gst_element_send_event(_pipeline->videoSink,
                           gst_event_new_step(GST_FORMAT_BUFFERS, guint64(pictures), 1.0, TRUE, FALSE));
}

void SystemPlayer::setVolume(double volume)
{
    // playbin accepts 0 to 10, where 1 leaves the sound as it is.
    if (_pipeline)
        g_object_set(_pipeline->playbin, "volume", std::clamp(volume, 0.0, 10.0), nullptr);
}

void SystemPlayer::setMuted(bool muted)
{
    if (_pipeline)
        g_object_set(_pipeline->playbin, "mute", gboolean(muted), nullptr);
}

void SystemPlayer::selectAudioTrack(int index)
{
    // playbin numbers the audio streams alone from 0, so this is no position in _tracks, which
    // holds video too.
    if (_pipeline)
        g_object_set(_pipeline->playbin, "current-audio", gint(index), nullptr);
}

void SystemPlayer::wakePlayerThread()
{
    if (_pipeline)
        gst_bus_post(_pipeline->bus, gst_message_new_application(nullptr, gst_structure_new_empty("wake")));
}

void SystemPlayer::playerThreadFunc()
{
    pthread_setname_np(pthread_self(), "zmovie-player");
    const auto types = GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE |
                                      GST_MESSAGE_STEP_DONE | GST_MESSAGE_APPLICATION);
    GstClockTime nextTick = GST_CLOCK_TIME_NONE;
    GstClock *clock = gst_system_clock_obtain();
    while (!_quit) {
        const bool playing = _rate != 0 && !_ended;
        const GstClockTime now = gst_clock_get_time(clock);
        // A pause forgets the tick, so that playing on begins with a whole second.
        if (!playing)
            nextTick = GST_CLOCK_TIME_NONE;
        else if (nextTick == GST_CLOCK_TIME_NONE)
            nextTick = now + GST_SECOND;
        // With a tick due at 5.0 s and now at 4.3 s the wait is 0.7 s; an overdue tick waits 0,
        // and without a tick only a message ends the wait.
        const GstClockTime wait = nextTick == GST_CLOCK_TIME_NONE ? GST_CLOCK_TIME_NONE
                                  : nextTick > now              ? nextTick - now
                                                                : 0;
        GstMessage *message = gst_bus_timed_pop_filtered(_pipeline->bus, wait, types);
        if (_quit) {
            if (message)
                gst_message_unref(message);
            break;
        }
        if (!message) {
            // Counted from the planned tick and not from now, so that delays do not add up.
            nextTick += GST_SECOND;
            if (_callbacks.time)
                _callbacks.time();
            continue;
        }
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            // Set before the callbacks, so that currentTime gives them the duration.
            _ended = true;
            if (_callbacks.time)
                _callbacks.time();
            if (_callbacks.end)
                _callbacks.end();
            break;
        case GST_MESSAGE_ERROR: {
            GError *error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString text = textOf(error);
            g_clear_error(&error);
            // Rate 0 ends the ticks, as in a pause.
            _rate = 0;
            gst_element_set_state(_pipeline->playbin, GST_STATE_PAUSED);
            if (_callbacks.error)
                _callbacks.error(text);
            break;
        }
        case GST_MESSAGE_ASYNC_DONE:
        case GST_MESSAGE_STEP_DONE:
            if (_callbacks.time)
                _callbacks.time();
            break;
        // A wake needs no work of its own: the loop reads _quit, _rate and _ended again.
        default:
            break;
        }
        gst_message_unref(message);
    }
    gst_object_unref(clock);
}
