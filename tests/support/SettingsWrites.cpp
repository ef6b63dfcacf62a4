/*
 * Counts renames into a folder through a non-blocking inotify descriptor, and reads a settings
 * file into a map. Events queue in the kernel from construction until count() drains them into a
 * running total.
 */
#include "SettingsWrites.h"

#include "Platform/UserDefaults.h"

#include <QFile>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace TestSupport {

SettingsWrites::SettingsWrites(const QString &folder) : _fd(inotify_init1(IN_NONBLOCK))
{
    inotify_add_watch(_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
}

SettingsWrites::~SettingsWrites()
{
    ::close(_fd);
}

int SettingsWrites::count()
{
    alignas(inotify_event) char buffer[4096];
    // With nothing queued the read returns -1 rather than waiting, which ends the loop.
    for (ssize_t got; (got = ::read(_fd, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len && std::strcmp(event->name, "settings.json") == 0)
                ++_count;
            // Events vary in length: len covers the name with its padding.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return _count;
}

QVariantMap settingsOnDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return UserDefaults::valuesFromSettingsText(file.readAll()).value_or(QVariantMap());
}

}
