#include "platform/os/modules.h"

#include "platform/log.h"
#include "platform/os/loadable_module.h"
#include "platform/os/module_stamp.h"

#include <cstdint>
#include <cstdio>
#include <optional>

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
Entry module_entry(const ModuleSet& modules, const char* file_name, const std::string& digest,
    const char* entry_name, const char* stamp_name, std::string& error)
{
    std::string const not_installed = std::string("модуль программы ") + file_name + " не установлен";
    std::string path;
    std::optional<LoadableModule> module;
    std::string first_refusal;
    for (const std::string& folder : modules.folders) {
        path = find_module({ folder }, file_name);
        if (path.empty())
            continue;
        std::string reason;
        LoadableModule loaded = LoadableModule::load(path, digest, reason);
        // A damaged file (a half-written upgrade) or a foreign one is as good
        // as none: a good one in a later folder may serve.
        if (loaded.damaged()) {
            if (first_refusal.empty())
                first_refusal = reason;
            continue;
        }
        if (!loaded.loaded()) {
            error = reason;
            return nullptr;
        }
        module = std::move(loaded);
        break;
    }
    if (!module) {
        error = first_refusal.empty() ? not_installed : not_installed + " (" + first_refusal + ")";
        return nullptr;
    }
    if (std::string const refusal = stamp_refusal(*module, path, stamp_name); !refusal.empty()) {
        error = refusal;
        return nullptr;
    }
    auto entry = reinterpret_cast<Entry>(module->function(entry_name));
    if (!entry) {
        error = path + " — не модуль этой программы";
        return nullptr;
    }
    log_debug(LogChannel::Startup, "module loaded: " + path);
    return entry;
}

}

std::unique_ptr<MediaPlayer> load_media_player(const ModuleSet& modules, AudioMixer& audio, std::string& error)
{
    auto const make = module_entry<MakeMediaPlayer>(
        modules, MediaModuleFile, modules.digests.media, MediaModuleEntry, MediaModuleStamp, error);
    return std::unique_ptr<MediaPlayer>(make ? make(audio, error) : nullptr);
}

std::unique_ptr<Printer> load_printer(const ModuleSet& modules, std::string& error)
{
    auto const make = module_entry<MakePrinter>(
        modules, PrintModuleFile, modules.digests.print, PrintModuleEntry, PrintModuleStamp, error);
    return std::unique_ptr<Printer>(make ? make(error) : nullptr);
}

std::unique_ptr<SearchIndex> load_search_index(
    const ModuleSet& modules, const SearchIndexRequest& request, std::string& error)
{
    auto const make = module_entry<MakeSearchIndex>(
        modules, SearchModuleFile, modules.digests.search, SearchModuleEntry, SearchModuleStamp, error);
    return std::unique_ptr<SearchIndex>(make ? make(request, error) : nullptr);
}

}
