#include "clips.h"

#include "avi_writer.h"
#include "clip_scenes.h"
#include "speech.h"

#include "platform/error.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace contentgen {

namespace {

constexpr double speech_start_seconds = 0.5;
constexpr double speech_tail_seconds = 0.9;
constexpr int samples_per_frame = speech_sample_rate / clip_frames_per_second;
static_assert(speech_sample_rate % clip_frames_per_second == 0, "whole samples a frame");

constexpr char title_commentary[] = "Вельмора. Энциклопедия массажа.";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;

int frames_for(double seconds)
{
    return static_cast<int>(std::ceil(seconds * clip_frames_per_second - 1e-9));
}

// The speech laid on a track of `frames` frames, starting after a short
// silence; what would run past the end fades out and is cut.
std::vector<std::int16_t> sound_track(const PcmSound& speech, int frames)
{
    std::vector<std::int16_t> track(static_cast<std::size_t>(frames) * samples_per_frame, 0);
    auto const start = static_cast<std::size_t>(speech_start_seconds * speech_sample_rate);
    std::size_t const room = track.size() > start ? track.size() - start : 0;
    std::size_t const count = std::min(room, speech.samples.size());
    std::copy_n(speech.samples.begin(), count, track.begin() + static_cast<std::ptrdiff_t>(start));
    if (count < speech.samples.size()) {
        std::size_t const fade = std::min<std::size_t>(count, speech_sample_rate / 20);
        for (std::size_t i = 0; i < fade; ++i) {
            std::size_t const at = start + count - fade + i;
            track[at] = static_cast<std::int16_t>(track[at] * static_cast<double>(fade - i) / fade);
        }
    }
    return track;
}

// Draws `frames` frames with `draw(cr, seconds)` and writes them with the sound track.
void write_clip(const std::string& path, int frames, const std::vector<std::int16_t>& track,
    const std::function<void(cairo_t*, double)>& draw)
{
    ClipFormat format;
    format.width = clip_width;
    format.height = clip_height;
    format.frames_per_second = clip_frames_per_second;
    format.sample_rate = speech_sample_rate;
    auto writer = AviWriter::create(path, format);

    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, clip_width, clip_height));
    ContextHandle cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw platform::Error("Clip " + path + ": cairo: " + cairo_status_to_string(cairo_status(cr.get())));
    int const stride = cairo_image_surface_get_stride(surface.get());
    for (int frame = 0; frame < frames; ++frame) {
        draw(cr.get(), static_cast<double>(frame) / clip_frames_per_second);
        cairo_surface_flush(surface.get());
        writer->write_frame(cairo_image_surface_get_data(surface.get()), stride);
        writer->write_sound(
            std::span(track).subspan(static_cast<std::size_t>(frame) * samples_per_frame, samples_per_frame));
    }
    writer->finish();
}

}

void write_technique_clip(const std::string& path, std::string_view subject, const std::string& work_name)
{
    Motion const motion = motion_for_subject(subject);
    PcmSound const speech = speak_russian(std::string(commentary_for(motion)), work_name);
    double const speech_seconds = static_cast<double>(speech.samples.size()) / speech_sample_rate;
    double const seconds = std::clamp(
        speech_start_seconds + speech_seconds + speech_tail_seconds, min_clip_seconds, max_clip_seconds);
    int const frames = frames_for(seconds);
    std::string const caption(subject);
    write_clip(path, frames, sound_track(speech, frames),
        [&](cairo_t* cr, double at) { draw_technique_frame(cr, motion, caption, at); });
}

void write_title_clip(const std::string& path)
{
    PcmSound const speech = speak_russian(title_commentary, "title");
    int const frames = frames_for(title_clip_seconds);
    write_clip(path, frames, sound_track(speech, frames),
        [&](cairo_t* cr, double at) { draw_title_frame(cr, at, title_clip_seconds); });
}

}
