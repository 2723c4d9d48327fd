#include "validate_media.h"

#include "art_illustrations.h"
#include "clip_lessons.h"
#include "clips.h"
#include "pronunciation.h"
#include "typeset.h"

#include <algorithm>

namespace contentgen {

namespace {

bool same_file(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

const MediaItem* find_media(const ContentSources& sources, std::string_view file)
{
    auto const it = std::find_if(sources.media.begin(), sources.media.end(),
        [&](const MediaItem& item) { return same_file(item.file, file); });
    return it == sources.media.end() ? nullptr : &*it;
}

}

std::vector<Problem> validate_narration(const ContentSources& sources)
{
    std::vector<Problem> problems;
    auto const check = [&](std::string_view where, std::string_view sentence) {
        auto const lone = lone_consonants(sentence, sources.pronunciations);
        if (!lone.empty())
            problems.push_back({ "speech/ru_extra", 0,
                std::string(where) + " says «" + lone.front() + "» alone in «" + std::string(sentence)
                    + "»: espeak-ng reads it as the letter's name; give it its sound in the list" });
    };
    for (auto const& item : sources.media) {
        if (item.kind != MediaKind::Clip)
            continue;
        for (auto const& step : lesson_for(motion_for_subject(item.subject)).steps)
            check(item.file, step.speech);
    }
    check("the intro", intro_narration());
    return problems;
}

std::vector<Problem> validate_captions(const ContentSources& sources, const CaptionLines& lines_of)
{
    std::vector<Problem> problems;
    for (auto const& item : sources.media) {
        if (item.kind != MediaKind::Picture)
            continue;
        auto const lines = lines_of(item.subject);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            auto const before = words_with_markup(lines[i]);
            auto const after = words_with_markup(lines[i + 1]);
            if (!before.empty() && !after.empty() && caption_keeps_together(before.back(), after.front()))
                problems.push_back({ "media.txt", item.source_line,
                    "the caption of " + item.file + " breaks its line between «" + before.back() + "» and «"
                        + after.front() + "», which stay together" });
        }
    }
    return problems;
}

std::optional<std::string> generated_media_text(const MediaItem& item)
{
    if (item.kind == MediaKind::Clip)
        return lesson_text(lesson_for(motion_for_subject(item.subject)));
    std::string text = item.subject;
    for (auto const line : art::illustration_key(item.file)) {
        text += '\n';
        text += line;
    }
    return text;
}

std::vector<Problem> validate_media(const ContentSources& sources, const MediaText& text_of)
{
    std::vector<Problem> problems;
    for (auto const& fact : sources.facts) {
        for (auto const& file : fact.files) {
            MediaItem const* item = find_media(sources, file);
            if (!item)
                continue;
            auto const text = text_of(*item);
            if (!text || text->find(fact.value) == std::string::npos) {
                std::string const what = item->kind == MediaKind::Picture ? "the picture " : "the clip ";
                problems.push_back({ "facts.txt", fact.source_line,
                    what + item->file + " does not state \"" + fact.name + "\" as \"" + fact.value + "\"" });
            }
        }
    }
    return problems;
}

}
