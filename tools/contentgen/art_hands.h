#pragma once

// Hands for the illustrations and the clips: an open hand seen from the
// palm or from the back, a hand pointing with its index finger, and the
// hand seen from the side in percussion (fist, cupped palm, edge of the
// palm, fingertips) and in vibration (the palm flat on the skin). Every hand
// has its thumb.

#include "art_figures.h"

namespace contentgen::art {

// Which side of the hand faces the viewer.
enum class HandFace {
    Palm,
    Back,
};

// Where the thumb lies before the hand is turned: a right hand seen from
// the back and a left hand seen from the palm have it on the left.
enum class Thumb {
    Left,
    Right,
};

// An open hand with fingers up before the rotation `angle` (radians,
// clockwise) about the middle of the palm (cx, cy). At s = 1 it is 90 pixels
// from the palm's middle to the tip of the middle finger; the forearm runs
// `forearm` nominal pixels down from there (0: cut at the wrist).
struct HandPose {
    double cx { 0 };
    double cy { 0 };
    double s { 1 };
    double angle { 0 };
    Thumb thumb { Thumb::Left };
    HandFace face { HandFace::Palm };
    double forearm { 150 };
    double curl { 0 }; // 0 the fingers straight, 1 bent round a grip
};

Pieces hand(const HandPose& pose);
// Creases of the palm, or knuckles, nails and tendons of the back.
void hand_details(cairo_t* cr, const HandPose& pose);
// Where the nominal point (x, y) of the hand (fingers up, thumb on the left,
// the palm's middle at the origin, 90 to the middle fingertip) lies on the picture.
Pt hand_point(const HandPose& pose, double x, double y);
// Where the tip of the thumb lies.
Pt thumb_tip_of(const HandPose& pose);

// Both, outline and fill first.
void draw_hand(cairo_t* cr, const HandPose& pose);

// The index finger stretched out and the other fingers folded, the thumb
// resting along them; the pose's angle turns the index finger from up.
// Seen from the back. (cx, cy) is the tip of the index finger.
void draw_pointing_hand(cairo_t* cr, const HandPose& pose);
// Where the wrist of that hand lies.
Pt pointing_wrist(const HandPose& pose);

enum class StrikeShape {
    Fist, // loosely clenched, striking with the little-finger side
    Cupped, // the palm hollowed into a cup
    Edge, // the edge of the open palm
    Fingertips, // the pads of the bent fingers
    Flat, // the whole palm lying on the skin, for vibration
};

// A hand striking downwards, seen from the side: forearm up, the striking
// surface at the bottom, (cx, cy) the middle of the striking part. A flat
// hand lies along the skin, its fingers to the left, the forearm rising to
// the right.
void draw_striking_hand(cairo_t* cr, StrikeShape shape, double cx, double cy, double s);

}
