// The entry of the printer's loadable module, and the stamp of its build.

#include "platform/os/module_stamp.h"
#include "platform/os/modules.h"
#include "platform/print/cairo_cups_printer.h"

#include <cstdint>
#include <exception>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) const std::uint64_t velmora_print_stamp
    = platform::ModuleInterfaceStamp;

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
