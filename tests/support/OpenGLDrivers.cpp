/*
 * Reopens each loaded object whose path contains "/dri/": RTLD_NOLOAD loads nothing new, and
 * RTLD_NODELETE keeps the object mapped after its last close.
 */
#include "support/OpenGLDrivers.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

void keepOpenGLDriversLoaded()
{
    dl_iterate_phdr([](dl_phdr_info *info, size_t, void *) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
    }, nullptr);
}
