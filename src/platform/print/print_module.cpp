// The entry of the printer's loadable module.

#include "platform/os/modules.h"
#include "platform/print/cairo_cups_printer.h"

#include <exception>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) platform::Printer* velmora_make_printer(std::string& error)
{
    static_assert(std::is_same_v<decltype(&velmora_make_printer), platform::MakePrinter>);
    try {
        return platform::print::CairoCupsPrinter::create().release();
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}
