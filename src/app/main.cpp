// The program entry: reads the command line, finds the data folder, makes the
// platform services, lends them to the form, runs the event loop until the
// window closes, and shuts down.

#include "app/command_line.h"
#include "app/error_screen.h"
#include "app/form1.h"
#include "app/form_events.h"
#include "app/module_digests.h"

#include "content/screen_layout.h"
#include "platform/console.h"
#include "platform/error.h"
#include "platform/freetype/screen_fonts.h"
#include "platform/log.h"
#include "platform/os/file_system.h"
#include "platform/os/loadable_module.h"
#include "platform/os/modules.h"
#include "platform/os/quit_watch.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_event_loop.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_wave_player.h"
#include "platform/services/deferred_media_player.h"
#include "platform/services/deferred_printer.h"
#include "platform/services/deferred_text_search.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#ifndef VELMORA_INSTALLED_DATA
#error "VELMORA_INSTALLED_DATA names the installed data folder as seen from the installed program's folder"
#endif
#ifndef VELMORA_INSTALLED_MODULES
#error                                                                                                       \
    "VELMORA_INSTALLED_MODULES names the installed module folder as seen from the installed program's folder"
#endif

namespace {

// The status of a run that could not go on (a missing data file, no display).
constexpr int failure_status = 1;

std::string installed_data_folder()
{
    std::string const program = platform::executable_path();
    return program.empty() ? std::string() : platform::installed_data_folder(program, VELMORA_INSTALLED_DATA);
}

// The data folder; a folder the user named that does not exist is an error
// told before any window opens.
platform::DataFolder data_folder_for(const CommandLine& command)
{
    platform::DataSearch search;
    search.option = command.data_folder;
    search.environment = platform::environment_value("VELMORA_DATA");
    search.current_folder = platform::current_directory();
    if (std::string installed = installed_data_folder(); !installed.empty())
        search.installed = std::move(installed);
    platform::DataFolder folder = platform::choose_data_folder(search);
    bool const named = folder.source == platform::DataSource::Option
        || folder.source == platform::DataSource::Environment;
    if (named && !platform::folder_exists(folder.path)) {
        throw platform::Error("Папка данных «" + folder.path + "»"
            + (folder.source == platform::DataSource::Option ? " из параметра --data" : " из переменной VELMORA_DATA")
            + " не существует");
    }
    platform::log_debug(platform::LogChannel::Startup, "data folder: " + folder.path);
    return folder;
}

// Help, version and usage errors are answered without opening a window. Help
// and version that cannot be written whole (a full disk, a closed pipe) end
// with a failure, as a script that reads them must know.
std::optional<int> answer_without_running(const CommandLine& command)
{
    std::string text;
    switch (command.action) {
    case CommandLine::Action::ShowHelp:
        text = help_text(installed_data_folder());
        break;
    case CommandLine::Action::ShowVersion:
        text = version_text();
        break;
    case CommandLine::Action::Fail:
        (void)platform::write_console(stderr, command.error + "\n");
        return usage_error_status;
    case CommandLine::Action::Run:
        return std::nullopt;
    }
    if (!platform::write_console(stdout, text)) {
        platform::log_error("не удалось вывести текст в стандартный поток вывода");
        return failure_status;
    }
    return 0;
}

// A failure that ends the program: on standard error, and in the program's
// own window when it has one, with its own font, until the reader closes it.
void show_fatal_error(platform::sdl::SdlScreen* screen, const std::string& message)
{
    platform::log_error(message);
    if (!screen)
        return;
    try {
        platform::GlyphFont const font = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
        platform::Bitmap picture(content::ScreenWidth, content::ScreenHeight);
        draw_error_screen(picture, font, message);
        platform::sdl::show_until_dismissed(*screen, picture);
    } catch (const std::exception&) {
        // Without the program's font, the desktop's own message box. A quit
        // signal (a logout, a shutdown) while it is up ends the program as
        // closing the box would.
        platform::QuitWatch const watch(failure_status);
        screen->show_error(message);
    }
}

// Makes the other services, lends them to the form and runs until the window
// closes. False when the search's worker was left at work (DeferredTextSearch::stop).
bool run(const std::string& data_folder, platform::sdl::SdlScreen& screen)
{
    platform::GlyphFont const caption_font
        = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
    platform::GlyphFont const system_font
        = platform::freetype::load_screen_font(platform::freetype::ScreenFace::System);
    // One audio device for the click and the clips' sound.
    auto audio_device = platform::sdl::SdlAudioDevice::open();
    auto audio = platform::sdl::SdlWavePlayer::create(*audio_device);
    // The clip player and the printer are loaded when first used.
    platform::ModuleSet const modules {
        platform::module_folders(platform::executable_path(), VELMORA_INSTALLED_MODULES), BuiltModuleDigests
    };
    auto media_player = std::make_unique<platform::DeferredMediaPlayer>(
        [&](std::string& error) { return platform::load_media_player(modules, *audio_device, error); });
    auto printer = std::make_unique<platform::DeferredPrinter>(
        [&](std::string& error) { return platform::load_printer(modules, error); });
    // The search's index is opened or built on a worker thread once loading is
    // done; the worker has its own copy of the module set, as it may outlive this.
    auto text_search = std::make_unique<platform::DeferredTextSearch>(
        [modules](const platform::SearchIndexRequest& request, std::string& error) {
            return platform::load_search_index(modules, request, error);
        },
        platform::search_cache_folder());

    platform::sdl::SdlClipboard clipboard;

    // The front surface the screen shows, and what changed on it since it was last shown.
    platform::Bitmap front(content::ScreenWidth, content::ScreenHeight);
    platform::DirtyRects front_damage;
    platform::log_debug(platform::LogChannel::Startup, "services made");
    auto form = std::make_unique<TForm1>(FormServices {
        .pointer = screen,
        .audio = *audio,
        .media_player = *media_player,
        .printer = *printer,
        .text_search = *text_search,
        .clipboard = clipboard,
        .window = screen,
        .screen = screen,
        .front = front,
        .front_damage = front_damage,
        .caption_font = caption_font,
        .system_font = system_font,
        .data_folder = data_folder,
    });
    media_player->set_notify_handler([&] { form->MediaPlayer1Notify(); });

    form->FormCreate();
    platform::log_debug(platform::LogChannel::Startup, "form made");
    FormEvents events(*form, *media_player, front, front_damage);
    platform::sdl::run_event_loop(screen, events, front, front_damage);
    form->FormDestroy();
    return text_search->stop(platform::DeferredTextSearch::QuitWait);
}

}

int main(int argc, char** argv)
{
    // The user's locale: messages are written in its character set, and
    // window managers that read the window's title in it (WM_NAME) show it
    // whole. Numbers are always read and written the C way.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    // A write past the file size limit (ulimit -f) fails as any other write
    // does, and the search's cache goes without, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string_view> const arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine const command = parse_command_line(arguments);
    if (std::optional<int> const status = answer_without_running(command))
        return *status;

    platform::log_debug(platform::LogChannel::Startup, "program entered");
    std::unique_ptr<platform::sdl::SdlScreen> screen;
    try {
        std::string const data_folder = data_folder_for(command).path;
        // The window first: the loading timer runs from its making.
        screen = platform::sdl::SdlScreen::create(
            command.window ? platform::sdl::WindowMode::Window : platform::sdl::WindowMode::FullScreen);
        if (!run(data_folder, *screen)) {
            // The search's worker is still inside the search library: ending the
            // usual way would take the libraries' static data from under it.
            screen.reset();
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return 0;
    } catch (const std::exception& error) {
        // Loading names the file it ran out of memory on; anywhere else the
        // library's bare "std::bad_alloc" would tell a reader nothing.
        std::string const message
            = dynamic_cast<const std::bad_alloc*>(&error) ? "Не хватает памяти для работы программы" : error.what();
        show_fatal_error(screen.get(), message);
        return failure_status;
    }
}
