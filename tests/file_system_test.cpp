#include "platform/file_system.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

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

TEST_F(FileSystem, CurrentDirectoryEndsInASlash)
{
    std::string const dir = platform::current_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(fs::equivalent(dir, fs::current_path()));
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
