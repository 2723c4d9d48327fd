// A stand-in for the printer's module, built with this build's stamp, with
// another build's and with none (VELMORA_STAMP_OFFSET 0, 1, undefined). It
// makes no printer; the reason it gives tells that its entry was called.

#include "platform/os/module_stamp.h"
#include "platform/os/modules.h"

#include <cstdint>
#include <type_traits>

#ifdef VELMORA_STAMP_OFFSET
extern "C" __attribute__((visibility("default"))) const std::uint64_t velmora_print_stamp
    = platform::ModuleInterfaceStamp + VELMORA_STAMP_OFFSET;
#endif

extern "C" __attribute__((visibility("default"))) platform::Printer* velmora_make_printer(std::string& error)
{
    static_assert(std::is_same_v<decltype(&velmora_make_printer), platform::MakePrinter>);
    error = "the stand-in module's entry was called";
    return nullptr;
}
