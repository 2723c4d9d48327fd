/*
 * Fits a fixed-size image into a window, centred at the largest size of its aspect that fits or,
 * under WholeMultiple, a whole multiple of it, and scales pixels into a target buffer.
 * set_window_size builds the picture rectangle and per-column and per-row taps: the image pixel
 * each window position shows and, for Sharp enlarging, how much of the previous pixel blends in at
 * an edge. Every other method reads those taps, so set_window_size must run first and again after
 * any size or filter change.
 */
#include "platform/image_scaler.h"

#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// `previous` and `current` mixed, `previous` taking weight/256 of the result.
inline Pixel mix(Pixel previous, Pixel current, std::uint32_t weight)
{
    // Red and blue share one word and green is apart, so each channel's product stays in its own
    // bytes. Weight 64 over red 200 and 100 gives (12800 + 19200) >> 8 = 125; the top byte comes
    // out zero.
    std::uint32_t const rest = 256 - weight;
    std::uint32_t const red_blue = (((previous & 0xFF00FFu) * weight + (current & 0xFF00FFu) * rest) >> 8) & 0xFF00FFu;
    std::uint32_t const green = (((previous & 0x00FF00u) * weight + (current & 0x00FF00u) * rest) >> 8) & 0x00FF00u;
    return red_blue | green;
}

}

void ImageScaler::set_window_size(int width, int height, ScaleFilter filter)
{
    // Sizes below one become one, so later divisions never see zero. An empty tap list forces the
    // first build.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_window_width && height == m_window_height && filter == m_filter && !m_columns.empty())
        return;
    m_window_width = width;
    m_window_height = height;
    m_filter = filter;

    // The largest picture of the image's aspect that fits, sides rounded to
    // the nearest pixel.
    int picture_width = width;
    int picture_height = height;
    // Cross products pick the limiting side: a 320×240 image in 800×700 gives 192000 ≤ 224000, so
    // the width stays and the height is (384000 + 320) / 640 = 600.
    if (width * m_image_height <= height * m_image_width)
        picture_height = std::max(1, (width * m_image_height * 2 + m_image_width) / (2 * m_image_width));
    else
        picture_width = std::max(1, (height * m_image_width * 2 + m_image_height) / (2 * m_image_height));
    if (filter == ScaleFilter::WholeMultiple) {
        // The same window takes min(2, 2) = 2, a 640×480 picture. A window smaller than the image
        // gives 0 and keeps the fitted size.
        int const multiple = std::min(width / m_image_width, height / m_image_height);
        if (multiple >= 1) {
            picture_width = m_image_width * multiple;
            picture_height = m_image_height * multiple;
        }
    }
    // Leftover space is halved rounding down, so an odd pixel goes to the right or bottom bar.
    int const left = (width - picture_width) / 2;
    int const top = (height - picture_height) / 2;
    m_picture = { left, top, left + picture_width, top + picture_height };

    bool const mix = filter == ScaleFilter::Sharp;
    make_taps(m_image_width, picture_width, mix, m_columns, m_column_starts);
    make_taps(m_image_height, picture_height, mix, m_rows, m_row_starts);
    m_mixes_columns = std::any_of(m_columns.begin(), m_columns.end(), [](Tap t) { return t.previous_weight != 0; });
    // Cached rows take the new width and are marked as holding no image row.
    for (auto& row : m_mixed)
        row.assign(static_cast<std::size_t>(picture_width), black_pixel);
    m_mixed_source = { -1, -1 };
}

// starts[x] is floor(x × picture / image), the first position of image pixel x, and starts[image]
// is the picture size. Enlarging 3 to 4 gives starts 0, 1, 2, 4. Position 1 opens pixel 1 with
// remainder 4 mod 3 = 1, so it blends pixel 0 at (256 + 1) / 3 = 85. Position 2 blends pixel 1 at
// 171.
void ImageScaler::make_taps(int image_size, int picture_size, bool mix, std::vector<Tap>& taps,
    std::vector<std::int32_t>& starts)
{
    starts.resize(static_cast<std::size_t>(image_size) + 1);
    for (int x = 0; x <= image_size; ++x)
        starts[x] = static_cast<std::int32_t>(static_cast<long long>(x) * picture_size / image_size);
    taps.resize(static_cast<std::size_t>(picture_size));
    int x = 0;
    for (int column = 0; column < picture_size; ++column) {
        // When shrinking, several pixels may start at one position; the last of them is shown.
        while (x + 1 < image_size && starts[x + 1] <= column)
            ++x;
        Tap tap { x, x, 0 };
        // Enlarged, a column holds at most one edge between image pixels: the
        // one at the start of its span. Mixed in, it takes the share of the
        // column that lies before that edge.
        long long const edge = static_cast<long long>(x) * picture_size % image_size;
        if (mix && picture_size > image_size && x > 0 && column == starts[x] && edge != 0) {
            tap.previous = x - 1;
            tap.previous_weight = static_cast<std::uint32_t>((edge * 256 + image_size / 2) / image_size);
        }
        taps[column] = tap;
    }
}

// The side bars span only the picture's rows, and the top and bottom bars span the whole width. A
// bar is empty where the picture touches that side.
std::array<Rect, 4> ImageScaler::bars() const
{
    Rect const p = m_picture;
    return { Rect { 0, p.top, p.left, p.bottom }, Rect { p.right, p.top, m_window_width, p.bottom },
        Rect { 0, 0, m_window_width, p.top }, Rect { 0, p.bottom, m_window_width, m_window_height } };
}

// The result runs from the first position of the area's first pixel to the start of the pixel
// after it. It takes one more position when that position blends in the area's last pixel. The
// bound check comes first, since starts at the image's right edge is one past the last tap.
Rect ImageScaler::window_area(Rect image_area) const
{
    Rect const area = image_area.intersected({ 0, 0, m_image_width, m_image_height });
    if (area.is_empty())
        return {};
    // A window column starting at an image edge also mixes in the pixel before that edge.
    int const right = std::min(m_picture.width(),
        m_column_starts[area.right] + (area.right < m_image_width && m_columns[m_column_starts[area.right]].previous_weight ? 1 : 0));
    int const bottom = std::min(m_picture.height(),
        m_row_starts[area.bottom] + (area.bottom < m_image_height && m_rows[m_row_starts[area.bottom]].previous_weight ? 1 : 0));
    return { m_picture.left + m_column_starts[area.left], m_picture.top + m_row_starts[area.top],
        m_picture.left + right, m_picture.top + bottom };
}

// Points outside the picture clamp to its nearest edge, so any point yields an image pixel.
Point ImageScaler::to_image(Point window) const
{
    int const column = std::clamp(window.x - m_picture.left, 0, m_picture.width() - 1);
    int const row = std::clamp(window.y - m_picture.top, 0, m_picture.height() - 1);
    return { m_columns[column].source, m_rows[row].source };
}

// Gives the middle of a pixel's span: starts 2 and 5 give 2 + (4 − 2) / 2 = 3. A pixel left
// without a span by shrinking gives its start.
Point ImageScaler::to_window(Point image) const
{
    auto middle = [](const std::vector<std::int32_t>& starts, int at, int size) {
        int const first = starts[at];
        int const last = std::max(first, starts[at + 1] - 1);
        return std::min(first + (last - first) / 2, size - 1);
    };
    int const x = std::clamp(image.x, 0, m_image_width - 1);
    int const y = std::clamp(image.y, 0, m_image_height - 1);
    return { m_picture.left + middle(m_column_starts, x, m_picture.width()),
        m_picture.top + middle(m_row_starts, y, m_picture.height()) };
}

void ImageScaler::scale_row(const Pixel* source, Pixel* out, int from, int to) const
{
    const Tap* taps = m_columns.data();
    if (!m_mixes_columns) {
        for (int column = from; column < to; ++column)
            out[column] = source[taps[column].source];
        return;
    }
    for (int column = from; column < to; ++column) {
        Tap const tap = taps[column];
        out[column] = mix(source[tap.previous], source[tap.source], tap.previous_weight);
    }
}

// A blended row needs rows n − 1 and n, and parity puts them in different slots, so the next
// blended row often finds one already scaled. Only positions from..to are filled.
const Pixel* ImageScaler::mixed_row(const Bitmap& image, int source_row, int from, int to)
{
    // Two consecutive image rows never share a slot.
    std::size_t const slot = static_cast<std::size_t>(source_row & 1);
    if (m_mixed_source[slot] != source_row) {
        scale_row(image.scanline(source_row), m_mixed[slot].data(), from, to);
        m_mixed_source[slot] = source_row;
    }
    return m_mixed[slot].data();
}

// target holds the whole window at pitch pixels per row. Only the window rectangle that image_area
// affects is written.
void ImageScaler::scale(const Bitmap& image, Rect image_area, Pixel* target, std::size_t pitch)
{
    assert(image.width() == m_image_width && image.height() == m_image_height);
    Rect const area = image_area.intersected(image.rect());
    if (area.is_empty())
        return;
    Pixel* const origin = target + static_cast<std::size_t>(m_picture.top) * pitch + m_picture.left;
    if (is_native()) {
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(origin + y * pitch + area.left, image.scanline(y) + area.left,
                static_cast<std::size_t>(area.width()) * sizeof(Pixel));
        return;
    }

    Rect const window = window_area(area);
    int const from = window.left - m_picture.left;
    int const to = window.right - m_picture.left;
    std::size_t const row_bytes = static_cast<std::size_t>(to - from) * sizeof(Pixel);
    // Rows cached by an earlier call may hold other columns.
    m_mixed_source = { -1, -1 };
    const Pixel* plain_row = nullptr;
    int plain_source = -1;
    for (int row = window.top - m_picture.top; row < window.bottom - m_picture.top; ++row) {
        Tap const tap = m_rows[row];
        Pixel* const out = origin + static_cast<std::size_t>(row) * pitch;
        if (tap.previous_weight == 0) {
            // A row that shows one image row: scaled across once, then copied.
            if (tap.source == plain_source)
                std::memcpy(out + from, plain_row + from, row_bytes);
            else
                scale_row(image.scanline(tap.source), out, from, to);
            // The output row just written is copied for following rows that show the same image
            // row.
            plain_source = tap.source;
            plain_row = out;
            continue;
        }
        const Pixel* const previous = mixed_row(image, tap.previous, from, to);
        const Pixel* const current = mixed_row(image, tap.source, from, to);
        for (int column = from; column < to; ++column)
            out[column] = mix(previous[column], current[column], tap.previous_weight);
        // A blended row ends the run, so the next plain row is scaled anew.
        plain_source = -1;
    }
}

}
