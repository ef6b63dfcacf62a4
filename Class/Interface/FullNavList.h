#pragma once
// One level of the full-screen browser: the rows of one folder (or of the
// root) with one selected row, -1 when there are no rows.
#include "FullNavItem.h"

class FullNavList {
public:
    FullNavList(FullNavItemPtr parentItem, FullNavItems items);

    // The folder row whose contents this level shows; none at the root.
    const FullNavItemPtr &parentItem() const { return _parentItem; }
    int count() const { return int(_items.size()); }
    int selectedIndex() const { return _selectedIndex; }
    // index within 0 ... count - 1.
    const FullNavItemPtr &itemAtIndex(int index) const;
    // None when the selection is -1.
    FullNavItemPtr selectedItem() const;
    // index of an existing row.
    void selectAtIndex(int index);
    // One row up (down) when there is one; false when nothing moved.
    bool selectUpper();
    bool selectLower();

private:
    FullNavItemPtr _parentItem;
    FullNavItems _items;
    int _selectedIndex;
};

class UserDefaults;

namespace FullNavRoot {

// "FullNavPath" with "~" expanded; when missing or naming nothing that
// exists, the user's videos folder.
QString rootFolder(const UserDefaults &defaults);

// What the root level lists: the root folder's contents, or with one of the
// "FullNavShowiTunes..." settings the root folder and each of those media
// folders that exists, as folder rows. Reads the disk: may run on a worker
// thread with the values read beforehand.
struct Plan {
    QString rootFolder;
    bool movies = false;
    bool tvShows = false;
    bool podcasts = false;
    FullNavListing listing;
};
Plan planFromSettings(const UserDefaults &defaults);
FullNavItems rootItems(const Plan &plan);

}
