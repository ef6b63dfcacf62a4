#pragma once
// For a benchmark that exports a library function of its own to watch the
// program's calls to it: the library's function of that name, found after the
// benchmark's own or in one of the libraries already loaded.
#include <dlfcn.h>

namespace BenchSupport {

template <typename Function>
Function interposedFunction(const char *name, std::initializer_list<const char *> libraries)
{
    void *function = dlsym(RTLD_NEXT, name);
    for (const char *library : libraries) {
        if (function)
            break;
        if (void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
            function = dlsym(handle, name);
    }
    return reinterpret_cast<Function>(function);
}

}
