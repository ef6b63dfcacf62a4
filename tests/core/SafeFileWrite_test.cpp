// Saving setup.cfg and the settings file on a full disk and on a disk whose
// writes or flushes fail: the old file stays byte for byte, the error
// reaches the caller, and no temporary file is left beside it. Leftovers of
// killed saves are removed on the next read or save.
#include "Dashcam/SetupFile.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SafeFileWrite.h"
#include "Platform/UserDefaults.h"
#include "Playlist/Playlist.h"
#include "Playlist/PlaylistInsertion.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists a folder's files so that a stray temporary file shows up as a difference; hidden ones
// count, as a temporary name may begin with a dot, and sorting by name allows comparison with a
// fixed list. The tests make saves fail in two ways, with a real small disk filled to the brim and
// with write and flush calls swapped for failing ones. Each time they compare the old file's bytes
// and this listing with what stood there before. The rest checks what a successful save preserves
// and which leftovers it clears away.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A setup.cfg the recorder wrote, and settings that change every field a
// save writes.
QByteArray recorderSetupFile()
{
    QByteArray data(600, '\0');
    // Gives 3, 32, 61 and so on, wrapping at 256, so neighbouring bytes differ and a lost or
    // shifted byte shows in the comparison.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 29 + 3) & 0xff);
    return data;
}

std::vector<SetupFile::SetupPatch> changedSettings()
{
    // All but the two fields set below go in as constructed.
    SetupFile::SetupSettings settings;
    settings.mB11Data = 1;
    settings.mSys31Data = 9;
    return SetupFile::setupPatches(settings);
}

// Counts the write-failure notifications of the settings.
struct WriteFailures {
    int count = 0;
    QString description;
    // Must stay the last member: the observer writes to the two above, so they have to exist
    // before it is registered and until it is gone. It also holds this object's address, so the
    // object must stay where it was made.
    ObserverRegistration registration{NotificationCenter::defaultCenter(),
                                      NotificationCenter::defaultCenter().addObserver(
                                          UserDefaultsWriteFailedNotification, &UserDefaults::standard(),
                                          [this](const Notification &note) {
                                              ++count;
                                              description = note.userInfo.value("Description").toString();
                                          })};
};

// Holds the settings' own writer back, so that the file is written only
// where the test synchronizes.
struct WritesOnlyWhenSynchronized {
    explicit WritesOnlyWhenSynchronized(UserDefaults &defaults) : defaults(defaults)
    {
        // An hour is longer than any test runs, so the delayed writer never comes in between.
        defaults.setWriteDelay(std::chrono::hours(1));
    }
    // The settings are shared by the whole process, so the usual delay is put back for the tests
    // that follow.
    ~WritesOnlyWhenSynchronized() { defaults.setWriteDelay(UserDefaults::defaultWriteDelay); }
    UserDefaults &defaults;
};

// A tmpfs of 64 KiB mounted on a temporary folder (root only); fill() takes
// its last free page.
class SmallDisk {
public:
    SmallDisk()
    {
        // Without the right to mount this fails, and the tests then skip themselves instead of
        // filling the real disk.
        _mounted = ::mount("tmpfs", QFile::encodeName(_dir.path()).constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        // Runs before the temporary folder is deleted, since members are destroyed after this
        // body. Detaching works even if something still has a file open there.
        if (_mounted)
            ::umount2(QFile::encodeName(_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return _mounted; }
    QString path() const { return _dir.path(); }
    bool fill()
    {
        QFile filler(_dir.filePath("filler"));
        // Unbuffered, so that each write reaches the disk at once and its answer tells whether
        // there was room.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        // Ends at the first write that takes less than a whole page or fails.
        while (filler.write(page) == page.size()) {
        }
        // An empty filler would mean that writing failed from the start, not that the disk was
        // filled.
        return filler.size() > 0;
    }

private:
    QTemporaryDir _dir;
    bool _mounted = false;
};

// Fault injection: what the write and flush calls answer.
int writesLeft = 0;
// Answers as the real call does on a full disk: minus one, with the reason in errno, from which
// the settings' error text is later checked.
ssize_t noSpace(int, const void *, size_t)
{
    errno = ENOSPC;
    return -1;
}
ssize_t sevenBytesThenNoSpace(int fd, const void *bytes, size_t count)
{
    // With writesLeft at 3, three calls pass at most 7 bytes each, 21 in all, and the fourth
    // fails. A setup file of 600 bytes is thus cut off in the middle, after the saving code has
    // had to carry on from short writes.
    if (writesLeft-- > 0)
        return ::write(fd, bytes, std::min<size_t>(count, 7));
    return noSpace(fd, bytes, count);
}
// Zero is no error and sets no errno, yet a loop that merely tried the rest again would never end.
// The save has to take it as a failure.
ssize_t writesNothing(int, const void *, size_t)
{
    return 0;
}
// Here all bytes were accepted and only the flush fails; the old file must still not be replaced.
int flushFails(int)
{
    errno = EIO;
    return -1;
}

struct Fault {
    const char *name;
    // Null, here and for the flush, leaves the real system call in use.
    SafeFileWrite::WriteCall write;
    SafeFileWrite::FlushCall flush;
};
const Fault kFaults[] = {
    {"no space at the first write", noSpace, nullptr},
    {"no space after short writes", sevenBytesThenNoSpace, nullptr},
    {"a write that writes nothing", writesNothing, nullptr},
    {"the flush fails", nullptr, flushFails},
};

class InjectedFault {
public:
    explicit InjectedFault(const Fault &fault)
    {
        // Counted down by the short writes, so it is set anew for each fault.
        writesLeft = 3;
        SafeFileWrite::setSystemCallsForTesting(fault.write, fault.flush);
    }
    // Also runs when a failed assertion leaves the block early, so the fault can't reach the next
    // test.
    ~InjectedFault() { SafeFileWrite::setSystemCallsForTesting(nullptr, nullptr); }
};

void expectSetupSaveFails(const QString &folder)
{
    const QString path = folder + "/setup.cfg";
    // The save returns an error only when it fails, so a true value is the failure wanted here;
    // elsewhere EXPECT_FALSE on the same call means success.
    const auto error = SetupFile::writeSettingFile(path, changedSettings());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(SetupFile::kErrorDomain, SetupFile::NotWritable));
    EXPECT_FALSE(error->description.isEmpty());
    // Compared with freshly made bytes, so even a partly patched file would show.
    EXPECT_EQ(TestSupport::readFileBytes(path), recorderSetupFile());
}

}

TEST(FullDisk, SetupSaveOnAFullTmpfsKeepsTheOldFile)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    // Must come before fill(), which leaves no page for another file.
    TestSupport::writeFileBytes(disk.path() + "/setup.cfg", recorderSetupFile());
    ASSERT_TRUE(disk.fill());
    expectSetupSaveFails(disk.path());
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"filler", "setup.cfg"}));
    // Room again: the same save works.
    QFile::remove(disk.path() + "/filler");
    EXPECT_FALSE(SetupFile::writeSettingFile(disk.path() + "/setup.cfg", changedSettings()));
    // Shows that the patches really alter the file; otherwise the unchanged bytes after the failed
    // save would prove nothing.
    EXPECT_NE(TestSupport::readFileBytes(disk.path() + "/setup.cfg"), recorderSetupFile());
}

TEST(FullDisk, SettingsOnAFullTmpfsKeepTheOldFileAndTellOnce)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setStorageFolder(disk.path());
    const WritesOnlyWhenSynchronized writes(defaults);
    ASSERT_TRUE(defaults.setObject(1, "FullDiskKey"));
    // A good save while there is room gives the old file that the failures must not touch.
    ASSERT_TRUE(defaults.synchronize());
    const QByteArray saved = TestSupport::readFileBytes(defaults.filePath());
    ASSERT_TRUE(disk.fill());

    WriteFailures failures;
    defaults.setObject(QString(4000, 'x'), "FullDiskKey");
    EXPECT_FALSE(defaults.synchronize());
    // The result speaks of the last write, not of this value: the 3 is still taken, as the last
    // check of this test shows.
    EXPECT_FALSE(defaults.setObject(3, "FullDiskKey")) << "the last write failed";
    EXPECT_FALSE(defaults.synchronize());
    // Two saves failed in a row, but only the first is told.
    EXPECT_EQ(failures.count, 1);
    // The system's own text for a full disk must come through to the observer.
    EXPECT_TRUE(failures.description.contains(strerror(ENOSPC))) << failures.description.toStdString();
    EXPECT_EQ(TestSupport::readFileBytes(defaults.filePath()), saved);
    EXPECT_EQ(filesIn(disk.path()), (QStringList{"filler", "settings.json"}));
    // Memory runs ahead of the file: the new value is read back although it could not be saved.
    EXPECT_EQ(defaults.integerForKey("FullDiskKey"), 3);
}

TEST(FailingDisk, SetupSaveKeepsTheOldFile)
{
    for (const Fault &fault : kFaults) {
        SCOPED_TRACE(fault.name);
        QTemporaryDir dir;
        TestSupport::writeFileBytes(dir.filePath("setup.cfg"), recorderSetupFile());
        {
            // The inner block ends the fault before the folder is checked and before the next
            // round writes its own file.
            InjectedFault injected(fault);
            expectSetupSaveFails(dir.path());
        }
        EXPECT_EQ(filesIn(dir.path()), QStringList{"setup.cfg"});
    }
}

TEST(FailingDisk, SettingsKeepTheOldFileAndTellOncePerFailure)
{
    for (const Fault &fault : kFaults) {
        SCOPED_TRACE(fault.name);
        QTemporaryDir dir;
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setStorageFolder(dir.path());
        // Made anew in each round and destroyed at its end, after the failure counter and before
        // the folder.
        const WritesOnlyWhenSynchronized writes(defaults);
        ASSERT_TRUE(defaults.setObject(1, "FailingDiskKey"));
        ASSERT_TRUE(defaults.synchronize());
        const QByteArray saved = TestSupport::readFileBytes(defaults.filePath());
        WriteFailures failures;
        {
            InjectedFault injected(fault);
            defaults.setObject(2, "FailingDiskKey");
            EXPECT_FALSE(defaults.synchronize());
            EXPECT_FALSE(defaults.setObject(3, "FailingDiskKey")) << "the last write failed";
            EXPECT_FALSE(defaults.synchronize());
        }
        // Two failed saves under one fault count as one failure, since no save worked in between.
        EXPECT_EQ(failures.count, 1);
        EXPECT_EQ(TestSupport::readFileBytes(defaults.filePath()), saved);
        EXPECT_EQ(filesIn(dir.path()), QStringList{"settings.json"});
        // A write that works again, then the next failure is told again.
        defaults.setObject(4, "FailingDiskKey");
        // This success ends the run of failures, so the next one is news again.
        EXPECT_TRUE(defaults.synchronize());
        {
            InjectedFault injected(fault);
            defaults.setObject(5, "FailingDiskKey");
            EXPECT_FALSE(defaults.synchronize());
        }
        // The same counter goes on through the round: one for each run of failures.
        EXPECT_EQ(failures.count, 2);
    }
}

TEST(SafeFileWrite, ASaveKeepsTheRightsOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.cfg");
    TestSupport::writeFileBytes(path, recorderSetupFile());
    // 0640 is neither the 0600 usual for temporary files nor the 0644 of a new file under the
    // common umask, so it can only come from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_FALSE(SetupFile::writeSettingFile(path, changedSettings()));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask cuts off the file type and leaves the twelve rights bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(SafeFileWrite, ANewFileGetsTheUsualRightsLessTheUmask)
{
    QTemporaryDir dir;
    // The umask belongs to the whole process and can only be read by setting it, so the old one is
    // kept to be put back at the end.
    const mode_t old = ::umask(022);
    // Each result is 0666 without the bits of the umask: 027 takes writing from the group and
    // everything from others, which leaves 0640.
    const struct {
        mode_t umask;
        mode_t rights;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {027, 0640}};
    for (const auto &c : cases) {
        ::umask(c.umask);
        // Named after the umask in octal, 22.png or 77.png, so each round creates a file instead
        // of replacing one and taking over its rights.
        const QString path = dir.filePath(QString::number(c.umask, 8) + ".png");
        ASSERT_FALSE(SafeFileWrite::replaceFileContents(path, "capture"));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.rights) << std::oct << c.umask;
    }
    ::umask(old);
}

TEST(SafeFileWrite, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    TestSupport::writeFileBytes(path, "{}");
    const QByteArray name = QFile::encodeName(path);
    // Plain numbers, for which no account has to exist. A new file made by root would belong to
    // root, so these must have been carried over.
    ASSERT_EQ(::chown(name.constData(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(name.constData(), 0604), 0);
    ASSERT_FALSE(SafeFileWrite::replaceFileContents(path, "{\"a\": 1}"));
    struct stat status {};
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 12345u);
    EXPECT_EQ(status.st_gid, 23456u);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(TestSupport::readFileBytes(path), "{\"a\": 1}");
}

TEST(SafeFileWrite, ANameNearTheSystemsLimitIsWritten)
{
    QTemporaryDir dir;
    // 255 bytes, the most a name may have; its temporary file is no longer.
    for (const QString &name : {QString(251, u'x') + ".png", QString(120, u'\u00e9') + " 123.png"}) {
        // 251 letters and ".png" make 255 bytes; 120 accented letters take two bytes each and the
        // ending 8, which makes 248. A suffix such as ".zelvik-Ab12Cd" adds 14, so either name
        // would go past 255 if it were simply appended.
        ASSERT_EQ(QFile::encodeName(name).size(), name.startsWith('x') ? 255 : 248);
        const QString path = dir.filePath(name);
        EXPECT_FALSE(SafeFileWrite::replaceFileContents(path, "capture")) << name.size();
        EXPECT_EQ(TestSupport::readFileBytes(path), "capture");
    }
    EXPECT_EQ(filesIn(dir.path()).size(), 2);
}

TEST(SafeFileWrite, LeftoversOfKilledSavesGoOnTheNextReadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.cfg");
    TestSupport::writeFileBytes(path, recorderSetupFile());
    // The form that is cleared away: the file's own name, the marker and six characters.
    TestSupport::writeFileBytes(path + ".zelvik-Ab12Cd", "killed");
    TestSupport::writeFileBytes(path + ".backup", "the user's");
    TestSupport::writeFileBytes(path + ".zelvik-toolong1", "not ours");
    // The marker may also stand without a file name before it; this form goes too.
    TestSupport::writeFileBytes(dir.filePath(".zelvik-Qw56Er"), "killed");
    TestSupport::writeFileBytes(dir.filePath("other.cfg.zelvik-Qw56Er"), "another file's");
    // A save still running holds the lock on its file.
    TestSupport::writeFileBytes(path + ".zelvik-Run001", "running");
    // The lock belongs to this opening of the file, so the cleaning meets it even within the same
    // process, just as it would meet another program's. Reading rights are enough for it.
    const int running = ::open(QFile::encodeName(path + ".zelvik-Run001").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    QVariantMap dictionary;
    ASSERT_FALSE(SetupFile::readSettingFile(path, dictionary));
    // Reading alone has cleared both leftovers. What stays is the locked file, the backup, the one
    // with eight characters after the marker and the one that belongs to other.cfg.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"other.cfg.zelvik-Qw56Er", "setup.cfg", "setup.cfg.backup",
                                                "setup.cfg.zelvik-Run001", "setup.cfg.zelvik-toolong1"}));
    ::close(running);
    // Closing the descriptor gave up the lock, so this save takes the abandoned Run001 file along.
    ASSERT_FALSE(SetupFile::writeSettingFile(path, changedSettings()));
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{"other.cfg.zelvik-Qw56Er", "setup.cfg", "setup.cfg.backup", "setup.cfg.zelvik-toolong1"}));

    // The settings file's leftovers go when the settings are read.
    TestSupport::writeFileBytes(dir.filePath("settings.json.zelvik-Xy34Zw"), "{");
    // Setting the folder is enough to have the settings read and their leftover removed; no save
    // is needed.
    UserDefaults::standard().setStorageFolder(dir.path());
    EXPECT_FALSE(QFile::exists(dir.filePath("settings.json.zelvik-Xy34Zw")));
}

// A folder's leftovers go when the folder is listed to be played (a card
// whose recorder settings were being saved when the program was killed);
// a save still running and other programs' files stay.
TEST(SafeFileWrite, LeftoversGoWhenTheirFolderIsListed)
{
    QTemporaryDir dir;
    // An ordinary movie gives the listing something to play, and it must stay.
    TestSupport::writeFileBytes(dir.filePath("inf0_x_083000_0001.avi"), "movie");
    TestSupport::writeFileBytes(dir.filePath(".zelvik-Ab12Cd"), "killed");
    TestSupport::writeFileBytes(dir.filePath(".zelvik-short"), "not ours");
    TestSupport::writeFileBytes(dir.filePath("notes.zelvik-Zz99Yy"), "another program's");
    TestSupport::writeFileBytes(dir.filePath(".zelvik-Run001"), "running");
    const int running = ::open(QFile::encodeName(dir.filePath(".zelvik-Run001")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    // Building the insertion lists the folder, and that alone must do the cleaning.
    const PlaylistInsertion insertion({dir.path()}, Playlist::InsertFileAlone);
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{".zelvik-Run001", ".zelvik-short", "inf0_x_083000_0001.avi", "notes.zelvik-Zz99Yy"}));
    ::close(running);
    // Returns how many files it removed. With the lock gone only Run001 goes: "short" has five
    // characters instead of six, and the other marked file carries a name of its own in front.
    EXPECT_EQ(SafeFileWrite::removeStaleTemporaryFilesAmong(dir.path(), QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(".zelvik-Run001")));
}
