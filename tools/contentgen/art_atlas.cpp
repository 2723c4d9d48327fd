// The body atlas: a figure seen from the front (left half) and from the back
// (right half), drawn so that its parts lie under the atlas regions; the
// same picture with every part lit, with four small lit spots in its top-left
// corner; and the back arrow.

#include "art_common.h"
#include "art_families.h"
#include "art_feet.h"
#include "art_figures.h"
#include "art_hands.h"

#include "content/atlas_regions.h"

#include <array>
#include <functional>
#include <numbers>
#include <vector>

namespace contentgen::art {

namespace {

using content::Slot;
using platform::Rect;

enum class View {
    Front,
    Back,
};

enum class Shade {
    Plain,
    Lit,
};

struct ViewGeometry {
    View view;
    double cx;
    double head_cy;
    double head_rx;
    double head_ry;
    double arm_drop; // the hands hang this much lower
    double knee_lift;
};

constexpr ViewGeometry front_view { View::Front, 268.5, 146, 22, 28.5, 0, 0 };
constexpr ViewGeometry back_view { View::Back, 609.5, 143, 23, 26.5, 3, 3 };

// The four small regions (47 to 50): where they lie on the screen and where
// their lit picture sits in the top-left corner of atlas2.bmp.
struct Spot {
    Rect screen;
    Rect corner;
};
std::array<Spot, 4> small_spots()
{
    std::array<Spot, 4> spots {};
    for (std::size_t i = 0; i < spots.size(); ++i)
        spots[i] = { content::atlas_regions[content::last_hand_region + 1 + i].place,
            content::small_region_pictures[i] };
    return spots;
}

constexpr Rect back_arrow_cell = content::AtlasBackPlace;

// ---- The figure ----------------------------------------------------------------

// An ellipse about (x, y) turned by `angle` radians.
void tilted_ellipse(cairo_t* cr, double x, double y, double angle, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    ellipse(cr, 0, 0, rx, ry);
    cairo_restore(cr);
}

// Head, neck and torso.
void add_trunk(std::vector<Piece>& pieces, const ViewGeometry& g)
{
    double const cx = g.cx;
    pieces.push_back([=](cairo_t* cr) { ellipse(cr, cx, g.head_cy, g.head_rx, g.head_ry); });
    pieces.push_back([=](cairo_t* cr) { capsule(cr, { cx, g.head_cy + 18 }, 21, { cx, 184 }, 26); });
    pieces.push_back([=](cairo_t* cr) {
        std::array<Pt, 18> const torso { {
            { cx - 11, 174 },
            { cx - 34, 182 },
            { cx - 44, 190 },
            { cx - 34, 207 },
            { cx - 34, 222 },
            { cx - 25, 247 },
            { cx - 38, 272 },
            { cx - 41, 292 },
            { cx - 14, 306 },
            { cx + 14, 306 },
            { cx + 41, 292 },
            { cx + 38, 272 },
            { cx + 25, 247 },
            { cx + 34, 222 },
            { cx + 34, 207 },
            { cx + 44, 190 },
            { cx + 34, 182 },
            { cx + 11, 174 },
        } };
        smooth_path(cr, torso, true);
    });
}

// The hand at the end of the arm held out to the side, palm forwards, the
// thumb up; seen from behind, its back.
HandPose atlas_hand(const ViewGeometry& g, double side)
{
    double const scale = 0.245;
    Pt const wrist { g.cx + side * 129, 199.5 + g.arm_drop };
    return { wrist.x + side * 42 * scale, wrist.y, scale, side * std::numbers::pi / 2,
        side < 0 ? Thumb::Right : Thumb::Left, g.view == View::Front ? HandFace::Palm : HandFace::Back, 0 };
}

// The foot at the end of the shin, seen from the front or from behind, the
// big toe towards the middle.
FootPose atlas_foot(const ViewGeometry& g, double side)
{
    return { g.cx + side * 64, 438, 0.44, -side * 0.25,
        g.view == View::Front ? FootView::Front : FootView::Back, side < 0 ? Toes::Right : Toes::Left };
}

// Shoulder, upper arm, forearm, hand, fingers and thumb of one side (-1 left, 1 right).
void add_arm(std::vector<Piece>& pieces, const ViewGeometry& g, double side)
{
    double const cx = g.cx;
    double const drop = g.arm_drop;
    pieces.push_back([=](cairo_t* cr) { ellipse(cr, cx + side * 38, 194, 12.5, 12.5); });
    pieces.push_back([=](cairo_t* cr) {
        capsule(cr, { cx + side * 36, 193 }, 24, { cx + side * 86, 194 + drop / 2 }, 19);
    });
    pieces.push_back([=](cairo_t* cr) {
        capsule(cr, { cx + side * 86, 194 + drop / 2 }, 19, { cx + side * 128, 199 + drop }, 13);
    });
    for (Piece& piece : hand(atlas_hand(g, side)))
        pieces.push_back(std::move(piece));
}

// Thigh, shin, calf and foot of one side; the foot is seen from the front or from behind.
void add_leg(std::vector<Piece>& pieces, const ViewGeometry& g, double side)
{
    double const cx = g.cx;
    double const knee_y = 368 - g.knee_lift;
    pieces.push_back([=](cairo_t* cr) {
        capsule(cr, { cx + side * 22, 292 }, 44, { cx + side * 45, knee_y }, 28);
    });
    pieces.push_back([=](cairo_t* cr) {
        capsule(cr, { cx + side * 45, knee_y }, 28, { cx + side * 63, 437 }, 14);
    });
    pieces.push_back(
        [=](cairo_t* cr) { tilted_ellipse(cr, cx + side * 51, knee_y + 26, -side * 0.26, 13, 25); });
    for (Piece& piece : foot(atlas_foot(g, side)))
        pieces.push_back(std::move(piece));
}

// The silhouette as separate pieces, each one closed path; filled one by one
// they make the whole figure.
std::vector<Piece> silhouette(const ViewGeometry& g)
{
    std::vector<Piece> pieces;
    add_trunk(pieces, g);
    for (double side : { -1.0, 1.0 }) {
        add_arm(pieces, g, side);
        add_leg(pieces, g, side);
    }
    return pieces;
}

struct FigureColors {
    Rgb outline;
    Rgb light;
    Rgb shade;
    Rgb detail;
    Rgb hair;
};

FigureColors figure_colors(Shade shade)
{
    if (shade == Shade::Plain)
        return { rgb8(70, 38, 20), rgb8(246, 214, 178), rgb8(206, 150, 112), rgb8(140, 86, 58),
            rgb8(84, 50, 30) };
    return { rgb8(200, 82, 20), rgb8(255, 238, 160), rgb8(250, 160, 70), rgb8(170, 70, 20),
        rgb8(150, 70, 22) };
}

// The lines between the fingers, the knuckles and the toes, in the figure's colours.
void draw_hand_and_foot_details(cairo_t* cr, const ViewGeometry& g, const FigureColors& colors)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_color(cr, colors.detail, 0.9);
    cairo_set_line_width(cr, 0.9);
    for (double side : { -1.0, 1.0 }) {
        HandPose const pose = atlas_hand(g, side);
        for (double x : { -13.0, 1.5, 16.0 })
            stroke_line(cr, hand_point(pose, x, -24), hand_point(pose, x, -62));
        if (pose.face == HandFace::Palm)
            stroke_curve(cr, hand_point(pose, -26, -4), hand_point(pose, -14, 16), hand_point(pose, -8, 40));
        else
            stroke_curve(cr, hand_point(pose, -24, -18), hand_point(pose, 0, -23), hand_point(pose, 26, -16));
        FootPose const foot_pose = atlas_foot(g, side);
        if (foot_pose.view == FootView::Front) {
            for (double x : { -18.0, -9.5, 0.0, 10.5 })
                stroke_line(cr, foot_point(foot_pose, x, 50), foot_point(foot_pose, x, 60));
        } else {
            stroke_curve(cr, foot_point(foot_pose, -5, -2), foot_point(foot_pose, -3, 16),
                foot_point(foot_pose, -4, 34));
            stroke_curve(
                cr, foot_point(foot_pose, 5, -2), foot_point(foot_pose, 3, 16), foot_point(foot_pose, 4, 34));
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_front_details(cairo_t* cr, const ViewGeometry& g, const FigureColors& colors)
{
    double const cx = g.cx;
    double const hy = g.head_cy;
    // Hair.
    cairo_save(cr);
    ellipse(cr, cx, hy, g.head_rx, g.head_ry);
    cairo_clip(cr);
    cairo_move_to(cr, cx - 30, hy - 40);
    cairo_line_to(cr, cx + 30, hy - 40);
    cairo_line_to(cr, cx + 30, hy - 2);
    cairo_curve_to(cr, cx + 20, hy - 12, cx + 14, hy - 20, cx, hy - 19);
    cairo_curve_to(cr, cx - 14, hy - 20, cx - 20, hy - 12, cx - 30, hy - 2);
    cairo_close_path(cr);
    set_color(cr, colors.hair);
    cairo_fill(cr);
    cairo_restore(cr);
    // Ears, brows, eyes, nose, mouth.
    for (double side : { -1.0, 1.0 }) {
        ellipse(cr, cx + side * (g.head_rx + 1), hy + 1, 3.5, 7);
        set_color(cr, colors.shade);
        cairo_fill(cr);
        ellipse(cr, cx + side * 9, hy - 4, 3.6, 2);
        set_color(cr, rgb8(60, 36, 24));
        cairo_fill(cr);
        stroke_curve(cr, { cx + side * 4, hy - 9 }, { cx + side * 9, hy - 11.5 }, { cx + side * 14, hy - 9 });
    }
    set_color(cr, colors.hair);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    set_color(cr, colors.detail);
    cairo_set_line_width(cr, 1.2);
    stroke_curve(cr, { cx - 1, hy - 3 }, { cx + 2, hy + 6 }, { cx - 1, hy + 9 });
    stroke_curve(cr, { cx - 4, hy + 9.5 }, { cx, hy + 11.5 }, { cx + 4, hy + 9.5 });
    cairo_stroke(cr);
    stroke_curve(cr, { cx - 7, hy + 16 }, { cx, hy + 19.5 }, { cx + 7, hy + 16 });
    set_color(cr, rgb8(170, 70, 60));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // Body lines.
    set_color(cr, colors.detail, 0.75);
    cairo_set_line_width(cr, 1.1);
    for (double side : { -1.0, 1.0 }) {
        stroke_curve(
            cr, { cx + side * 5, 188 }, { cx + side * 18, 184 }, { cx + side * 33, 187 }); // collarbone
        stroke_curve(cr, { cx + side * 31, 203 }, { cx + side * 22, 220 }, { cx + side * 4, 214 }); // chest
        stroke_curve(cr, { cx + side * 34, 270 }, { cx + side * 20, 290 }, { cx + side * 6, 302 }); // groin
        stroke_curve(cr, { cx + side * 38, 358 }, { cx + side * 45, 372 }, { cx + side * 52, 358 }); // knee
        stroke_curve(cr, { cx + side * 80, 188 }, { cx + side * 86, 195 }, { cx + side * 80, 201 }); // elbow
    }
    stroke_line(cr, { cx, 196 }, { cx, 216 });
    stroke_line(cr, { cx, 226 }, { cx, 244 });
    cairo_stroke(cr);
    ellipse(cr, cx, 251, 1.8, 2.3);
    set_color(cr, colors.detail);
    cairo_fill(cr);
}

// Ears, and hair over the whole back of the head down to the nape.
void draw_back_of_head(cairo_t* cr, const ViewGeometry& g, const FigureColors& colors)
{
    double const cx = g.cx;
    double const hy = g.head_cy;
    for (double side : { -1.0, 1.0 }) {
        ellipse(cr, cx + side * (g.head_rx + 1), hy + 2, 3.5, 7);
        set_color(cr, colors.shade);
        cairo_fill(cr);
    }
    cairo_save(cr);
    ellipse(cr, cx, hy, g.head_rx, g.head_ry);
    cairo_clip(cr);
    cairo_move_to(cr, cx - 30, hy - 40);
    cairo_line_to(cr, cx + 30, hy - 40);
    cairo_line_to(cr, cx + 30, hy + 14);
    cairo_curve_to(cr, cx + 16, hy + 20, cx + 8, hy + 24, cx, hy + 22);
    cairo_curve_to(cr, cx - 8, hy + 24, cx - 16, hy + 20, cx - 30, hy + 14);
    cairo_close_path(cr);
    set_color(cr, colors.hair);
    cairo_fill(cr);
    cairo_restore(cr);
    set_color(cr, colors.detail, 0.5);
    cairo_set_line_width(cr, 1);
    for (int strand = -2; strand <= 2; ++strand) {
        stroke_curve(
            cr, { cx + strand * 6.0, hy - 24 }, { cx + strand * 9.0, hy }, { cx + strand * 7.0, hy + 18 });
    }
    cairo_stroke(cr);
}

// Spine with its vertebrae, from the neck to the sacrum.
void draw_spine(cairo_t* cr, double cx, const FigureColors& colors)
{
    set_color(cr, colors.detail, 0.85);
    cairo_set_line_width(cr, 1.2);
    stroke_line(cr, { cx, 170 }, { cx, 262 });
    cairo_stroke(cr);
    for (double y = 172; y < 258; y += 7) {
        stroke_line(cr, { cx - 2.5, y }, { cx + 2.5, y });
    }
    cairo_stroke(cr);
}

// Shoulder blade, muscles and folds of one side of the back (-1 left, 1 right).
void draw_back_side(cairo_t* cr, double cx, double side)
{
    cairo_move_to(cr, cx + side * 9, 188);
    cairo_curve_to(cr, cx + side * 20, 184, cx + side * 30, 186, cx + side * 29, 192);
    cairo_curve_to(cr, cx + side * 27, 206, cx + side * 20, 222, cx + side * 14, 226);
    cairo_curve_to(cr, cx + side * 10, 214, cx + side * 9, 200, cx + side * 9, 188);
    cairo_stroke(cr);
    stroke_curve(cr, { cx + side * 6, 176 }, { cx + side * 22, 180 }, { cx + side * 36, 186 }); // trapezius
    stroke_curve(cr, { cx + side * 8, 236 }, { cx + side * 14, 248 }, { cx + side * 22, 255 }); // loin
    ellipse(cr, cx + side * 9, 264, 1.5, 1.5); // dimple
    cairo_stroke(cr);
    stroke_curve(
        cr, { cx + side * 2, 300 }, { cx + side * 20, 310 }, { cx + side * 38, 298 }); // gluteal fold
    stroke_curve(
        cr, { cx + side * 38, 365 }, { cx + side * 45, 368 }, { cx + side * 53, 364 }); // knee crease
    stroke_curve(cr, { cx + side * 42, 378 }, { cx + side * 44, 398 }, { cx + side * 52, 412 }); // calf
    stroke_curve(cr, { cx + side * 80, 190 }, { cx + side * 84, 196 }, { cx + side * 80, 202 }); // elbow
    cairo_stroke(cr);
}

void draw_back_details(cairo_t* cr, const ViewGeometry& g, const FigureColors& colors)
{
    draw_back_of_head(cr, g, colors);
    draw_spine(cr, g.cx, colors);
    set_color(cr, colors.detail, 0.75);
    cairo_set_line_width(cr, 1.1);
    for (double side : { -1.0, 1.0 })
        draw_back_side(cr, g.cx, side);
    stroke_line(cr, { g.cx, 268 }, { g.cx, 304 });
    cairo_stroke(cr);
}

void draw_figure(cairo_t* cr, const ViewGeometry& g, Shade shade)
{
    FigureColors const colors = figure_colors(shade);
    std::vector<Piece> const pieces = silhouette(g);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (shade == Shade::Lit) {
        // A warm glow around the whole figure.
        for (Piece const& piece : pieces) {
            piece(cr);
        }
        glow_path(cr, palette::amber, 7, 0.8);
        cairo_new_path(cr);
    }
    // A soft shadow, then the outline, then the body over it.
    cairo_save(cr);
    cairo_translate(cr, 3, 4);
    for (Piece const& piece : pieces) {
        piece(cr);
        set_color(cr, palette::black, 0.12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (Piece const& piece : pieces) {
        piece(cr);
    }
    set_color(cr, colors.outline);
    cairo_set_line_width(cr, 3.6);
    cairo_stroke(cr);
    PatternHandle const skin(cairo_pattern_create_radial(g.cx - 10, 220, 20, g.cx, 260, 230));
    cairo_pattern_add_color_stop_rgb(skin.get(), 0, colors.light.r, colors.light.g, colors.light.b);
    cairo_pattern_add_color_stop_rgb(skin.get(), 1, colors.shade.r, colors.shade.g, colors.shade.b);
    for (Piece const& piece : pieces) {
        piece(cr);
        cairo_set_source(cr, skin.get());
        cairo_fill(cr);
    }
    if (g.view == View::Front)
        draw_front_details(cr, g, colors);
    else
        draw_back_details(cr, g, colors);
    draw_hand_and_foot_details(cr, g, colors);
    cairo_restore(cr);
}

// ---- The scene -------------------------------------------------------------------

void draw_backdrop(cairo_t* cr)
{
    Box const screen = box_of(content::ScreenRect);
    cairo_rectangle(cr, screen.x, screen.y, screen.w, screen.h);
    set_vertical_gradient(cr, screen, rgb8(66, 38, 24), palette::night);
    cairo_fill(cr);
    for (ViewGeometry const& g : { front_view, back_view }) {
        PatternHandle const light(cairo_pattern_create_radial(g.cx, 280, 20, g.cx, 290, 230));
        cairo_pattern_add_color_stop_rgba(light.get(), 0, 0.8, 0.5, 0.25, 0.35);
        cairo_pattern_add_color_stop_rgba(light.get(), 1, 0.8, 0.5, 0.25, 0);
        cairo_set_source(cr, light.get());
        cairo_rectangle(cr, 0, 60, screen.w, 430);
        cairo_fill(cr);
    }
    text_centered(cr, "Атлас тела", 452, 32, Face::SerifBoldItalic, 30, palette::black);
    text_centered(cr, "Атлас тела", 450, 30, Face::SerifBoldItalic, 30, palette::gold);
    text_centered(cr, "Наведите указатель на часть тела, щелчок откроет статью о ней", 450, 62, Face::Sans,
        12, palette::gold_light);
    text_centered(cr, "Вид спереди", front_view.cx, 96, Face::Serif, 15, palette::gold);
    text_centered(cr, "Вид сзади", back_view.cx, 96, Face::Serif, 15, palette::gold);
    draw_rule(cr, 150, 750, 489, palette::gold_dark);
}

void draw_back_arrow(cairo_t* cr, Look look)
{
    draw_arrow(cr, { 76, 462 }, { 76, 528 }, { 13, 495 }, look);
    Rgb const caption = look == Look::Pressed ? rgb8(255, 244, 214) : palette::ink;
    double const shift = look == Look::Pressed ? 1 : 0;
    text_centered(cr, "Назад", 53 + shift, 495 + shift, Face::SansBold, 10, caption);
}

struct AtlasState {
    Shade shade { Shade::Plain };
    Look back { Look::Idle };
};

void draw_atlas(cairo_t* cr, const Layer& backdrop, const AtlasState& state)
{
    backdrop.paint(cr);
    draw_figure(cr, front_view, state.shade);
    draw_figure(cr, back_view, state.shade);
    draw_back_arrow(cr, state.back);
}

// ---- The four small lit spots ------------------------------------------------------

void glow_spot(cairo_t* cr, double cx, double cy, double radius)
{
    PatternHandle const glow(cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius));
    cairo_pattern_add_color_stop_rgba(glow.get(), 0, 1, 0.85, 0.4, 0.95);
    cairo_pattern_add_color_stop_rgba(glow.get(), 1, 1, 0.6, 0.2, 0);
    cairo_set_source(cr, glow.get());
    cairo_paint(cr);
}

void draw_lit_nose(cairo_t* cr)
{
    double const cx = front_view.cx;
    double const hy = front_view.head_cy;
    glow_spot(cr, cx, hy + 4, 9);
    set_color(cr, rgb8(170, 60, 10));
    cairo_set_line_width(cr, 1.6);
    stroke_curve(cr, { cx - 1, hy - 3 }, { cx + 2, hy + 6 }, { cx - 1, hy + 9 });
    stroke_curve(cr, { cx - 4, hy + 9.5 }, { cx, hy + 11.5 }, { cx + 4, hy + 9.5 });
    cairo_stroke(cr);
}

// The heart as it lies in the chest, seen from the front: its base up and
// towards the middle, its apex down and to the person's left (the viewer's
// right), the great vessels rising from the base: the superior vena cava on
// the right, the pulmonary trunk, the arch of the aorta over them.
void draw_lit_heart(cairo_t* cr)
{
    double const cx = 279;
    double const cy = 210;
    glow_spot(cr, cx, cy, 14);
    Rgb const outline = rgb8(90, 14, 10);
    auto const vessel = [&](std::initializer_list<Pt> points, double width, Rgb color) {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (double w : { width + 1.6, width }) {
            auto it = points.begin();
            cairo_move_to(cr, it->x, it->y);
            for (++it; it != points.end(); ++it)
                cairo_line_to(cr, it->x, it->y);
            set_color(cr, w > width ? outline : color);
            cairo_set_line_width(cr, w);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    };
    vessel({ { cx - 5.5, cy - 4 }, { cx - 5.5, cy - 13 } }, 2.8, rgb8(70, 90, 170)); // vena cava
    vessel({ { cx + 1.5, cy - 4 }, { cx + 0.5, cy - 9 }, { cx - 2.5, cy - 12 } }, 2.6, rgb8(110, 120, 190)); // pulmonary trunk
    vessel({ { cx - 1.5, cy - 4 }, { cx - 1.5, cy - 11 }, { cx + 1.5, cy - 13.5 }, { cx + 5, cy - 12.5 },
               { cx + 6.5, cy - 8 } },
        2.8, rgb8(220, 70, 60)); // aorta
    cairo_move_to(cr, cx - 6, cy - 5);
    cairo_curve_to(cr, cx - 10.5, cy + 1, cx - 5, cy + 9, cx + 5, cy + 11.5);
    cairo_curve_to(cr, cx + 9.5, cy + 8, cx + 10.5, cy, cx + 7.5, cy - 5);
    cairo_curve_to(cr, cx + 3, cy - 8, cx - 2, cy - 8, cx - 6, cy - 5);
    cairo_close_path(cr);
    PatternHandle const shade(cairo_pattern_create_radial(cx - 2, cy - 2, 1, cx, cy, 13));
    cairo_pattern_add_color_stop_rgb(shade.get(), 0, 0.9, 0.36, 0.3);
    cairo_pattern_add_color_stop_rgb(shade.get(), 1, 0.62, 0.12, 0.1);
    cairo_set_source(cr, shade.get());
    cairo_fill_preserve(cr);
    set_color(cr, outline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The groove between the ventricles, from the base to beside the apex.
    set_color(cr, rgb8(250, 214, 140));
    cairo_set_line_width(cr, 1);
    stroke_curve(cr, { cx + 1, cy - 5.5 }, { cx + 0.5, cy + 2 }, { cx + 3.5, cy + 10 });
    cairo_stroke(cr);
}

void draw_lit_vertebrae(cairo_t* cr, double top, double bottom)
{
    double const cx = back_view.cx;
    for (double y = top; y + 4 <= bottom; y += 5.5) {
        rounded_rect(cr, { cx - 4, y, 8, 4.2 }, 1.5);
        set_color(cr, rgb8(255, 226, 130));
        cairo_fill_preserve(cr);
        set_color(cr, rgb8(170, 70, 20));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

void draw_lit_neck(cairo_t* cr)
{
    glow_spot(cr, back_view.cx, 170, 12);
    draw_lit_vertebrae(cr, 160.5, 180);
}

void draw_lit_sacrum(cairo_t* cr)
{
    double const cx = back_view.cx;
    glow_spot(cr, cx, 272, 17);
    polygon(cr, { { cx - 8, 260 }, { cx + 8, 260 }, { cx + 2, 286 }, { cx - 2, 286 } });
    set_color(cr, rgb8(255, 226, 130));
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(170, 70, 20));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double y : { 266.0, 272.0, 278.0 }) {
        ellipse(cr, cx - 3.5, y, 1, 1);
        ellipse(cr, cx + 3.5, y, 1, 1);
    }
    cairo_fill(cr);
}

}

void write_atlas_art(const std::string& graph_dir)
{
    Layer const backdrop(draw_backdrop);
    AtlasState const plain;
    Scene const plain_scene = [&](cairo_t* cr) { draw_atlas(cr, backdrop, plain); };
    auto const path = [&](Slot slot) { return graph_dir + std::string(content::slot_file(slot)); };
    save_bmp(render(content::ScreenRect, plain_scene), path(Slot::AtlasBackground));

    AtlasState lit;
    lit.shade = Shade::Lit;
    platform::Bitmap highlighted
        = render(content::ScreenRect, [&](cairo_t* cr) { draw_atlas(cr, backdrop, lit); });
    std::array<std::function<void(cairo_t*)>, 4> const spot_drawings { draw_lit_nose, draw_lit_heart,
        draw_lit_neck, draw_lit_sacrum };
    std::array<Spot, 4> const spots = small_spots();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        platform::Bitmap const spot = render(spots[i].screen, [&](cairo_t* cr) {
            draw_atlas(cr, backdrop, plain);
            spot_drawings[i](cr);
        });
        paste(highlighted, spots[i].corner.left, spots[i].corner.top, spot);
    }
    save_bmp(highlighted, path(Slot::AtlasFigure));

    std::vector<platform::Bitmap> bands;
    for (Look look : all_looks) {
        AtlasState state;
        state.back = look;
        bands.push_back(render(back_arrow_cell, [&](cairo_t* cr) { draw_atlas(cr, backdrop, state); }));
    }
    save_bmp(stack_down(bands), path(Slot::AtlasBack));
}

}
