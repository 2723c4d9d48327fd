#pragma once

// Body shapes and the marks drawn over them in the illustrations: arrows
// for the direction of a stroke, dots for points, labels and the caption.

#include "art_common.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen::art {

// A part of a body outline: one closed path. Filled one by one, the parts
// make the whole shape, and an outline drawn first shows only around it.
using Piece = std::function<void(cairo_t*)>;
using Pieces = std::vector<Piece>;

// Maps the nominal coordinates of a shape onto the picture: scaled by s about
// the origin (ox, oy).
struct Place {
    double ox { 0 };
    double oy { 0 };
    double s { 1 };

    Pt operator()(double x, double y) const { return { ox + x * s, oy + y * s }; }
    double operator()(double length) const { return length * s; }
};

namespace ink {
constexpr Rgb skin = rgb8(246, 212, 178);
constexpr Rgb skin_shade = rgb8(226, 178, 140);
constexpr Rgb outline = rgb8(112, 64, 40);
constexpr Rgb detail = rgb8(150, 96, 66);
constexpr Rgb hair = rgb8(96, 58, 34);
constexpr Rgb stroke = rgb8(186, 46, 26); // the main direction of a stroke
constexpr Rgb second = rgb8(36, 92, 170); // a second movement, shown beside the first
constexpr Rgb point = rgb8(214, 28, 28);
constexpr Rgb text = rgb8(60, 34, 18);
constexpr Rgb cloth = rgb8(120, 150, 170); // couch and rolls
constexpr Rgb wood = rgb8(150, 100, 60);
}

// Fills the parts with skin, with a thin outline around the whole.
void draw_body(cairo_t* cr, const Pieces& pieces, Rgb fill = ink::skin);

// ---- Shapes, each at its own place and scale ---------------------------------------

// A torso with its head and arms, down to the buttocks; the outline is the
// same from the front and from the back. `top` is the crown, `s` the scale
// (1: 290 pixels tall).
Pieces torso(double cx, double top, double s);
void torso_back_details(cairo_t* cr, double cx, double top, double s);
void torso_front_details(cairo_t* cr, double cx, double top, double s);

// A face from the front; (cx, cy) the middle of the face, `s` 1: 160 tall.
Pieces face_front(double cx, double cy, double s);
void face_front_details(cairo_t* cr, double cx, double cy, double s, bool hair = true);
// The back of a head with the neck.
Pieces head_back(double cx, double cy, double s);
void head_back_details(cairo_t* cr, double cx, double cy, double s);

// A leg from the side, lying on its back along the picture: the hip at the
// left, the front of the thigh up, the knee at nominal x 292 (the kneecap at
// y 116) and the shin running off to the right; nominal 1: 430 pixels long,
// 134 tall at the hip, 80 at the knee.
Pieces thigh_side(const Place& at);
void thigh_side_details(cairo_t* cr, const Place& at);

enum class FigureView {
    Front,
    Back,
};

// A standing figure from the front or from behind, arms a little away from
// the body, the palms forwards; `top` the crown, `s` 1: 250 tall. Its
// elbows are at nominal y 95, its knees at 182.
Pieces standing_figure(double cx, double top, double s, FigureView view);
// The hair, the folds of the groin or the buttocks, the knees, the hands and the feet.
void standing_figure_details(cairo_t* cr, double cx, double top, double s, FigureView view);

// ---- Lines -------------------------------------------------------------------------

// Adds a straight line, or a curve from a pulled towards c and ending at b,
// to the current path.
void stroke_line(cairo_t* cr, Pt a, Pt b);
void stroke_curve(cairo_t* cr, Pt a, Pt c, Pt b);

// ---- Marks -----------------------------------------------------------------------

// A smooth arrow through the points, head at the last one.
void arrow_through(cairo_t* cr, std::span<const Pt> points, Rgb color, double width = 3);
void arrow_through(cairo_t* cr, std::initializer_list<Pt> points, Rgb color, double width = 3);

// A spiral of `turns` turns growing from `radius` / 3 to `radius`, ending in
// an arrow head.
void spiral_arrow(cairo_t* cr, Pt centre, double radius, double turns, Rgb color);

// A point: a red dot with a white ring.
void point_mark(cairo_t* cr, Pt at, double radius = 4.5);

enum class Side {
    Left,
    Right,
};

// A label at `text_at` with a thin leader line to `target`; the text runs
// away from the line on the given side.
void label(cairo_t* cr, std::string_view utf8, Pt target, Pt text_at, Side side, double size = 11);

// A thin leader line like label()'s, for a second point of the same name.
void leader(cairo_t* cr, Pt from, Pt to);

// A point with its label.
void named_point(cairo_t* cr, std::string_view utf8, Pt at, Pt text_at, Side side, double size = 11);

// A word or line written on a drawing, with the box its letters take.
struct WrittenWord {
    std::string text; // UTF-8
    Box box;
};

// What `draw` writes with note() (and so with label() and named_point()), in
// order, drawn onto a scratch canvas of an illustration's size: the words a
// picture shows, for the pack's checks.
std::vector<WrittenWord> words_written(const std::function<void(cairo_t*)>& draw);

// Plain text with its left end (or, with Side::Right, its right end) at x.
void note(cairo_t* cr, std::string_view utf8, double x, double baseline, Side side, double size = 11,
    Rgb color = ink::text);

// The paper of an illustration and its caption, wrapped on up to two lines.
void illustration_paper(cairo_t* cr);
void illustration_caption(cairo_t* cr, std::string_view utf8);

// How a caption is set: the size and the lines.
struct CaptionLayout {
    double size { 14 };
    std::vector<std::string> lines;
};
CaptionLayout caption_layout(cairo_t* cr, std::string_view utf8);

// The lines a picture's caption is set in.
std::vector<std::string> caption_lines(std::string_view utf8);

// The key of an illustration: each line wrapped to the width of `box` on a
// pale panel, the size chosen so that all of them fit its height.
void draw_key(cairo_t* cr, std::span<const std::string_view> lines, Box box);

}
