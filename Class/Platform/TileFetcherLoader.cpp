/*
 * Looks up the module's factory function and wraps what it makes; without the function, the answer
 * is null.
 */
#include "Platform/TileFetcher.h"

#include "Platform/ModuleLoader.h"

std::unique_ptr<TileFetcher> loadTileFetcher()
{
    const auto make =
        reinterpret_cast<TileFetcher *(*)()>(moduleFunction("libzelvik_tiles.so", "zelvik_make_tile_fetcher"));
    return std::unique_ptr<TileFetcher>(make ? make() : nullptr);
}
