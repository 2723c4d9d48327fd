#include "content_sources.h"
#include "pronunciation.h"
#include "validate_media.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contentgen::Pronunciation;

std::vector<Pronunciation> list_of(const std::string& text, std::vector<contentgen::Problem>* problems = nullptr)
{
    std::vector<contentgen::Problem> found;
    auto list = contentgen::parse_pronunciations(text, "speech/ru_extra", found);
    if (problems)
        *problems = found;
    else
        EXPECT_TRUE(found.empty()) << contentgen::format_problem(found.front());
    return list;
}

TEST(PronunciationList, ReadsWordsAndPhrasesAsEspeakListsWriteThem)
{
    auto const list = list_of("// comment\n\nк  k\n(добро пожаловать)\tdVbr'o||pVZ'AlVvVt;\nбока bVk'A  \n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].written, "к");
    EXPECT_EQ(list[0].phonemes, "k");
    EXPECT_EQ(list[0].source_line, 3);
    EXPECT_EQ(list[1].written, "добро пожаловать");
    EXPECT_EQ(list[1].phonemes, "dVbr'o||pVZ'AlVvVt;");
    EXPECT_EQ(list[2].phonemes, "bVk'A");
}

TEST(PronunciationList, ReportsWhatItCannotRead)
{
    struct Row {
        const char* line;
        const char* problem;
    };
    Row const rows[] = {
        { "бока", "a word (or a phrase in brackets) and its phonemes" },
        { "бока bVk'A $u", "a word (or a phrase in brackets) and its phonemes" },
        { "Бока bVk'A", "lower case" },
        { "(два слова dva", "has no «)»" },
        { "(два слова) dv'a", "separated by «||»" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        std::vector<contentgen::Problem> problems;
        auto const list = list_of(std::string("к k\n") + row.line + "\n", &problems);
        EXPECT_EQ(list.size(), 1u);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, 2);
        EXPECT_NE(problems[0].message.find(row.problem), std::string::npos) << problems[0].message;
    }
    std::vector<contentgen::Problem> problems;
    list_of("к k\nк k\n", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("listed twice"), std::string::npos);
}

TEST(Pronunciations, WholeWordsInAnyCaseBecomePhonemes)
{
    auto const list = list_of("к k\nбока bVk'A\nбедра b;Idr'A\n(добро пожаловать) dVbr'o||pVZ'AlVvVt;\nдобро dVbr'o\n");
    struct Row {
        const char* text;
        const char* spoken;
    };
    Row const rows[] = {
        { "Кисти идут к подмышкам.", "Кисти идут [[k]] подмышкам." },
        { "К ней относят", "[[k]] ней относят" },
        { "Бока и внутренняя поверхность бедра.", "[[bVk'A]] и внутренняя поверхность [[b;Idr'A]]." },
        { "Бокал, бедрами, к-то", "Бокал, бедрами, к-то" },
        { "Добро пожаловать!", "[[dVbr'o pVZ'AlVvVt;]]!" },
        { "Добро — это", "[[dVbr'o]] — это" },
        { "", "" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(contentgen::with_pronunciations(row.text, list), row.spoken);
    }
}

TEST(Pronunciations, LoneConsonantsAreTheOnesEspeakReadsByName)
{
    auto const none = list_of("");
    EXPECT_EQ(contentgen::lone_consonants("от колена к паху", none), std::vector<std::string> { "к" });
    EXPECT_EQ(contentgen::lone_consonants("К ней относят", none), std::vector<std::string> { "К" });
    EXPECT_TRUE(contentgen::lone_consonants("с силой, в доме, и дом, у дома", none).empty());
    EXPECT_TRUE(contentgen::lone_consonants("от колена к паху", list_of("к k\n")).empty());
}

TEST(Pronunciations, ThePacksNarrationLeavesNoLoneConsonant)
{
    auto const sources = contentgen::read_content_sources(VELMORA_SOURCE_DIR "/content");
    ASSERT_FALSE(sources.pronunciations.empty());
    for (auto const& problem : contentgen::validate_narration(sources))
        ADD_FAILURE() << contentgen::format_problem(problem);
}

}
