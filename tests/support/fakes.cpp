#include "support/fakes.h"

namespace test {

platform::GlyphFont make_fake_font(int advance, int height)
{
    std::array<platform::Glyph, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        platform::Glyph& glyph = glyphs[byte];
        glyph.advance = advance;
        if (byte <= ' ')
            continue;
        glyph.left = 1;
        glyph.top = 1;
        glyph.width = 1;
        glyph.height = height - 2;
        glyph.mask.assign(static_cast<std::size_t>(glyph.height), 1);
    }
    return platform::GlyphFont(height, height - 3, std::move(glyphs));
}

bool FakeMediaPlayer::open(const std::string& path)
{
    commands.push_back("open");
    if (fail_open)
        return false;
    opened.push_back(path);
    mode_now = platform::PlayerMode::Stopped;
    pos = 0;
    return true;
}

void FakeMediaPlayer::close()
{
    commands.push_back("close");
    mode_now = platform::PlayerMode::NotReady;
}

bool FakeMediaPlayer::play()
{
    commands.push_back("play");
    if (fail_commands || !is_open())
        return false;
    if (pos >= len)
        pos = 0;
    mode_now = platform::PlayerMode::Playing;
    return true;
}

bool FakeMediaPlayer::stop()
{
    commands.push_back("stop");
    if (fail_commands || !is_open())
        return false;
    mode_now = platform::PlayerMode::Stopped;
    return true;
}

bool FakeMediaPlayer::pause()
{
    commands.push_back("pause");
    if (fail_commands || !is_open())
        return false;
    if (mode_now == platform::PlayerMode::Playing)
        mode_now = platform::PlayerMode::Paused;
    else if (mode_now == platform::PlayerMode::Paused)
        mode_now = platform::PlayerMode::Playing;
    return true;
}

bool FakeMediaPlayer::step()
{
    commands.push_back("step");
    if (fail_commands || !is_open())
        return false;
    pos = std::min(len, pos + std::max(1, len / 10));
    return true;
}

bool FakeMediaPlayer::back()
{
    commands.push_back("back");
    if (fail_commands || !is_open())
        return false;
    pos = std::max(0, pos - std::max(1, len / 10));
    return true;
}

bool FakeMediaPlayer::set_position(int frame)
{
    commands.push_back("seek " + std::to_string(frame));
    if (fail_commands || !is_open())
        return false;
    pos = frame;
    return true;
}

bool FakeMediaPlayer::play_and_wait(
    platform::Bitmap&, platform::DirtyRects&, const std::function<void()>& present)
{
    commands.push_back("play_and_wait");
    present();
    pos = len;
    mode_now = platform::PlayerMode::Stopped;
    return true;
}

bool FakePrinter::begin_doc()
{
    if (no_printer)
        return false;
    busy = true;
    ++jobs_started;
    texts.clear();
    lines.clear();
    return true;
}

bool FakePrinter::end_doc()
{
    busy = false;
    if (refuse_job)
        return false;
    ++jobs_done;
    return true;
}

void FakePrinter::abort()
{
    busy = false;
    ++aborts;
}

void FakePrinter::set_font(std::string_view name, int, int size)
{
    font_name = name;
    font_size = size;
}

}
