// make_card: writes a recorder card folder for tests and demonstrations —
// normal, event and parking recordings in the recorder's AVI layout with GPS
// and G-sensor records along one drive, and a setup.cfg of factory values.
#include "EncodedStreams.h"
#include "GpsRoute.h"
#include "RecorderAvi.h"
#include "SetupFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>
#include <cstring>
#include <random>

namespace {

// The order of the values matters: main uses them as an index into its array of three ordinals, so
// a new kind needs a larger array there.
enum class Kind { Normal, Event, Parking };

struct Recording {
    Kind kind;
    QString name;
    bool withIndexEntries;
};

// File name field 0 gives the kind; the recorder alternates two codes for
// each (manual event recordings count as events).
QString kindCode(Kind kind, int ordinal)
{
    // Ordinals count from 0 within one kind, so the fourth event recording (ordinal 3) gets man1
    // and the fifth starts again at evt0.
    static const char *const normal[] = {"inf0", "inf1"};
    static const char *const event[] = {"evt0", "man0", "evt1", "man1"};
    static const char *const parking[] = {"par0", "par1"};
    switch (kind) {
    case Kind::Normal:
        return normal[ordinal % 2];
    case Kind::Event:
        return event[ordinal % 4];
    case Kind::Parking:
        break;
    }
    return parking[ordinal % 2];
}

// FFmpeg's AVI demuxer, reading without an index, resynchronises on payload
// bytes that look like a chunk header (a stream number of two digits, a
// known list id, or zero bytes). Such bytes shift the pictures after them.
bool looksLikeChunkHeader(const QByteArray &payload)
{
    static const char *const tags[] = {"LIST", "RIFF", "JUNK", "idx1", "AVIX"};
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Each pair of neighbouring bytes is tested, while the four-byte patterns stop where fewer
    // than four bytes are left. In a 12-byte payload the pairs start at 0 to 10 and the fours at 0
    // to 8.
    for (qsizetype i = 0; i + 1 < payload.size(); ++i) {
        if ((digit(payload[i]) && digit(payload[i + 1])) || (payload[i] == 'i' && payload[i + 1] == 'x'))
            return true;
        if (i + 4 > payload.size())
            continue;
        const QByteArray four = payload.mid(i, 4);
        if (four == QByteArray(4, '\0'))
            return true;
        for (const char *tag : tags)
            if (four == tag)
                return true;
    }
    return false;
}

QByteArray sampleBytes(const std::array<float, 3> &sample)
{
    QByteArray bytes(12, '\0');
    std::memcpy(bytes.data(), sample.data(), 12);
    return bytes;
}

// Ten samples a second in g: lateral from the turn, longitudinal from the
// change of speed, vertical about 1 g, with road noise; an event recording
// has a jolt in its middle second.
void addGSensorSecond(std::vector<std::array<float, 3>> &samples, const RoutePoint &point, bool jolt,
                      std::mt19937 &noise)
{
    std::normal_distribution<float> road(0.0f, point.knots > 1 ? 0.03f : 0.004f);
    const double metresPerSecond = point.knots * 1852.0 / 3600.0;
    for (int i = 0; i < gSensorPerSecond; ++i) {
        // The jolt covers samples 4 to 6 and fades: 1.6, 1.1 and 0.6 g. It is taken off the
        // longitudinal axis, and a third of it is added to the vertical one.
        const float impact = jolt && i >= 4 && i < 7 ? 1.6f - 0.5f * float(i - 4) : 0.0f;
        // Speed times turn rate in radians, over 9.81, gives the lateral g: 30 m/s at 10 degrees a
        // second is about 0.53 g. Braces evaluate from left to right, so the three noise draws
        // keep a fixed order.
        std::array<float, 3> sample{float(metresPerSecond * point.turnRate * M_PI / 180.0 / 9.81) + road(noise),
                                    float(point.accel / 9.81) + road(noise) - impact, 1.0f + road(noise) + impact / 3};
        // Shifting all axes by 0.0007 g changes the float bytes until no pattern is left. The step
        // is small even against the 0.004 g noise of a standing car.
        while (looksLikeChunkHeader(sampleBytes(sample)))
            for (float &axis : sample)
                axis += 0.0007f;
        samples.push_back(sample);
    }
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit() renames into place, so a failure in one
    // of these steps leaves an earlier file at this path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = path + ": " + file.errorString();
        return false;
    }
    return true;
}

bool pictureSize(const QString &text, int *width, int *height)
{
    const QStringList parts = text.split('x');
    bool ok[2] = {false, false};
    // Text without exactly one 'x' leaves both flags false, and the return expression then stops
    // before it reads the sizes, which were not set.
    if (parts.size() == 2) {
        *width = parts[0].toInt(&ok[0]);
        *height = parts[1].toInt(&ok[1]);
    }
    return ok[0] && ok[1] && *width >= 16 && *height >= 16 && *width % 2 == 0 && *height % 2 == 0;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "make_card: " << message << "\n";
    return 1;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes a recorder card folder of generated recordings and a setup.cfg.");
    parser.addHelpOption();
    parser.addPositionalArgument("folder", "The card folder to write (made when missing).");
    const QCommandLineOption perKind("per-kind", "Recordings of each kind (normal, event, parking).", "count", "3");
    const QCommandLineOption seconds("seconds", "Length of each recording in seconds.", "seconds", "60");
    const QCommandLineOption noFix("no-fix-seconds", "Seconds without a GPS fix at the start of each recording.",
                                   "seconds", "0");
    const QCommandLineOption withoutIndex("without-index",
                                          "The last recordings that have an index chunk without entries.", "count", "0");
    const QCommandLineOption frontSize("front-size", "The front camera's picture size.", "WxH", "640x360");
    const QCommandLineOption rearSize("rear-size", "The rear camera's picture size.", "WxH", "480x272");
    parser.addOptions({perKind, seconds, noFix, withoutIndex, frontSize, rearSize});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        return fail("give one card folder");
    bool ok[4];
    const int kindCount = parser.value(perKind).toInt(&ok[0]);
    const int length = parser.value(seconds).toInt(&ok[1]);
    const int noFixSeconds = parser.value(noFix).toInt(&ok[2]);
    const int unindexed = parser.value(withoutIndex).toInt(&ok[3]);
    // toInt gives 0 for unreadable text, and 0 is a valid value for two of these options, so the
    // flags are needed as well as the ranges.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || kindCount < 1 || length < 1 || noFixSeconds < 0 || unindexed < 0)
        return fail("counts and seconds are whole numbers, at least 1 (0 for --no-fix-seconds and --without-index)");
    const QString folder = parser.positionalArguments().first();
    if (!QDir().mkpath(folder))
        return fail(folder + ": cannot make the folder");

    EncodedStreams sizes;
    if (!pictureSize(parser.value(frontSize), &sizes.frontWidth, &sizes.frontHeight)
        || !pictureSize(parser.value(rearSize), &sizes.rearWidth, &sizes.rearHeight))
        return fail("picture sizes are given as WxH, both even and at least 16");
    QString error;
    // The streams are encoded once and each plan points to this one result, so it has to outlive
    // the loop below.
    const std::optional<EncodedStreams> streams = encodeStreams(length, sizes, &error);
    if (!streams)
        return fail(error);

    // Normal and event recordings along the drive, then the parked car.
    std::vector<Kind> kinds;
    // With a count of 3 this gives normal and event in turn three times, then three parking
    // recordings.
    for (int i = 0; i < kindCount; ++i)
        kinds.insert(kinds.end(), {Kind::Normal, Kind::Event});
    kinds.insert(kinds.end(), size_t(kindCount), Kind::Parking);

    const QDateTime start(QDate(2026, 12, 16), QTime(8, 30, 0), Qt::UTC);
    // Route, noise and ordinals live outside the loop, so each recording carries on where the one
    // before stopped. The fixed start and seed keep the generated input the same from run to run.
    GpsRoute route(start, 37.5663, 126.9779);
    std::mt19937 noise(20261216);
    int ordinals[3] = {0, 0, 0};
    for (size_t n = 0; n < kinds.size(); ++n) {
        const Kind kind = kinds[n];
        // Recordings follow each other without a gap: at 60 seconds the third begins at 08:32:00
        // and its name ends in 0003_060.avi.
        const QDateTime begins = start.addSecs(qint64(n) * length);
        const QString name = QString("%1_%2_%3_%4_%5.avi")
                                 .arg(kindCode(kind, ordinals[int(kind)]++), begins.toString("yyyyMMdd"),
                                      begins.toString("HHmmss"))
                                 .arg(n + 1, 4, 10, QChar('0'))
                                 .arg(length, 3, 10, QChar('0'));
        RecordingPlan plan;
        plan.streams = &*streams;
        plan.seconds = length;
        // Adding, where a subtraction could wrap below zero, also covers a request for more
        // recordings than there are. With 9 recordings and 2 requested, n = 7 and n = 8 get no
        // entries.
        plan.withIndexEntries = n + size_t(unindexed) < kinds.size();
        for (int second = 0; second < length; ++second) {
            const RoutePoint point = route.advance(kind == Kind::Parking);
            plan.sentences.push_back(rmcSentence(point, second >= noFixSeconds));
            // The jolt falls in second length / 2: second 30 of 60, or second 0 of a one-second
            // recording.
            addGSensorSecond(plan.gSensor, point, kind == Kind::Event && second == length / 2, noise);
        }
        const std::optional<QByteArray> avi = recorderAvi(plan, &error);
        if (!avi || !writeFile(folder + "/" + name, *avi, &error))
            return fail(error);
        QTextStream(stdout) << name << "\n";
    }
    // The settings come last, so a failed recording ends the run before they are written;
    // recordings already finished stay in the folder.
    if (!writeFile(folder + "/setup.cfg", factorySetupFile(start), &error))
        return fail(error);
    return 0;
}
