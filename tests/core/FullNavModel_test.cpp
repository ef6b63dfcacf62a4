// The full-screen browser's levels: what a folder lists and in which order,
// links under their own names, the selection of a level, the root folder.
#include "Interface/FullNavList.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "support/NavigationFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

QStringList names(const FullNavItems &items)
{
    QStringList result;
    for (const FullNavItemPtr &item : items)
        result << item->name();
    return result;
}

// Gives the first item of that name, or null. The items keep ownership, so the pointer is good
// only as long as their list.
const FullNavItem *itemNamed(const FullNavItems &items, const QString &name)
{
    for (const FullNavItemPtr &item : items)
        if (item->name() == name)
            return item.get();
    return nullptr;
}

// Extensions are given without the dot; the flag decides whether a link's name also shows where it
// leads.
FullNavListing movieListing(bool showActualPath = false)
{
    return {showActualPath, {"avi", "mkv", "mp4"}};
}

}

// The expected order shows numbers compared by value and case ignored: "clip 2.avi" comes before
// "Clip 10.avi", where a plain text order would put 10 first.
TEST(FullNavModel, AFolderListsItsMoviesAndSubFoldersInNumericOrderWithLinksMarked)
{
    TestSupport::NavigationFolder folder;
    ASSERT_TRUE(folder.isValid());
    const FullNavItems items = FullNavDirectoryItem(folder.path()).subContents(movieListing());
    // No text file, no hidden folder; the empty folder is there.
    EXPECT_EQ(names(items), (QStringList{"clip 1.avi", "clip 2.avi", "Clip 10.avi", "Empty", "Films@", "Shared@"}));

    struct Case { const char *name; bool folder; QString path; } cases[] = {
        {"clip 1.avi", false, folder.path() + "/clip 1.avi"},
        {"Empty", true, folder.path() + "/Empty"},
        {"Films@", true, folder.filmsPath()},
        // The relative target is taken from the link's folder.
        {"Shared@", true, QDir::cleanPath(folder.sharedPath())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Null for a missing name as well as for an item of another type, so the check below
        // covers both.
        const auto *item = dynamic_cast<const FullNavFileItem *>(itemNamed(items, c.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->hasSubContents(), c.folder);
        EXPECT_EQ(item->path(), c.path);
    }
    const auto *films = itemNamed(items, "Films@");
    EXPECT_EQ(films->linkMarker(), "@");
    EXPECT_EQ(films->nameWithoutLinkMarker(), "Films");
    EXPECT_EQ(names(films->subContents(movieListing())), QStringList{"film.avi"});
    EXPECT_EQ(names(itemNamed(items, "Shared@")->subContents(movieListing())), QStringList{"shared.avi"});
    EXPECT_TRUE(itemNamed(items, "Empty")->subContents(movieListing()).empty());
}

TEST(FullNavModel, TheActualPathOfALinkFollowsItsMarker)
{
    TestSupport::NavigationFolder folder;
    ASSERT_TRUE(folder.isValid());
    const FullNavItems items = FullNavDirectoryItem(folder.path()).subContents(movieListing(true));
    // The marker, two spaces and the target form one name, and the item is looked up by all of it.
    const QString films = "Films@  " + folder.filmsPath();
    const QString shared = "Shared@  " + QDir::cleanPath(folder.sharedPath());
    ASSERT_NE(itemNamed(items, films), nullptr) << names(items).join('|').toStdString();
    ASSERT_NE(itemNamed(items, shared), nullptr);
    EXPECT_EQ(itemNamed(items, films)->nameWithoutLinkMarker(), "Films");
    // With actual paths shown, the marker is everything after the plain name, so name and marker
    // together give the full text.
    EXPECT_EQ(itemNamed(items, films)->linkMarker(), "@  " + folder.filmsPath());
}

// Qt reads a name beginning with ":" as one of its resources; such entries,
// and a relative link to one, are still the folder's own.
TEST(FullNavModel, NamesBeginningWithAColonAreEntriesOfTheFolder)
{
    QTemporaryDir top;
    ASSERT_TRUE(QDir(top.path()).mkpath("browse/:Trips"));
    // Spelled as an absolute path, which starts with "/" and so is not taken for a resource.
    QFile movie(top.path() + "/browse/:clip.avi");
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    // The target is stored as written and resolves from the link's own folder, browse.
    ASSERT_EQ(symlink(":Trips", QFile::encodeName(top.path() + "/browse/Trips").constData()), 0);
    const QString browse = top.path() + "/browse";
    const FullNavItems items = FullNavDirectoryItem(browse).subContents(movieListing());
    // Fatal, because the loop below pairs each item with one of three paths by its index.
    ASSERT_EQ(names(items), (QStringList{":clip.avi", ":Trips", "Trips@"}));
    // The last two are the same: the link's path is that of the folder it leads to.
    const QString paths[] = {browse + "/:clip.avi", browse + "/:Trips", browse + "/:Trips"};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(dynamic_cast<const FullNavFileItem &>(*items[i]).path(), paths[i]) << i;
}

TEST(FullNavModel, AMissingOrUnreadableFolderListsNothing)
{
    // A folder that doesn't exist gives an empty level.
    EXPECT_TRUE(FullNavDirectoryItem("/no/such/folder").subContents(movieListing()).empty());
}

TEST(FullNavModel, TheSelectionStaysWithinTheRows)
{
    FullNavList empty(nullptr, {});
    EXPECT_EQ(empty.count(), 0);
    // -1 stands for no selection and stays so when a move is tried.
    EXPECT_EQ(empty.selectedIndex(), -1);
    EXPECT_EQ(empty.selectedItem(), nullptr);
    EXPECT_FALSE(empty.selectUpper());
    EXPECT_FALSE(empty.selectLower());
    EXPECT_EQ(empty.selectedIndex(), -1);

    FullNavItems items;
    for (const char *name : {"a", "b", "c"})
        items.push_back(std::make_shared<FullNavItem>(name));
    FullNavList list(nullptr, items);
    // A list with rows starts on the first one. The moves return whether the selection changed:
    // from 0 they go to 1 and 2, and the third one down is refused and leaves "c" selected.
    EXPECT_EQ(list.selectedIndex(), 0);
    EXPECT_FALSE(list.selectUpper()) << "the first row";
    EXPECT_TRUE(list.selectLower());
    EXPECT_TRUE(list.selectLower());
    EXPECT_FALSE(list.selectLower()) << "the last row";
    EXPECT_EQ(list.selectedItem()->name(), "c");
    list.selectAtIndex(1);
    // The same shared item and not merely an equal one, since pointers are compared.
    EXPECT_EQ(list.selectedItem(), items[1]);
}

TEST(FullNavModel, TheRootFolderIsTheSettingOrTheVideosFolder)
{
    // Shared by the whole process, so the key is removed at the end, or the last value would reach
    // later tests.
    UserDefaults &defaults = UserDefaults::standard();
    TestSupport::NavigationFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    struct Case { QVariant setting; QString root; } cases[] = {
        {folder.path(), folder.path()},
        {"/no/such/folder", videos},
        {QVariant(), videos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        // A folder that doesn't exist and an empty setting both lead to the videos folder.
        defaults.setObject(c.setting, ZKey::FullNavPath);
        EXPECT_EQ(FullNavRoot::rootFolder(defaults), c.root);
    }
    // A tilde is expanded to the home folder before it is used.
    defaults.setObject("~", ZKey::FullNavPath);
    EXPECT_EQ(FullNavRoot::rootFolder(defaults), QDir::homePath());
    defaults.removeObjectForKey(ZKey::FullNavPath);
}

TEST(FullNavModel, TheRootListsTheRootFolderOrTheMediaFolders)
{
    TestSupport::NavigationFolder folder;
    ASSERT_TRUE(folder.isValid());
    FullNavRoot::Plan plan{folder.path(), false, false, false, movieListing()};
    // With the media folders switched off, the root shows the contents of the folder directly: the
    // six entries listed in the first test.
    EXPECT_EQ(names(FullNavRoot::rootItems(plan)).size(), 6);
    // One media folder switched on adds a level: the root folder becomes an item to be opened.
    plan.movies = true;
    // No media folder exists in the home folder of the test: the root
    // folder alone, by its name.
    const FullNavItems items = FullNavRoot::rootItems(plan);
    ASSERT_GE(items.size(), 1u);
    EXPECT_EQ(items[0]->name(), "browse");
    EXPECT_TRUE(items[0]->hasSubContents());
}
