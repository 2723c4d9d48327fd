#include "click_sound.h"

#include <cmath>
#include <numbers>

namespace contentgen {

namespace {

constexpr double click_seconds = 0.050;
constexpr double attack_seconds = 0.0015; // a soft edge instead of a pop
constexpr double body_hz = 1150.0; // the knock
constexpr double overtone_hz = 2730.0; // a little brightness, dying away faster
constexpr double peak = 0.42; // of full scale

}

PcmSound synthesize_click()
{
    PcmSound sound;
    sound.sample_rate = click_sample_rate;
    sound.channels = 1;
    auto const count = static_cast<int>(std::lround(click_seconds * click_sample_rate));
    sound.samples.resize(static_cast<std::size_t>(count));
    constexpr double two_pi = 2.0 * std::numbers::pi;
    for (int i = 0; i < count; ++i) {
        double const t = static_cast<double>(i) / click_sample_rate;
        double const attack = std::min(1.0, t / attack_seconds);
        double const release
            = 0.5 * (1.0 + std::cos(std::numbers::pi * t / click_seconds)); // reaches 0 at the end
        double const body = std::exp(-t / 0.009) * std::sin(two_pi * body_hz * t);
        double const overtone = 0.35 * std::exp(-t / 0.003) * std::sin(two_pi * overtone_hz * t);
        double const value = peak * attack * release * (body + overtone);
        sound.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return sound;
}

}
