/*
 * Fetches the print module's entry point and wraps the new printer in a unique_ptr, empty without
 * the module.
 */
#include "Platform/PicturePrinter.h"

#include "Platform/ModuleLoader.h"

std::unique_ptr<PicturePrinter> loadPicturePrinter()
{
    const auto make =
        reinterpret_cast<PicturePrinter *(*)()>(moduleFunction("libzelvik_print.so", "zelvik_make_picture_printer"));
    return std::unique_ptr<PicturePrinter>(make ? make() : nullptr);
}
