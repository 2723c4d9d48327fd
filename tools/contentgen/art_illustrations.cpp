// The illustrations that picture links show: 400x300 teaching drawings of
// strokes, positions, massage lines and points, each with its subject as
// the caption and, where the picture states numbers, places or directions,
// a key of short lines. The key's words are data here, so that the pack's
// validator reads exactly what the picture shows.

#include "art_illustrations.h"

#include "art_common.h"
#include "art_figures.h"
#include "art_pictures.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen::art {

namespace {

using Draw = void (*)(cairo_t*);

struct Illustration {
    std::string_view file;
    Draw draw;
    Box key_box; // where the key is written (empty: no key)
    std::array<std::string_view, 5> key;
    std::span<const BodyArea> areas {}; // a map of the points of these parts of the body
};

constexpr Box no_key {};

constexpr std::array head_areas { BodyArea::Crown, BodyArea::Occiput };
constexpr std::array face_areas { BodyArea::Face };
constexpr std::array hand_areas { BodyArea::Hand, BodyArea::Forearm };
constexpr std::array leg_areas { BodyArea::Leg, BodyArea::Foot };
constexpr std::array trunk_areas { BodyArea::Back, BodyArea::Chest };
constexpr std::array neck_areas { BodyArea::Neck, BodyArea::Occiput };
constexpr std::array loin_areas { BodyArea::Loin, BodyArea::Belly };

constexpr std::array<Illustration, 25> illustrations { {
    { "ris01.bmp", draw_stroking, { 284, 220, 108, 34 }, { "Темп: 24–26 движений в минуту" } },
    { "ris02.bmp", draw_rubbing, { 30, 226, 160, 28 }, { "Темп: 60–100 движений в минуту" } },
    { "ris03.bmp", draw_kneading, { 244, 12, 148, 28 }, { "Темп: 50–60 движений в минуту" } },
    { "ris04.bmp", draw_percussion, { 8, 224, 384, 32 },
        { "Ударные приёмы не выполняют над почками, в области сердца, в подколенной ямке и на внутренней "
          "поверхности бедра" } },
    { "ris05.bmp", draw_prone, no_key, {} },
    { "ris06.bmp", draw_supine, no_key, {} },
    { "ris07.bmp", draw_seated, no_key, {} },
    { "ris08.bmp", draw_back_lines, no_key, {} },
    { "ris09.bmp", draw_limb_lines, no_key, {} },
    { "ris10.bmp", draw_face_lines, { 232, 8, 160, 184 },
        { "Лоб: от середины лба к вискам, от бровей вверх.",
            "Глаза: по верхнему веку к наружному углу, по нижнему — к внутреннему. Нос: сверху вниз.",
            "Щёки: от крыльев носа к вискам, от углов рта к козелку уха, от середины подбородка к мочкам "
            "ушей.",
            "Шея: по передней поверхности — снизу вверх, по боковым — сверху вниз.",
            "Декольте: от грудины к плечам." } },
    { "ris11.bmp", draw_head_points, { 8, 222, 384, 32 },
        { "Тай-ян — на 1 цунь кзади от середины промежутка между наружным концом брови и наружным углом "
          "глаза" },
        head_areas },
    { "ris12.bmp", draw_face_points, { 8, 222, 384, 32 },
        { "Тай-ян — на 1 цунь кзади от середины промежутка между наружным концом брови и наружным углом "
          "глаза" },
        face_areas },
    { "ris13.bmp", draw_hand_points, { 8, 224, 384, 31 },
        { "Хэ-гу — на тыле кисти между первой и второй пястными костями.",
            "Нэй-гуань — на 2 цуня (ширина трёх пальцев) выше лучезапястной складки." },
        hand_areas },
    { "ris14.bmp", draw_leg_points, { 8, 203, 384, 53 },
        { "Цзу-сань-ли — на 3 цуня (ширина четырёх пальцев) ниже нижнего края надколенника.",
            "Сань-инь-цзяо — на 3 цуня (ширина четырёх пальцев) выше вершины внутренней лодыжки." },
        leg_areas },
    { "ris15.bmp", draw_trunk_points, no_key, {}, trunk_areas },
    { "ris16.bmp", draw_neck_points, no_key, {}, neck_areas },
    { "ris17.bmp", draw_head_self_massage, { 8, 226, 196, 26 }, { "Весь самомассаж — 5–10 минут" } },
    { "ris18.bmp", draw_abdomen, no_key, {} },
    { "ris19.bmp", draw_eyes, { 8, 8, 384, 32 },
        { "Вокруг глаз: по верхнему веку от внутреннего угла глаза к наружному, по нижнему — от наружного "
          "угла "
          "к внутреннему" } },
    { "ris20.bmp", draw_segments, no_key, {} },
    { "ris21.bmp", draw_child, { 8, 222, 384, 32 },
        { "Поглаживание живота ладонью по часовой стрелке, 6–8 раз.",
            "Выкладывание на живот на 1–2 минуты." } },
    { "ris22.bmp", draw_cupping, no_key, {} },
    { "ris23.bmp", draw_sport_rubbing, { 246, 222, 146, 24 }, { "Перед стартом: 5–15 минут" } },
    { "ris24.bmp", draw_shiatsu, { 272, 224, 118, 30 }, { "Одно надавливание — 3–5 секунд" } },
    { "ris25.bmp", draw_loin_belly_points, no_key, {}, loin_areas },
} };

// A picture with no drawing of its own: a figure and the subject.
void draw_plain(cairo_t* cr)
{
    draw_body(cr, standing_figure(200, 6, 0.98, FigureView::Front));
    standing_figure_details(cr, 200, 6, 0.98, FigureView::Front);
}

const Illustration* find(std::string_view file)
{
    auto const it = std::find_if(illustrations.begin(), illustrations.end(),
        [&](const Illustration& entry) { return entry.file == file; });
    return it == illustrations.end() ? nullptr : &*it;
}

std::vector<std::string_view> key_of(const Illustration& entry)
{
    std::vector<std::string_view> lines;
    for (auto const line : entry.key) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

}

std::vector<std::string_view> illustration_key(std::string_view file)
{
    Illustration const* entry = find(file);
    return entry ? key_of(*entry) : std::vector<std::string_view> {};
}

std::span<const BodyArea> illustration_areas(std::string_view file)
{
    Illustration const* entry = find(file);
    return entry ? entry->areas : std::span<const BodyArea> {};
}

std::vector<WrittenWord> illustration_words(std::string_view file)
{
    Illustration const* entry = find(file);
    return entry ? words_written(entry->draw) : std::vector<WrittenWord> {};
}

Box illustration_key_box(std::string_view file)
{
    Illustration const* entry = find(file);
    return entry ? entry->key_box : no_key;
}

void write_illustration(const std::string& graph_dir, const std::string& file, const std::string& subject)
{
    Illustration const* entry = find(file);
    platform::Bitmap const picture = render({ 0, 0, 400, 300 }, [&](cairo_t* cr) {
        illustration_paper(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 4, 4, 392, 254);
        cairo_clip(cr);
        (entry ? entry->draw : draw_plain)(cr);
        if (entry)
            draw_key(cr, key_of(*entry), entry->key_box);
        cairo_restore(cr);
        illustration_caption(cr, subject);
    });
    save_bmp(picture, graph_dir + file);
}

}
