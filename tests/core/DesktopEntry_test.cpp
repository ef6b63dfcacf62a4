// The desktop entry a file manager reads to offer the program for movie
// and subtitle files.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString entryPath = QStringLiteral(ZELVIK_SOURCE_DIR "/Resources/zelvik.desktop");

// Returns the text after "key=" on the first line that starts with it, or an empty string if the
// file can't be opened or has no such line. For "Exec", the line "Exec=zelvik %F" gives "zelvik
// %F". Group headers are not looked at.
QString entryValue(const QString &key)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

}

TEST(DesktopEntry, PassesDesktopFileValidate)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    QProcess process;
    process.start(validator, {entryPath});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().constData();
    // The message above reads the output only when its check fails, so after a zero exit code any
    // warnings are still there to be found.
    EXPECT_TRUE(process.readAllStandardOutput().trimmed().isEmpty());
}

TEST(DesktopEntry, OpensMovieAndSubtitleFilesGivenByTheFileManager)
{
    EXPECT_EQ(entryValue("Exec"), "zelvik %F");
    EXPECT_EQ(entryValue("Icon"), "zelvik");
    // The list may end in a semicolon; the empty part after it is dropped.
    const QStringList types = entryValue("MimeType").split(';', Qt::SkipEmptyParts);
    for (const char *type : {"video/x-msvideo", "video/mp4", "video/x-matroska", "video/mpeg", "application/x-subrip",
                             "text/x-ssa", "application/x-sami"})
        EXPECT_TRUE(types.contains(type)) << type;
    EXPECT_TRUE(QFile::exists(QStringLiteral(ZELVIK_SOURCE_DIR "/Resources/zelvik.svg")));
}
