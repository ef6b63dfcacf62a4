#pragma once
// Prints pictures, each fitted to a page, with print settings kept from one
// print to the next. Qt's print support is linked by a module of its own
// (libzelvik_print.so, PagePicturePrinter), loaded at the first print, so
// that the launch does not load it.
#include <QImage>
#include <memory>
#include <optional>

class QPrinter;

class PicturePrinter {
public:
    virtual ~PicturePrinter() = default;
    // Why a print did not go to the printer.
    enum class Failure { NoPrinter, PrinterDidNotStart };
    // Prints the image scaled to fill the page while keeping its
    // proportions, centred; nothing when it went to the printer.
    virtual std::optional<Failure> print(const QImage &image) = 0;
    // The settings the prints use.
    virtual QPrinter &printer() = 0;
};

// A printer of the module, or none when the module cannot be loaded.
std::unique_ptr<PicturePrinter> loadPicturePrinter();

// The module's entry point: a new printer, owned by the caller.
extern "C" PicturePrinter *zelvik_make_picture_printer();
