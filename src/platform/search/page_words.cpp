#include "platform/search/page_words.h"

#include "platform/encoding/cp1251.h"

namespace platform::search {

namespace {

bool is_word_character(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || (c >= 0x0400 && c <= 0x045F) || c == 0x0490 || c == 0x0491;
}

char32_t fold(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 32;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c == 0x0490)
        return 0x0491;
    return c;
}

}

const WordFolding& WordFolding::get()
{
    static const WordFolding table;
    return table;
}

WordFolding::WordFolding()
{
    for (int byte = 0; byte < 256; ++byte) {
        char32_t const c = cp1251_to_unicode(static_cast<std::uint8_t>(byte));
        if (!is_word_character(c))
            continue;
        char32_t folded = fold(c);
        if (folded == 0x0451) // ё
            folded = 0x0435; // е
        // Every folded character lies below U+0800: one or two bytes of UTF-8.
        std::string& utf8 = m_folded[static_cast<std::size_t>(byte)];
        if (folded < 0x80) {
            utf8 += static_cast<char>(folded);
        } else {
            utf8 += static_cast<char>(0xC0 | (folded >> 6));
            utf8 += static_cast<char>(0x80 | (folded & 0x3F));
        }
    }
}

std::string folded_words(std::string_view cp1251)
{
    std::string joined;
    for_each_word(cp1251, [&](WordSpan, std::string_view word) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    });
    return joined;
}

}
