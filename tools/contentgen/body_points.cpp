#include "body_points.h"

#include "russian_text.h"

#include <algorithm>
#include <array>

namespace contentgen {

namespace {

constexpr std::array<BodyPoint, 55> points { {
    { "бай-хуэй", BodyArea::Crown },
    { "фэн-чи", BodyArea::Occiput },
    { "фэн-фу", BodyArea::Occiput },
    { "ань-мянь", BodyArea::Occiput },
    { "инь-тан", BodyArea::Face },
    { "тай-ян", BodyArea::Face },
    { "цзань-чжу", BodyArea::Face },
    { "цзин-мин", BodyArea::Face },
    { "сы-бай", BodyArea::Face },
    { "ин-сян", BodyArea::Face },
    { "би-тун", BodyArea::Face, "шан-ин-сян" },
    { "жэнь-чжун", BodyArea::Face },
    { "цзя-чэ", BodyArea::Face },
    { "ся-гуань", BodyArea::Face },
    { "чэн-цзян", BodyArea::Face },
    { "тянь-чжу", BodyArea::Neck },
    { "да-чжуй", BodyArea::Neck },
    { "цзянь-цзин", BodyArea::Neck },
    { "дин-чуань", BodyArea::Back },
    { "фэн-мэнь", BodyArea::Back },
    { "фэй-шу", BodyArea::Back },
    { "гао-хуан", BodyArea::Back },
    { "шэнь-шу", BodyArea::Loin },
    { "да-чан-шу", BodyArea::Loin },
    { "цзянь-вай-шу", BodyArea::Back },
    { "тянь-цзун", BodyArea::Back },
    { "тянь-ту", BodyArea::Chest },
    { "шань-чжун", BodyArea::Chest },
    { "чжун-фу", BodyArea::Chest },
    { "тянь-шу", BodyArea::Belly },
    { "ци-хай", BodyArea::Belly },
    { "хэ-гу", BodyArea::Hand },
    { "лао-гун", BodyArea::Hand },
    { "ян-си", BodyArea::Hand },
    { "шао-шан", BodyArea::Hand },
    { "юй-цзи", BodyArea::Hand },
    { "тай-юань", BodyArea::Hand },
    { "шэнь-мэнь", BodyArea::Hand },
    { "хоу-си", BodyArea::Hand },
    { "нэй-гуань", BodyArea::Forearm },
    { "ле-цюэ", BodyArea::Forearm },
    { "кун-цзуй", BodyArea::Forearm },
    { "чи-цзэ", BodyArea::Forearm },
    { "цюй-чи", BodyArea::Forearm },
    { "цзу-сань-ли", BodyArea::Leg },
    { "сань-инь-цзяо", BodyArea::Leg },
    { "фэн-лун", BodyArea::Leg },
    { "чэн-шань", BodyArea::Leg },
    { "вэй-чжун", BodyArea::Leg },
    { "ян-лин-цюань", BodyArea::Leg },
    { "кунь-лунь", BodyArea::Foot },
    { "тай-чун", BodyArea::Foot },
    { "юн-цюань", BodyArea::Foot },
    { "нэй-тин", BodyArea::Foot },
    { "чжао-хай", BodyArea::Foot },
} };

}

std::span<const BodyPoint> body_points()
{
    return points;
}

const BodyPoint* body_point_named(std::string_view lower_word)
{
    if (lower_word.empty())
        return nullptr;
    auto const it = std::find_if(points.begin(), points.end(),
        [&](const BodyPoint& point) { return point.name == lower_word || point.other_name == lower_word; });
    return it == points.end() ? nullptr : &*it;
}

std::vector<const BodyPoint*> body_points_named_in(std::string_view utf8_text)
{
    std::vector<const BodyPoint*> named;
    for (auto const& word : words_of(lower_case(utf8_text))) {
        BodyPoint const* point = body_point_named(word);
        if (point && std::find(named.begin(), named.end(), point) == named.end())
            named.push_back(point);
    }
    return named;
}

}
