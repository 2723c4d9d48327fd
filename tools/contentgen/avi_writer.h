#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace contentgen {

struct ClipFormat {
    int width { 320 };
    int height { 240 };
    int frames_per_second { 15 };
    int sample_rate { 22050 }; // mono 16-bit PCM sound
    int video_bit_rate { 450'000 };
    int keyframe_interval { 15 }; // frames between key frames, so that seeking stays cheap
};

// Writes an AVI file with one MPEG-4 part 2 video stream and one PCM sound
// stream through libavformat and libavcodec, whatever the file's extension.
// Identical input gives identical bytes (bit-exact flags, no time stamps of
// the clock). Throws platform::Error naming the file and the step that failed.
class AviWriter {
    struct Streams;
    // Only create() can make the key, so no writer exists without its open file.
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    static std::unique_ptr<AviWriter> create(const std::string& path, const ClipFormat& format);
    AviWriter(Passkey, std::unique_ptr<Streams> streams);
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // One picture: cairo's ARGB32 pixels (native-endian 0xAARRGGBB words), `stride` bytes a row.
    void write_frame(const std::uint8_t* pixels, int stride);
    // Mono samples at the format's rate, any number of them.
    void write_sound(std::span<const std::int16_t> samples);
    // Flushes both encoders and completes the file.
    void finish();

private:
    std::unique_ptr<Streams> m_streams;
};

}
