// The sound server's side, against a real `pulseaudio` started for the test
// with a null sink that offers AC-3 and DTS pass-through: the device level,
// the digital capability and its change notice, and a pass-through stream
// that takes the bursts. Skipped where no pulseaudio program runs.
#include "Platform/PulseAudioOutputDevice.h"
#include "Platform/PulseDigitalAudioSink.h"
#include "Platform/HostClock.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

// A private server, its socket in a temporary runtime folder; the client
// library finds it through PULSE_SERVER for the scope.
class PrivateServer {
public:
    // Each early return leaves _running false, which is how the test learns that it has to skip.
    PrivateServer()
    {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || !_dir.isValid())
            return;
        _socket = _dir.filePath("native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", _dir.path());
        environment.insert("HOME", _dir.path());
        _server.setProcessEnvironment(environment);
        _server.setProcessChannelMode(QProcess::MergedChannels);
        // With -n the server's default script is not loaded, so it has only the modules named here
        // and no real sound hardware. The device-restore module is needed later, when the test
        // sets the formats of a sink.
        _server.start("pulseaudio",
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
                       "-L", "module-null-sink sink_name=digital rate=48000", "-L", "module-device-restore", "-L",
                       QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(_socket)});
        if (!_server.waitForStarted(10000))
            return;
        // Set in this process for the client library. The copy of the environment was taken
        // earlier and doesn't see the change, so pactl gets the variable separately below.
        setenv("PULSE_SERVER", QStringLiteral("unix:%1").arg(_socket).toLocal8Bit().constData(), 1);
        _environment = environment;
        _environment.insert("PULSE_SERVER", QStringLiteral("unix:%1").arg(_socket));
        // The server answers once pactl does.
        for (int i = 0; i < 100 && !pactl({"info"}); ++i)
            _server.waitForReadyRead(100);
        // Asked once more, because the loop ends in the same way when its 100 tries are used up.
        _running = pactl({"info"});
    }
    // The variable is removed so that later tests in this process don't look for a socket that is
    // gone.
    ~PrivateServer()
    {
        unsetenv("PULSE_SERVER");
        if (_server.state() != QProcess::NotRunning) {
            _server.terminate();
            _server.waitForFinished(10000);
        }
    }
    bool isRunning() const { return _running; }
    // True only for a normal exit with code 0 within ten seconds; a pactl that can't be started
    // gives false as well.
    bool pactl(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(_environment);
        process.start("pactl", arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

private:
    // Declared first and so removed last, after the process that keeps its socket there.
    QTemporaryDir _dir;
    QString _socket;
    QProcess _server;
    QProcessEnvironment _environment;
    bool _running = false;
};

}

TEST(PulseAudioServer, LevelDigitalCapabilityChangeAndPassThroughStream)
{
    // Comes before the device and the sinks, which find the server through the variable set here,
    // and outlives them.
    PrivateServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "no pulseaudio server could be started here";
    PulseAudioOutputDevice device;
    std::mutex mutex;
    std::condition_variable changed;
    int changes = 0;
    device.setChangeListener([&] {
        std::lock_guard lock(mutex);
        ++changes;
        changed.notify_all();
    });
    ASSERT_TRUE(device.volume().has_value());
    ASSERT_TRUE(device.setVolume(0.25f));
    EXPECT_NEAR(*device.volume(), 0.25f, 0.01f);
    EXPECT_FALSE(device.supportsDigital()) << "a null sink offers PCM only at first";

    PulseDigitalAudioSink refused(HostClock::system());
    EXPECT_FALSE(refused.open({48000, DigitalAudioSink::Encoding::Ac3}, [](uint8_t *, size_t, uint64_t) {}));

    {
        std::unique_lock lock(mutex);
        // The volume set above may have been reported already; only changes from here on should
        // end the wait.
        changes = 0;
    }
    // A digital sink arrives and becomes the default one.
    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=hdmi", "rate=48000"}));
    // Sinks are numbered from 0, so 1 is the one just loaded, after the null sink of the start.
    ASSERT_TRUE(server.pactl({"set-sink-formats", "1", "ac3-iec61937; dts-iec61937; pcm"}));
    ASSERT_TRUE(server.pactl({"set-default-sink", "hdmi"}));
    {
        // The wait tests the counter first, so a notice that came before this line is not missed.
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return changes > 0; }))
            << "the change of the default sink is reported";
    }
    EXPECT_TRUE(device.supportsDigital());

    PulseDigitalAudioSink sink(HostClock::system());
    int blocks = 0;
    // The stream calls this from outside the test's thread, hence the lock around the counter.
    // Each call has to fill the whole block.
    ASSERT_TRUE(sink.open({48000, DigitalAudioSink::Encoding::Dts}, [&](uint8_t *block, size_t bytes, uint64_t) {
        std::lock_guard lock(mutex);
        EXPECT_EQ(bytes, DigitalAudioSink::blockBytes);
        std::fill(block, block + bytes, uint8_t(0));
        ++blocks;
        changed.notify_all();
    }));
    ASSERT_TRUE(sink.start());
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return blocks >= 8; }))
            << "the stream pulls blocks";
    }
    // Stopped while the counter still exists: it is declared after the sink and would be destroyed
    // before it.
    sink.stop();
    sink.close();
}
