/*
 * Keeps the selection of one browser level inside its rows, and works out which rows the root
 * level starts with. Moves stop at both ends and report whether the selection changed, so a caller
 * can skip the work that follows a move. For the root, the settings are first read into a plan,
 * and the rows are then listed from that plan without the settings object.
 */
#include "FullNavList.h"

#include "Platform/FatalAssert.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The selection is taken from _items, not from the moved-from parameter; this works because _items
// is declared before _selectedIndex and so is initialised first.
FullNavList::FullNavList(FullNavItemPtr parentItem, FullNavItems items)
    : _parentItem(std::move(parentItem)), _items(std::move(items)), _selectedIndex(_items.empty() ? -1 : 0)
{
}

const FullNavItemPtr &FullNavList::itemAtIndex(int index) const
{
    Z_ASSERT(0 <= index && index < count());
    return _items[size_t(index)];
}

FullNavItemPtr FullNavList::selectedItem() const
{
    return _selectedIndex < 0 ? nullptr : _items[size_t(_selectedIndex)];
}

void FullNavList::selectAtIndex(int index)
{
    Z_ASSERT(0 <= index && index < count());
    _selectedIndex = index;
}

bool FullNavList::selectUpper()
{
    // Covers the first row and, with -1, an empty list.
    if (_selectedIndex <= 0)
        return false;
    --_selectedIndex;
    return true;
}

bool FullNavList::selectLower()
{
    if (_selectedIndex < 0 || _selectedIndex >= count() - 1)
        return false;
    ++_selectedIndex;
    return true;
}

namespace {

QString expandedTilde(const QString &path)
{
    if (path == u'~')
        return QDir::homePath();
    // Dropping one character keeps the slash: "~/Films" becomes the home path plus "/Films". A
    // form such as "~name" is returned unchanged.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

}

namespace FullNavRoot {

QString rootFolder(const UserDefaults &defaults)
{
    const QString setting = expandedTilde(defaults.stringForKey(ZKey::FullNavPath));
    if (!setting.isEmpty() && QFileInfo::exists(setting))
        return setting;
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

Plan planFromSettings(const UserDefaults &defaults)
{
    return {rootFolder(defaults), defaults.boolForKey(ZKey::FullNavShowiTunesMovies),
            defaults.boolForKey(ZKey::FullNavShowiTunesTVShows), defaults.boolForKey(ZKey::FullNavShowiTunesPodcasts),
            FullNavListing::fromSettings()};
}

FullNavItems rootItems(const Plan &plan)
{
    // Without media folders the root folder's contents form the top level themselves; otherwise
    // that folder becomes one row among others.
    if (!plan.movies && !plan.tvShows && !plan.podcasts)
        return FullNavDirectoryItem(plan.rootFolder).subContents(plan.listing);
    FullNavItems items{std::make_shared<FullNavDirectoryItem>(plan.rootFolder)};
    const auto addExisting = [&items](const char *name, const QStringList &folders) {
        for (const QString &folder : folders) {
            const QString path = QDir::homePath() + folder;
            // Both paths are tried, so one setting can add no row, one row, or two rows of the
            // same name.
            if (QFileInfo(path).isDir())
                items.push_back(std::make_shared<FullNavDirectoryItem>(path, ZLocalized(name)));
        }
    };
    if (plan.movies)
        addExisting("iTunes Movies", {"/Music/iTunes/iTunes Music/Movies", "/Music/iTunes/iTunes Media/Movies"});
    if (plan.tvShows)
        addExisting("iTunes TV Shows", {"/Music/iTunes/iTunes Music/TV shows", "/Music/iTunes/iTunes Media/TV shows"});
    if (plan.podcasts)
        addExisting("iTunes Video Podcasts",
                    {"/Music/iTunes/iTunes Music/Podcast", "/Music/iTunes/iTunes Media/Podcasts"});
    return items;
}

}
