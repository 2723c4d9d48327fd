#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A sound that the audio mixer adds in.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Audio thread: adds the source's next `frames` sample frames to `mix`
    // (interleaved signed 16-bit at the mixer's rate and channels), clipping
    // at the ends of the range. A source with nothing to play adds nothing.
    virtual void mix_into(std::int16_t* mix, std::size_t frames) = 0;
};

// The program's one audio output, which mixes the sources attached to it:
// the click and a clip's sound. Without an audio device it is silent and
// accepts sources all the same. The program makes it; the clip player's
// module borrows it.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    virtual bool is_silent() const = 0;
    virtual int sample_rate() const = 0;
    virtual int channels() const = 0;
    // Seconds from a sample's hand-over in mix_into() until it is heard.
    virtual double latency() const = 0;

    // GUI thread. When these return, the audio thread is not inside `source`.
    virtual void attach(AudioSource& source) = 0;
    virtual void detach(AudioSource& source) = 0;
};

// Adds `from` to `into`, clipping at the ends of the signed 16-bit range.
inline void mix_samples(std::int16_t* into, const std::int16_t* from, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        int const sum = into[i] + from[i];
        into[i] = static_cast<std::int16_t>(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
    }
}

}
