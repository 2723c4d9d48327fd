// A module file is known good before the system's loader sees it: the program
// carries the digest of each module its build made, and a file with any other
// (damaged, or another build's) is refused as a missing module is. Stripping,
// as installing and packaging do, keeps the digest.

#include "app/module_digests.h"
#include "platform/os/loadable_module.h"
#include "platform/os/modules.h"
#include "platform/os/sha256.h"
#include "platform/services/deferred_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- SHA-256 ---------------------------------------------------------------------

TEST(Sha256, GivesTheStandardsDigests)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.input.substr(0, 20));
        // Whole, and in pieces that straddle the blocks.
        for (std::size_t piece : { row.input.size(), std::size_t(7), std::size_t(64), std::size_t(65) }) {
            platform::Sha256 sha;
            for (std::size_t at = 0; at < row.input.size(); at += std::max<std::size_t>(piece, 1)) {
                std::size_t const count = std::min(piece, row.input.size() - at);
                sha.add({ reinterpret_cast<const std::uint8_t*>(row.input.data()) + at, count });
            }
            EXPECT_EQ(platform::Sha256::hex(sha.finish()), row.digest) << "pieces of " << piece;
        }
    }
}

// ---- The modules' digests -----------------------------------------------------------

class TempFolder {
public:
    TempFolder()
    {
        static int count = 0;
        m_path = fs::temp_directory_path()
            / ("velmora-module-test-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string path() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::vector<std::uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

std::string write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string built_module(const char* file_name)
{
    return (fs::path(VELMORA_MODULE_DIR) / file_name).string();
}

struct ModuleCase {
    const char* file;
    const std::string& digest;
};

const ModuleCase built_modules[] = {
    { platform::MediaModuleFile, BuiltModuleDigests.media },
    { platform::PrintModuleFile, BuiltModuleDigests.print },
    { platform::SearchModuleFile, BuiltModuleDigests.search },
};

TEST(ModuleDigest, TheProgramCarriesTheDigestsOfTheModulesItsBuildMade)
{
    for (const ModuleCase& module : built_modules) {
        SCOPED_TRACE(module.file);
        EXPECT_EQ(module.digest.size(), 64u);
        EXPECT_EQ(platform::module_digest(built_module(module.file)), module.digest);
        std::string error;
        EXPECT_TRUE(platform::LoadableModule::load(built_module(module.file), module.digest, error).loaded()) << error;
    }
    EXPECT_NE(BuiltModuleDigests.media, BuiltModuleDigests.print);
}

// Installing with stripping (`make install`) and the Debian package's build
// strip the modules; what the loader maps stays the same, and so does the digest.
TEST(ModuleDigest, StrippingKeepsTheDigest)
{
    if (std::system("command -v strip >/dev/null && command -v objcopy >/dev/null") != 0)
        GTEST_SKIP() << "no strip or objcopy here";
    struct Strip {
        const char* name;
        std::string command; // {} is the file
    };
    const Strip strips[] = {
        // As `cmake --install --strip` and cpack do, with the build's own strip.
        { "InstallStrip", std::string("'") + VELMORA_MODULE_DIR + "/strip' {}" },
        // As Debian's dh_strip does, with a link to the separate debugging symbols.
        { "DebianStrip",
            "objcopy --only-keep-debug {} {}.debug && strip --remove-section=.comment --remove-section=.note "
            "--strip-unneeded {} && objcopy --add-gnu-debuglink={}.debug {}" },
    };
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.name);
        TempFolder folder;
        std::string const copy = folder.file(platform::PrintModuleFile);
        fs::copy_file(built_module(platform::PrintModuleFile), copy);
        std::string command = strip.command;
        for (std::size_t at = command.find("{}"); at != std::string::npos; at = command.find("{}", at))
            command.replace(at, 2, "'" + copy + "'");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_LT(fs::file_size(copy), fs::file_size(built_module(platform::PrintModuleFile)));
        EXPECT_EQ(platform::module_digest(copy), BuiltModuleDigests.print);
        std::string error;
        EXPECT_TRUE(platform::LoadableModule::load(copy, BuiltModuleDigests.print, error).loaded()) << error;
    }
}

// ---- Damaged and foreign modules ---------------------------------------------------

// The bytes of section `name` of a 64-bit shared object: offset and size.
std::optional<std::pair<std::size_t, std::size_t>> section(const std::vector<std::uint8_t>& module, std::string_view name)
{
    Elf64_Ehdr header {};
    std::memcpy(&header, module.data(), sizeof header);
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), module.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    const Elf64_Shdr& names = sections.at(header.e_shstrndx);
    for (const Elf64_Shdr& entry : sections) {
        const char* const own = reinterpret_cast<const char*>(module.data() + names.sh_offset + entry.sh_name);
        if (name == own)
            return std::pair<std::size_t, std::size_t>(entry.sh_offset, entry.sh_size);
    }
    return std::nullopt;
}

struct Damage {
    const char* name;
    const char* section;
    std::function<void(std::uint8_t* bytes, std::size_t size)> apply;
};

const Damage damages[] = {
    { "ZeroedDynamicSection", ".dynamic", [](std::uint8_t* bytes, std::size_t size) { std::fill_n(bytes, size, 0); } },
    { "ZeroedText", ".text", [](std::uint8_t* bytes, std::size_t size) { std::fill_n(bytes, size, 0); } },
    { "WildRelocationOffsets", ".rela.dyn",
        [](std::uint8_t* bytes, std::size_t size) {
            for (std::size_t at = 0; at + sizeof(Elf64_Rela) <= size; at += sizeof(Elf64_Rela)) {
                std::uint64_t const wild = 0x3fff'ffff'0000ull + at;
                std::memcpy(bytes + at + offsetof(Elf64_Rela, r_offset), &wild, sizeof wild);
            }
        } },
    { "OneByteOfCodeChanged", ".text", [](std::uint8_t* bytes, std::size_t size) { bytes[size / 2] ^= 0x01; } },
};

// A module whose code, relocations or dynamic section were damaged would
// crash the program inside the system's loader or at its first call; it is
// refused before it is loaded, with the message of a missing module.
TEST(ModuleDigest, ADamagedModuleIsRefusedBeforeTheLoaderSeesIt)
{
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "the damage is worked out for a 64-bit shared object";
    for (const ModuleCase& module : built_modules) {
        std::vector<std::uint8_t> const whole = read_bytes(built_module(module.file));
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(module.file) + ": " + damage.name);
            auto const place = section(whole, damage.section);
            ASSERT_TRUE(place);
            std::vector<std::uint8_t> damaged = whole;
            damage.apply(damaged.data() + place->first, place->second);
            TempFolder folder;
            std::string const path = write_bytes(folder.file(module.file), damaged);
            // The header and segments are whole: only the digest tells.
            EXPECT_EQ(platform::module_file_damage(path), "");
            EXPECT_NE(platform::module_digest(path), module.digest);
            std::string error;
            platform::LoadableModule const loaded = platform::LoadableModule::load(path, module.digest, error);
            EXPECT_FALSE(loaded.loaded());
            EXPECT_TRUE(loaded.damaged());
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
    }

    // The printer stays off, as without its module, and says the same.
    std::vector<std::uint8_t> damaged = read_bytes(built_module(platform::PrintModuleFile));
    auto const text = section(damaged, ".text");
    ASSERT_TRUE(text);
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(text->first), text->second, 0);
    TempFolder folder;
    write_bytes(folder.file(platform::PrintModuleFile), damaged);
    platform::ModuleSet const modules { { folder.path() }, BuiltModuleDigests };
    std::string error;
    EXPECT_FALSE(platform::load_printer(modules, error));
    EXPECT_EQ(error.rfind(std::string("модуль программы ") + platform::PrintModuleFile + " не установлен (", 0), 0u)
        << error;
    platform::DeferredPrinter printer([&](std::string& reason) { return platform::load_printer(modules, reason); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(printer.begin_doc());
    (void)testing::internal::GetCapturedStderr();
    EXPECT_FALSE(printer.printing());
}

// A module of another build (a checked build's beside a release program),
// even one with the program's own interface stamp, is never called; a good
// module in a later folder serves instead.
TEST(ModuleDigest, AModuleOfAnotherBuildIsRefusedAndAGoodOneLaterServes)
{
    std::string const stand_in = std::string(VELMORA_STAND_IN_MODULES) + "/this/" + platform::PrintModuleFile;
    TempFolder foreign;
    fs::copy_file(stand_in, foreign.file(platform::PrintModuleFile));
    std::string error;
    EXPECT_FALSE(platform::load_printer({ { foreign.path() }, BuiltModuleDigests }, error));
    EXPECT_EQ(error.rfind(std::string("модуль программы ") + platform::PrintModuleFile + " не установлен (", 0), 0u)
        << error;
    EXPECT_EQ(error.find("stand-in"), std::string::npos) << error;

    TempFolder good;
    fs::copy_file(built_module(platform::PrintModuleFile), good.file(platform::PrintModuleFile));
    error.clear();
    platform::LoadableModule const loaded = platform::LoadableModule::load(
        good.file(platform::PrintModuleFile), BuiltModuleDigests.print, error);
    EXPECT_TRUE(loaded.loaded()) << error;
    // Found in the second folder, after the foreign one.
    platform::ModuleSet const modules { { foreign.path(), good.path() }, BuiltModuleDigests };
    testing::internal::CaptureStderr();
    std::unique_ptr<platform::Printer> printer = platform::load_printer(modules, error);
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.find("не установлен"), std::string::npos) << error;
}

}
