#include "scratch_folder.h"

#include "click_sound.h"
#include "clip_lessons.h"
#include "clip_moves.h"
#include "clips.h"
#include "wave_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/ffmpeg_handles.h"

namespace {

using contentgen_test::ScratchFolder;

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(ClickSound, ShortSoftMonoClick)
{
    auto const wav = contentgen::encode_wav(contentgen::synthesize_click());
    auto const sound = contentgen::decode_wav(wav);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->sample_rate, 22050);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_GE(sound->samples.size(), 882u); // 40 ms
    EXPECT_LE(sound->samples.size(), 1323u); // 60 ms
    int peak = 0;
    for (auto const sample : sound->samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 3000) << "audible";
    EXPECT_LT(peak, 24000) << "soft, far from clipping";
    EXPECT_LT(std::abs(sound->samples.front()), 200) << "no pop at the start";
    EXPECT_LT(std::abs(sound->samples.back()), 200) << "no pop at the end";
    EXPECT_EQ(contentgen::encode_wav(contentgen::synthesize_click()), wav) << "the same bytes every time";
}

TEST(WaveFile, ReadsStreamedFileToItsEnd)
{
    contentgen::PcmSound sound;
    sound.sample_rate = 22050;
    sound.samples = { 1, -2, 300, -400 };
    auto wav = contentgen::encode_wav(sound);
    // A writer that streams leaves the sizes at their maximum.
    for (std::size_t at : { std::size_t { 4 }, std::size_t { 40 } }) {
        for (std::size_t i = 0; i < 4; ++i)
            wav[at + i] = 0xFF;
    }
    auto const read = contentgen::decode_wav(wav);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->samples, sound.samples);
}

TEST(WaveFile, RefusesWhatIsNotPcm16)
{
    auto wav = contentgen::encode_wav({ 22050, 1, { 1, 2 } });
    wav[34] = 8; // bits a sample
    EXPECT_FALSE(contentgen::decode_wav(wav).has_value());
    EXPECT_FALSE(contentgen::decode_wav(std::vector<std::uint8_t>(10, 0)).has_value());
}

TEST(ClipLessons, SubjectsChooseTheirTechnique)
{
    using contentgen::Motion;
    struct Row {
        const char* subject;
        Motion motion;
    };
    Row const rows[] = {
        { "Поглаживание спины (техника)", Motion::BackStroking },
        { "Растирание и разминание", Motion::RubbingKneading },
        { "Вибрация и ударные приёмы", Motion::Percussion },
        { "Точечный массаж: вращение и надавливание", Motion::PointPressure },
        { "Самомассаж головы и шеи", Motion::HeadAndNeck },
        { "МАССАЖ ЖИВОТА по часовой стрелке", Motion::AbdomenClockwise },
        { "Массаж лица по массажным линиям", Motion::FaceLines },
        { "Спортивный массаж: разминка перед стартом", Motion::SportsWarmUp },
        { "Что-то иное", Motion::BackStroking },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.subject);
        Motion const motion = contentgen::motion_for_subject(row.subject);
        EXPECT_EQ(motion, row.motion);
        EXPECT_EQ(contentgen::lesson_for(motion).motion, row.motion);
    }
}

// Each step of a lesson is spoken, shown on the strip and acted out by its own movement.
TEST(ClipLessons, EveryStepHasWordsAndAMovement)
{
    using contentgen::Motion;
    for (Motion const motion :
        { Motion::BackStroking, Motion::RubbingKneading, Motion::Percussion, Motion::PointPressure,
            Motion::HeadAndNeck, Motion::AbdomenClockwise, Motion::FaceLines, Motion::SportsWarmUp }) {
        SCOPED_TRACE(static_cast<int>(motion));
        auto const& lesson = contentgen::lesson_for(motion);
        auto const script = contentgen::clip::script_for(motion);
        EXPECT_GE(lesson.steps.size(), 2u);
        ASSERT_EQ(script.moves.size(), lesson.steps.size());
        for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
            EXPECT_FALSE(lesson.steps[i].speech.empty());
            EXPECT_FALSE(lesson.steps[i].strip.empty());
            EXPECT_FALSE(script.moves[i].paths.empty());
            EXPECT_GT(script.moves[i].stroke_seconds, 0.0);
        }
    }
}

struct ClipFacts {
    std::string format;
    double seconds { 0 };
    bool video_mpeg4 { false };
    int width { 0 };
    int height { 0 };
    bool mono_pcm_sound { false };
    int sound_peak { 0 }; // the loudest sample of the whole track
};

ClipFacts open_clip(const std::filesystem::path& path)
{
    AVFormatContext* raw = nullptr;
    EXPECT_EQ(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), 0) << path;
    if (!raw)
        return {};
    platform::media::FormatContextPtr input(raw);
    EXPECT_GE(avformat_find_stream_info(input.get(), nullptr), 0);
    ClipFacts facts;
    facts.format = input->iformat->name;
    facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    int sound_stream = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVCodecParameters const* codec = input->streams[i]->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            facts.video_mpeg4 = codec->codec_id == AV_CODEC_ID_MPEG4;
            facts.width = codec->width;
            facts.height = codec->height;
        }
        if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
            facts.mono_pcm_sound = codec->codec_id == AV_CODEC_ID_PCM_S16LE
                && codec->ch_layout.nb_channels == 1 && codec->sample_rate == 22050;
            sound_stream = static_cast<int>(i);
        }
    }
    // PCM packets are the samples themselves.
    platform::media::PacketPtr const packet(av_packet_alloc());
    while (packet && av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == sound_stream && facts.mono_pcm_sound) {
            for (int at = 0; at + 1 < packet->size; at += 2) {
                auto const sample = static_cast<std::int16_t>(packet->data[at] | (packet->data[at + 1] << 8));
                facts.sound_peak = std::max(facts.sound_peak, std::abs(static_cast<int>(sample)));
            }
        }
        av_packet_unref(packet.get());
    }
    return facts;
}

TEST(Clips, TechniqueClipFollowsItsSpeech)
{
    ScratchFolder folder;
    auto const path = folder.path() / "v06.avi";
    contentgen::write_technique_clip(path.string(), "Массаж живота по часовой стрелке", "test-v06", {});
    auto const facts = open_clip(path);
    EXPECT_EQ(facts.format, "avi");
    EXPECT_GE(facts.seconds, contentgen::min_clip_seconds);
    EXPECT_LE(facts.seconds, contentgen::max_clip_seconds);
    EXPECT_TRUE(facts.video_mpeg4);
    EXPECT_EQ(facts.width, 320) << "the size of the video panel";
    EXPECT_EQ(facts.height, 240);
    EXPECT_TRUE(facts.mono_pcm_sound) << "the spoken commentary";
    EXPECT_GT(facts.sound_peak, 3000) << "the commentary is audible";
}

TEST(Clips, TitleClipIsFullScreenAviUnderItsOwnExtension)
{
    ScratchFolder folder;
    auto const first = folder.path() / "1.rmf";
    auto const second = folder.path() / "again.rmf";
    contentgen::write_title_clip(first.string(), {});
    contentgen::write_title_clip(second.string(), {});
    auto const facts = open_clip(first);
    EXPECT_EQ(facts.format, "avi");
    EXPECT_GE(facts.seconds, contentgen::min_intro_seconds);
    EXPECT_LE(facts.seconds, contentgen::max_intro_seconds);
    EXPECT_TRUE(facts.video_mpeg4);
    EXPECT_EQ(facts.width, 800) << "drawn at the size the program shows it";
    EXPECT_EQ(facts.height, 600);
    EXPECT_TRUE(facts.mono_pcm_sound);
    EXPECT_GT(facts.sound_peak, 3000) << "the spoken welcome";
    EXPECT_EQ(read_bytes(first), read_bytes(second)) << "same sources, same bytes";
}

}
