#pragma once

// The points of point massage that the pages name and the maps label, each
// with the part of the body it lies on: a page that sends the reader to a
// map of that part promises that the map shows the point.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

enum class BodyArea {
    Crown, // the top of the head
    Occiput, // the back of the head and behind the ears
    Face,
    Neck, // the neck, the nape and the tops of the shoulders
    Back, // the back down to the shoulder blades' lower ends
    Loin, // the small of the back, beside the lumbar spine
    Chest,
    Belly,
    Hand, // up to the wrist crease
    Forearm, // the forearm and the elbow crease
    Leg, // the knee, the back of the knee and the shin
    Foot, // the ankle and the foot
};

struct BodyPoint {
    std::string_view name; // lower case, as the maps label it
    BodyArea area;
    std::string_view other_name {}; // another name the pages may use for the same point
};

std::span<const BodyPoint> body_points();

// The point a lower-case word names ("шан-ин-сян" names би-тун), if any.
const BodyPoint* body_point_named(std::string_view lower_word);

// The points a text names, each once, in the order of their first mention.
std::vector<const BodyPoint*> body_points_named_in(std::string_view utf8_text);

}
