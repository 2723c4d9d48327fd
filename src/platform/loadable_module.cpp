/*
 * Loads shared modules with dlopen and looks up their functions, and finds a module file in a list
 * of folders. The folder list is the installed data folder first, then the executable's own
 * folder.
 */
#include "platform/loadable_module.h"

#include "platform/file_system.h"

#include <dlfcn.h>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

LoadableModule LoadableModule::load(const std::string& path, std::string& error)
{
    LoadableModule module;
    // Never unloaded: a module may leave threads or library state behind.
    module.m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module.m_handle) {
        const char* reason = dlerror();
        error = reason ? reason : "не удаётся загрузить " + path;
    }
    // A failed load still returns a module; its lookups give null.
    return module;
}

void* LoadableModule::function(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

std::string find_module(const std::vector<std::string>& folders, std::string_view file_name)
{
    // The first folder in order wins; none gives an empty string.
    for (const std::string& folder : folders) {
        std::string const path = (fs::path(folder) / file_name).string();
        if (file_exists(path))
            return path;
    }
    return {};
}

std::vector<std::string> module_folders(std::string_view executable, std::string_view installed_relative)
{
    if (executable.empty())
        return {};
    std::string const own_folder = fs::path(executable).parent_path().string();
    return { installed_data_folder(executable, installed_relative), own_folder };
}

}
