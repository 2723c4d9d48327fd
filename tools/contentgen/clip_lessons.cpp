#include "clip_lessons.h"

#include "platform/encoding/cp1251.h"

#include <array>

namespace contentgen {

namespace {

constexpr std::array<LessonStep, 3> back_stroking { {
    { "Поглаживание спины. Ладони лежат плотно, без нажима.", "Нажим лёгкий, ладони прилегают плотно" },
    { "Ведите их от поясницы вверх вдоль позвоночника, от двадцати четырёх до двадцати шести движений в "
      "минуту.",
        "Темп: 24–26 движений в минуту" },
    { "Затем по бокам — к подмышечным впадинам, от пяти до восьми раз.",
        "5–8 раз, по бокам к подмышечным впадинам" },
} };

constexpr std::array<LessonStep, 3> rubbing_kneading { {
    { "Растирание. Подушечки пальцев смещают кожу по спирали, от шестидесяти до ста движений в минуту.",
        "Растирание: 60–100 движений в минуту" },
    { "Разминание. Мышцу захватывают и отжимают, от колена к паху, от пятидесяти до шестидесяти движений в "
      "минуту.",
        "Разминание: 50–60 движений в минуту" },
    { "Нажим умеренный, без боли.", "Нажим умеренный, без боли" },
} };

constexpr std::array<LessonStep, 3> percussion { {
    { "Ударные приёмы. Кисти расслаблены, удары лёгкие и ритмичные.", "Удары лёгкие, кисти расслаблены" },
    { "От пяти до восьми ударов на одно место, затем кисти переходят дальше.", "5–8 ударов на одно место" },
    { "Не бьют над почками, в области сердца, в подколенной ямке и на внутренней поверхности бедра.",
        "Не бьют: почки, сердце, подколенная ямка, внутренняя поверхность бедра" },
} };

constexpr std::array<LessonStep, 4> point_pressure { {
    { "Точка хэ-гу — на тыле кисти между первой и второй пястными костями.",
        "Хэ-гу: на тыле кисти между первой и второй пястными костями" },
    { "Палец ставят перпендикулярно коже и вращают, один-два оборота в секунду.",
        "Вращение: 1–2 оборота в секунду" },
    { "Тормозной способ — от двух до пяти минут на точку.", "Тормозной способ: 2–5 минут на точку" },
    { "Возбуждающий — от тридцати до шестидесяти секунд.", "Возбуждающий способ: 30–60 секунд на точку" },
} };

constexpr std::array<LessonStep, 3> head_and_neck { {
    { "Самомассаж головы. Пальцы, как гребень, скользят от лба к затылку.",
        "«Расчёсывание»: от лба к затылку" },
    { "Подушечки пальцев круговыми движениями смещают кожу.", "Круговое растирание: кожа смещается" },
    { "Шею растирают сверху вниз. Весь самомассаж — от пяти до десяти минут.",
        "Шея — сверху вниз; весь самомассаж 5–10 минут" },
} };

constexpr std::array<LessonStep, 3> abdomen_clockwise { {
    { "Массаж живота делают натощак или через полтора-два часа после еды.", "Через 1,5–2 часа после еды" },
    { "Ладонь скользит по часовой стрелке: справа вверх, поперёк и слева вниз.",
        "По часовой стрелке, по ходу толстой кишки" },
    { "Давление лёгкое. Весь массаж — от десяти до пятнадцати минут.", "Давление лёгкое; 10–15 минут" },
} };

constexpr std::array<LessonStep, 4> face_lines { {
    { "Массаж лица ведут по массажным линиям. Лоб — от середины к вискам.", "Лоб: от середины лба к вискам" },
    { "Щёки — от крыльев носа к вискам, от углов рта к ушам, от подбородка к мочкам.",
        "Щёки: от крыльев носа к вискам, от углов рта к козелку уха, от середины подбородка к мочкам ушей" },
    { "Шея: спереди снизу вверх, по бокам сверху вниз.",
        "Шея: по передней поверхности — снизу вверх, по боковым — сверху вниз" },
    { "Весь массаж лица — от десяти до пятнадцати минут.", "Продолжительность: 10–15 минут" },
} };

constexpr std::array<LessonStep, 3> sports_warm_up { {
    { "Разминочный массаж — за пять-двадцать минут до старта, от пяти до пятнадцати минут.",
        "Проводят за 5–20 минут до старта, по 5–15 минут" },
    { "Бедро энергично растирают ладонями, вдоль и поперёк.", "Растирание ладонями вдоль и поперёк, быстро" },
    { "Затем разминание и потряхивание, две-три минуты на каждое бедро.",
        "Разминание и потряхивание: 2–3 минуты на бедро" },
} };

struct LessonEntry {
    std::array<std::string_view, 2> keywords; // lower-case word stems that name it in a subject
    Lesson lesson;
};

// Looked up in this order: the first entry whose stem occurs in the subject wins.
const std::array<LessonEntry, 8> lessons { {
    { { "живот", "кишк" }, { Motion::AbdomenClockwise, "Массаж живота", abdomen_clockwise } },
    { { "лиц", "глаз" }, { Motion::FaceLines, "Массаж лица", face_lines } },
    { { "голов", "шеи" }, { Motion::HeadAndNeck, "Самомассаж головы и шеи", head_and_neck } },
    { { "точечн", "точк" }, { Motion::PointPressure, "Точечный массаж", point_pressure } },
    { { "вибрац", "ударн" }, { Motion::Percussion, "Ударные приёмы", percussion } },
    { { "спортив", "старт" }, { Motion::SportsWarmUp, "Разминочный массаж перед стартом", sports_warm_up } },
    { { "растир", "размин" }, { Motion::RubbingKneading, "Растирание и разминание", rubbing_kneading } },
    { { "поглаж", "спин" }, { Motion::BackStroking, "Поглаживание спины", back_stroking } },
} };

std::string lower_case(std::string_view utf8)
{
    std::string cp = platform::utf8_to_cp1251(utf8);
    for (char& c : cp) {
        auto const byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)
            c = static_cast<char>(0xB8);
    }
    return platform::cp1251_to_utf8(cp);
}

}

Motion motion_for_subject(std::string_view subject)
{
    std::string const lower = lower_case(subject);
    for (auto const& entry : lessons) {
        for (auto const keyword : entry.keywords) {
            if (!keyword.empty() && lower.find(keyword) != std::string::npos)
                return entry.lesson.motion;
        }
    }
    return Motion::BackStroking;
}

const Lesson& lesson_for(Motion motion)
{
    for (auto const& entry : lessons) {
        if (entry.lesson.motion == motion)
            return entry.lesson;
    }
    return lessons.back().lesson;
}

std::string lesson_text(const Lesson& lesson)
{
    std::string text(lesson.title);
    for (auto const& step : lesson.steps) {
        text += '\n';
        text += step.speech;
        text += '\n';
        text += step.strip;
    }
    return text;
}

}
