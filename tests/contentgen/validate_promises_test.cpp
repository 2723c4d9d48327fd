#include "content_sources.h"
#include "typeset.h"
#include "validate_promises.h"

#include "platform/freetype/screen_fonts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using contentgen::BodyArea;
using contentgen::ContentSources;
using contentgen::MediaItem;
using contentgen::MediaKind;
using contentgen::PageSource;
using contentgen::PointMap;

struct Expected {
    int line;
    std::string fragment;
};

void expect_problems(const std::vector<contentgen::Problem>& problems, const std::vector<Expected>& expected)
{
    ASSERT_EQ(problems.size(), expected.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(contentgen::format_problem(problems[i]));
        EXPECT_EQ(problems[i].file, "text/s4b9.txt");
        EXPECT_EQ(problems[i].line, expected[i].line);
        EXPECT_NE(problems[i].message.find(expected[i].fragment), std::string::npos);
    }
}

ContentSources pack_with_page(std::vector<std::string> lines)
{
    ContentSources sources;
    sources.media = {
        { MediaKind::Picture, "ris13.bmp", "Точки кисти и предплечья", 1 },
        { MediaKind::Picture, "ris04.bmp", "Ударные приёмы: поколачивание, похлопывание", 2 },
        { MediaKind::Clip, "v03.avi", "Ударные приёмы", 3 },
    };
    sources.pages = { PageSource { "s4b9.txt", std::move(lines), {}, {} } };
    return sources;
}

// ---- Points on maps -----------------------------------------------------------------------

// ris13 maps the hand and the forearm and labels two points; ris04 maps nothing.
PointMap fixture_map(const MediaItem& picture)
{
    if (picture.file == "ris13.bmp")
        return { { BodyArea::Hand, BodyArea::Forearm }, { "хэ-гу", "Нэй-гуань" } };
    return {};
}

struct PointCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Expected> problems;
};

class PointPromises : public testing::TestWithParam<PointCase> { };

TEST_P(PointPromises, AMapLabelsThePointsOfItsPartThatThePageNames)
{
    PointCase const& c = GetParam();
    expect_problems(contentgen::validate_point_promises(pack_with_page(c.lines), fixture_map), c.problems);
}

INSTANTIATE_TEST_SUITE_P(Rules, PointPromises,
    testing::Values(
        PointCase { "LabelledPointsPass",
            { "Точки показаны на _B_ris13.bmp_рисунке 13_.", "1. Хэ-гу — на тыле кисти.", "2. Нэй-гуань — выше." },
            {} },
        // Named anywhere on the page, in any case, the point is promised.
        PointCase { "MissingPointIsReportedAtTheLink",
            { "Сначала массируют шао-шан.", "", "Точки кисти — на _B_ris13.bmp_рисунке 13_." },
            { { 3, "ris13.bmp maps the points this page names there, but does not label шао-шан" } } },
        // A point of another part of the body is not this map's to show.
        PointCase { "PointOfAnotherPartIsLeftAlone",
            { "Точки кисти — на _B_ris13.bmp_рисунке 13_.", "• Нэй-тин: на стопе.", "• Да-чжуй: на шее." },
            {} },
        // Two links to the same map report a missing point once.
        PointCase { "TwoLinksReportOnce",
            { "Юй-цзи (_B_ris13.bmp_рисунок 13_).", "Хэ-гу (_B_ris13.bmp_рисунок 13_)." },
            { { 1, "юй-цзи" } } },
        // A map's other name of a point: шан-ин-сян is би-тун, a face point.
        PointCase { "OtherNameCounts", { "Шан-ин-сян и хэ-гу (_B_ris13.bmp_рисунок 13_)." }, {} },
        PointCase { "PictureThatIsNoMapIsLeftAlone", { "Шао-шан, ле-цюэ (_B_ris04.bmp_рисунок 4_)." }, {} },
        // The list under a map's link names only points the table knows.
        PointCase { "UnknownPointInTheListUnderTheLink",
            { "Точки — на _B_ris13.bmp_рисунке 13_.", "1. Хэ-гу — на кисти.", "2. Сяо-хай — на локте.", "",
                "• Нервно-мышечная терапия — другое." },
            { { 3, "\"сяо-хай\" is not in the generator's table of points" } } }),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// ---- What clips show ----------------------------------------------------------------------

std::string fixture_steps(const MediaItem&)
{
    return "Ударные приёмы\nПоколачивание кулаками.\nРубление — ребром ладони.\nВибрация ладонью.";
}

struct ClipCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Expected> problems;
};

class ClipPromises : public testing::TestWithParam<ClipCase> { };

TEST_P(ClipPromises, AClipsStepsNameWhatThePageSaysItShows)
{
    ClipCase const& c = GetParam();
    expect_problems(contentgen::validate_clip_promises(pack_with_page(c.lines), fixture_steps), c.problems);
}

INSTANTIATE_TEST_SUITE_P(Rules, ClipPromises,
    testing::Values(ClipCase { "NamedTechniquesPass",
                        { "Поколачивание и рубление показаны в _V_v03.avi_видеофрагменте_." }, {} },
        ClipCase { "MissingTechniqueIsReported",
            { "Мягкое похлопывание и", "вибрацию смотрите в _V_v03.avi_видеофрагменте_." },
            { { 2, "the page says v03.avi shows «похлопывание», which the clip's steps never name" } } },
        // The phrase starts after the last colon or sentence: what comes before is not promised.
        ClipCase { "OnlyThePhraseTheLinkClosesCounts",
            { "Поглаживание спины — отдельно. Затем удары: поколачивание (_V_v03.avi_видеофрагмент_)." }, {} },
        // A heading ends the phrase, though it has no full stop.
        ClipCase { "AHeadingEndsThePhrase",
            { "Массаж живота", "Рубление показано в _V_v03.avi_видеофрагменте_." }, {} },
        // A picture linked together with the clip lends it its subject.
        ClipCase { "PictureLinkedTogetherLendsItsSubject",
            { "Удары (_B_ris04.bmp_рисунок 4_, _V_v03.avi_видеофрагмент_)." },
            { { 1, "«похлопывание»" } } },
        // A picture linked for something else in the same sentence does not.
        ClipCase { "PictureLinkedForSomethingElseDoesNot",
            { "Место — на _B_ris04.bmp_рисунке 4_, технику — в _V_v03.avi_видеофрагменте_." }, {} },
        ClipCase { "CaptionOfTheLinkCounts",
            { "Приёмы показаны в видеофрагменте «_V_v03.avi_Растирание_»." },
            { { 1, "«растирание»" } } }),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(PointsOnMaps, EveryPointAPageNamesIsLabelledOnSomePicture)
{
    auto sources = pack_with_page({ "Хэ-гу и шао-шан (_B_ris04.bmp_рисунок 4_).", "", "Снова шао-шан и да-чжуй." });
    auto const problems = contentgen::validate_points_on_maps(sources, fixture_map);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_NE(problems[0].message.find("names the point шао-шан, which no picture of media.txt labels"),
        std::string::npos);
    EXPECT_EQ(problems[1].line, 3);
    EXPECT_NE(problems[1].message.find("да-чжуй"), std::string::npos);
}

// The pack's own pages, maps and clips keep their promises.
TEST(Promises, ThePacksPagesMapsAndClipsAgree)
{
    auto const font = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
    auto const sources = contentgen::load_content(VELMORA_SOURCE_DIR "/content", font);
    ASSERT_FALSE(sources.pages.empty());
    for (auto const& problem : contentgen::validate_point_promises(sources))
        ADD_FAILURE() << contentgen::format_problem(problem);
    for (auto const& problem : contentgen::validate_clip_promises(sources))
        ADD_FAILURE() << contentgen::format_problem(problem);
    for (auto const& problem : contentgen::validate_points_on_maps(sources))
        ADD_FAILURE() << contentgen::format_problem(problem);
}

}
