#include "pronunciation.h"

#include "russian_text.h"

#include "platform/encoding/cp1251.h"

#include <algorithm>
#include <set>

namespace contentgen {

namespace {

bool is_letter_or_digit(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

// A word goes on over an inner hyphen («хэ-гу», «один-два»).
bool is_word_byte(std::string_view cp, std::size_t at)
{
    auto const byte = static_cast<unsigned char>(cp[at]);
    if (is_letter_or_digit(byte))
        return true;
    return byte == '-' && at > 0 && at + 1 < cp.size()
        && is_letter_or_digit(static_cast<unsigned char>(cp[at - 1]))
        && is_letter_or_digit(static_cast<unsigned char>(cp[at + 1]));
}

std::string lower_cp1251(std::string cp)
{
    for (char& c : cp) {
        auto const byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)
            c = static_cast<char>(0xB8);
    }
    return cp;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::size_t count_words(std::string_view text, std::string_view separator)
{
    std::size_t count = 1;
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + 1))
        ++count;
    return count;
}

// The consonants whose letter, standing alone, espeak-ng reads by its name;
// «в» and «с» it reads as the prepositions they are.
constexpr std::string_view named_consonants = "бгджзйклмнпртфхцчшщ";

}

std::vector<Pronunciation> parse_pronunciations(
    std::string_view text, const std::string& file, std::vector<Problem>& problems)
{
    std::vector<Pronunciation> list;
    std::set<std::string> seen;
    auto const lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int const line_number = static_cast<int>(i) + 1;
        std::string_view line = trim(lines[i]);
        if (line.empty() || line.starts_with("//"))
            continue;
        std::string_view written;
        std::string_view rest;
        if (line.front() == '(') {
            auto const close = line.find(')');
            if (close == std::string_view::npos) {
                problems.push_back({ file, line_number, "a phrase in «(» has no «)»" });
                continue;
            }
            written = trim(line.substr(1, close - 1));
            rest = trim(line.substr(close + 1));
        } else {
            auto const blank = line.find_first_of(" \t");
            written = line.substr(0, blank);
            rest = blank == std::string_view::npos ? std::string_view() : trim(line.substr(blank));
        }
        if (written.empty() || rest.empty() || rest.find_first_of(" \t") != std::string_view::npos) {
            problems.push_back({ file, line_number, "a line reads: a word (or a phrase in brackets) and its phonemes" });
            continue;
        }
        if (lower_case(written) != written) {
            problems.push_back({ file, line_number, "the word is written in lower case: it matches any case" });
            continue;
        }
        if (count_words(written, " ") != count_words(rest, "||")) {
            problems.push_back(
                { file, line_number, "a phrase of n words has n phonemes strings separated by «||»" });
            continue;
        }
        if (!seen.insert(std::string(written)).second) {
            problems.push_back({ file, line_number, "«" + std::string(written) + "» is listed twice" });
            continue;
        }
        list.push_back({ std::string(written), std::string(rest), line_number });
    }
    return list;
}

std::string with_pronunciations(std::string_view utf8, std::span<const Pronunciation> list)
{
    struct Entry {
        std::string written; // CP1251, lower case
        std::string spoken; // "[[phonemes]]"
    };
    std::vector<Entry> entries;
    for (auto const& item : list) {
        std::string phonemes = item.phonemes;
        for (auto at = phonemes.find("||"); at != std::string::npos; at = phonemes.find("||", at))
            phonemes.replace(at, 2, " ");
        entries.push_back({ platform::utf8_to_cp1251(item.written), "[[" + phonemes + "]]" });
    }
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.written.size() > b.written.size(); });

    std::string const text = platform::utf8_to_cp1251(utf8);
    std::string const lower = lower_cp1251(text);
    std::string spoken;
    std::size_t at = 0;
    while (at < text.size()) {
        bool const word_start = is_word_byte(text, at) && (at == 0 || !is_word_byte(text, at - 1));
        bool replaced = false;
        if (word_start) {
            for (auto const& entry : entries) {
                std::size_t const end = at + entry.written.size();
                if (end <= text.size() && lower.compare(at, entry.written.size(), entry.written) == 0
                    && (end == text.size() || !is_word_byte(text, end))) {
                    spoken += entry.spoken;
                    at = end;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            spoken += text[at++];
    }
    return platform::cp1251_to_utf8(spoken);
}

std::vector<std::string> lone_consonants(std::string_view utf8, std::span<const Pronunciation> list)
{
    std::string const text = platform::utf8_to_cp1251(with_pronunciations(utf8, list));
    std::string const lower = lower_cp1251(text);
    std::string const consonants = platform::utf8_to_cp1251(named_consonants);
    std::vector<std::string> found;
    bool in_phonemes = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "[[") == 0)
            in_phonemes = true;
        if (text.compare(at, 2, "]]") == 0)
            in_phonemes = false;
        if (in_phonemes || !is_word_byte(text, at) || (at > 0 && is_word_byte(text, at - 1)))
            continue;
        bool const alone = at + 1 == text.size() || !is_word_byte(text, at + 1);
        if (alone && consonants.find(lower[at]) != std::string::npos)
            found.push_back(platform::cp1251_to_utf8(text.substr(at, 1)));
    }
    return found;
}

}
