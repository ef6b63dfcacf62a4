/*
 * Finds a module's file, opens it at the first request and looks up functions in it by name. One
 * lock covers both the table of modules and the loader calls, and handles are never closed, so
 * returned function pointers stay valid.
 */
#include "Platform/ModuleLoader.h"

#include "Platform/SystemLog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <dlfcn.h>
#include <mutex>

namespace {

// The module's handle, or none with the loader's reason.
std::pair<void *, QByteArray> openModule(const char *module)
{
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/" ZELVIK_INSTALLED_MODULES "/");
    for (const QString &folder : {installed, QStringLiteral(ZELVIK_BUILD_MODULES "/")}) {
        const QString path = folder + QLatin1String(module);
        if (!QFile::exists(path))
            continue;
        // RTLD_NOW makes a missing symbol fail here, with a reason, instead of at some later call.
        if (void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
            return {handle, {}};
        // The first file that exists decides; a module that fails to load is not sought in the
        // next folder.
        return {nullptr, dlerror()};
    }
    return {nullptr, "not found beside the program nor in the build"};
}

}

void *moduleFunction(const char *module, const char *function, QString *whyMissing)
{
    static std::mutex lock;
    // Failures are kept too: later requests repeat the stored reason without trying the disk
    // again.
    static QHash<QByteArray, std::pair<void *, QByteArray>> opened;
    std::lock_guard guard(lock);
    auto found = opened.find(module);
    if (found == opened.end())
        found = opened.insert(module, openModule(module));
    void *entry = found->first ? dlsym(found->first, function) : nullptr;
    if (!entry) {
        const QByteArray loaderText = found->first ? QByteArray(dlerror()) : found->second;
        const QString reason = QStringLiteral("%1: %2").arg(QLatin1String(module), QString::fromLocal8Bit(loaderText));
        zLogLine(reason);
        if (whyMissing)
            *whyMissing = reason;
    }
    return entry;
}
