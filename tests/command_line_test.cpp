#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Action = CommandLine::Action;

struct ParseCase {
    const char* name;
    std::vector<std::string_view> arguments;
    Action action;
    bool window;
    std::optional<std::string> data_folder;
    std::string_view error_names; // what the error line must name; empty when there is no error
};

TEST(CommandLineParser, ReadsEveryOptionAndRejectsTheRest)
{
    ParseCase const rows[] = {
        { "Nothing", {}, Action::Run, false, std::nullopt, "" },
        { "Window", { "--window" }, Action::Run, true, std::nullopt, "" },
        { "DataAsTwoArguments", { "--data", "/srv/данные" }, Action::Run, false, "/srv/данные", "" },
        { "DataWithEquals", { "--data=папка с данными" }, Action::Run, false, "папка с данными", "" },
        { "DataThatLooksLikeAnOption", { "--data", "--window" }, Action::Run, false, "--window", "" },
        { "TheLastDataWins", { "--data", "a", "--window", "--data=b" }, Action::Run, true, "b", "" },
        { "Help", { "--help" }, Action::ShowHelp, false, std::nullopt, "" },
        { "ShortHelp", { "-h" }, Action::ShowHelp, false, std::nullopt, "" },
        { "Version", { "--version" }, Action::ShowVersion, false, std::nullopt, "" },
        { "HelpEndsTheReading", { "--help", "--bogus" }, Action::ShowHelp, false, std::nullopt, "" },
        { "AnErrorBeforeHelpWins", { "--bogus", "--help" }, Action::Fail, false, std::nullopt, "«--bogus»" },
        { "UnknownLongOption", { "--window", "--fullscreen" }, Action::Fail, false, std::nullopt,
            "«--fullscreen»" },
        { "UnknownShortOption", { "-x" }, Action::Fail, false, std::nullopt, "«-x»" },
        { "OptionsAreWhole", { "--win" }, Action::Fail, false, std::nullopt, "«--win»" },
        { "DataNeedsAFolder", { "--data" }, Action::Fail, false, std::nullopt, "«--data»" },
        { "DataFolderNotEmpty", { "--data=" }, Action::Fail, false, std::nullopt, "«--data»" },
        { "DataPrefixIsNoOption", { "--database" }, Action::Fail, false, std::nullopt, "«--database»" },
        { "APlainArgument", { "graph" }, Action::Fail, false, std::nullopt, "«graph»" },
        { "DoubleDashEndsTheOptions", { "--window", "--" }, Action::Run, true, std::nullopt, "" },
        { "NoOptionAfterTheDoubleDash", { "--", "--help" }, Action::Fail, false, std::nullopt, "«--help»" },
        { "NoArgumentAfterTheDoubleDash", { "--", "graph" }, Action::Fail, false, std::nullopt, "«graph»" },
    };
    for (const ParseCase& row : rows) {
        SCOPED_TRACE(row.name);
        CommandLine const got = parse_command_line(row.arguments);
        EXPECT_EQ(got.action, row.action);
        if (row.action == Action::Run) {
            EXPECT_EQ(got.window, row.window);
            EXPECT_EQ(got.data_folder, row.data_folder);
        }
        if (row.error_names.empty()) {
            EXPECT_EQ(got.error, "");
            continue;
        }
        EXPECT_NE(got.error.find(row.error_names), std::string::npos) << got.error;
        // One line, starting with the program's name and pointing to the help.
        EXPECT_EQ(got.error.find('\n'), std::string::npos) << got.error;
        EXPECT_TRUE(got.error.starts_with("velmora: ")) << got.error;
        EXPECT_NE(got.error.find("velmora --help"), std::string::npos) << got.error;
    }
}

TEST(CommandLineParser, HelpNamesTheOptionsTheSearchOrderTheEnvironmentAndTheExitStatus)
{
    std::string const help = help_text("/usr/share/velmora/");
    for (std::string_view const word : { "--window", "--data=ПАПКА", "--help", "--version", "  --  ",
             "VELMORA_DATA", "VELMORA_SCALING", "VELMORA_DEBUG", "вставленного диска", "video/", "Код выхода",
             "2 — ошибка в параметрах", "man velmora" }) {
        SCOPED_TRACE(word);
        EXPECT_NE(help.find(word), std::string::npos);
    }
    // The search order as the program follows it: the installed data before
    // the current folder.
    EXPECT_LT(help.find("1. папка из --data"), help.find("2. папка из переменной окружения VELMORA_DATA"));
    EXPECT_LT(help.find("VELMORA_DATA"), help.find("3. установленные данные, /usr/share/velmora/"));
    EXPECT_LT(help.find("/usr/share/velmora/"), help.find("4. текущая папка"));
    EXPECT_EQ(help.back(), '\n');
    // Without a known place, the help still says what the third place is.
    EXPECT_NE(help_text("").find("3. установленные данные программы;"), std::string::npos);
}

// A terminal of 80 columns shows every line of the help whole.
TEST(CommandLineParser, HelpLinesFitEightyColumns)
{
    std::string const help = help_text("/usr/share/velmora/");
    std::size_t start = 0;
    while (start < help.size()) {
        std::size_t const end = help.find('\n', start);
        std::string_view const line(help.data() + start, end - start);
        std::size_t columns = 0;
        for (char c : line)
            columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        EXPECT_LE(columns, 80u) << line;
        start = end + 1;
    }
}

TEST(CommandLineParser, VersionIsTheProjectVersion)
{
    EXPECT_EQ(version_text(), "Вельмора (velmora) " VELMORA_VERSION "\n");
    EXPECT_EQ(usage_error_status, 2);
}

}
