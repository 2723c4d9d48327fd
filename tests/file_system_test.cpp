#include "platform/os/file_system.h"

#include "platform/encoding/cp1251.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch folder of its own for every test, removed afterwards.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto const* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path()
            / ("velmora-file-system-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    // Creates a file (UTF-8 path below the scratch folder) with its folders.
    void touch(const std::string& relative)
    {
        fs::path const path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void folder(const std::string& relative) { fs::create_directories(m_root / relative); }
    std::string root() const { return m_root.string() + "/"; }
    std::string at(const std::string& relative) const { return (m_root / relative).string(); }

    fs::path m_root;
};

struct LookupCase {
    const char* name;
    std::string data_name; // as the data writes it, in UTF-8 here
    std::optional<std::string> expected; // below the data folder
};

class FindDataFile : public FileSystem { };

TEST_F(FindDataFile, IgnoresCaseAndTakesBothSeparators)
{
    touch("secret.txt");
    touch("data/text/Page1.TXT");
    touch("data/Graph/Cursor.bmp");
    touch("data/Текст/Файл Ёлки.txt");
    touch("data/sub/deeper/x.dat");
    touch("data/x→.txt");
    folder("data/video");
    std::string const data = root() + "data/";

    LookupCase const rows[] = {
        { "ExactName", "text/Page1.TXT", "text/Page1.TXT" },
        { "LowerCase", "text\\page1.txt", "text/Page1.TXT" },
        { "UpperCase", "TEXT\\PAGE1.TXT", "text/Page1.TXT" },
        { "MixedFolderCase", "graph\\CURSOR.BMP", "Graph/Cursor.bmp" },
        { "CyrillicCase", "ТЕКСТ\\файл ёЛКИ.TXT", "Текст/Файл Ёлки.txt" },
        { "TwoFoldersDown", "SUB\\Deeper\\X.dat", "sub/deeper/x.dat" },
        { "DoubledSeparator", "sub\\\\deeper//x.dat", "sub/deeper/x.dat" },
        { "DotFolder", ".\\text\\page1.txt", "text/Page1.TXT" },
        { "Missing", "text\\page2.txt", std::nullopt },
        { "MissingFolder", "txt\\page1.txt", std::nullopt },
        { "AFolderIsNoFile", "video", std::nullopt },
        { "AFileIsNoFolderOnTheWay", "text\\page1.txt\\x", std::nullopt },
        { "Empty", "", std::nullopt },
        { "OnlySeparators", "\\\\", std::nullopt },
        { "UpAndOut", "..\\secret.txt", std::nullopt },
        { "UpAndBackIn", "text\\..\\text\\page1.txt", std::nullopt },
        { "UpWithSlash", "../secret.txt", std::nullopt },
        { "RootedBackslash", "\\text\\page1.txt", std::nullopt },
        { "RootedSlash", "/text/page1.txt", std::nullopt },
        { "DriveLetter", "C:\\text\\page1.txt", std::nullopt },
        { "DriveRelative", "c:text\\page1.txt", std::nullopt },
        { "Absolute", at("secret.txt"), std::nullopt },
        // A name on disk that the data's code page cannot spell is no match for
        // a name that only lacks the character.
        { "UnspellableNameOnDisk", "x.txt", std::nullopt },
    };
    for (const LookupCase& row : rows) {
        SCOPED_TRACE(row.name);
        auto const got = platform::find_data_file(data, platform::utf8_to_cp1251(row.data_name));
        std::optional<std::string> expected;
        if (row.expected)
            expected = data + *row.expected;
        EXPECT_EQ(got, expected);
    }
}

TEST_F(FindDataFile, NulInANameIsNotFound)
{
    touch("data/ab");
    EXPECT_FALSE(platform::find_data_file(root() + "data/", std::string("a\0b", 3)).has_value());
    EXPECT_TRUE(platform::find_data_file(root() + "data/", "AB").has_value());
}

TEST_F(FileSystem, FindDataFolderEndsInASlash)
{
    touch("secret/x.txt");
    touch("data/Text/Page1.txt");
    folder("data/Видео/Клипы");
    std::string const data = root() + "data/";

    LookupCase const rows[] = {
        { "SameCase", "Text", "Text/" },
        { "OtherCase", "TEXT", "Text/" },
        { "TrailingBackslash", "text\\", "Text/" },
        { "Nested", "видео\\КЛИПЫ", "Видео/Клипы/" },
        { "AFileIsNoFolder", "text\\page1.txt", std::nullopt },
        { "Missing", "sound", std::nullopt },
        { "UpAndOut", "..\\secret", std::nullopt },
        { "DriveLetter", "D:\\video", std::nullopt },
        { "Dot", ".", std::nullopt },
    };
    for (const LookupCase& row : rows) {
        SCOPED_TRACE(row.name);
        auto const got = platform::find_data_folder(data, platform::utf8_to_cp1251(row.data_name));
        std::optional<std::string> expected;
        if (row.expected)
            expected = data + *row.expected;
        EXPECT_EQ(got, expected);
    }
}

TEST_F(FileSystem, FileExistsOnlyForFiles)
{
    touch("a.txt");
    folder("folder");
    EXPECT_TRUE(platform::file_exists(at("a.txt")));
    EXPECT_FALSE(platform::file_exists(at("folder")));
    EXPECT_FALSE(platform::file_exists(at("b.txt")));
    EXPECT_FALSE(platform::file_exists(""));
}

// Only a regular file is opened, through a link or not; a FIFO (whose open
// waits for a writer), a device without end and a folder are refused at once.
TEST_F(FileSystem, OnlyRegularFilesAreOpened)
{
    using platform::FileFault;
    std::ofstream(at("page.txt")) << "four";
    fs::create_symlink(at("page.txt"), at("link.txt"));
    test::link_to_endless_file(at("zero.txt"));
    folder("folder.txt");
    test::Fifo fifo(at("fifo.txt"));
    struct Row {
        const char* name;
        FileFault fault;
    };
    Row const rows[] = {
        { "page.txt", FileFault::None },
        { "link.txt", FileFault::None },
        { "missing.txt", FileFault::Missing },
        { "zero.txt", FileFault::NotRegular },
        { "folder.txt", FileFault::NotRegular },
        { "fifo.txt", FileFault::NotRegular },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::ReadableFile file = platform::open_regular_file(at(row.name));
        EXPECT_EQ(file.fault(), row.fault);
        EXPECT_EQ(static_cast<bool>(file), row.fault == FileFault::None);
        platform::FileBytes const whole = platform::read_regular_file(at(row.name), 100);
        EXPECT_EQ(whole.fault, row.fault);
        EXPECT_EQ(whole.bytes.size(), row.fault == FileFault::None ? 4u : 0u);
    }
    EXPECT_FALSE(fifo.blocked());
    EXPECT_EQ(platform::open_regular_file("").fault(), FileFault::Missing);
}

TEST_F(FileSystem, AWholeFileIsReadUpToItsBound)
{
    std::ofstream(at("ten.bin")) << "0123456789";
    platform::FileBytes const exact = platform::read_regular_file(at("ten.bin"), 10);
    EXPECT_EQ(exact.fault, platform::FileFault::None);
    EXPECT_EQ(std::string(exact.bytes.begin(), exact.bytes.end()), "0123456789");
    platform::FileBytes const over = platform::read_regular_file(at("ten.bin"), 9);
    EXPECT_EQ(over.fault, platform::FileFault::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
}

TEST_F(FileSystem, CurrentDirectoryEndsInASlash)
{
    std::string const dir = platform::current_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(fs::equivalent(dir, fs::current_path()));
}

// The scratch folder holds: "start" (the current folder), "Мои данные" and
// "env data" (folders named on the command line and in the environment), and an
// installed tree "prefix/bin/velmora" with "prefix/share/velmora".
class ChooseDataFolder : public FileSystem {
protected:
    void data_in(const std::string& folder, bool with_sound = true)
    {
        this->folder(folder + "/graph");
        this->folder(folder + "/Text");
        if (with_sound)
            this->folder(folder + "/SOUND");
    }
};

TEST_F(ChooseDataFolder, FollowsTheSearchOrder)
{
    using platform::DataSource;
    enum class Holds { Data, NoSound, Nothing };
    struct Row {
        const char* name;
        std::optional<std::string> option; // "@" stands for the scratch folder
        std::optional<std::string> environment; // the same
        Holds current;
        Holds installed;
        bool installed_known;
        std::string expected; // below the scratch folder, ending in a slash
        DataSource source;
    };
    Row const rows[] = {
        { "TheOptionComesFirst", "@/Мои данные", "@/env data", Holds::Data, Holds::Data, true, "Мои данные/",
            DataSource::Option },
        { "ARelativeOptionIsTakenFromTheCurrentFolder", "../Мои данные", std::nullopt, Holds::Data,
            Holds::Data, true, "Мои данные/", DataSource::Option },
        { "AnOptionFolderWithoutGraphIsStillTaken", "@/env data", std::nullopt, Holds::Data, Holds::Data,
            true, "env data/", DataSource::Option },
        { "AMissingOptionFolderIsStillTaken", "@/нет такой", std::nullopt, Holds::Data, Holds::Data, true,
            "нет такой/", DataSource::Option },
        { "AnOptionFolderIsMadeNormal", "./../Мои данные/./", std::nullopt, Holds::Nothing, Holds::Nothing,
            false, "Мои данные/", DataSource::Option },
        { "TheEnvironmentBeforeTheCurrentFolder", std::nullopt, "@/env data", Holds::Data, Holds::Data, true,
            "env data/", DataSource::Environment },
        { "ARelativeEnvironmentFolder", std::nullopt, "../env data", Holds::Nothing, Holds::Data, true,
            "env data/", DataSource::Environment },
        { "TheInstalledFolderBeforeTheCurrentFolder", std::nullopt, std::nullopt, Holds::Data, Holds::Data,
            true, "prefix/share/velmora/", DataSource::Installed },
        { "TheInstalledFolderWhenTheCurrentFolderHasNoData", std::nullopt, std::nullopt, Holds::Nothing,
            Holds::Data, true, "prefix/share/velmora/", DataSource::Installed },
        { "TheCurrentFolderOfAProgramNotInstalled", std::nullopt, std::nullopt, Holds::Data, Holds::Nothing,
            true, "start/", DataSource::CurrentFolder },
        { "AnIncompleteInstalledFolderIsPassedOver", std::nullopt, std::nullopt, Holds::Data, Holds::NoSound,
            true, "start/", DataSource::CurrentFolder },
        { "TheCurrentFolderWhenNoInstalledFolderIsKnown", std::nullopt, std::nullopt, Holds::Data, Holds::Data,
            false, "start/", DataSource::CurrentFolder },
        { "ACurrentFolderWithoutSoundIsPassedOver", std::nullopt, std::nullopt, Holds::NoSound, Holds::Nothing,
            true, "start/", DataSource::Fallback },
        { "NoInstalledFolderKnown", std::nullopt, std::nullopt, Holds::Nothing, Holds::Data, false, "start/",
            DataSource::Fallback },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(m_root);
        folder("start");
        folder("Мои данные");
        folder("env data/text");
        folder("prefix/bin");
        auto const make = [&](Holds holds, const std::string& where) {
            if (holds != Holds::Nothing)
                data_in(where, holds == Holds::Data);
        };
        make(row.current, "start");
        make(row.installed, "prefix/share/velmora");
        data_in("Мои данные");
        auto const expand = [&](const std::optional<std::string>& path) -> std::optional<std::string> {
            if (!path || !path->starts_with("@"))
                return path;
            return m_root.string() + path->substr(1);
        };

        platform::DataSearch search;
        search.option = expand(row.option);
        search.environment = expand(row.environment);
        search.current_folder = root() + "start/";
        if (row.installed_known)
            search.installed = platform::installed_data_folder(at("prefix/bin/velmora"), "../share/velmora");
        platform::DataFolder const got = platform::choose_data_folder(search);

        EXPECT_EQ(got.path, root() + row.expected);
        EXPECT_EQ(got.source, row.source);
    }
}

TEST(InstalledDataFolder, LiesBesideTheProgramsPrefix)
{
    struct Row {
        const char* executable;
        const char* relative;
        const char* expected;
    };
    Row const rows[] = {
        { "/usr/bin/velmora", "../share/velmora", "/usr/share/velmora/" },
        { "/usr/local/bin/velmora", "../share/velmora", "/usr/local/share/velmora/" },
        { "/tmp/stage dir/usr/bin/velmora", "../share/velmora", "/tmp/stage dir/usr/share/velmora/" },
        { "/opt/Вельмора/games/velmora", "../../share/velmora/", "/opt/share/velmora/" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.executable);
        EXPECT_EQ(platform::installed_data_folder(row.executable, row.relative), row.expected);
    }
}

TEST(RunningProgram, KnowsItsOwnFile)
{
    std::string const self = platform::executable_path();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::path(self).is_absolute());
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

TEST(EnvironmentValue, AnEmptyValueCountsAsUnset)
{
    const char* name = "VELMORA_FILE_SYSTEM_TEST_VALUE";
    ::setenv(name, "/srv/данные", 1);
    EXPECT_EQ(platform::environment_value(name), "/srv/данные");
    ::setenv(name, "", 1);
    EXPECT_EQ(platform::environment_value(name), std::nullopt);
    ::unsetenv(name);
    EXPECT_EQ(platform::environment_value(name), std::nullopt);
}

TEST(MountTable, ListsTheRootFileSystem)
{
    auto const mounts = platform::read_mount_table();
    bool root = false;
    for (const platform::MountPoint& mount : mounts)
        root = root || mount.path == "/";
    EXPECT_TRUE(root);
}

// Mount points are plain folders here: "full" is what the mount table would say.
class FindVideoFolder : public FileSystem {
protected:
    platform::MountPoint medium(const std::string& name, bool full, bool with_video)
    {
        folder(name);
        if (with_video)
            touch(name + "/video/1.rmf");
        return { at(name), full };
    }
};

TEST_F(FindVideoFolder, TakesTheFirstFullMediumWithTheIntro)
{
    struct Row {
        const char* name;
        std::vector<std::pair<bool, bool>> media; // full, holds video/1.rmf
        bool video_beside_data;
        std::string expected; // a medium's number, "app" or the marker
    };
    Row const rows[] = {
        { "TwoFullMediaTheFirstWins", { { true, true }, { true, true } }, true, "0" },
        { "AFullMediumWithoutTheFileIsPassedOver", { { true, false }, { true, true } }, true, "1" },
        { "ANotFullMediumIsPassedOver", { { false, true }, { true, true } }, false, "1" },
        { "OnlyNotFullMediaFallBackToTheDataFolder", { { false, true }, { false, true } }, true, "app" },
        { "FullMediaWithoutTheFileFallBack", { { true, false } }, true, "app" },
        { "NothingAtAll", { { false, true }, { true, false } }, false, "novideo" },
        { "NoMedia", {}, false, "novideo" },
        { "NoMediaButTheDataFolder", {}, true, "app" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        std::vector<platform::MountPoint> mounts;
        for (std::size_t i = 0; i < row.media.size(); ++i)
            mounts.push_back(medium("cd" + std::to_string(i), row.media[i].first, row.media[i].second));
        folder("app/text");
        if (row.video_beside_data)
            folder("app/video");

        std::string const got = platform::find_video_folder(mounts, at("app") + "/");

        std::string expected = row.expected;
        if (expected == "app")
            expected = at("app") + "/video/";
        else if (expected != "novideo")
            expected = at("cd" + expected) + "/video/";
        EXPECT_EQ(got, expected);
    }
}

TEST_F(FindVideoFolder, IgnoresCaseOnTheMedium)
{
    touch("cd/VIDEO/1.RMF");
    std::vector<platform::MountPoint> const mounts { { at("cd") + "/", true } };
    EXPECT_EQ(platform::find_video_folder(mounts, root()), at("cd") + "/VIDEO/");
}

TEST_F(FindVideoFolder, TheIntroMustBeAFile)
{
    folder("cd/video/1.rmf");
    touch("app/video");
    std::vector<platform::MountPoint> const mounts { { at("cd"), true } };
    // Neither a folder called 1.rmf nor a file called video will do.
    EXPECT_EQ(platform::find_video_folder(mounts, at("app") + "/"), "novideo");
}

}
