#include "platform/encoding/cp1251.h"

#include <array>

namespace platform {

namespace {

// Code points of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> high_half = {
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0000,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
    // 0xC0..0xFF: А..я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
};

void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}

char32_t cp1251_to_unicode(std::uint8_t byte)
{
    if (byte < 0x80)
        return byte;
    return high_half[byte - 0x80];
}

std::optional<std::uint8_t> unicode_to_cp1251(char32_t code_point)
{
    if (code_point < 0x80)
        return static_cast<std::uint8_t>(code_point);
    if (code_point >= 0x0410 && code_point <= 0x044F)
        return static_cast<std::uint8_t>(code_point - 0x0410 + 0xC0);
    for (std::size_t i = 0; i < 64; ++i) {
        if (high_half[i] != 0 && high_half[i] == code_point)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<char32_t> next_utf8_character(std::string_view utf8, std::size_t& pos)
{
    auto const lead = static_cast<std::uint8_t>(utf8[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t code_point = 0;
    char32_t least = 0; // the smallest code point that needs this many bytes
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code_point = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code_point = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code_point = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= utf8.size() || (static_cast<std::uint8_t>(utf8[pos]) & 0xC0) != 0x80)
            return std::nullopt;
        code_point = (code_point << 6) | (static_cast<std::uint8_t>(utf8[pos++]) & 0x3F);
    }
    bool const surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < least || surrogate || code_point > 0x10FFFF)
        return std::nullopt;
    return code_point;
}

std::string cp1251_to_utf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) {
        char32_t const cp = cp1251_to_unicode(static_cast<std::uint8_t>(c));
        if (cp != 0 || c == 0)
            append_utf8(out, cp);
    }
    return out;
}

std::string utf8_to_cp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto const code_point = next_utf8_character(utf8, pos);
        if (!code_point)
            continue;
        if (auto byte = unicode_to_cp1251(*code_point))
            out += static_cast<char>(*byte);
    }
    return out;
}

std::optional<std::string> utf8_to_cp1251_exact(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        auto const code_point = next_utf8_character(utf8, pos);
        auto const byte = code_point ? unicode_to_cp1251(*code_point) : std::nullopt;
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

}
