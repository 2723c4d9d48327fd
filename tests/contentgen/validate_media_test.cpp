#include "art.h"
#include "content_sources.h"
#include "validate_media.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using contentgen::ContentSources;
using contentgen::FactSource;
using contentgen::MediaItem;
using contentgen::MediaKind;

// What the pictures and clips of the fixture state.
const std::map<std::string, std::string> stated {
    { "ris01.bmp", "Поглаживание спины\nТемп: 24–26 движений в минуту" },
    { "v01.avi", "Поглаживание спины\nЛадони лежат плотно.\nПовторите 5–8 раз" },
};

std::optional<std::string> fixture_text(const MediaItem& item)
{
    auto const it = stated.find(item.file);
    if (it == stated.end())
        return std::nullopt;
    return it->second;
}

ContentSources pack_with(std::vector<FactSource> facts)
{
    ContentSources sources;
    sources.media = {
        { MediaKind::Picture, "ris01.bmp", "Поглаживание спины", 2 },
        { MediaKind::Clip, "v01.avi", "Поглаживание спины", 3 },
        { MediaKind::Picture, "ris02.bmp", "Растирание", 4 }, // one the generator would state nothing of
    };
    sources.facts = std::move(facts);
    return sources;
}

struct Expected {
    int line;
    std::string fragment;
};

struct Case {
    const char* name;
    std::vector<FactSource> facts;
    std::vector<Expected> problems;
};

class MediaFacts : public testing::TestWithParam<Case> { };

TEST_P(MediaFacts, EachPictureAndClipStatesItsFacts)
{
    Case const& c = GetParam();
    auto const problems = contentgen::validate_media(pack_with(c.facts), fixture_text);
    ASSERT_EQ(problems.size(), c.problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(contentgen::format_problem(problems[i]));
        EXPECT_EQ(problems[i].file, "facts.txt");
        EXPECT_EQ(problems[i].line, c.problems[i].line);
        EXPECT_NE(problems[i].message.find(c.problems[i].fragment), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, MediaFacts,
    testing::Values(Case { "PictureKeyStatesIt",
                        { { 5, "Темп", "24–26 движений в минуту", { "s2b0.txt", "ris01.bmp" } } }, {} },
        Case { "ClipWordsStateIt", { { 5, "Повторы", "5–8 раз", { "v01.avi" } } }, {} },
        Case { "PictureGivesAnotherValue", { { 7, "Темп", "60–100 движений в минуту", { "ris01.bmp" } } },
            { { 7, "the picture ris01.bmp does not state \"Темп\" as \"60–100 движений в минуту\"" } } },
        Case { "ClipGivesAnotherValue", { { 8, "Повторы", "5–10 раз", { "v01.avi" } } },
            { { 8, "the clip v01.avi does not state" } } },
        // A hyphen is not the en dash the table writes.
        Case { "HyphenForDash", { { 4, "Повторы", "5-8 раз", { "v01.avi" } } }, { { 4, "v01.avi" } } },
        Case { "FileNameInAnotherCase", { { 6, "Темп", "30 движений", { "RIS01.BMP" } } },
            { { 6, "ris01.bmp" } } },
        Case { "PictureWithoutWordsOfItsOwn", { { 9, "Темп", "60–100 движений в минуту", { "ris02.bmp" } } },
            { { 9, "ris02.bmp" } } },
        // Pages, and files media.txt does not list, are the page validator's.
        Case { "PagesAndUnlistedFilesLeftAlone",
            { { 3, "Темп", "ничего", { "s2b0.txt", "ris99.bmp", "v09.avi" } } }, {} },
        Case { "OneOfTwoMissesIt",
            { { 2, "Темп", "24–26 движений в минуту", { "ris01.bmp", "v01.avi" } },
                { 3, "Повторы", "5–8 раз", { "v01.avi" } } },
            { { 2, "v01.avi" } } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Captions, ShortWordsStayWithTheNextLine)
{
    ContentSources sources;
    sources.media = {
        { MediaKind::Picture, "ris09.bmp", "линии", 2 },
        { MediaKind::Picture, "ris18.bmp", "живот", 3 },
        { MediaKind::Picture, "ris13.bmp", "точки", 4 },
        { MediaKind::Clip, "v01.avi", "клип", 5 },
    };
    std::map<std::string, std::vector<std::string>> const set_as {
        { "линии", { "Массажные линии рук и ног: от периферии к", "центру" } },
        { "живот", { "Массаж живота по ходу толстой кишки (по", "часовой стрелке)" } },
        { "точки", { "Точки кисти и предплечья (в том числе", "точка хэ-гу)" } },
        { "клип", { "Клип к", "уроку" } },
    };
    auto const problems = contentgen::validate_captions(
        sources, [&](std::string_view subject) { return set_as.at(std::string(subject)); });
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_NE(problems[0].message.find("between «к» and «центру»"), std::string::npos) << problems[0].message;
    EXPECT_EQ(problems[1].line, 3);
    EXPECT_NE(problems[1].message.find("«(по» and «часовой»"), std::string::npos) << problems[1].message;
}

TEST(Captions, ThePacksCaptionsKeepShortWordsWithTheNext)
{
    auto const sources = contentgen::read_content_sources(VELMORA_SOURCE_DIR "/content");
    for (auto const& problem : contentgen::validate_captions(sources, contentgen::illustration_caption_lines))
        ADD_FAILURE() << contentgen::format_problem(problem);
}

// The pictures and clips the generator makes agree with the pack's own table of facts.
TEST(MediaFacts, GeneratedPicturesAndClipsStateThePacksFacts)
{
    auto const sources = contentgen::read_content_sources(VELMORA_SOURCE_DIR "/content");
    ASSERT_FALSE(sources.facts.empty());
    for (auto const& problem : contentgen::validate_media(sources))
        ADD_FAILURE() << contentgen::format_problem(problem);
}

}
