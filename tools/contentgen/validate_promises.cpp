#include "validate_promises.h"

#include "art_illustrations.h"
#include "clip_lessons.h"
#include "markup_check.h"
#include "russian_text.h"

#include "content/link_markup.h"

#include "platform/encoding/cp1251.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

namespace contentgen {

namespace {

// ---- Pages as running text -------------------------------------------------------------

// A well-formed link of a page, placed in the page's running text.
struct PlacedLink {
    content::MarkupKind kind { content::MarkupKind::Other };
    std::string target;
    std::size_t begin { 0 }; // where its caption starts in the running text
    std::size_t end { 0 }; // just past its caption
    int line { 0 }; // 1-based line of the page
};

// The page's lines joined by blanks, each link shown as its caption.
struct RunningPage {
    std::string text;
    std::vector<PlacedLink> links;
    std::vector<std::size_t> breaks; // where a heading, a paragraph or a list item starts
};

std::size_t next_character(std::string_view text, std::size_t pos)
{
    platform::next_utf8_character(text, pos);
    return pos;
}

bool is_list_item(std::string_view line)
{
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return false;
    if (line.substr(at).starts_with("•"))
        return true;
    std::size_t const digits = line.find_first_not_of("0123456789", at);
    return digits != at && digits != std::string_view::npos && line.substr(digits).starts_with(". ");
}

// Whether the character that starts at `pos` is a capital letter or a digit.
bool starts_sentence(std::string_view text, std::size_t pos)
{
    std::size_t end = pos;
    auto const code = platform::next_utf8_character(text, end);
    if (!code)
        return false;
    if (*code >= U'0' && *code <= U'9')
        return true;
    std::string_view const character = text.substr(pos, end - pos);
    return lower_case(character) != character;
}

bool is_blank(std::string_view line)
{
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Whether a line starts something new rather than going on with the line
// before: after a blank line, a list item, or a capital after a line with no
// punctuation at its end (a heading).
bool starts_block(std::string_view line, std::string_view before)
{
    if (is_blank(before) || is_list_item(line))
        return true;
    std::size_t const first = line.find_first_not_of(' ');
    std::size_t const last = before.find_last_not_of(' ');
    char const end = before[last];
    bool const open_end = (end >= 'a' && end <= 'z') || (end >= 'A' && end <= 'Z')
        || static_cast<unsigned char>(end) >= 0x80;
    return first != std::string_view::npos && open_end && starts_sentence(line, first);
}

RunningPage running_page(const PageSource& page)
{
    RunningPage running;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        std::string_view const line = page.lines[i];
        if (i > 0 && starts_block(line, page.lines[i - 1]))
            running.breaks.push_back(running.text.size());
        auto on_text = [&](std::string_view text) { running.text.append(text); };
        auto on_markup = [&](std::size_t open, const content::MarkupRead& markup) {
            std::size_t const begin = running.text.size();
            running.text.append(markup.caption);
            if (content::markup_fault(line, open, markup) == content::MarkupFault::None)
                running.links.push_back({ content::markup_kind(markup.letter), std::string(markup.target), begin,
                    running.text.size(), static_cast<int>(i) + 1 });
        };
        content::scan_link_markup(line, on_text, on_markup, next_character);
        running.text += ' ';
    }
    return running;
}

bool same_file(std::string_view a, std::string_view b)
{
    return lower_case(a) == lower_case(b);
}

const MediaItem* find_media(const ContentSources& sources, std::string_view file)
{
    auto const it = std::find_if(sources.media.begin(), sources.media.end(),
        [&](const MediaItem& item) { return same_file(item.file, file); });
    return it == sources.media.end() ? nullptr : &*it;
}

// ---- Points on maps ------------------------------------------------------------------------

bool labels_point(const std::vector<std::string>& labels, const BodyPoint& point)
{
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
        std::string const lower = lower_case(label);
        return lower == point.name || (!point.other_name.empty() && lower == point.other_name);
    });
}

// The first word of a list item, lower case ("" when there is none).
std::string first_word(std::string_view line)
{
    auto const words = words_of(lower_case(line));
    for (auto const& word : words) {
        if (word.find_first_not_of("0123456789") != std::string::npos)
            return word;
    }
    return {};
}

class PointPromises {
public:
    PointPromises(const ContentSources& sources, const PointMaps& map_of)
        : m_sources(sources)
        , m_map_of(map_of)
    {
    }

    std::vector<Problem> run()
    {
        for (auto const& page : m_sources.pages)
            check_page(page);
        return std::move(m_problems);
    }

private:
    void check_page(const PageSource& page)
    {
        RunningPage const running = running_page(page);
        std::vector<const BodyPoint*> const named = body_points_named_in(running.text);
        std::set<std::pair<std::string, std::string_view>> reported;
        for (auto const& link : running.links) {
            if (link.kind != content::MarkupKind::Picture)
                continue;
            MediaItem const* picture = find_media(m_sources, link.target);
            if (!picture || picture->kind != MediaKind::Picture)
                continue;
            PointMap const map = m_map_of(*picture);
            if (map.areas.empty())
                continue;
            for (BodyPoint const* point : named) {
                if (std::find(map.areas.begin(), map.areas.end(), point->area) == map.areas.end()
                    || labels_point(map.labels, *point))
                    continue;
                if (reported.insert({ picture->file, point->name }).second)
                    report(page, link.line,
                        picture->file + " maps the points this page names there, but does not label "
                            + std::string(point->name));
            }
            check_list_under(page, link.line);
        }
    }

    // The list that follows a map's link, up to the next blank line: its
    // items that begin with a point's name begin with a known one.
    void check_list_under(const PageSource& page, int link_line)
    {
        for (std::size_t i = static_cast<std::size_t>(link_line); i < page.lines.size(); ++i) {
            std::string_view const line = page.lines[i];
            if (line.find_first_not_of(' ') == std::string_view::npos)
                return;
            if (!is_list_item(line))
                continue;
            std::string const word = first_word(line);
            if (word.find('-') != std::string::npos && !body_point_named(word)
                && m_unknown.insert({ page.name, word }).second)
                report(page, static_cast<int>(i) + 1,
                    "\"" + word
                        + "\" is not in the generator's table of points, so no map can be checked for it");
        }
    }

    void report(const PageSource& page, int line, std::string message)
    {
        m_problems.push_back(
            { "text/" + page.name, written_line(page, static_cast<std::size_t>(line) - 1), std::move(message) });
    }

    const ContentSources& m_sources;
    const PointMaps& m_map_of;
    std::set<std::pair<std::string, std::string>> m_unknown;
    std::vector<Problem> m_problems;
};

// ---- What clips show -------------------------------------------------------------------------

// A technique or a part of the body as the pages and the clips name it: a
// word matches a form written in full, or begins with a form ending in "*".
struct Term {
    std::string_view name;
    std::array<std::string_view, 9> forms;
};

constexpr std::array<Term, 33> terms { {
    { "поглаживание", { "поглаж*" } },
    { "растирание", { "растир*" } },
    { "разминание", { "размин*" } },
    { "вибрация", { "вибрац*" } },
    { "ударные приёмы", { "ударн*" } },
    { "поколачивание", { "поколач*" } },
    { "похлопывание", { "похлоп*" } },
    { "рубление", { "рублен*" } },
    { "пунктирование", { "пунктир*" } },
    { "сотрясение", { "сотрясен*" } },
    { "потряхивание", { "потряхив*" } },
    { "надавливание", { "надавлив*" } },
    { "вращение", { "вращ*" } },
    { "плоскостное", { "плоскостн*" } },
    { "обхватывающее", { "обхватыва*" } },
    { "продольное", { "продольн*" } },
    { "поперечное", { "поперечн*" } },
    { "спина", { "спина", "спины", "спине", "спину", "спиной" } },
    { "живот", { "живот*" } },
    { "голова", { "голова", "головы", "голове", "голову", "головой" } },
    { "шея", { "шея", "шеи", "шее", "шею", "шеей" } },
    { "лицо", { "лицо", "лица", "лицу", "лицом", "лице" } },
    { "глаза", { "глаз", "глаза", "глазам", "глазами", "глазах", "глазу", "глазом" } },
    { "лоб", { "лоб", "лба", "лбу", "лбом" } },
    { "бедро", { "бедр*", "бёдер" } },
    { "корпус", { "корпус*" } },
    { "руки", { "рука", "руки", "руке", "руку", "рукой", "рук", "рукам", "руками", "руках" } },
    { "ладони", { "ладон*" } },
    { "пальцы", { "палец", "пальц*" } },
    { "массажные линии", { "линия", "линии", "линиям", "линиями" } },
    { "самомассаж", { "самомассаж*" } },
    { "по часовой стрелке", { "часов*" } },
    { "толстая кишка", { "кишк*" } },
} };

bool term_matches(const Term& term, std::string_view word)
{
    return std::any_of(term.forms.begin(), term.forms.end(), [&](std::string_view form) {
        if (form.empty())
            return false;
        if (form.ends_with('*'))
            return word.starts_with(form.substr(0, form.size() - 1));
        return word == form;
    });
}

// The terms a text names, in the order of the table.
std::vector<const Term*> terms_named_in(std::string_view utf8)
{
    auto const words = words_of(lower_case(utf8));
    std::vector<const Term*> named;
    for (Term const& term : terms) {
        if (std::any_of(words.begin(), words.end(), [&](const std::string& word) { return term_matches(term, word); }))
            named.push_back(&term);
    }
    return named;
}

// Where the phrase that a link closes begins: after the last colon, semicolon,
// sentence end or start of a block before it.
std::size_t phrase_start(const RunningPage& page, std::size_t link_begin)
{
    std::string_view const text = page.text;
    std::size_t block = 0;
    for (std::size_t at : page.breaks) {
        if (at <= link_begin)
            block = at;
    }
    for (std::size_t i = link_begin; i > block; --i) {
        char const c = text[i - 1];
        if (c == ':' || c == ';')
            return i;
        if ((c == '.' || c == '!' || c == '?') && i < text.size() && text[i] == ' ' && i + 1 < text.size()
            && starts_sentence(text, i + 1))
            return i;
    }
    return block;
}

// Whether the text between two links only joins them: "(рисунок 3, видеофрагмент)",
// "на рисунке 19 и в видеофрагменте".
bool only_joins(std::string_view between)
{
    auto const words = words_of(lower_case(between));
    return std::all_of(words.begin(), words.end(), [](const std::string& word) {
        return word == "и" || word == "в" || word == "во" || word == "на" || word == "см";
    });
}

class ClipPromises {
public:
    ClipPromises(const ContentSources& sources, const ClipSteps& steps_of)
        : m_sources(sources)
        , m_steps_of(steps_of)
    {
    }

    std::vector<Problem> run()
    {
        for (auto const& page : m_sources.pages)
            check_page(page);
        return std::move(m_problems);
    }

private:
    void check_page(const PageSource& page)
    {
        RunningPage const running = running_page(page);
        for (auto const& link : running.links) {
            if (link.kind != content::MarkupKind::Clip)
                continue;
            MediaItem const* clip = find_media(m_sources, link.target);
            if (!clip || clip->kind != MediaKind::Clip)
                continue;
            std::size_t const start = phrase_start(running, link.begin);
            std::string promise = running.text.substr(start, link.end - start);
            for (auto const& other : running.links) {
                if (other.kind != content::MarkupKind::Picture)
                    continue;
                MediaItem const* picture = find_media(m_sources, other.target);
                bool const before = other.end <= link.begin
                    && only_joins(std::string_view(running.text).substr(other.end, link.begin - other.end));
                bool const after = other.begin >= link.end
                    && only_joins(std::string_view(running.text).substr(link.end, other.begin - link.end));
                if (picture && (before || after))
                    promise += " " + picture->subject;
            }
            std::string const steps = m_steps_of(*clip);
            auto const shown = terms_named_in(steps);
            for (Term const* term : terms_named_in(promise)) {
                if (std::find(shown.begin(), shown.end(), term) == shown.end())
                    m_problems.push_back({ "text/" + page.name,
                        written_line(page, static_cast<std::size_t>(link.line) - 1),
                        "the page says " + clip->file + " shows «" + std::string(term->name)
                            + "», which the clip's steps never name" });
            }
        }
    }

    const ContentSources& m_sources;
    const ClipSteps& m_steps_of;
    std::vector<Problem> m_problems;
};

}

PointMap generated_point_map(const MediaItem& picture)
{
    PointMap map;
    auto const areas = art::illustration_areas(picture.file);
    map.areas.assign(areas.begin(), areas.end());
    for (auto const& word : art::illustration_words(picture.file))
        map.labels.push_back(word.text);
    return map;
}

std::vector<Problem> validate_point_promises(const ContentSources& sources, const PointMaps& map_of)
{
    return PointPromises(sources, map_of).run();
}

std::vector<Problem> validate_points_on_maps(const ContentSources& sources, const PointMaps& map_of)
{
    std::set<const BodyPoint*> labelled;
    for (auto const& item : sources.media) {
        if (item.kind != MediaKind::Picture)
            continue;
        PointMap const map = map_of(item);
        for (BodyPoint const& point : body_points()) {
            if (labels_point(map.labels, point))
                labelled.insert(&point);
        }
    }
    std::vector<Problem> problems;
    std::set<const BodyPoint*> reported;
    for (auto const& page : sources.pages) {
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            for (BodyPoint const* point : body_points_named_in(scan_markup(page.lines[i]).shown)) {
                if (labelled.contains(point) || !reported.insert(point).second)
                    continue;
                problems.push_back({ "text/" + page.name, written_line(page, i),
                    "the page names the point " + std::string(point->name)
                        + ", which no picture of media.txt labels: add it to a map of its part of the body" });
            }
        }
    }
    return problems;
}

std::string generated_clip_steps(const MediaItem& clip)
{
    return lesson_text(lesson_for(motion_for_subject(clip.subject)));
}

std::vector<Problem> validate_clip_promises(const ContentSources& sources, const ClipSteps& steps_of)
{
    return ClipPromises(sources, steps_of).run();
}

}
