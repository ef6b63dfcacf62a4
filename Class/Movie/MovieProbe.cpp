/*
 * Opens a movie file with FFmpeg, reads enough of it to know its streams, and fills a MovieInfo
 * with tracks and totals. The probe runs under a deadline and a cancel flag, both lifted before
 * the context is handed on. Each video or audio stream becomes a track through the two ZMovie
 * factories below, which derive sizes, frame rate and summary text from the codec context. The
 * record is written only after the last check that can fail, so a failed probe leaves it as it
 * was.
 */
#include "Movie/MovieProbe.h"

#include "Movie/CodecIds.h"
#include "Movie/FFAudioTrack.h"
#include "Movie/FFVideoTrack.h"
#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"

#include <cctype>
#include <vector>

namespace {

bool fail(ZError *error, int code, const QString &description)
{
    // A caller that wants no details passes null; the false result is the same either way.
    if (error)
        *error = ZError{ZMovie::errorDomain, code, description};
    return false;
}

// The library's own words for an error code ("Invalid data found when
// processing input"); the caller names the file.
QString libavErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// The codec tag as four characters, lowest byte first, when all are printable.
QString fourCCOf(uint32_t tag)
{
    if (tag == 0)
        return QString();
    QString text;
    // Taking the lowest byte first, 0x31637661 gives 61, 76, 63, 31 and so "avc1". One unprintable
    // byte discards the whole text rather than leaving a partial code.
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned char c = (tag >> shift) & 0xff;
        if (!std::isprint(c))
            return QString();
        text.append(QChar(c));
    }
    return text;
}

float whole(int64_t microseconds)
{
    // The division is between integers, so the fraction is dropped: 90,500,000 microseconds give
    // 90. An unknown time counts as 0.
    return microseconds == AV_NOPTS_VALUE ? 0.0f : float(microseconds / AV_TIME_BASE);
}

QString channelText(int channels)
{
    switch (channels) {
    case 1: return ZLocalized("Mono");
    case 2: return ZLocalized("Stereo");
    case 6: return ZLocalized("5.1 Ch.");
    default: return QString::number(channels);
    }
}

// FFmpeg's read limits for the probe: bytes read and stream time analysed.
constexpr int64_t probeBytes = 5000000;
constexpr int64_t probeMicroseconds = 5 * int64_t(AV_TIME_BASE);

// avformat_find_stream_info reading no further than each stream's first
// pictures, and decoding key pictures only.
int findFirstPicturesStreamInfo(AVFormatContext *context)
{
    // Replaces the longer analysis time that was set before the file was opened.
    context->max_analyze_duration = 1;
    // FFmpeg expects one dictionary for each stream known at the call. The vector keeps that
    // count, so the loop afterwards frees exactly these even if reading discovers more streams.
    std::vector<AVDictionary *> options(context->nb_streams, nullptr);
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            av_dict_set(&options[i], "skip_frame", "nokey", 0);
    const int code = avformat_find_stream_info(context, options.data());
    for (AVDictionary *&streamOptions : options)
        av_dict_free(&streamOptions);
    return code;
}

void closeProbedFormatContext(AVFormatContext *context)
{
    avformat_close_input(&context);
}

}

bool probeMovieFile(MovieInfo &info, const QUrl &url, ZError *error, const ZMovieProbeLimits &limits)
{
    zLog("99-2. get MovieInfo..");
    if (!ZMovie::checkMovieURL(url, error))
        return false;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    // Damaged files can keep the demuxer scanning for minutes (gigabytes of
    // zeros between a header and an index): the probe ends at its deadline.
    auto interrupt = std::make_unique<ReadInterrupt>();
    interrupt->setDeadline(limits.seconds);
    interrupt->setCancelFlag(limits.cancel);
    // Allocated here rather than by avformat_open_input, because opening already reads the file:
    // the interrupt and the limits must be in place before that.
    AVFormatContext *opened = avformat_alloc_context();
    if (!opened)
        return fail(error, 8, libavErrorText(AVERROR(ENOMEM)));
    opened->interrupt_callback = interrupt->callback();
    opened->probesize = probeBytes;
    opened->max_analyze_duration = probeMicroseconds;
    const QByteArray pathBytes = FileSystemName::encode(path);
    // On failure FFmpeg frees the context passed in, so nothing is released here and the owning
    // pointer takes it only after success.
    if (const int code = avformat_open_input(&opened, pathBytes.constData(), nullptr, nullptr); code < 0)
        return fail(error, 8, libavErrorText(code));
    // Declared after the interrupt, so that on an early return the context closes first, while its
    // callback still has an object to ask.
    FormatContextPtr context(opened);
    const int code = limits.firstPicturesOnly ? findFirstPicturesStreamInfo(context.get())
                                              : avformat_find_stream_info(context.get(), nullptr);
    // The stream search can return success although it was cut short, so the interrupt is asked as
    // well; such a probe reports AVERROR_EXIT instead of passing on half-read streams.
    if (code < 0 || interrupt->isInterrupted())
        return fail(error, 9, libavErrorText(code < 0 ? code : AVERROR_EXIT));
    // The engine that takes the context sets its own limits.
    interrupt->clearDeadline();
    // The flag belongs to the caller and the context lives on after this call, so the pointer to
    // it must not stay behind.
    interrupt->setCancelFlag(nullptr);

    ZMovie::TrackList videoTracks, audioTracks;
    bool hasAC3 = false, hasDTS = false;
    float fps = 0;
    zLog("Header CNT: %d..", int(context->nb_streams));
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream *stream = context->streams[i];
        const AVCodecParameters *parameters = stream->codecpar;
        switch (parameters->codec_type) {
        case AVMEDIA_TYPE_VIDEO: {
            zLog("VIDEO..Codec ID: %d", int(parameters->codec_id));
            auto track = ZMovie::videoTrackWithAVStream(stream, int(i));
            videoTracks.push_back(track);
            // The first video track with a known rate decides; tracks whose rate is 0 are passed
            // over.
            if (fps == 0 && track->fps() > 0)
                fps = track->fps();
            break;
        }
        case AVMEDIA_TYPE_AUDIO: {
            zLog("AUDIO..Codec ID: %d", int(parameters->codec_id));
            auto track = ZMovie::audioTrackWithAVStream(stream, int(i));
            audioTracks.push_back(track);
            hasAC3 = hasAC3 || track->codecId() == 50600;
            hasDTS = hasDTS || track->codecId() == 50700;
            break;
        }
        case AVMEDIA_TYPE_DATA:
            zLog("DATA..");
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            zLog("SUBTITLE..Codec ID: %d", int(parameters->codec_id));
            break;
        case AVMEDIA_TYPE_ATTACHMENT:
            zLog("ATTACHMENT..");
            break;
        default:
            break;
        }
    }
    zLog("99-2-0. get MovieInfo..Complete");
    // A file with sound alone is refused here, before anything is written to the record.
    if (videoTracks.empty())
        return fail(error, 10, QStringLiteral("The file has no video stream"));

    ZMovie::setNamesForTracks(videoTracks, ZLocalized("Video Track"));
    ZMovie::setNamesForTracks(audioTracks, ZLocalized("Sound Track"));
    info.videoTracks = std::move(videoTracks);
    info.audioTracks = std::move(audioTracks);
    info.hasAC3Codec = hasAC3;
    info.hasDTSCodec = hasDTS;
    info.startTime = whole(context->start_time);
    info.duration = whole(context->duration);
    // Without an I/O context, or when the size cannot be told and avio_size returns a negative
    // error, the size is 0.
    info.fileSize = context->pb ? std::max<int64_t>(avio_size(context->pb), 0) : 0;
    info.bitRate = int32_t(context->bit_rate);
    info.fps = fps;
    // The tracks were replaced above, and the context goes before the interrupt: if the record
    // held an earlier probe, its old context closes here while its old interrupt still exists.
    info.formatContext = ProbedFormatContext(context.release(), closeProbedFormatContext);
    info.readInterrupt = std::move(interrupt);
    return true;
}

std::shared_ptr<ZTrack> ZMovie::videoTrackWithAVStream(AVStream *stream, int streamIndex)
{
    zLog("videoTrackWithAVStream..");
    auto impl = std::make_unique<FFVideoTrack>(stream, streamIndex);
    AVCodecContext *context = impl->codecContext();
    // The coded size stands in from the picture size only when both of its sides are missing.
    if (context->coded_width == 0 && context->coded_height == 0) {
        context->coded_width = context->width;
        context->coded_height = context->height;
    }
    const int codedWidth = context->coded_width, codedHeight = context->coded_height;
    const int height = context->height;
    const int codecId =
        videoCodecIdFromFFmpegCodecId(context->codec_id, fourCCOf(context->codec_tag));

    int displayWidth = context->width;
    const AVRational aspect = context->sample_aspect_ratio;
    // Pixels that are not square change the width and leave the height: 720 wide at 64:45 becomes
    // 1024. A result narrower than the height is dropped for the coded width, so 480 x 480 at 1:2
    // gives 240 and then 480 again. The product is taken in 64 bits so that it cannot overflow an
    // int.
    if (aspect.num > 0 && aspect.den > 0) {
        displayWidth = int(int64_t(context->width) * aspect.num / aspect.den);
        if (displayWidth < height)
            displayWidth = codedWidth;
    }
    // Only a picture still 720 wide after the aspect step is narrowed, to 4:3 at 480 lines; a
    // width the aspect ratio changed is kept.
    if (codedWidth == 720 && codedHeight == 480 && height == 480 && codecId == 9070 &&
        displayWidth == 720)
        displayWidth = 640;

    // The codec time base of old is gone; the stream's average rate stands in.
    const AVRational rate = stream->r_frame_rate.num && stream->r_frame_rate.den
                                ? stream->r_frame_rate
                                : stream->avg_frame_rate;
    // A rate with a zero on either side becomes 0, which the probe takes as unknown; 30000/1001
    // becomes about 29.97.
    const float fps = rate.num && rate.den ? float(av_q2d(rate)) : 0.0f;

    const QString description = codecDescription(codecId);
    // The coded size comes first and the shown size follows in brackets when they differ: 1920 x
    // 1088 coded and 1080 lines shown reads "1920 x 1088 (1920 x 1080)".
    const QString summary =
        displayWidth == codedWidth && height == codedHeight
            ? QStringLiteral("%1, %2 x %3").arg(description).arg(displayWidth).arg(height)
            : QStringLiteral("%1, %2 x %3 (%4 x %5)")
                  .arg(description)
                  .arg(codedWidth)
                  .arg(codedHeight)
                  .arg(displayWidth)
                  .arg(height);

    // The codec context was reached through impl, which is given away here; everything needed from
    // it is already in locals.
    auto track = ZTrack::trackWithImpl(std::move(impl));
    track->setSummary(summary);
    track->setCodecId(codecId);
    track->setEncodedSize(QSizeF(codedWidth, codedHeight));
    track->setDisplaySize(QSizeF(displayWidth, height));
    track->setFps(fps);
    return track;
}

std::shared_ptr<ZTrack> ZMovie::audioTrackWithAVStream(AVStream *stream, int streamIndex)
{
    auto impl = std::make_unique<FFAudioTrack>(stream, streamIndex);
    const AVCodecContext *context = impl->codecContext();
    const int codecId = audioCodecIdFromFFmpegCodecId(context->codec_id);
    const int channels = context->ch_layout.nb_channels;
    const int sampleRate = context->sample_rate;
    // A stream whose channel count is unknown gets an empty summary. Otherwise the rate is shown
    // in kHz with three decimals, 44100 as "44.100".
    const QString summary =
        channels == 0 ? QString()
                      : QStringLiteral("%1, %2, %3 kHz")
                            .arg(codecDescription(codecId), channelText(channels),
                                 QString::asprintf("%.03f", double(float(sampleRate) / 1000.0f)));

    auto track = ZTrack::trackWithImpl(std::move(impl));
    track->setSummary(summary);
    track->setCodecId(codecId);
    track->setAudioChannels(channels);
    track->setAudioSampleRate(float(sampleRate));
    return track;
}

int ZMovie::videoCodecIdFromFFmpegCodecId(AVCodecID codec, const QString &fourCC)
{
    // The four-character code goes along because the codec id alone does not settle the result;
    // the audio mapping below needs only the id.
    return CodecIds::videoCodecId(codec, fourCC);
}

int ZMovie::audioCodecIdFromFFmpegCodecId(AVCodecID codec)
{
    return CodecIds::audioCodecId(codec);
}

