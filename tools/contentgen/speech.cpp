#include "speech.h"

#include "pronunciation.h"

#include "platform/error.h"
#include "platform/media/ffmpeg_handles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace contentgen {

namespace fs = std::filesystem;

namespace {

// Removes the temporary file however the speech ends.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path)
        : m_path(std::move(path))
    {
    }
    ~TemporaryFile()
    {
        std::error_code ignored;
        fs::remove(m_path, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Runs a program found on PATH with `arguments` (no shell) and waits for it.
int run_program(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int const spawn_error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (spawn_error != 0)
        throw platform::Error("Speech: cannot run " + arguments[0] + ": " + std::strerror(spawn_error));
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw platform::Error("Speech: waiting for " + arguments[0] + ": " + std::strerror(errno));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}

PcmSound to_mono(const PcmSound& sound, int sample_rate)
{
    if (sound.channels == 1 && sound.sample_rate == sample_rate)
        return sound;
    AVChannelLayout in_layout {};
    av_channel_layout_default(&in_layout, sound.channels);
    AVChannelLayout out_layout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &out_layout, AV_SAMPLE_FMT_S16, sample_rate, &in_layout, AV_SAMPLE_FMT_S16,
            sound.sample_rate, 0, nullptr)
        < 0)
        throw platform::Error("Speech: cannot set up the resampler");
    platform::media::ResampleContextPtr resampler(raw);
    if (swr_init(resampler.get()) < 0)
        throw platform::Error("Speech: cannot start the resampler");
    int const in_frames = static_cast<int>(sound.samples.size()) / sound.channels;
    int const capacity = swr_get_out_samples(resampler.get(), in_frames) + 64;
    PcmSound out;
    out.sample_rate = sample_rate;
    out.channels = 1;
    out.samples.resize(static_cast<std::size_t>(capacity));
    auto* out_data = reinterpret_cast<std::uint8_t*>(out.samples.data());
    auto const* in_data = reinterpret_cast<const std::uint8_t*>(sound.samples.data());
    int const converted = swr_convert(resampler.get(), &out_data, capacity, &in_data, in_frames);
    if (converted < 0)
        throw platform::Error("Speech: resampling failed");
    int total = converted;
    std::uint8_t* tail = reinterpret_cast<std::uint8_t*>(out.samples.data() + total);
    int const flushed = swr_convert(resampler.get(), &tail, capacity - total, nullptr, 0);
    if (flushed > 0)
        total += flushed;
    out.samples.resize(static_cast<std::size_t>(total));
    return out;
}

PcmSound speak_russian(
    const std::string& utf8_text, const std::string& work_name, std::span<const Pronunciation> pronunciations)
{
    TemporaryFile wav(fs::temp_directory_path()
        / ("velmora-speech-" + std::to_string(static_cast<long>(getpid())) + "-" + work_name + ".wav"));
    int const status
        = run_program({ "espeak-ng", "-v", "ru", "-s", "150", "-w", wav.path().string(),
            with_pronunciations(utf8_text, pronunciations) });
    if (status != 0)
        throw platform::Error("Speech: espeak-ng failed (exit status " + std::to_string(status) + ") for \""
            + utf8_text.substr(0, 40) + "\"; is espeak-ng installed?");
    std::ifstream in(wav.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sound = decode_wav(bytes);
    if (!sound || sound->samples.empty())
        throw platform::Error("Speech: espeak-ng wrote no 16-bit sound to " + wav.path().string());
    return to_mono(*sound, speech_sample_rate);
}

}
