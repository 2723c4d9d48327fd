#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the command line asks for. None of the options changes what the reader
// sees inside the program: they choose the data folder and the kind of window.
struct CommandLine {
    enum class Action {
        Run,
        ShowHelp,
        ShowVersion,
        Fail, // a usage error; `error` says what was wrong
    };

    Action action { Action::Run };
    bool window { false }; // --window: a window instead of the full screen
    std::optional<std::string> data_folder; // --data DIR
    std::string error; // one line, for standard error
};

// The exit status of a usage error.
inline constexpr int usage_error_status = 2;

// Reads the arguments after the program name, left to right: --help and
// --version end the reading at once; an unknown option or a missing value ends
// it with an error naming the option; "--" ends the options (the program
// takes no other arguments, so anything after it is an error too).
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// The text of --help, naming `installed_data` as the installed data folder
// (empty when the program cannot tell where it is), and of --version; each
// ends in a line feed.
std::string help_text(std::string_view installed_data);
std::string version_text();
