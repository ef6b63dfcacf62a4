#pragma once
// The rows of the full-screen browser: a movie file, a folder whose contents
// are listed on demand, or a movie given by URL. Items are immutable once
// made, so a folder can be listed on a worker thread.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

class FullNavItem;
using FullNavItemPtr = std::shared_ptr<const FullNavItem>;
using FullNavItems = std::vector<FullNavItemPtr>;

// What a folder's listing takes from the settings, read on the main thread.
struct FullNavListing {
    bool showActualPathForLink = false;
    QStringList movieExtensions;

    static FullNavListing fromSettings();
};

class FullNavItem {
public:
    explicit FullNavItem(QString name) : _name(std::move(name)) {}
    virtual ~FullNavItem() = default;

    const QString &name() const { return _name; }
    // The part of a link's name from its "@" on (empty for other rows),
    // drawn in grey, and the name without it.
    QString linkMarker() const;
    QString nameWithoutLinkMarker() const;

    virtual bool hasSubContents() const { return false; }
    virtual FullNavItems subContents(const FullNavListing &) const { return {}; }

private:
    QString _name;
};

class FullNavFileItem : public FullNavItem {
public:
    // With no name, the file's display name (its last path component).
    explicit FullNavFileItem(const QString &path, const QString &name = QString());

    const QString &path() const { return _path; }

private:
    QString _path;
};

class FullNavDirectoryItem : public FullNavFileItem {
public:
    using FullNavFileItem::FullNavFileItem;

    bool hasSubContents() const override { return true; }
    // The folder's visible sub-folders and movie files, sorted by name with
    // numbers compared by value; a link gives the row of its target under
    // its own name with "@" (and "  " and the target with
    // showActualPathForLink). An unreadable folder lists nothing.
    FullNavItems subContents(const FullNavListing &listing) const override;
};

class FullNavURLItem : public FullNavItem {
public:
    // With no name, the last path component of the URL.
    explicit FullNavURLItem(const QUrl &url, const QString &name = QString());

    const QUrl &URL() const { return _url; }

private:
    QUrl _url;
};

// The place a symbolic link in folder points at: a relative target is taken
// from the link's folder, not from the current one.
QString resolvedLinkTarget(const QString &folder, const QString &target);
