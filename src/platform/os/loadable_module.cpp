#include "platform/os/loadable_module.h"

#include "platform/os/file_system.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

#if UINTPTR_MAX == UINT64_MAX
using ElfHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char native_class = ELFCLASS64;
#else
using ElfHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char native_class = ELFCLASS32;
#endif
constexpr unsigned char native_byte_order
    = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// Reads exactly `count` bytes at `offset`.
bool read_at(const ReadableFile& file, void* buffer, std::size_t count, std::uint64_t offset)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t const got
            = ::pread(file.descriptor(), bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Whether `count` bytes from `offset` lie inside a file of `size` bytes.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size)
{
    return offset <= size && count <= size - offset;
}

}

std::string module_file_damage(const std::string& path)
{
    ReadableFile const file = open_regular_file(path);
    if (!file)
        return "он не читается";
    std::uint64_t const size = file.size();
    ElfHeader header {};
    if (size < sizeof header || !read_at(file, &header, sizeof header, 0))
        return "он слишком короток для разделяемой библиотеки";
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "это не разделяемая библиотека";
    if (header.e_ident[EI_CLASS] != native_class || header.e_ident[EI_DATA] != native_byte_order)
        return "это разделяемая библиотека для другой машины";
    if (header.e_type != ET_DYN)
        return "это не разделяемая библиотека";
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return "его программные заголовки искажены";
    std::uint64_t const table_bytes = std::uint64_t(header.e_phnum) * sizeof(ProgramHeader);
    if (!inside(header.e_phoff, table_bytes, size))
        return "его программные заголовки лежат за концом файла (файл обрезан)";
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!read_at(file, segments.data(), table_bytes, header.e_phoff))
        return "он не читается";
    for (const ProgramHeader& segment : segments) {
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz, size))
            return "загружаемый сегмент лежит за концом файла (файл обрезан)";
    }
    return {};
}

LoadableModule LoadableModule::load(const std::string& path, std::string& error)
{
    LoadableModule module;
    if (std::string const damage = module_file_damage(path); !damage.empty()) {
        error = path + " повреждён: " + damage;
        module.m_damaged = true;
        return module;
    }
    // Never unloaded: a module may leave threads or library state behind.
    module.m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module.m_handle) {
        const char* reason = dlerror();
        error = reason ? reason : "не удаётся загрузить " + path;
    }
    return module;
}

void* LoadableModule::function(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

const void* LoadableModule::data(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

std::string find_module(const std::vector<std::string>& folders, std::string_view file_name)
{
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
