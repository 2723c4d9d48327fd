#include "index_style.h"

#include "russian_text.h"

#include "platform/encoding/cp1251.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace contentgen {

namespace {

// Endings of adjectives. «-ий» and «-ие» only after the letters that take
// them in adjectives («лечебный» but «тихий», «общие»), since nouns end so
// too («Орибасий», «растирание»).
constexpr std::array<std::string_view, 6> adjective_endings { "ый", "ой", "ая", "яя", "ое", "ые" };
constexpr std::array<std::string_view, 7> soft_stems { "к", "г", "х", "щ", "ч", "ж", "ш" };
constexpr std::array<std::string_view, 7> prepositions { "при", "после", "для", "от", "в", "на", "с" };
// «Массаж при гипотонии», «массаж после инсульта»: massage for a condition.
constexpr std::array<std::string_view, 2> condition_prepositions { "при", "после" };

bool ends_with(std::string_view word, std::string_view ending)
{
    return word.size() > ending.size() && word.ends_with(ending);
}

// The text before ": " and after it; no aspect when the keyword has none.
std::pair<std::string_view, std::string_view> subject_and_aspect(std::string_view keyword)
{
    auto const colon = keyword.find(": ");
    if (colon == std::string_view::npos)
        return { keyword, {} };
    return { keyword.substr(0, colon), keyword.substr(colon + 2) };
}

// The words of a keyword by their first five letters, so that forms of one
// word («инсульт», «инсульта») are one.
std::set<std::string> stems_of(std::string_view keyword)
{
    std::set<std::string> stems;
    for (auto const& word : words_of(lower_case(keyword)))
        stems.insert(platform::utf8_to_cp1251(word).substr(0, 5));
    return stems;
}

std::string where(const IndexSource& entry)
{
    return "«" + entry.keyword + "» (" + entry.file + ":" + std::to_string(entry.source_line) + ")";
}

}

bool looks_adjectival(std::string_view lower_word)
{
    std::string_view word = lower_word;
    if (auto const hyphen = word.rfind('-'); hyphen != std::string_view::npos)
        word.remove_prefix(hyphen + 1);
    // Three letters or fewer: «мой», «той» are no keywords' heads.
    if (platform::utf8_to_cp1251(word).size() < 4)
        return false;
    for (auto const ending : adjective_endings) {
        if (ends_with(word, ending))
            return true;
    }
    for (auto const stem : soft_stems) {
        if (ends_with(word, std::string(stem) + "ий") || ends_with(word, std::string(stem) + "ие"))
            return true;
    }
    return false;
}

std::optional<std::string> keyword_wording_problem(std::string_view keyword)
{
    if (keyword.find("ё") != std::string_view::npos || keyword.find("Ё") != std::string_view::npos)
        return "the keyword is written with ё, which a reader types as е: the index matches the letters "
               "typed byte for byte, so write е";
    auto const [subject, aspect] = subject_and_aspect(keyword);
    auto const words = words_of(lower_case(subject));
    if (words.empty())
        return std::nullopt;
    std::string const lead = aspect.empty() ? "the keyword" : "the subject before «:»";
    if (words.size() == 1 && looks_adjectival(words.front()))
        return lead + " is a bare adjective; name the thing («Лечебный массаж», «Реабилитация»)";
    if (std::ranges::all_of(words, [](const std::string& word) { return looks_adjectival(word); }))
        return lead + " holds adjectives only, a phrase cut short; end it with the noun";
    if (words.size() >= 2 && looks_adjectival(words[0])
        && std::ranges::find(prepositions, std::string_view(words[1])) != prepositions.end())
        return lead + " leaves out the noun after its adjective («Взаимный в спорте»); write «Массаж в команде» "
                      "or the like";
    return std::nullopt;
}

std::vector<Problem> index_pattern_problems(const std::vector<IndexSource>& index)
{
    std::vector<Problem> problems;
    auto const report = [&](const IndexSource& entry, std::string message) {
        problems.push_back({ entry.file, entry.source_line, std::move(message) });
    };

    // Each aspect is worded one way: not «когда нельзя» here and «нельзя» there.
    std::map<std::string, const IndexSource*> aspects;
    for (auto const& entry : index) {
        std::string const aspect(subject_and_aspect(entry.keyword).second);
        if (!aspect.empty())
            aspects.try_emplace(aspect, &entry);
    }
    for (auto const& entry : index) {
        std::string const aspect(subject_and_aspect(entry.keyword).second);
        if (aspect.empty())
            continue;
        for (auto const& [other, first] : aspects) {
            bool const longer_form = other.size() > aspect.size() && other.ends_with(" " + aspect);
            if (longer_form)
                report(entry,
                    "the aspect «" + aspect + "» is worded «" + other + "» in " + where(*first)
                        + "; word it one way throughout");
        }
    }

    // A subject comes first: «Гипотония: массаж», not «Массаж при гипотонии».
    if (aspects.contains("массаж")) {
        for (auto const& entry : index) {
            auto const words = words_of(lower_case(entry.keyword));
            if (words.size() >= 3 && words[0] == "массаж"
                && std::ranges::find(condition_prepositions, std::string_view(words[1]))
                    != condition_prepositions.end())
                report(entry,
                    "the index writes massage for a condition as «Condition: массаж», as in "
                        + where(*aspects.at("массаж")) + "; put the subject first");
        }
    }

    // Two entries that open one line say one thing, unless each has words of its own.
    for (std::size_t i = 0; i < index.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            IndexSource const& a = index[j];
            IndexSource const& b = index[i];
            if (a.line < 0 || a.line != b.line || a.target != b.target)
                continue;
            auto const sa = stems_of(a.keyword);
            auto const sb = stems_of(b.keyword);
            if (sa.empty() || sb.empty())
                continue;
            bool const a_in_b = std::ranges::includes(sb, sa);
            bool const b_in_a = std::ranges::includes(sa, sb);
            if (a_in_b || b_in_a)
                report(b,
                    "opens the same line of " + b.target + " as " + where(a)
                        + ", whose words it repeats; give each its own place or keep one");
        }
    }
    return problems;
}

}
