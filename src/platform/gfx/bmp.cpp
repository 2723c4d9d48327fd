#include "platform/gfx/bmp.h"

#include "platform/error.h"
#include "platform/os/file_system.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr std::uint32_t compression_rgb = 0;
constexpr std::uint32_t compression_rle8 = 1;
constexpr std::uint32_t compression_rle4 = 2;
constexpr std::uint32_t compression_bitfields = 3;
constexpr std::uint32_t compression_alpha_bitfields = 6;

// What a header may claim. Screen elements are at most a few thousand pixels
// wide and pictures are shown in 400×300, so these are far beyond any real
// file of the program and still keep a lying header from taking gigabytes.
constexpr int max_side = 8192;
constexpr std::size_t max_pixels = std::size_t(4096) * 4096;
constexpr std::size_t max_file_bytes = max_pixels * 4 + 64 * 1024 * 1024;

// Reads little-endian values; every read is checked against the buffer's end.
class Reader {
public:
    Reader(std::span<const std::uint8_t> data, std::string_view name)
        : m_data(data)
        , m_name(name)
    {
    }

    std::uint32_t u8(std::size_t at) const
    {
        need(at, 1);
        return m_data[at];
    }
    std::uint32_t u16(std::size_t at) const
    {
        need(at, 2);
        return m_data[at] | (std::uint32_t(m_data[at + 1]) << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        need(at, 4);
        return m_data[at] | (std::uint32_t(m_data[at + 1]) << 8) | (std::uint32_t(m_data[at + 2]) << 16)
            | (std::uint32_t(m_data[at + 3]) << 24);
    }
    void need(std::size_t at, std::size_t count) const
    {
        if (at > m_data.size() || count > m_data.size() - at)
            fail("файл обрезан");
    }
    [[noreturn]] void fail(std::string_view why) const
    {
        throw Error("Не удаётся прочитать файл " + file_in_folder(m_name) + ": " + std::string(why));
    }
    std::size_t size() const { return m_data.size(); }
    // `count` bytes from `at`, checked once for a whole run of reads.
    const std::uint8_t* bytes(std::size_t at, std::size_t count) const
    {
        need(at, count);
        return m_data.data() + at;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::string_view m_name;
};

// One channel of a bit-field pixel, scaled to eight bits.
struct Channel {
    std::uint32_t mask { 0 };
    int shift { 0 };
    int bits { 0 };

    explicit Channel(std::uint32_t m)
        : mask(m)
    {
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        while (bits < 32 - shift && ((mask >> (shift + bits)) & 1))
            ++bits;
    }
    std::uint32_t extract(std::uint32_t value) const
    {
        if (!mask)
            return 0;
        std::uint32_t v = (value & mask) >> shift;
        if (bits >= 8)
            return v >> (bits - 8);
        // Spread a narrow field over eight bits (5 bits: 31 -> 255).
        return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
    }
};

struct Header {
    int width { 0 };
    int height { 0 };
    bool top_down { false };
    int bits { 0 };
    std::uint32_t compression { 0 };
    std::size_t pixels_at { 0 };
    std::vector<Pixel> palette;
    std::uint32_t masks[3] { 0, 0, 0 };
};

std::size_t row_stride(const Header& header)
{
    return ((static_cast<std::size_t>(header.width) * header.bits + 31) / 32) * 4;
}

// The bytes of pixel data an uncompressed bitmap needs (the last row unpadded).
std::size_t uncompressed_size(const Header& header)
{
    return row_stride(header) * (header.height - 1)
        + (static_cast<std::size_t>(header.width) * header.bits + 7) / 8;
}

bool run_length_coded(const Header& header)
{
    return header.compression == compression_rle8 || header.compression == compression_rle4;
}

// Where the colour table starts, the size of one entry and how many entries
// the header says are used (0: as many as the depth allows).
struct ColorTable {
    std::size_t at { 0 };
    int entry { 4 };
    std::uint32_t used { 0 };
};

// The size, depth and compression from the core or the info header, and the
// channel masks that follow an info header.
ColorTable read_info(const Reader& in, Header& header)
{
    std::uint32_t const info_size = in.u32(14);
    ColorTable table { 14 + info_size, 4, 0 };
    if (info_size == 12) {
        // The old OS/2 core header.
        header.width = static_cast<int>(in.u16(18));
        header.height = static_cast<int>(in.u16(20));
        header.bits = static_cast<int>(in.u16(24));
        table.entry = 3;
        return table;
    }
    if (info_size < 40)
        in.fail("неизвестный размер заголовка");
    header.width = static_cast<std::int32_t>(in.u32(18));
    std::int32_t const height = static_cast<std::int32_t>(in.u32(22));
    // The most negative height has no positive counterpart.
    if (height == std::numeric_limits<std::int32_t>::min())
        in.fail("неверный размер рисунка");
    header.top_down = height < 0;
    header.height = height < 0 ? -height : height;
    header.bits = static_cast<int>(in.u16(28));
    header.compression = in.u32(30);
    table.used = in.u32(46);
    if (header.compression == compression_bitfields || header.compression == compression_alpha_bitfields) {
        header.masks[0] = in.u32(54);
        header.masks[1] = in.u32(58);
        header.masks[2] = in.u32(62);
        // Past a plain 40-byte header the masks come before the colour table.
        if (info_size < 52)
            table.at += 12;
    }
    return table;
}

// Refuses sizes, depths and compressions the decoder does not take.
void check_format(const Reader& in, const Header& header)
{
    if (header.width <= 0 || header.height <= 0)
        in.fail("неверный размер рисунка");
    if (header.width > max_side || header.height > max_side
        || static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) > max_pixels)
        in.fail("заявлен размер " + std::to_string(header.width) + "×" + std::to_string(header.height)
            + " точек, слишком большой для рисунка");
    switch (header.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        in.fail("неподдерживаемая глубина цвета");
    }
    bool const rle = run_length_coded(header);
    if ((header.compression == compression_rle8 && header.bits != 8)
        || (header.compression == compression_rle4 && header.bits != 4)
        || (!rle && header.compression != compression_rgb && header.compression != compression_bitfields
            && header.compression != compression_alpha_bitfields))
        in.fail("неподдерживаемый способ сжатия");
    if (rle && header.top_down)
        in.fail("сжатый рисунок не может храниться сверху вниз");
}

// The palette of a depth up to 8 (entries missing from the file are black),
// or the channel masks that a plain RGB depth implies.
void read_colors(const Reader& in, Header& header, const ColorTable& table)
{
    if (header.bits <= 8) {
        std::uint32_t const max_colors = 1u << header.bits;
        std::uint32_t const count = table.used == 0 || table.used > max_colors ? max_colors : table.used;
        header.palette.assign(max_colors, black_pixel);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t const at = table.at + i * table.entry;
            if (at + 3 > in.size() || at + 3 > header.pixels_at)
                break;
            header.palette[i] = rgb(static_cast<std::uint8_t>(in.u8(at + 2)),
                static_cast<std::uint8_t>(in.u8(at + 1)), static_cast<std::uint8_t>(in.u8(at)));
        }
    } else if (header.compression == compression_rgb) {
        if (header.bits == 16) {
            header.masks[0] = 0x7C00;
            header.masks[1] = 0x03E0;
            header.masks[2] = 0x001F;
        } else {
            header.masks[0] = 0xFF0000;
            header.masks[1] = 0x00FF00;
            header.masks[2] = 0x0000FF;
        }
    }
}

Header read_header(const Reader& in)
{
    if (in.size() < 2 || in.u8(0) != 'B' || in.u8(1) != 'M')
        in.fail("это не рисунок BMP");
    Header header;
    header.pixels_at = in.u32(10);
    ColorTable const table = read_info(in, header);
    check_format(in, header);
    read_colors(in, header, table);
    if (!run_length_coded(header)) {
        // The pixel rows must all be in the file before anything is allocated for them.
        in.need(header.pixels_at, uncompressed_size(header));
    }
    return header;
}

// One row of each depth, from the row's first byte (checked by the caller).
void palette_row(
    const std::uint8_t* from, Pixel* line, int width, int bits, const std::vector<Pixel>& palette)
{
    int const per_byte = 8 / bits;
    std::uint32_t const mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        int const shift = 8 - bits * (x % per_byte + 1);
        line[x] = palette[(from[x / per_byte] >> shift) & mask];
    }
}

void indexed8_row(const std::uint8_t* from, Pixel* line, int width, const std::vector<Pixel>& palette)
{
    const Pixel* colors = palette.data();
    for (int x = 0; x < width; ++x)
        line[x] = colors[from[x]];
}

void rgb24_row(const std::uint8_t* from, Pixel* line, int width)
{
    // Blue, green, red in a little-endian word are 0x??RRGGBB; every pixel but
    // the last can read four bytes (the last may end the file).
    int x = 0;
    for (; x + 1 < width; ++x, from += 3) {
        std::uint32_t word;
        std::memcpy(&word, from, sizeof word);
        line[x] = word & 0xFFFFFFu;
    }
    if (x < width)
        line[x] = (Pixel(from[2]) << 16) | (Pixel(from[1]) << 8) | Pixel(from[0]);
}

void rgb32_row(const std::uint8_t* from, Pixel* line, int width)
{
    for (int x = 0; x < width; ++x, from += 4)
        line[x] = (Pixel(from[2]) << 16) | (Pixel(from[1]) << 8) | Pixel(from[0]);
}

void fields_row(const std::uint8_t* from, Pixel* line, int width, int bytes, const Channel (&channels)[3])
{
    for (int x = 0; x < width; ++x, from += bytes) {
        std::uint32_t v = from[0] | (std::uint32_t(from[1]) << 8);
        if (bytes == 4)
            v |= (std::uint32_t(from[2]) << 16) | (std::uint32_t(from[3]) << 24);
        line[x] = rgb(static_cast<std::uint8_t>(channels[0].extract(v)),
            static_cast<std::uint8_t>(channels[1].extract(v)),
            static_cast<std::uint8_t>(channels[2].extract(v)));
    }
}

void decode_uncompressed(const Reader& in, const Header& header, Bitmap& out)
{
    std::size_t const stride = row_stride(header);
    std::size_t const row_bytes = (static_cast<std::size_t>(header.width) * header.bits + 7) / 8;
    Channel const channels[3] { Channel(header.masks[0]), Channel(header.masks[1]),
        Channel(header.masks[2]) };
    // Plain 8-bit channels need no bit-field arithmetic.
    bool const plain_fields
        = header.masks[0] == 0xFF0000 && header.masks[1] == 0x00FF00 && header.masks[2] == 0x0000FF;
    for (int row = 0; row < header.height; ++row) {
        int const y = header.top_down ? row : header.height - 1 - row;
        const std::uint8_t* from = in.bytes(header.pixels_at + stride * row, row_bytes);
        Pixel* line = out.scanline(y);
        switch (header.bits) {
        case 1:
        case 4:
            palette_row(from, line, header.width, header.bits, header.palette);
            break;
        case 8:
            indexed8_row(from, line, header.width, header.palette);
            break;
        case 24:
            rgb24_row(from, line, header.width);
            break;
        case 32:
            if (plain_fields) {
                rgb32_row(from, line, header.width);
                break;
            }
            fields_row(from, line, header.width, 4, channels);
            break;
        case 16:
            fields_row(from, line, header.width, 2, channels);
            break;
        }
    }
}

void decode_rle(const Reader& in, const Header& header, Bitmap& out)
{
    bool const four = header.compression == compression_rle4;
    std::size_t at = header.pixels_at;
    int x = 0;
    int row = 0; // counted from the bottom
    auto put = [&](std::uint32_t index) {
        if (x < header.width && row < header.height)
            out.set_pixel(x, header.height - 1 - row, header.palette[index & (four ? 0xF : 0xFF)]);
        ++x;
    };
    // Pixels not written by the stream keep the colour of palette entry 0.
    for (int y = 0; y < header.height; ++y)
        std::fill_n(out.scanline(y), header.width, header.palette[0]);
    while (row < header.height) {
        std::uint32_t const count = in.u8(at);
        std::uint32_t const value = in.u8(at + 1);
        at += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++row;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
            x += static_cast<int>(in.u8(at));
            row += static_cast<int>(in.u8(at + 1));
            at += 2;
            break;
        default: { // a literal run of `value` pixels, padded to a 16-bit boundary
            std::uint32_t const bytes = four ? (value + 1) / 2 : value;
            in.need(at, bytes);
            for (std::uint32_t i = 0; i < value; ++i) {
                std::uint32_t const byte = in.u8(at + (four ? i / 2 : i));
                put(four ? (i % 2 ? byte & 0xF : byte >> 4) : byte);
            }
            at += bytes + (bytes % 2);
            break;
        }
        }
    }
}

}

Bitmap decode_bmp(std::span<const std::uint8_t> data, std::string_view name)
{
    Reader const in(data, name);
    Header const header = read_header(in);
    Bitmap out(header.width, header.height);
    if (run_length_coded(header))
        decode_rle(in, header, out);
    else
        decode_uncompressed(in, header, out);
    return out;
}

Bitmap load_bmp(const std::string& path)
{
    // Far more than the largest picture a header may claim.
    FileBytes file;
    try {
        file = read_regular_file(path, max_file_bytes);
    } catch (const std::bad_alloc&) {
        throw Error("Не хватает памяти, чтобы загрузить файл " + file_in_folder(path));
    }
    switch (file.fault) {
    case FileFault::None:
        break;
    case FileFault::Missing:
        throw Error("Не найден файл " + file_in_folder(path));
    case FileFault::NoAccess:
        throw Error("Нет доступа к файлу " + file_in_folder(path));
    case FileFault::NotRegular:
        throw Error("Не удаётся прочитать файл " + file_in_folder(path) + ": это не обычный файл");
    case FileFault::TooLarge:
        throw Error("Не удаётся прочитать файл " + file_in_folder(path) + ": файл слишком велик для рисунка");
    case FileFault::ReadFailed:
        throw Error("Не удаётся прочитать файл " + file_in_folder(path) + ": ошибка чтения");
    }
    try {
        return decode_bmp(file.bytes, path);
    } catch (const std::bad_alloc&) {
        throw Error("Не хватает памяти, чтобы загрузить файл " + file_in_folder(path));
    }
}

std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap)
{
    std::size_t const stride = ((static_cast<std::size_t>(bitmap.width()) * 3 + 3) / 4) * 4;
    std::size_t const pixel_bytes = stride * bitmap.height();
    std::vector<std::uint8_t> out(54 + pixel_bytes, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        out[at] = static_cast<std::uint8_t>(v);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(bitmap.width()));
    put32(22, static_cast<std::uint32_t>(bitmap.height()));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<std::uint32_t>(pixel_bytes));
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Pixel* line = bitmap.scanline(bitmap.height() - 1 - y);
        std::uint8_t* row = out.data() + 54 + stride * y;
        for (int x = 0; x < bitmap.width(); ++x) {
            row[3 * x] = static_cast<std::uint8_t>(line[x]);
            row[3 * x + 1] = static_cast<std::uint8_t>(line[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(line[x] >> 16);
        }
    }
    return out;
}

}
