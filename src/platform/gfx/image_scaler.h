#pragma once

#include "platform/geometry.h"
#include "platform/gfx/color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Bitmap;

// How the 800×600 image is enlarged on a larger window.
enum class ScaleFilter {
    // The picture fills the window with its aspect kept. Each image pixel
    // covers a whole number of window pixels; where two image pixels meet
    // inside one window pixel, that pixel mixes them in the shares they cover.
    // Text and one-pixel lines stay sharp at any scale.
    Sharp,
    // The largest whole multiple of 800×600 that fits; plain pixel copies and
    // wider black bars.
    WholeMultiple,
};

// Where an image (the 800×600 front surface) lies in a window of any size, how
// window and image pixels map to each other, and the scaling of changed image
// areas into the window's pixels. The tables are made when the window size
// changes; mapping and scaling allocate nothing.
//
// Image column x covers the window columns [start(x), start(x + 1)) of the
// picture, start(x) = floor(x × picture width / image width); rows likewise. Window
// pixels map back to the image pixel whose span holds them, and an image pixel
// maps to the middle of its span, so the two directions agree exactly whenever
// the picture is at least as large as the image.
class ImageScaler {
public:
    explicit ImageScaler(int image_width = 800, int image_height = 600)
        : m_image_width(image_width)
        , m_image_height(image_height)
    {
        set_window_size(image_width, image_height, ScaleFilter::Sharp);
    }

    int image_width() const { return m_image_width; }
    int image_height() const { return m_image_height; }

    // Lays the picture out anew; allocates only when the size or filter changes.
    void set_window_size(int width, int height, ScaleFilter filter);

    int window_width() const { return m_window_width; }
    int window_height() const { return m_window_height; }
    ScaleFilter filter() const { return m_filter; }
    // Where the picture lies in the window.
    Rect picture() const { return m_picture; }
    // The black bars around the picture: left, right, top, bottom (some empty).
    std::array<Rect, 4> bars() const;
    bool is_native() const
    {
        return m_picture.width() == m_image_width && m_picture.height() == m_image_height;
    }

    // The window pixels whose colour depends on the given image pixels.
    Rect window_area(Rect image_area) const;

    // A window pixel to the image pixel it shows; outside the picture, the
    // nearest image pixel on its edge.
    Point to_image(Point window) const;
    // An image pixel to the window pixel in the middle of its span.
    Point to_window(Point image) const;

    // Writes window_area(image_area) of the window's pixels from `image`.
    // `target` is the window's top-left pixel, `pitch` its row length in pixels.
    void scale(const Bitmap& image, Rect image_area, Pixel* target, std::size_t pitch);

private:
    // A window column (or row) of the picture: the image column it shows, and
    // the share (0..255 of 256) of the column before it, mixed in where the two meet.
    struct Tap {
        std::int32_t source { 0 };
        std::int32_t previous { 0 };
        std::uint32_t previous_weight { 0 };
    };

    static void make_taps(int image_size, int picture_size, bool mix, std::vector<Tap>& taps,
        std::vector<std::int32_t>& starts);
    const Pixel* scaled_row(const Bitmap& image, int source_row, int from, int to);

    int m_image_width;
    int m_image_height;
    int m_window_width { 0 };
    int m_window_height { 0 };
    ScaleFilter m_filter { ScaleFilter::Sharp };
    Rect m_picture;
    bool m_mixes_columns { false };
    std::vector<Tap> m_columns;
    std::vector<Tap> m_rows;
    std::vector<std::int32_t> m_column_starts; // one more than the image's columns
    std::vector<std::int32_t> m_row_starts; // one more than the image's rows
    // The image column of each window column, and the share of the previous
    // one, once for each byte of a window row.
    std::vector<std::int32_t> m_column_sources;
    std::vector<std::uint16_t> m_column_weights;
    // The last two image rows scaled across (even and odd), and the row being
    // scaled before its columns are mixed, after a pad pixel.
    std::array<std::vector<Pixel>, 2> m_scaled;
    std::array<int, 2> m_scaled_source { -1, -1 };
    std::vector<Pixel> m_gathered;
};

}
