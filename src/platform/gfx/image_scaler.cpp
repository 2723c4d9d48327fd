#include "platform/gfx/image_scaler.h"

#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELMORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VELMORA_VECTOR_CLONES
#endif

// Two rows mixed channel by channel, `previous` taking weight/256 of each
// result. Written over bytes in 16 bits so that it runs as vector code.
VELMORA_VECTOR_CLONES
void mix_rows(const Pixel* previous, const Pixel* current, std::uint16_t weight, Pixel* out, int count)
{
    auto const* a = reinterpret_cast<const std::uint8_t*>(previous);
    auto const* b = reinterpret_cast<const std::uint8_t*>(current);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    auto const rest = static_cast<std::uint16_t>(256 - weight);
    for (int i = 0; i < count * 4; ++i)
        o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * weight + b[i] * rest) >> 8);
}

// out[i] = source[index[i]]; AVX2 has a gather instruction for it.
VELMORA_VECTOR_CLONES
void gather(const Pixel* source, const std::int32_t* index, Pixel* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = source[index[i]];
}

// The same with a weight for every byte.
VELMORA_VECTOR_CLONES
void mix_rows_weighted(
    const Pixel* previous, const Pixel* current, const std::uint16_t* weights, Pixel* out, int count)
{
    auto const* a = reinterpret_cast<const std::uint8_t*>(previous);
    auto const* b = reinterpret_cast<const std::uint8_t*>(current);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    for (int i = 0; i < count * 4; ++i) {
        std::uint16_t const weight = weights[i];
        o[i] = static_cast<std::uint8_t>(
            static_cast<std::uint16_t>(a[i] * weight + b[i] * static_cast<std::uint16_t>(256 - weight)) >> 8);
    }
}

}

void ImageScaler::set_window_size(int width, int height, ScaleFilter filter)
{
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
    if (width * m_image_height <= height * m_image_width)
        picture_height = std::max(1, (width * m_image_height * 2 + m_image_width) / (2 * m_image_width));
    else
        picture_width = std::max(1, (height * m_image_width * 2 + m_image_height) / (2 * m_image_height));
    if (filter == ScaleFilter::WholeMultiple) {
        int const multiple = std::min(width / m_image_width, height / m_image_height);
        if (multiple >= 1) {
            picture_width = m_image_width * multiple;
            picture_height = m_image_height * multiple;
        }
    }
    int const left = (width - picture_width) / 2;
    int const top = (height - picture_height) / 2;
    m_picture = { left, top, left + picture_width, top + picture_height };

    bool const mix = filter == ScaleFilter::Sharp;
    make_taps(m_image_width, picture_width, mix, m_columns, m_column_starts);
    make_taps(m_image_height, picture_height, mix, m_rows, m_row_starts);
    m_mixes_columns
        = std::any_of(m_columns.begin(), m_columns.end(), [](Tap t) { return t.previous_weight != 0; });
    m_column_weights.resize(static_cast<std::size_t>(picture_width) * 4);
    for (int column = 0; column < picture_width; ++column)
        std::fill_n(m_column_weights.begin() + 4 * column, 4,
            static_cast<std::uint16_t>(m_columns[column].previous_weight));
    for (auto& row : m_scaled)
        row.assign(static_cast<std::size_t>(picture_width), black_pixel);
    m_gathered.assign(static_cast<std::size_t>(picture_width) + 1, black_pixel);
    m_column_sources.resize(static_cast<std::size_t>(picture_width));
    for (int column = 0; column < picture_width; ++column)
        m_column_sources[column] = m_columns[column].source;
    m_scaled_source = { -1, -1 };
}

void ImageScaler::make_taps(
    int image_size, int picture_size, bool mix, std::vector<Tap>& taps, std::vector<std::int32_t>& starts)
{
    starts.resize(static_cast<std::size_t>(image_size) + 1);
    for (int x = 0; x <= image_size; ++x)
        starts[x] = static_cast<std::int32_t>(static_cast<long long>(x) * picture_size / image_size);
    taps.resize(static_cast<std::size_t>(picture_size));
    int x = 0;
    for (int column = 0; column < picture_size; ++column) {
        while (x + 1 < image_size && starts[x + 1] <= column)
            ++x;
        Tap tap { x, x, 0 };
        // Enlarged, a column holds at most one edge between image pixels: the
        // one at the start of its span. Mixed in, it takes the share of the
        // column that lies before that edge.
        long long const edge = static_cast<long long>(x) * picture_size % image_size;
        if (mix && picture_size > image_size && x > 0 && column == starts[x] && edge != 0) {
            tap.previous = x - 1;
            tap.previous_weight = static_cast<std::uint32_t>(
                std::min<long long>(255, (edge * 256 + image_size / 2) / image_size));
        }
        taps[column] = tap;
    }
}

std::array<Rect, 4> ImageScaler::bars() const
{
    Rect const p = m_picture;
    return { Rect { 0, p.top, p.left, p.bottom }, Rect { p.right, p.top, m_window_width, p.bottom },
        Rect { 0, 0, m_window_width, p.top }, Rect { 0, p.bottom, m_window_width, m_window_height } };
}

Rect ImageScaler::window_area(Rect image_area) const
{
    Rect const area = image_area.intersected({ 0, 0, m_image_width, m_image_height });
    if (area.is_empty())
        return {};
    // A window column starting at an image edge also mixes in the pixel before that edge.
    int const right = std::min(m_picture.width(),
        m_column_starts[area.right]
            + (area.right < m_image_width && m_columns[m_column_starts[area.right]].previous_weight ? 1 : 0));
    int const bottom = std::min(m_picture.height(),
        m_row_starts[area.bottom]
            + (area.bottom < m_image_height && m_rows[m_row_starts[area.bottom]].previous_weight ? 1 : 0));
    return { m_picture.left + m_column_starts[area.left], m_picture.top + m_row_starts[area.top],
        m_picture.left + right, m_picture.top + bottom };
}

Point ImageScaler::to_image(Point window) const
{
    int const column = std::clamp(window.x - m_picture.left, 0, m_picture.width() - 1);
    int const row = std::clamp(window.y - m_picture.top, 0, m_picture.height() - 1);
    return { m_columns[column].source, m_rows[row].source };
}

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

const Pixel* ImageScaler::scaled_row(const Bitmap& image, int source_row, int from, int to)
{
    // The rows of one window row are consecutive image rows, never in the same slot.
    std::size_t const slot = static_cast<std::size_t>(source_row & 1);
    Pixel* const row = m_scaled[slot].data();
    if (m_scaled_source[slot] == source_row)
        return row;
    m_scaled_source[slot] = source_row;
    const Pixel* const source = image.scanline(source_row);
    if (!m_mixes_columns) {
        gather(source, m_column_sources.data() + from, row + from, to - from);
        return row;
    }
    // Enlarged, the column before a mixed one shows the image pixel to mix in:
    // the row is gathered once, one column further left, and mixed with itself
    // shifted by one. (Column 0 never mixes; the pad before it is never weighed.)
    int const first = std::max(from - 1, 0);
    Pixel* const gathered = m_gathered.data() + 1;
    gather(source, m_column_sources.data() + first, gathered + first, to - first);
    mix_rows_weighted(
        gathered + from - 1, gathered + from, m_column_weights.data() + 4 * from, row + from, to - from);
    return row;
}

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

    // Each image row is scaled across once; a window row is a copy of one
    // such row, or a mix of two.
    Rect const window = window_area(area);
    int const from = window.left - m_picture.left;
    int const to = window.right - m_picture.left;
    m_scaled_source = { -1, -1 };
    for (int row = window.top - m_picture.top; row < window.bottom - m_picture.top; ++row) {
        Tap const tap = m_rows[row];
        Pixel* const out = origin + static_cast<std::size_t>(row) * pitch;
        const Pixel* const current = scaled_row(image, tap.source, from, to);
        if (tap.previous_weight == 0) {
            std::memcpy(out + from, current + from, static_cast<std::size_t>(to - from) * sizeof(Pixel));
            continue;
        }
        const Pixel* const previous = scaled_row(image, tap.previous, from, to);
        mix_rows(previous + from, current + from, static_cast<std::uint16_t>(tap.previous_weight), out + from,
            to - from);
    }
}

}
