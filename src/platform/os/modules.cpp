#include "platform/os/modules.h"

#include "platform/log.h"
#include "platform/os/loadable_module.h"
#include "platform/os/module_stamp.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

std::string hex(std::uint64_t value)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// Why the module at `path` may not be called, or empty when its stamp
// (`stamp_name`) is this program's.
std::string stamp_refusal(const LoadableModule& module, const std::string& path, const char* stamp_name)
{
    auto const* stamp = static_cast<const std::uint64_t*>(module.data(stamp_name));
    if (stamp && *stamp == ModuleInterfaceStamp)
        return {};
    std::string const why = stamp
        ? "метка сборки модуля " + hex(*stamp) + ", программы " + hex(ModuleInterfaceStamp)
        : "у модуля нет метки сборки";
    return "модуль «" + path + "» собран для другой версии программы и не загружен (" + why + ")";
}

// The entry function of module `file_name`, or null with `error` set.
template <typename Entry>
Entry module_entry(const std::vector<std::string>& folders, const char* file_name, const char* entry_name,
    const char* stamp_name, std::string& error)
{
    std::string const not_installed = std::string("модуль программы ") + file_name + " не установлен";
    std::string const path = find_module(folders, file_name);
    if (path.empty()) {
        error = not_installed;
        return nullptr;
    }
    LoadableModule const module = LoadableModule::load(path, error);
    // A damaged file (a half-written upgrade) is as good as none.
    if (module.damaged())
        error = not_installed + " (" + error + ")";
    if (!module.loaded())
        return nullptr;
    if (std::string const refusal = stamp_refusal(module, path, stamp_name); !refusal.empty()) {
        error = refusal;
        return nullptr;
    }
    auto entry = reinterpret_cast<Entry>(module.function(entry_name));
    if (!entry) {
        error = path + " — не модуль этой программы";
        return nullptr;
    }
    log_debug(LogChannel::Startup, "module loaded: " + path);
    return entry;
}

}

std::unique_ptr<MediaPlayer> load_media_player(
    const std::vector<std::string>& folders, AudioMixer& audio, std::string& error)
{
    auto const make
        = module_entry<MakeMediaPlayer>(folders, MediaModuleFile, MediaModuleEntry, MediaModuleStamp, error);
    return std::unique_ptr<MediaPlayer>(make ? make(audio, error) : nullptr);
}

std::unique_ptr<Printer> load_printer(const std::vector<std::string>& folders, std::string& error)
{
    auto const make
        = module_entry<MakePrinter>(folders, PrintModuleFile, PrintModuleEntry, PrintModuleStamp, error);
    return std::unique_ptr<Printer>(make ? make(error) : nullptr);
}

std::unique_ptr<SearchIndex> load_search_index(
    const std::vector<std::string>& folders, const SearchIndexRequest& request, std::string& error)
{
    auto const make = module_entry<MakeSearchIndex>(
        folders, SearchModuleFile, SearchModuleEntry, SearchModuleStamp, error);
    return std::unique_ptr<SearchIndex>(make ? make(request, error) : nullptr);
}

}
