#include "russian_text.h"

#include "platform/encoding/cp1251.h"

namespace contentgen {

namespace {

bool is_word_byte(unsigned char byte)
{
    // CP1251: Latin letters and digits, and the Cyrillic letters (ё at 0xB8, Ё at 0xA8).
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

}

std::string lower_case(std::string_view utf8)
{
    std::string cp = platform::utf8_to_cp1251(utf8);
    for (char& c : cp) {
        auto const byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)
            c = static_cast<char>(0xB8);
    }
    return platform::cp1251_to_utf8(cp);
}

std::string sentence_case(std::string_view utf8)
{
    std::string cp = platform::utf8_to_cp1251(lower_case(utf8));
    if (!cp.empty()) {
        auto const byte = static_cast<unsigned char>(cp.front());
        if ((byte >= 'a' && byte <= 'z') || byte >= 0xE0)
            cp.front() = static_cast<char>(byte - 0x20);
        else if (byte == 0xB8)
            cp.front() = static_cast<char>(0xA8);
    }
    return platform::cp1251_to_utf8(cp);
}

std::vector<std::string> words_of(std::string_view lower_utf8)
{
    std::string const cp = platform::utf8_to_cp1251(lower_utf8);
    std::vector<std::string> words;
    std::string word;
    auto const flush = [&] {
        while (!word.empty() && word.back() == '-')
            word.pop_back();
        if (!word.empty())
            words.push_back(platform::cp1251_to_utf8(word));
        word.clear();
    };
    for (char c : cp) {
        auto const byte = static_cast<unsigned char>(c);
        if (is_word_byte(byte))
            word += c;
        else if (c == '-' && !word.empty() && word.back() != '-')
            word += c;
        else
            flush();
    }
    flush();
    return words;
}

}
