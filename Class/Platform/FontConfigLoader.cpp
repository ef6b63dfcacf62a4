#include "Platform/FontConfigLoader.h"

#include <fontconfig/fontconfig.h>

// FcInit loads the default configuration once per process; Qt's font
// database calls it again and finds it loaded.
FontConfigLoader::FontConfigLoader() : _thread([] { FcInit(); }) {}

FontConfigLoader::~FontConfigLoader()
{
    wait();
}

void FontConfigLoader::wait()
{
    if (_thread.joinable())
        _thread.join();
}
