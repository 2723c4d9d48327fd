#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A part of the program kept in a shared object of its own and loaded on
// first use, so that its libraries cost nothing until a reader needs them.
// A loaded module stays loaded until the program ends.
class LoadableModule {
public:
    // Loads the file at `path` when its digest (module_digest) is `digest`;
    // on failure `error` says why and the module is not loaded. A damaged
    // file (see module_file_damage), or one whose digest differs (another
    // build's, or changed since), is not handed to the system's loader at
    // all: the loader would run whatever its code and relocations say.
    static LoadableModule load(const std::string& path, std::string_view digest, std::string& error);

    bool loaded() const { return m_handle != nullptr; }
    // Not loaded because the file is damaged, or is not the one asked for.
    bool damaged() const { return m_damaged; }
    // The address of the module's exported C function `name`, or null.
    void* function(const char* name) const;
    // The address of the module's exported C variable `name`, or null.
    const void* data(const char* name) const;

private:
    void* m_handle { nullptr };
    bool m_damaged { false };
};

// Why the module file at `path` is damaged, or empty when it is whole: a
// shared object of this machine's word size and byte order whose program
// headers and loadable segments all lie inside the file. The system's loader
// maps the segments where the headers say; in a file cut short (a
// half-written upgrade) that is past its end, and the first touch of the
// missing pages kills the program.
std::string module_file_damage(const std::string& path);

// The digest (SHA-256, in hexadecimal) of what the system's loader takes
// from the module file at `path`: its program headers, and the bytes of its
// loadable segments, the ELF header among them without the place of the
// section headers. Stripping the file of its symbols, notes and debugging
// sections, as installing and packaging it do, keeps the digest, since the
// loader reads none of them; a change to its code, data, relocations or
// dynamic section changes it. Empty when the file is damaged.
std::string module_digest(const std::string& path);

// Where the module file `file_name` is: the first of `folders` that holds
// it, or empty when none does.
std::string find_module(const std::vector<std::string>& folders, std::string_view file_name);

// The folders a program searches for its modules: the installed module folder
// (`installed_relative` taken from the program's own folder), then the
// program's own folder, where a build tree keeps them.
std::vector<std::string> module_folders(std::string_view executable, std::string_view installed_relative);

}
