#pragma once

// What the hands do in a technique clip: the part of the body shown, and
// for each step of the lesson one movement, repeated at its tempo while the
// step is spoken. Coordinates are those of the 320x240 clip frame.

#include "art_common.h"
#include "art_hands.h"
#include "clip_lessons.h"

#include <optional>
#include <vector>

namespace contentgen::clip {

using art::Pt;

inline constexpr int frame_width = 320;
inline constexpr int frame_height = 240;
inline constexpr double mirror_axis = frame_width / 2.0;

// The point хэ-гу on the back of the left hand the point-pressure clip shows.
inline constexpr Pt he_gu_point { 179.5, 92.2 };

enum class Body {
    Back, // the back from behind, head at the top
    ProneSide, // lying on the front, seen from the side
    Thigh, // a leg from the side, the hip at the left
    Hand, // the back of a left hand
    Head, // the back of the head with the neck and shoulders
    Abdomen, // the belly from the front
    Face,
    CouchSide, // lying on the front on a couch, seen from the side from further off, room for the masseur
};

enum class HandKind {
    Palm, // an open hand seen from the back
    Pointing, // the index finger on the skin
    Strikes, // two hands seen from the side striking in turn with the move's shape
    Grasp, // two hands across a muscle, fingers over its near side
    Masseur, // the whole masseur behind the couch, the palms on the patient's back
};

enum class Rhythm {
    Glide, // along the path once a stroke, lifted back to its start
    Loop, // round the path without a break
    Tap, // down onto each point of the path in turn, lifted between
    Knead, // at each point of the path in turn: grasp, lift, squeeze, let go
    Shake, // at each point of the path in turn, held and shaken
};

struct Move {
    std::vector<std::vector<Pt>> paths; // stroke k follows paths[k % size]
    double stroke_seconds { 2.0 }; // one stroke: the tempo
    Rhythm rhythm { Rhythm::Glide };
    HandKind hand { HandKind::Palm };
    bool mirrored { false }; // a second hand mirrors the first about the middle
    std::optional<double> fixed_angle; // else the hand points the way it moves
    double hand_scale { 0.36 };
    double forearm { 120 }; // as a HandPose's
    int beats { 1 }; // movements in one stroke (loops of a spiral, swings of a zigzag), counted on screen
    std::vector<std::vector<Pt>> arrows; // shown from this step on; the paths when empty
    std::vector<art::Box> forbidden; // places crossed out from this step on
    art::StrikeShape strike { art::StrikeShape::Fist }; // for Strikes
    // Kneading: how far the squeeze moves the first hand; the second moves
    // the other way, or the same way when `together`.
    Pt squeeze {};
    bool together { false };
    double shake { 0 }; // shaking: how far the hands swing, in pixels
    double shake_hz { 3.75 }; // and how often
    std::optional<Body> body; // drawn under this step instead of the script's
    // The shoulder the arm of the first hand hangs from (the second mirrors
    // it); without one the forearm is cut off after `forearm`.
    std::optional<Pt> shoulder;
};

struct Script {
    Body body { Body::Back };
    std::vector<Move> moves; // one a step of the lesson
};

Script script_for(Motion motion);

// The drawing a step is shown over.
inline Body body_of(const Script& script, const Move& move)
{
    return move.body.value_or(script.body);
}

// Where the hand is at `seconds` into a step that performs `move`.
struct HandPlace {
    Pt position;
    double angle { 0 }; // as a HandPose's: 0 with the fingers up
    double lift { 0 }; // 0 on the skin, 1 at the top of a lift
    double alpha { 1 };
    int stroke { 0 }; // strokes begun so far in the step, from 0
    int beat { 0 }; // movements begun so far in the step, from 0
    double beat_phase { 0 }; // how far the current movement has got, 0..1
    double along { 0 }; // how far a gliding hand has got along its path, 0..1
    double grip { 0 }; // kneading: 0 the hands open, 1 closed on the muscle
    double squeeze { 0 }; // kneading: how far the squeeze has got, 0..1
    Pt shaken {}; // shaking: where the swing has taken the hands from the position
};

HandPlace place_hand(const Move& move, double seconds);

// The point at `fraction` of the path's length and the direction there (radians).
std::pair<Pt, double> point_along(const std::vector<Pt>& points, double fraction);

Pt mirrored(Pt p);

}
