#include "platform/os/loadable_module.h"

#include "platform/os/file_system.h"
#include "platform/os/sha256.h"

#include <algorithm>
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

// The ELF header and program headers of a module file, or why it is damaged.
struct ModuleLayout {
    ElfHeader header {};
    std::vector<ProgramHeader> segments;
};

std::string read_layout(const ReadableFile& file, ModuleLayout& layout)
{
    if (!file)
        return "он не читается";
    std::uint64_t const size = file.size();
    ElfHeader& header = layout.header;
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
    layout.segments.resize(header.e_phnum);
    if (!read_at(file, layout.segments.data(), table_bytes, header.e_phoff))
        return "он не читается";
    for (const ProgramHeader& segment : layout.segments) {
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz, size))
            return "загружаемый сегмент лежит за концом файла (файл обрезан)";
    }
    return {};
}

// See module_digest; empty when a segment cannot be read.
std::string digest_of(const ReadableFile& file, const ModuleLayout& layout)
{
    // Stripping moves the section headers and renumbers them; nothing else
    // of the ELF header changes, and the loader never reads those fields.
    ElfHeader canonical = layout.header;
    canonical.e_shoff = 0;
    canonical.e_shnum = 0;
    canonical.e_shstrndx = 0;
    auto const* canonical_bytes = reinterpret_cast<const std::uint8_t*>(&canonical);

    Sha256 sha;
    sha.add({ reinterpret_cast<const std::uint8_t*>(layout.segments.data()),
        layout.segments.size() * sizeof(ProgramHeader) });
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (const ProgramHeader& segment : layout.segments) {
        if (segment.p_type != PT_LOAD)
            continue;
        for (std::uint64_t done = 0; done < segment.p_filesz;) {
            std::size_t const count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), segment.p_filesz - done));
            std::uint64_t const offset = segment.p_offset + done;
            if (!read_at(file, chunk.data(), count, offset))
                return {};
            for (std::uint64_t at = offset; at < sizeof canonical && at < offset + count; ++at)
                chunk[static_cast<std::size_t>(at - offset)] = canonical_bytes[at];
            sha.add({ chunk.data(), count });
            done += count;
        }
    }
    return Sha256::hex(sha.finish());
}

}

std::string module_file_damage(const std::string& path)
{
    ModuleLayout layout;
    return read_layout(open_regular_file(path), layout);
}

std::string module_digest(const std::string& path)
{
    ReadableFile const file = open_regular_file(path);
    ModuleLayout layout;
    if (!read_layout(file, layout).empty())
        return {};
    return digest_of(file, layout);
}

LoadableModule LoadableModule::load(const std::string& path, std::string_view digest, std::string& error)
{
    LoadableModule module;
    ReadableFile const file = open_regular_file(path);
    ModuleLayout layout;
    if (std::string const damage = read_layout(file, layout); !damage.empty()) {
        error = path + " повреждён: " + damage;
        module.m_damaged = true;
        return module;
    }
    if (digest_of(file, layout) != digest) {
        error = path + " не тот, с которым собрана программа: он из другой сборки или изменён";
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
