// Writes the small clips of the clip target's seed corpus into a folder:
// two in the generator's own form (MPEG-4 part 2 with PCM sound in AVI) and
// one in the media tests' MJPEG form. Run by fuzz/make_corpus.py.

#include "avi_writer.h"
#include "media/clip_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void write_generator_clip(const std::string& path, int width, int height, int frames, int keyframe_interval)
{
    contentgen::ClipFormat format;
    format.width = width;
    format.height = height;
    format.frames_per_second = 15;
    format.sample_rate = 8000;
    format.video_bit_rate = 50'000;
    format.keyframe_interval = keyframe_interval;
    auto writer = contentgen::AviWriter::create(path, format);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::vector<std::int16_t> sound(static_cast<std::size_t>(format.sample_rate / format.frames_per_second));
    for (int frame = 0; frame < frames; ++frame) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 5 + frame * 40) & 0xFF) << 8;
        writer->write_frame(reinterpret_cast<const std::uint8_t*>(pixels.data()), width * 4);
        for (std::size_t i = 0; i < sound.size(); ++i)
            sound[i] = static_cast<std::int16_t>((i % 16) * 1000 - 8000);
        writer->write_sound(sound);
    }
    writer->finish();
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::string const folder = argv[1];
    write_generator_clip(folder + "/mpeg4_sound_32x24.avi", 32, 24, 6, 15);
    write_generator_clip(folder + "/mpeg4_sound_48x32_keys.avi", 48, 32, 5, 2);
    media_test::ClipSpec mjpeg;
    mjpeg.frames = 4;
    mjpeg.width = 16;
    mjpeg.height = 16;
    return media_test::write_clip(folder + "/mjpeg_16x16.avi", mjpeg) ? 0 : 1;
}
