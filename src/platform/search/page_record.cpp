#include "platform/search/page_record.h"

#include <algorithm>

namespace platform::search {

namespace {

void put_number(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>(0x80 | (value & 0x7F));
        value >>= 7;
    }
    out += static_cast<char>(value);
}

bool take_number(std::string_view& in, std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (in.empty())
            return false;
        auto const byte = static_cast<std::uint8_t>(in.front());
        in.remove_prefix(1);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

void put_text(std::string& out, std::string_view text)
{
    put_number(out, text.size());
    out += text;
}

bool take_text(std::string_view& in, std::string_view& text)
{
    std::uint64_t length = 0;
    if (!take_number(in, length) || length > in.size())
        return false;
    text = in.substr(0, length);
    in.remove_prefix(length);
    return true;
}

// A count of things that each take at least one byte of what is left.
bool take_count(std::string_view& in, std::uint64_t& count)
{
    return take_number(in, count) && count <= in.size();
}

}

int PageRecord::line_of(std::uint32_t word) const
{
    // Lines without words share their number with the line after them: the
    // word is in the last line that starts at or before it.
    auto const after = std::upper_bound(first_word.begin(), first_word.end(), word);
    return std::max(0, static_cast<int>(after - first_word.begin()) - 1);
}

std::span<const std::uint32_t> PageRecord::line_words(std::size_t line) const
{
    std::size_t const begin = first_word[line];
    std::size_t const end = line + 1 < first_word.size() ? first_word[line + 1] : words.size();
    return std::span(words).subspan(begin, end - begin);
}

std::string encode_page_record(const PageRecord& record)
{
    std::string out;
    put_number(out, static_cast<std::uint64_t>(record.chapter));
    put_number(out, static_cast<std::uint64_t>(record.topic));
    put_number(out, record.lines.size());
    for (std::size_t i = 0; i < record.lines.size(); ++i) {
        put_number(out, record.first_word[i]);
        put_text(out, record.lines[i]);
    }
    put_number(out, record.stems.size());
    for (std::string_view stem : record.stems)
        put_text(out, stem);
    put_number(out, record.words.size());
    for (std::uint32_t word : record.words)
        put_number(out, word);
    return out;
}

bool decode_page_record(std::string_view data, PageRecord& record)
{
    std::uint64_t chapter = 0;
    std::uint64_t topic = 0;
    std::uint64_t count = 0;
    if (!take_number(data, chapter) || !take_number(data, topic) || !take_count(data, count))
        return false;
    record.chapter = static_cast<int>(chapter);
    record.topic = static_cast<int>(topic);
    record.first_word.resize(count);
    record.lines.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t first = 0;
        if (!take_number(data, first) || !take_text(data, record.lines[i]))
            return false;
        record.first_word[i] = static_cast<std::uint32_t>(first);
    }
    if (!take_count(data, count))
        return false;
    record.stems.resize(count);
    for (std::string_view& stem : record.stems) {
        if (!take_text(data, stem))
            return false;
    }
    if (!take_count(data, count))
        return false;
    record.words.resize(count);
    for (std::uint32_t& word : record.words) {
        std::uint64_t value = 0;
        if (!take_number(data, value) || value > record.stems.size())
            return false;
        word = static_cast<std::uint32_t>(value);
    }
    // Every line's words lie within the page's words, in order.
    std::uint32_t previous = 0;
    for (std::uint32_t first : record.first_word) {
        if (first < previous || first > record.words.size())
            return false;
        previous = first;
    }
    return data.empty();
}

}
