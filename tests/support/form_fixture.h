#pragma once

// A loaded form on fakes and a small data folder of its own, ready to run frames.

#include "app/form1.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The colour the fixture fills slot `slot` with (every slot its own).
platform::Pixel slot_color(int slot);

// A data folder (text/, sound/, graph/) with every required file, made once.
const std::string& data_folder();

// Writes a CP1251 CR LF text file (lines given in UTF-8) into the data folder's text/.
void write_text_file(std::string_view name, const std::vector<std::string>& utf8_lines);
void remove_text_file(std::string_view name);

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the form anew on the fakes, reading `data_folder` (empty: the current directory).
    void make_form(std::string data_folder);
    // Loads the form as the program does at start: FormCreate, then the loading timer.
    void load();
    // One tick with the pointer at x, y.
    void tick_at(int x, int y);
    // A left click (press, release) at x, y, as the event loop delivers it.
    void click_at(int x, int y);
    // Enters a scene through the scene switch and runs its first frame.
    void enter(int scene);
    platform::Pixel back_pixel(int x, int y) const { return form->Image1.pixel(x, y); }
    std::string cp(std::string_view utf8) const;
    // Writes a text file (CP1251, CR LF) that is removed again when the test ends.
    void write_page(const std::string& name, const std::vector<std::string>& utf8_lines);

    FakePointer pointer;
    FakeWavePlayer audio;
    FakeMediaPlayer media;
    FakePrinter printer;
    FakeTextSearch text_search;
    FakeClipboard clipboard;
    FakeWindow window;
    FakeScreen screen;
    platform::Bitmap front_surface { 800, 600 };
    platform::DirtyRects front_damage;
    platform::GlyphFont caption_font { make_fake_font(6, 12) };
    platform::GlyphFont system_font { make_fake_font(8, 16) };
    std::vector<platform::MountPoint> mounts;
    std::unique_ptr<TForm1> form;
    std::string saved_directory;
    std::vector<std::string> written_pages;
};

}
