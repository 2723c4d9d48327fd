#include "support/form_fixture.h"

#include "content/data_files.h"
#include "content/image_slots.h"

#include "platform/encoding/cp1251.h"
#include "platform/gfx/bmp.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace test {

platform::Pixel slot_color(int slot)
{
    return platform::rgb(static_cast<std::uint8_t>(10 + 5 * slot), 0x40, 0x80);
}

namespace {

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The cursor sheet: every picture black with a 3×3 white square at the hot
// spot; every mask white with a black square there.
platform::Bitmap make_cursor_sheet()
{
    platform::Bitmap sheet(120, 70, platform::black_pixel);
    for (int y = 35; y < 70; ++y)
        for (int x = 0; x < 120; ++x)
            sheet.set_pixel(x, y, platform::white_pixel);
    for (int column = 0; column < 4; ++column) {
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                sheet.set_pixel(
                    30 * column + 2 + dx, 9 + dy, platform::rgb(255, static_cast<std::uint8_t>(column), 0));
                sheet.set_pixel(30 * column + 2 + dx, 35 + 9 + dy, platform::black_pixel);
            }
        }
    }
    return sheet;
}

}

// Removes the data folder when the test program ends.
struct FolderRemover {
    std::string path;
    ~FolderRemover()
    {
        std::error_code ignored;
        if (!path.empty()) {
            fs::remove_all(path, ignored);
            fs::remove_all(path + "-state", ignored);
        }
    }
};

const std::string& data_folder()
{
    static FolderRemover remover;
    static const std::string folder = [] {
        fs::path root = fs::temp_directory_path() / ("velmora-tests-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / content::TextFolder);
        fs::create_directories(root / content::SoundFolder);
        fs::create_directories(root / content::GraphFolder);
        for (std::size_t slot = 0; slot < content::slot_pictures.size(); ++slot) {
            const content::SlotPicture& file = content::slot_pictures[slot];
            if (!content::loads_own_file(static_cast<content::Slot>(slot)))
                continue;
            platform::Bitmap picture = slot == 0
                ? make_cursor_sheet()
                : platform::Bitmap(file.size.width, file.size.height, slot_color(static_cast<int>(slot)));
            write_file(root / "graph" / std::string(file.file), platform::encode_bmp(picture));
        }
        std::ofstream(root / "sound" / std::string(content::ClickFile)) << "RIFF";
        remover.path = root.string();
        return root.string() + "/";
    }();
    return folder;
}

void write_text_file(std::string_view name, const std::vector<std::string>& utf8_lines)
{
    std::ofstream out(fs::path(data_folder()) / "text" / std::string(name), std::ios::binary);
    for (const std::string& line : utf8_lines)
        out << platform::utf8_to_cp1251(line) << "\r\n";
}

void remove_text_file(std::string_view name)
{
    fs::remove(fs::path(data_folder()) / "text" / std::string(name));
}

void FormFixture::SetUp()
{
    // The reader's places of every form under test are kept in the test's own
    // state folder, next to its data folder, never in the user's.
    static const std::string state_home = fs::path(data_folder()).parent_path().string() + "-state";
    setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    saved_directory = fs::current_path().string();
    fs::current_path(data_folder());
    make_form({});
}

void FormFixture::make_form(std::string data_folder)
{
    FormServices services {
        .pointer = pointer,
        .audio = audio,
        .media_player = media,
        .printer = printer,
        .text_search = text_search,
        .clipboard = clipboard,
        .window = window,
        .screen = screen,
        .front = front_surface,
        .front_damage = front_damage,
        .caption_font = caption_font,
        .system_font = system_font,
        .data_folder = std::move(data_folder),
    };
    services.mounts = [this] { return mounts; };
    form = std::make_unique<TForm1>(services);
}

void FormFixture::TearDown()
{
    for (const std::string& name : written_pages)
        remove_text_file(name);
    form.reset();
    fs::current_path(saved_directory);
}

void FormFixture::load()
{
    form->FormCreate();
    form->Timer2Timer();
}

void FormFixture::tick_at(int x, int y)
{
    pointer.at = { x, y };
    form->Timer1Timer();
}

void FormFixture::click_at(int x, int y)
{
    pointer.at = { x, y };
    form->PaintBox1MouseDown(platform::Button::Left, x, y);
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
}

void FormFixture::enter(int scene)
{
    form->NextScene = scene;
    form->AnClick();
    form->Timer1Timer();
}

void FormFixture::write_page(const std::string& name, const std::vector<std::string>& utf8_lines)
{
    write_text_file(name, utf8_lines);
    written_pages.push_back(name);
}

std::string FormFixture::cp(std::string_view utf8) const
{
    return platform::utf8_to_cp1251(utf8);
}

}
