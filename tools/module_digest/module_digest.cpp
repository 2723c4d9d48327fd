// Writes the header that carries the digests of the modules the build made
// (platform/os/modules.h, ModuleDigests), for the program to refuse any other
// file:
//
//     velmora_module_digest OUTPUT media=FILE print=FILE search=FILE
//
// The header is rewritten only when a digest changed.

#include "platform/os/loadable_module.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_module_digest OUTPUT media=FILE print=FILE search=FILE\n");
        return 2;
    }
    std::map<std::string, std::string> digests { { "media", "" }, { "print", "" }, { "search", "" } };
    for (int i = 2; i < argc; ++i) {
        std::string_view const argument = argv[i];
        std::size_t const equals = argument.find('=');
        std::string const name(argument.substr(0, equals));
        if (equals == std::string_view::npos || !digests.contains(name)) {
            std::fprintf(stderr, "velmora_module_digest: not NAME=FILE for a module: %s\n", argv[i]);
            return 2;
        }
        std::string const file(argument.substr(equals + 1));
        std::string digest = platform::module_digest(file);
        if (digest.empty()) {
            std::fprintf(stderr, "velmora_module_digest: %s is no whole module\n", file.c_str());
            return 1;
        }
        digests[name] = std::move(digest);
    }
    for (const auto& [name, digest] : digests) {
        if (digest.empty()) {
            std::fprintf(stderr, "velmora_module_digest: no file for the %s module\n", name.c_str());
            return 2;
        }
    }
    std::string const header = "#pragma once\n\n"
                               "// Made by the build (tools/module_digest): the digests of the modules it made,\n"
                               "// the only module files this program loads.\n\n"
                               "#include \"platform/os/modules.h\"\n\n"
                               "inline const platform::ModuleDigests BuiltModuleDigests {\n"
                               "    .media = \""
        + digests["media"] + "\",\n    .print = \"" + digests["print"] + "\",\n    .search = \"" + digests["search"]
        + "\",\n};\n";
    std::ifstream old(argv[1], std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), {}) == header)
        return 0;
    old.close();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path(), error);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << header;
    out.close();
    if (!out) {
        std::fprintf(stderr, "velmora_module_digest: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
