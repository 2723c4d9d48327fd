#include "clips.h"

#include "art_common.h"
#include "avi_writer.h"
#include "clip_frames.h"
#include "clip_lessons.h"
#include "clip_moves.h"
#include "clip_title.h"
#include "speech.h"

#include "platform/error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

namespace contentgen {

namespace {

constexpr double lesson_speech_start = 1.0; // after the opening title
constexpr double step_gap_seconds = 0.35; // a breath between the steps
constexpr double closing_pause = 0.4; // after the last word, before the summary
constexpr double closing_seconds = 2.2; // the summary on the screen
constexpr double intro_speech_start = 1.0;
constexpr double intro_tail_seconds = 1.6;
constexpr int samples_per_frame = speech_sample_rate / clip_frames_per_second;
static_assert(speech_sample_rate % clip_frames_per_second == 0, "whole samples a frame");

constexpr char intro_welcome[] = "Добро пожаловать в Вельмору — энциклопедию массажа!";

int frames_for(double seconds)
{
    return static_cast<int>(std::ceil(seconds * clip_frames_per_second - 1e-9));
}

// The speech without the silence the voice leaves after its last word (a
// short tail is kept), so that the pauses between steps are ours.
PcmSound trimmed(PcmSound sound)
{
    constexpr int quiet = 200;
    constexpr std::size_t tail = speech_sample_rate / 20;
    std::size_t end = sound.samples.size();
    while (end > 0 && std::abs(static_cast<int>(sound.samples[end - 1])) < quiet)
        --end;
    sound.samples.resize(std::min(sound.samples.size(), end + tail));
    return sound;
}

double seconds_of(const PcmSound& sound)
{
    return static_cast<double>(sound.samples.size()) / speech_sample_rate;
}

// A silent track of `frames` frames with each sound laid on it at its start;
// what would run past the end fades out and is cut.
std::vector<std::int16_t> sound_track(
    std::span<const PcmSound> sounds, std::span<const double> starts, int frames)
{
    std::vector<std::int16_t> track(static_cast<std::size_t>(frames) * samples_per_frame, 0);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        auto const start = static_cast<std::size_t>(starts[i] * speech_sample_rate);
        std::size_t const room = track.size() > start ? track.size() - start : 0;
        std::size_t const count = std::min(room, sounds[i].samples.size());
        std::copy_n(sounds[i].samples.begin(), count, track.begin() + static_cast<std::ptrdiff_t>(start));
        if (count < sounds[i].samples.size()) {
            std::size_t const fade = std::min<std::size_t>(count, speech_sample_rate / 20);
            for (std::size_t k = 0; k < fade; ++k) {
                std::size_t const at = start + count - fade + k;
                track[at] = static_cast<std::int16_t>(track[at] * static_cast<double>(fade - k) / fade);
            }
        }
    }
    return track;
}

// Draws `frames` frames of width x height with `draw(cr, seconds)` and writes them with the sound track.
void write_clip(const std::string& path, ClipFormat format, int frames,
    const std::vector<std::int16_t>& track, const std::function<void(cairo_t*, double)>& draw)
{
    format.frames_per_second = clip_frames_per_second;
    format.sample_rate = speech_sample_rate;
    auto writer = AviWriter::create(path, format);
    art::Canvas canvas(format.width, format.height);
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
        throw platform::Error(
            "Clip " + path + ": cairo: " + cairo_status_to_string(cairo_status(canvas.cr())));
    int const stride = cairo_image_surface_get_stride(canvas.surface());
    for (int frame = 0; frame < frames; ++frame) {
        draw(canvas.cr(), static_cast<double>(frame) / clip_frames_per_second);
        cairo_surface_flush(canvas.surface());
        writer->write_frame(cairo_image_surface_get_data(canvas.surface()), stride);
        writer->write_sound(
            std::span(track).subspan(static_cast<std::size_t>(frame) * samples_per_frame, samples_per_frame));
    }
    writer->finish();
}

}

void write_technique_clip(const std::string& path, std::string_view subject, const std::string& work_name,
    std::span<const Pronunciation> pronunciations)
{
    Lesson const& lesson = lesson_for(motion_for_subject(subject));
    clip::Script const script = clip::script_for(lesson.motion);
    if (script.moves.size() != lesson.steps.size())
        throw platform::Error(
            "Clip " + path + ": the lesson and its movements have different numbers of steps");

    std::vector<PcmSound> speeches;
    clip::LessonTiming timing;
    double at = lesson_speech_start;
    for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
        speeches.push_back(
            trimmed(speak_russian(
                std::string(lesson.steps[i].speech), work_name + "-" + std::to_string(i), pronunciations)));
        timing.step_starts.push_back(at);
        at += seconds_of(speeches.back()) + step_gap_seconds;
    }
    timing.closing_start = at - step_gap_seconds + closing_pause;
    // The speech and the summary are never cut short.
    if (timing.closing_start + closing_seconds > max_clip_seconds) {
        char why[160];
        std::snprintf(why, sizeof why,
            ": the lesson speaks until %.1f s, and with its summary the clip would pass the %.0f s a clip may "
            "last; shorten its sentences",
            timing.closing_start, max_clip_seconds);
        throw platform::Error("Clip " + path + why);
    }
    timing.duration = std::max(timing.closing_start + closing_seconds, min_clip_seconds);
    int const frames = frames_for(timing.duration);

    ClipFormat format;
    format.width = clip::frame_width;
    format.height = clip::frame_height;
    format.video_bit_rate = 260'000; // flat drawings: more would only sharpen what is sharp
    format.keyframe_interval = 30;
    auto const track = sound_track(speeches, timing.step_starts, frames);
    clip::LessonPainter const painter(lesson, script, std::move(timing));
    write_clip(path, format, frames, track, [&](cairo_t* cr, double seconds) { painter.draw(cr, seconds); });
}

std::string_view intro_narration()
{
    return intro_welcome;
}

void write_title_clip(const std::string& path, std::span<const Pronunciation> pronunciations)
{
    PcmSound const welcome = trimmed(speak_russian(intro_welcome, "title", pronunciations));
    double const duration = std::clamp(
        intro_speech_start + seconds_of(welcome) + intro_tail_seconds, min_intro_seconds, max_intro_seconds);
    int const frames = frames_for(duration);
    double const start = intro_speech_start;

    ClipFormat format;
    format.width = clip::intro_width;
    format.height = clip::intro_height;
    // Played straight through, never sought: one key frame in five seconds.
    format.video_bit_rate = 400'000;
    format.keyframe_interval = 75;
    clip::IntroPainter const painter(duration);
    write_clip(path, format, frames, sound_track(std::span(&welcome, 1), std::span(&start, 1), frames),
        [&](cairo_t* cr, double seconds) { painter.draw(cr, seconds); });
}

}
