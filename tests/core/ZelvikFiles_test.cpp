/*
 * Runs ZFileManager against real files, folders and links in temporary directories: listing order,
 * which files count as visible, and where links point. The path of the hidden-names file is state
 * shared by the whole process, so tests that change it do so through HiddenListScope, which puts
 * the old path back.
 */
#include "Shared/ZelvikFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    // ASSERT_TRUE returns from this helper only, so after a failure here the calling test still
    // goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Points the hidden-names file at a test file for one test.
class HiddenListScope {
public:
    // The old path is read in the initializer, before the body replaces it.
    explicit HiddenListScope(const QString &path) : _saved(ZFileManager::hiddenListPath())
    {
        ZFileManager::setHiddenListPath(path);
    }
    ~HiddenListScope() { ZFileManager::setHiddenListPath(_saved); }

private:
    QString _saved;
};

}

TEST(ZFileManager, SortedDirectoryContentsListsEverythingInNumericOrder)
{
    QTemporaryDir dir;
    for (const char *name : {"Clip10.avi", "clip2.avi", ".hidden", "b", "A.app"})
        touch(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("clip3"));
    const auto names = ZFileManager::sortedDirectoryContentsAtPath(dir.path());
    ASSERT_TRUE(names.has_value());
    // Case is ignored and digits compare as numbers, so clip2 and clip3 come before Clip10. Hidden
    // files and folders are listed too.
    EXPECT_EQ(*names, (QStringList{".hidden", "A.app", "b", "clip2.avi", "clip3", "Clip10.avi"}));

    EXPECT_FALSE(ZFileManager::sortedDirectoryContentsAtPath(dir.filePath("missing")).has_value());
    EXPECT_FALSE(ZFileManager::sortedDirectoryContentsAtPath(dir.filePath("b")).has_value());
}

TEST(ZFileManager, VisibilityRules)
{
    QTemporaryDir dir;
    const QString hiddenList = dir.filePath("hidden-names");
    {
        // The inner block closes the file, so the names are on disk before a lookup reads them.
        QFile list(hiddenList);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("secret\nprivate folder\n");
    }
    HiddenListScope scope(hiddenList);
    for (const char *name : {"movie.avi", ".dot", "Tool.app", "secret", "secret2"})
        touch(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("private folder"));

    // Listed names match as a whole: secret hides "secret" but not "secret2". A hidden folder is
    // still reported as a directory.
    struct Case { const char *name; bool visible, directory; } cases[] = {
        {"movie.avi", true, false},
        {"folder", true, true},
        {"folder/", true, true},
        {".dot", false, false},
        {"Tool.app", false, false},
        {"secret", false, false},
        {"secret2", true, false},
        {"private folder", false, true},
        {"missing", false, false},
    };
    for (const Case &c : cases) {
        // Starts with the opposite of the expected value, so the check passes only if the call
        // writes the flag, even for hidden or missing files.
        bool isDirectory = !c.directory;
        EXPECT_EQ(ZFileManager::isVisibleFile(dir.filePath(c.name), &isDirectory), c.visible) << c.name;
        EXPECT_EQ(isDirectory, c.directory) << c.name;
    }
    for (const char *system : {"/etc", "/tmp", "/var"})
        EXPECT_FALSE(ZFileManager::isVisibleFile(system, nullptr)) << system;
    EXPECT_TRUE(ZFileManager::isVisibleFile("/usr", nullptr));
}

TEST(ZFileManager, MissingHiddenListHidesNothing)
{
    QTemporaryDir dir;
    HiddenListScope scope(dir.filePath("no-such-list"));
    touch(dir.filePath("secret"));
    EXPECT_TRUE(ZFileManager::isVisibleFile(dir.filePath("secret"), nullptr));
}

TEST(ZFileManager, PathContentOfLink)
{
    QTemporaryDir dir;
    touch(dir.filePath("target.avi"));
    ASSERT_TRUE(QFile::link("target.avi", dir.filePath("relative")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
    // The target comes back as it was written in the link, not resolved against the link's folder,
    // and it need not exist.
    EXPECT_EQ(ZFileManager::pathContentOfLinkAtPath(dir.filePath("relative")), QString("target.avi"));
    EXPECT_EQ(ZFileManager::pathContentOfLinkAtPath(dir.filePath("dangling")), dir.filePath("gone"));
    EXPECT_FALSE(ZFileManager::pathContentOfLinkAtPath(dir.filePath("target.avi")).has_value());
    EXPECT_FALSE(ZFileManager::pathContentOfLinkAtPath(dir.filePath("missing")).has_value());
}
