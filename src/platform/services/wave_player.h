#pragma once

#include <string>

namespace platform {

// Plays one short sound again and again (the click).
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Loads a WAV file (UTF-8 path). False when the file cannot be read.
    [[nodiscard]] virtual bool open(const std::string& path) = 0;
    virtual void close() = 0;
    // Starts the sound from its beginning, unless it is still playing: then it runs on.
    virtual void play() = 0;
};

}
