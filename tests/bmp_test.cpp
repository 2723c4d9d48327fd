/*
 * Tests the BMP decoder, encoder and file loader by building Windows bitmaps byte by byte in each
 * tested form, decoding them, and comparing the result as a drawing of one character per pixel. A
 * Layout holds the header fields, palette and pixel bytes, and build lays them out as a file. The
 * indexed, direct and compressed helpers fill a Layout from a picture of characters and return a
 * Sample that also records how many leading bytes a decoder must see. The same form cases drive
 * both the decoding test and the truncation test, which cuts each sample at every shorter length.
 * Further tests patch header fields into malformed files, check that oversized headers are refused
 * before large allocations, check the encoder's output, and load real files from a temporary
 * folder for each process.
 */
#include "platform/gfx/bmp.h"

#include "platform/error.h"
#include "support/allocation_counter.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using platform::Bitmap;
using platform::Pixel;
using Bytes = std::vector<std::uint8_t>;

// Passed to every decode so that each error message can be checked for naming it.
constexpr std::string_view file_name = "sample.bmp";

// Pictures are written one character a pixel, in the eight corners of the
// colour cube: bit 2 red, bit 1 green, bit 0 blue.
constexpr std::string_view cube_chars = ".bgcrmyw";

// The colour's bits come from the character's position in cube_chars: 'y' sits at 6, which sets
// bits 4 and 2, giving 0xFFFF00. An unknown character records a failure, and npos has every bit
// set, so it draws as white.
Pixel pixel_of(char c)
{
    auto const at = cube_chars.find(c);
    EXPECT_NE(at, std::string_view::npos) << "no colour for '" << c << "'";
    return ((at & 4) ? 0xFF0000u : 0u) | ((at & 2) ? 0x00FF00u : 0u) | ((at & 1) ? 0x0000FFu : 0u);
}

// Maps each pixel back to the cube character whose colour it equals, or '?' if none does. The cube
// colours are distinct, so at most one candidate matches. Rows end in newlines so that a failed
// comparison shows the picture.
std::string drawing(const Bitmap& bitmap)
{
    std::string out;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            char c = '?';
            for (char candidate : cube_chars) {
                if (pixel_of(candidate) == bitmap.pixel(x, y))
                    c = candidate;
            }
            out += c;
        }
        out += '\n';
    }
    return out;
}

// Produces the same text form from expected rows, so it compares directly with drawing(bitmap).
std::string drawing(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& row : rows)
        out += row + "\n";
    return out;
}

// ---------------------------------------------------------------------------
// Building Windows bitmaps byte by byte

void put16(Bytes& out, std::size_t at, std::uint32_t value)
{
    // Little-endian, low byte first; the caller must already have sized out to cover at + 1.
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t value)
{
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

// Header values that build writes. Width and height are cast to unsigned, so a negative height is
// stored in two's complement. colors_used is written only for the 40- and 108-byte headers.
struct Layout {
    std::uint32_t info_size { 40 }; // 12 (the old core header), 40, or 108 (masks inside)
    std::int32_t width { 0 };
    std::int32_t height { 0 }; // negative: top-down
    int bits { 24 };
    std::uint32_t compression { 0 };
    std::vector<Pixel> palette;
    std::uint32_t colors_used { 0 };
    std::array<std::uint32_t, 3> masks { 0, 0, 0 }; // written when compression is 3
    Bytes pixels;
};

Bytes build(const Layout& layout)
{
    bool const core = layout.info_size == 12;
    // With a 40-byte header, bitfield masks follow the header as 12 extra bytes. With a 108-byte
    // header they lie inside it at the same offsets, 54 to 65, so nothing is added.
    bool const masks_after_header = layout.compression == 3 && layout.info_size == 40;
    // Worked offsets: a 40-byte header gives 54, 66 with masks after it, and 26 for the 12-byte
    // core header.
    std::size_t const palette_at = 14 + layout.info_size + (masks_after_header ? 12 : 0);
    // Core palette entries are three bytes with no fourth byte. Other entries take four bytes, and
    // the fourth stays zero.
    std::size_t const entry = core ? 3 : 4;
    std::size_t const pixels_at = palette_at + layout.palette.size() * entry;
    // Zero-filled, so header fields that are never written, such as the reserved and resolution
    // fields, read as zero.
    Bytes out(pixels_at, 0);
    out[0] = 'B';
    out[1] = 'M';
    // Offset of the pixel data, which matches where insert places the pixels below.
    put32(out, 10, static_cast<std::uint32_t>(pixels_at));
    put32(out, 14, layout.info_size);
    if (core) {
        // The core header holds 16-bit width and height at other offsets than the 40-byte header.
        put16(out, 18, static_cast<std::uint32_t>(layout.width));
        put16(out, 20, static_cast<std::uint32_t>(layout.height));
        put16(out, 22, 1);
        put16(out, 24, static_cast<std::uint32_t>(layout.bits));
    } else {
        put32(out, 18, static_cast<std::uint32_t>(layout.width));
        put32(out, 22, static_cast<std::uint32_t>(layout.height));
        put16(out, 26, 1);
        put16(out, 28, static_cast<std::uint32_t>(layout.bits));
        put32(out, 30, layout.compression);
        // Image size field, equal to the pixel bytes that follow.
        put32(out, 34, static_cast<std::uint32_t>(layout.pixels.size()));
        put32(out, 46, layout.colors_used);
        if (layout.compression == 3) {
            // Always at 54, whether that lies in the 12 bytes after a 40-byte header or inside a
            // 108-byte one.
            for (std::size_t i = 0; i < 3; ++i)
                put32(out, 54 + 4 * i, layout.masks[i]);
        }
    }
    for (std::size_t i = 0; i < layout.palette.size(); ++i) {
        std::size_t const at = palette_at + i * entry;
        // A Pixel keeps blue in its low byte, so each entry is written blue, green, red.
        out[at] = static_cast<std::uint8_t>(layout.palette[i]);
        out[at + 1] = static_cast<std::uint8_t>(layout.palette[i] >> 8);
        out[at + 2] = static_cast<std::uint8_t>(layout.palette[i] >> 16);
    }
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    // The file size is written last, once out holds every byte.
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Each character's position in the string becomes its palette index.
std::vector<Pixel> palette_of(std::string_view chars)
{
    std::vector<Pixel> palette;
    for (char c : chars)
        palette.push_back(pixel_of(c));
    return palette;
}

// The rows of a picture in file order, each padded to four bytes; `pixel`
// appends one pixel's bits or bytes to the row.
struct RowWriter {
    Bytes bytes;
    int bit { 0 }; // bits already used in the last byte
    // Packs pixels from the high bits down. For example, 5 then 3 at four bits each give one byte,
    // 0x53. The value must fit in count bits and must not cross a byte boundary, so callers use 1
    // or 4 bits.
    void bits(std::uint32_t value, int count)
    {
        if (bit == 0)
            bytes.push_back(0);
        bytes.back() |= static_cast<std::uint8_t>(value << (8 - count - bit));
        bit = (bit + count) % 8;
    }
    // Appends count bytes low first, so 0x7C1F at two bytes becomes 1F 7C.
    void le(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
};

// Without top_down, the last picture row is written first, as bottom-up files store rows.
Bytes rows_of(const std::vector<std::string>& picture, bool top_down,
    const std::function<void(RowWriter&, char)>& pixel)
{
    Bytes out;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const std::string& row = picture[top_down ? i : picture.size() - 1 - i];
        // A fresh writer for each row, so bit packing never runs on from one row into the next.
        RowWriter writer;
        for (char c : row)
            pixel(writer, c);
        // Pads to a multiple of four: five pixels at 24 bits take 15 bytes and become 16.
        writer.bytes.resize((writer.bytes.size() + 3) / 4 * 4, 0);
        out.insert(out.end(), writer.bytes.begin(), writer.bytes.end());
    }
    return out;
}

// A generated file and the length below which every cut must fail to decode.
struct Sample {
    Bytes bytes;
    std::size_t required; // the bytes any decoder needs: the last row's padding is not
};

// Width comes from the first row, and the height is negated for top-down files. The core header
// has no colours-used field, so it gets 0 there.
Sample indexed(const std::vector<std::string>& picture, int bits, std::string_view palette,
    bool top_down = false, std::uint32_t info_size = 40)
{
    Layout layout;
    layout.info_size = info_size;
    layout.width = static_cast<std::int32_t>(picture[0].size());
    layout.height = static_cast<std::int32_t>(picture.size()) * (top_down ? -1 : 1);
    layout.bits = bits;
    layout.palette = palette_of(palette);
    layout.colors_used = info_size == 12 ? 0 : static_cast<std::uint32_t>(palette.size());
    layout.pixels = rows_of(picture, top_down, [&](RowWriter& row, char c) {
        auto const index = static_cast<std::uint32_t>(palette.find(c));
        // Eight-bit indices take a whole byte. One- and four-bit indices are packed into shared
        // bytes.
        if (bits == 8)
            row.le(index, 1);
        else
            row.bits(index, bits);
    });
    // Rounded up to whole bytes: nine pixels at one bit take 2 bytes and are padded to 4, so
    // required is the file size minus 2.
    std::size_t const row_bytes = (picture[0].size() * bits + 7) / 8;
    Bytes bytes = build(layout);
    return { bytes, bytes.size() - ((row_bytes + 3) / 4 * 4 - row_bytes) };
}

// No palette. encode turns each Pixel into the raw value stored in bits / 8 little-endian bytes,
// and build writes the masks only when compression is 3.
Sample direct(const std::vector<std::string>& picture, int bits, std::uint32_t compression,
    std::array<std::uint32_t, 3> masks, const std::function<std::uint32_t(Pixel)>& encode,
    bool top_down = false, std::uint32_t info_size = 40)
{
    Layout layout;
    layout.info_size = info_size;
    layout.width = static_cast<std::int32_t>(picture[0].size());
    layout.height = static_cast<std::int32_t>(picture.size()) * (top_down ? -1 : 1);
    layout.bits = bits;
    layout.compression = compression;
    layout.masks = masks;
    layout.pixels
        = rows_of(picture, top_down, [&](RowWriter& row, char c) { row.le(encode(pixel_of(c)), bits / 8); });
    // Five pixels give 10 bytes at 16 bits (2 of padding), 15 at 24 bits (1), and 20 at 32 bits
    // (0), so a 32-bit sample requires the whole file.
    std::size_t const row_bytes = picture[0].size() * bits / 8;
    Bytes bytes = build(layout);
    return { bytes, bytes.size() - ((row_bytes + 3) / 4 * 4 - row_bytes) };
}

// Compression 1 for eight bits, otherwise 2. The stream is stored as given with no row padding, so
// every byte of the file is required. The height stays positive: bottom-up.
Sample compressed(int width, int height, int bits, std::string_view palette, Bytes stream)
{
    Layout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = bits;
    layout.compression = bits == 8 ? 1 : 2;
    layout.palette = palette_of(palette);
    layout.colors_used = static_cast<std::uint32_t>(palette.size());
    layout.pixels = std::move(stream);
    Bytes bytes = build(layout);
    return { bytes, bytes.size() };
}

std::uint32_t channel(Pixel pixel, int shift, int bits)
{
    // Keeps the top bits of an 8-bit channel: 0xFF at five bits gives 31.
    return ((pixel >> shift) & 0xFF) >> (8 - bits);
}

std::uint32_t as_555(Pixel p)
{
    // Red in bits 14 to 10, green in bits 9 to 5, blue in bits 4 to 0, with the top bit left zero.
    return channel(p, 16, 5) << 10 | channel(p, 8, 5) << 5 | channel(p, 0, 5);
}
std::uint32_t as_565(Pixel p)
{
    // Green gets six bits here, in bits 10 to 5.
    return channel(p, 16, 5) << 11 | channel(p, 8, 6) << 5 | channel(p, 0, 5);
}
std::uint32_t as_bgr(Pixel p)
{
    // Stored in three or four little-endian bytes, this gives blue, green, red, as the
    // uncompressed direct forms expect.
    return p;
}
std::uint32_t as_bgr_with_junk(Pixel p)
{
    // Sets a nonzero fourth byte that a 32-bit file without bitfields must not let through into
    // the colour.
    return p | 0xA5000000u;
}
std::uint32_t as_rgb(Pixel p)
{
    // Swaps red and blue so that red lies in the low byte, matching the masks of
    // ThirtyTwoBitfieldsRedLow.
    return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

constexpr std::array<std::uint32_t, 3> masks_555 { 0x7C00, 0x03E0, 0x001F };
constexpr std::array<std::uint32_t, 3> masks_565 { 0xF800, 0x07E0, 0x001F };
constexpr std::array<std::uint32_t, 3> no_masks { 0, 0, 0 };

// Five pixels wide, so that no row of 4, 8, 16 or 24 bits fills its four bytes.
std::vector<std::string> const colours = {
    "rgb.w",
    "cmyrg",
    "w.bcy",
};

// Nine pixels: the row runs into a second byte.
std::vector<std::string> const two_colours = {
    "y.y..yy.y",
    "..yy.....",
    "yyyyyyyyy",
};

// make builds a fresh Sample on each call. expected lists the picture top row first, whatever
// order the file stores.
struct FormCase {
    const char* name;
    std::function<Sample()> make;
    std::vector<std::string> expected;
};

std::vector<FormCase> const& form_cases()
{
    // Built once and shared by the decoding and truncation tests.
    static std::vector<FormCase> const cases = {
        { "OneBit", [] { return indexed(two_colours, 1, ".y"); }, two_colours },
        { "OneBitTopDown", [] { return indexed(two_colours, 1, ".y", true); }, two_colours },
        { "FourBit", [] { return indexed(colours, 4, "ymcw.bgr"); }, colours },
        { "FourBitTopDown", [] { return indexed(colours, 4, "ymcw.bgr", true); }, colours },
        { "EightBit", [] { return indexed(colours, 8, "wrgb.cmy"); }, colours },
        { "EightBitTopDown", [] { return indexed(colours, 8, "wrgb.cmy", true); }, colours },
        { "EightBitCoreHeader", [] { return indexed(colours, 8, "wrgb.cmy", false, 12); }, colours },
        { "Sixteen555", [] { return direct(colours, 16, 0, no_masks, as_555); }, colours },
        { "Sixteen555TopDown", [] { return direct(colours, 16, 0, no_masks, as_555, true); }, colours },
        { "Sixteen555Bitfields", [] { return direct(colours, 16, 3, masks_555, as_555); }, colours },
        { "Sixteen565Bitfields", [] { return direct(colours, 16, 3, masks_565, as_565); }, colours },
        { "Sixteen565MasksInTheHeader", [] { return direct(colours, 16, 3, masks_565, as_565, false, 108); },
            colours },
        { "TwentyFour", [] { return direct(colours, 24, 0, no_masks, as_bgr); }, colours },
        { "TwentyFourTopDown", [] { return direct(colours, 24, 0, no_masks, as_bgr, true); }, colours },
        { "ThirtyTwoIgnoresTheTopByte", [] { return direct(colours, 32, 0, no_masks, as_bgr_with_junk); },
            colours },
        { "ThirtyTwoTopDown", [] { return direct(colours, 32, 0, no_masks, as_bgr, true); }, colours },
        { "ThirtyTwoBitfieldsRedLow",
            [] {
                return direct(colours, 32, 3, { 0x0000FF, 0x00FF00, 0xFF0000 }, as_rgb);
            },
            colours },
        // Rows bottom up: a run, a literal run with its pad byte, a delta
        // and the end of the bitmap; skipped pixels take palette entry 0.
        { "Rle8",
            [] {
                // Four pixels wide, three high, eight bits. Each index selects that position of
                // the palette string, with '.' as entry 0.
                return compressed(4, 3, 8, ".rgbwcmy",
                    { 0x04, 0x01, 0x00, 0x00, //
                        0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x01, 0x02, 0x00, 0x00, //
                        0x00, 0x02, 0x02, 0x00, 0x02, 0x03, 0x00, 0x01 });
            },
            { "..bb", "gbrg", "rrrr" } },
        // A delta up a row, a run past the row's end (cut there), then an
        // early end of the bitmap.
        { "Rle8DeltaAcrossRowsAndEarlyEnd",
            [] {
                return compressed(4, 3, 8, ".rgbwcmy",
                    { 0x02, 0x04, 0x00, 0x02, 0x01, 0x01, 0x01, 0x05, 0x06, 0x06, 0x00, 0x01 });
            },
            { "....", "...c", "ww.." } },
        // Runs alternate their two nibbles; a literal of five nibbles takes
        // three bytes and a pad byte.
        { "Rle4",
            [] {
                return compressed(6, 3, 4, ".rgbwcmy",
                    { 0x06, 0x12, 0x00, 0x00, //
                        0x00, 0x05, 0x34, 0x57, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, //
                        0x00, 0x02, 0x03, 0x00, 0x03, 0x66, 0x00, 0x01 });
            },
            { "...mmm", "bwcy.r", "rgrgrg" } },
    };
    return cases;
}

// ASSERT on the size ends the whole test at the first wrong case, before the drawings are
// compared.
TEST(Bmp, DecodesEveryForm)
{
    for (const FormCase& row : form_cases()) {
        SCOPED_TRACE(row.name);
        Sample const sample = row.make();
        Bitmap const bitmap = platform::decode_bmp(sample.bytes, file_name);
        ASSERT_EQ(bitmap.width(), static_cast<int>(row.expected[0].size()));
        ASSERT_EQ(bitmap.height(), static_cast<int>(row.expected.size()));
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

TEST(Bmp, EveryTruncationThrowsNamingTheFile)
{
    for (const FormCase& row : form_cases()) {
        SCOPED_TRACE(row.name);
        Sample const sample = row.make();
        // Every length from 0 up to required - 1, including the empty buffer.
        for (std::size_t length = 0; length < sample.required; ++length) {
            SCOPED_TRACE("length " + std::to_string(length));
            // A buffer of its own, so that a read past its end reads no neighbour.
            Bytes const cut(sample.bytes.begin(), sample.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            try {
                platform::decode_bmp(cut, file_name);
                // Reached only if the cut input decoded. An exception other than platform::Error
                // escapes and fails the test.
                ADD_FAILURE() << "decoded";
            } catch (const platform::Error& error) {
                EXPECT_NE(std::string(error.what()).find(file_name), std::string::npos) << error.what();
            }
        }
    }
}

// Builds one-pixel files from raw values. The expectations match repeating a channel's top bits
// into the freed low bits: 16 in five bits is 10000, which becomes 10000100, or 132. 32 in six
// bits gives 130, and a 10-bit 0x0FF keeps its top eight bits as 63.
TEST(Bmp, NarrowChannelsSpreadOverEightBits)
{
    struct Row {
        const char* name;
        int bits;
        std::uint32_t compression;
        std::array<std::uint32_t, 3> masks;
        std::uint32_t raw;
        Pixel expected;
    };
    Row const rows[] = {
        { "FiveBitsFull", 16, 0, no_masks, 0x7FFF, 0xFFFFFF },
        { "FiveBitsHalf", 16, 0, no_masks, 16u << 10 | 1u << 5 | 30u, platform::rgb(132, 8, 247) },
        { "SixBitGreen", 16, 3, masks_565, 32u << 5, platform::rgb(0, 130, 0) },
        { "SixBitGreenFull", 16, 3, masks_565, 63u << 5, platform::rgb(0, 255, 0) },
        { "TenBitChannelsKeepTheirTop", 32, 3, { 0x3FF00000, 0x000FFC00, 0x000003FF },
            0x3FFu << 20 | 0x200u << 10 | 0x0FFu, platform::rgb(255, 128, 63) },
        { "MissingMaskIsBlack", 16, 3, { 0x7C00, 0, 0x001F }, 0xFFFF, platform::rgb(255, 0, 255) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Layout layout;
        layout.width = 1;
        layout.height = 1;
        layout.bits = row.bits;
        layout.compression = row.compression;
        layout.masks = row.masks;
        RowWriter writer;
        // The raw value takes bits / 8 bytes and is padded to a four-byte row. build uses the
        // default 40-byte header.
        writer.le(row.raw, row.bits / 8);
        writer.bytes.resize(4, 0);
        layout.pixels = writer.bytes;
        Bitmap const bitmap = platform::decode_bmp(build(layout), file_name);
        EXPECT_EQ(bitmap.pixel(0, 0), row.expected) << std::hex << bitmap.pixel(0, 0);
    }
}

// With only two palette entries given, the indices 2 and 255 must decode as black, drawn '.'.
TEST(Bmp, PaletteEntriesBeyondThoseGivenAreBlack)
{
    // Two colours given, indices 2 and 255 used.
    Layout layout;
    layout.width = 4;
    layout.height = 1;
    layout.bits = 8;
    layout.palette = palette_of("rg");
    layout.colors_used = 2;
    layout.pixels = { 0, 1, 2, 255 };
    EXPECT_EQ(drawing(platform::decode_bmp(build(layout), file_name)), "rg..\n");
}

// Each row patches a valid file into a broken one.
struct MalformedCase {
    const char* name;
    std::function<Bytes()> make;
};

// sample is taken by value, so only the copy's bytes are changed; size picks a 16- or 32-bit
// field.
Bytes patched(Sample sample, std::size_t at, std::uint32_t value, int size = 4)
{
    if (size == 2)
        put16(sample.bytes, at, value);
    else
        put32(sample.bytes, at, value);
    return sample.bytes;
}

// A valid 2 by 1 RLE8 file to patch.
Sample small_rle8()
{
    return compressed(2, 1, 8, "rg", { 0x02, 0x01, 0x00, 0x01 });
}

// A valid 2 by 2, 24-bit file with a 40-byte header. The cases below patch it at 0 (magic), 10
// (pixel offset), 14 (header size), 18 (width), 22 (height), 28 (bits) and 30 (compression).
Sample small_24()
{
    return direct({ "rg", "bw" }, 24, 0, no_masks, as_bgr);
}

std::vector<MalformedCase> const& malformed_cases()
{
    static std::vector<MalformedCase> const cases = {
        { "Empty", [] { return Bytes {}; } },
        { "OnlyTheMagic",
            [] {
                // Only the magic bytes, with no header at all.
                return Bytes { 'B', 'M' };
            } },
        { "NotABitmap", [] { return patched(small_24(), 0, 'P', 2); } },
        { "UnknownHeaderSize", [] { return patched(small_24(), 14, 20); } },
        { "ZeroWidth", [] { return patched(small_24(), 18, 0); } },
        { "NegativeWidth", [] { return patched(small_24(), 18, static_cast<std::uint32_t>(-2)); } },
        { "ZeroHeight", [] { return patched(small_24(), 22, 0); } },
        { "MostNegativeHeight", [] { return patched(small_24(), 22, 0x80000000u); } },
        { "WidthTooLarge", [] { return patched(small_24(), 18, 16385); } },
        { "HeightTooLarge", [] { return patched(small_24(), 22, 0x7FFFFFFF); } },
        { "TwoBitsAPixel", [] { return patched(small_24(), 28, 2, 2); } },
        { "NoBitsAPixel", [] { return patched(small_24(), 28, 0, 2); } },
        { "JpegCompression", [] { return patched(small_24(), 30, 4); } },
        { "Rle8WithTwentyFourBits", [] { return patched(small_24(), 30, 1); } },
        { "Rle4WithEightBits", [] { return patched(small_rle8(), 30, 2); } },
        { "CompressedTopDown", [] { return patched(small_rle8(), 22, static_cast<std::uint32_t>(-1)); } },
        { "PixelsStartPastTheEnd", [] { return patched(small_24(), 10, 0x7FFFFFF0); } },
        { "PixelsStartAtTheLastOffset", [] { return patched(small_24(), 10, 0xFFFFFFFF); } },
        { "Rle8LiteralPastTheEnd",
            [] {
                return compressed(2, 1, 8, "rg", { 0x00, 0x10, 0x01, 0x00, 0x01, 0x00 }).bytes;
            } },
        { "Rle8WithoutItsEnd",
            [] {
                return compressed(2, 2, 8, "rg", { 0x02, 0x01, 0x00, 0x00 }).bytes;
            } },
        { "Rle8DeltaCutShort",
            [] {
                return compressed(2, 2, 8, "rg", { 0x00, 0x02, 0x01 }).bytes;
            } },
    };
    return cases;
}

TEST(Bmp, MalformedDataThrowsNamingTheFile)
{
    for (const MalformedCase& row : malformed_cases()) {
        SCOPED_TRACE(row.name);
        Bytes const bytes = row.make();
        try {
            Bitmap const bitmap = platform::decode_bmp(bytes, file_name);
            // Reports the size of a bitmap that should have been refused.
            ADD_FAILURE() << "decoded a " << bitmap.width() << "x" << bitmap.height() << " bitmap";
        } catch (const platform::Error& error) {
            EXPECT_NE(std::string(error.what()).find(file_name), std::string::npos) << error.what();
        }
    }
}

// A header may claim any size: one that the file's bytes cannot hold, or one
// too large for any picture of the program, is refused before the pixels are
// allocated, whatever the form.
TEST(Bmp, HeadersClaimingTooMuchAreRefusedBeforeAllocating)
{
    // Rewrites the 32-bit width and height of a 40-byte header and leaves the pixel data as it
    // was.
    auto claiming = [](Sample sample, std::uint32_t width, std::uint32_t height) {
        put32(sample.bytes, 18, width);
        put32(sample.bytes, 22, height);
        return sample.bytes;
    };
    // Built as a 1 by 1 file, so that claiming can enlarge its header afterwards.
    auto rle8_runs = [] {
        // Runs of 255 pixels, rows ended, as a long stream that stays within
        // the file but describes far more than it could ever need.
        Bytes stream;
        for (int i = 0; i < 256; ++i) {
            stream.insert(stream.end(), { 0xFF, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0x00, 0x00 });
        }
        stream.insert(stream.end(), { 0x00, 0x01 });
        return compressed(1, 1, 8, "rg", stream);
    };
    struct Row {
        const char* name;
        Bytes bytes;
    };
    std::vector<Row> const rows = {
        { "TwentyFourBitsHugeWithTinyData", claiming(small_24(), 16384, 16384) },
        { "TwentyFourBitsLargeWithTinyData", claiming(small_24(), 4096, 4096) },
        { "TwentyFourBitsOneRowShort", claiming(small_24(), 2, 3) },
        { "OneBitHugeWithTinyData", claiming(indexed({ "rg", "gr" }, 1, "rg"), 8000, 8000) },
        { "Rle8Huge", claiming(rle8_runs(), 16384, 16384) },
        { "Rle8TooManyPixels", claiming(rle8_runs(), 8192, 4097) },
        { "Rle8WiderThanAnyPicture", claiming(rle8_runs(), 8193, 1) },
        { "CoreHeaderHuge",
            [] {
                // The core header's width and height are 16-bit fields at 18 and 20, which
                // claiming's offsets do not fit, so they are patched here.
                Sample core = indexed({ "rg" }, 8, "rg", false, 12);
                put16(core.bytes, 18, 0xFFFF);
                put16(core.bytes, 20, 0xFFFF);
                return core.bytes;
            }() },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset before each decode, so the largest allocation measured belongs to this decode
        // alone and must stay under 1 MiB.
        test::reset_largest_allocation();
        EXPECT_THROW((void)platform::decode_bmp(row.bytes, file_name), platform::Error);
        EXPECT_LT(test::largest_allocation(), std::size_t(1) << 20);
    }
    // The largest size allowed still decodes from a stream that covers it.
    Bitmap const big = platform::decode_bmp(claiming(rle8_runs(), 4096, 4096), file_name);
    EXPECT_EQ(big.width(), 4096);
    EXPECT_EQ(big.height(), 4096);
}

TEST(Bmp, EncodeWritesABottomUpTwentyFourBitFile)
{
    Bitmap original(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            original.set_pixel(x, y, pixel_of(colours[y][x]));
    }
    Bytes const bytes = platform::encode_bmp(original);

    // 5 pixels of 3 bytes, padded to 16 bytes a row.
    ASSERT_EQ(bytes.size(), 54u + 16 * 3);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Low byte of the bits-per-pixel field.
    EXPECT_EQ(bytes[28], 24);
    // Top byte of the 32-bit height at 22, which holds its sign bit.
    EXPECT_EQ(bytes[25] & 0x80, 0) << "height must be positive: bottom-up";
    // The first row in the file is the bottom one, blue byte first: "w.bcy" starts white.
    EXPECT_EQ(bytes[54], 0xFF);
    EXPECT_EQ(bytes[54 + 3], 0x00);
    EXPECT_EQ(drawing(platform::decode_bmp(bytes, file_name)), drawing(colours));
}

class BmpFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes out of each other's folders.
        m_dir = std::filesystem::temp_directory_path() / ("velmora-bmp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code form, so that a failed cleanup does not throw from TearDown.
        std::filesystem::remove_all(m_dir, error);
    }
    std::filesystem::path m_dir;
};

TEST_F(BmpFile, LoadReadsTheFile)
{
    // A non-ASCII file name, which must reach the file unchanged.
    std::string const path = (m_dir / "Тест.bmp").string();
    Bytes const bytes = indexed(colours, 4, "ymcw.bgr").bytes;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(drawing(platform::load_bmp(path)), drawing(colours));
}

// Every failure names the file and its folder, in the reader's language, as
// a missing file is named: a start-up error box shows it as it stands.
TEST_F(BmpFile, LoadFailuresNameTheFileAndItsFolderInRussian)
{
    // Ends in a slash, as the folder appears in the expected message.
    std::string const folder = m_dir.string() + "/";
    // Only the magic bytes.
    std::ofstream(m_dir / "broken.bmp", std::ios::binary) << "BM";
    Sample const whole = indexed(colours, 4, "ymcw.bgr");
    // One byte short of what the sample requires.
    std::ofstream(m_dir / "cut.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.bytes.data()),
            static_cast<std::streamsize>(whole.required - 1));
    // A directory that carries a bitmap's name.
    std::filesystem::create_directory(m_dir / "folder.bmp");
    test::link_to_endless_file((m_dir / "zero.bmp").string());
    test::Fifo fifo((m_dir / "fifo.bmp").string());
    struct Row {
        const char* file;
        const char* reason; // what the message must say, after the file
    };
    Row const rows[] = {
        { "missing.bmp", "Не найден файл" },
        { "broken.bmp", "файл обрезан" },
        { "cut.bmp", "файл обрезан" },
        { "folder.bmp", "это не обычный файл" },
        { "zero.bmp", "это не обычный файл" },
        { "fifo.bmp", "это не обычный файл" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        try {
            platform::load_bmp(folder + row.file);
            ADD_FAILURE() << "loaded";
        } catch (const platform::Error& error) {
            std::string const message = error.what();
            // The file's quoted name and its folder must appear in exactly this phrase.
            EXPECT_NE(
                message.find(std::string("«") + row.file + "» в папке «" + folder + "»"), std::string::npos)
                << message;
            EXPECT_NE(message.find(row.reason), std::string::npos) << message;
        }
    }
    // Checked after every load attempt has returned or thrown.
    EXPECT_FALSE(fifo.blocked());
}

}
