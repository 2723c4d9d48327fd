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

}

int PageRecord::line_of(std::uint32_t position) const
{
    // Lines without words share their number with the line after them: the
    // word is in the last line that starts at or before it.
    auto const after = std::upper_bound(first_word.begin(), first_word.end(), position);
    return std::max(0, static_cast<int>(after - first_word.begin()) - 1);
}

std::string encode_page_record(const PageRecord& record)
{
    std::string out;
    put_number(out, static_cast<std::uint64_t>(record.chapter));
    put_number(out, static_cast<std::uint64_t>(record.topic));
    put_number(out, record.lines.size());
    for (std::size_t i = 0; i < record.lines.size(); ++i) {
        put_number(out, record.first_word[i]);
        put_number(out, record.lines[i].size());
        out += record.lines[i];
    }
    return out;
}

bool decode_page_record(std::string_view data, PageRecord& record)
{
    std::uint64_t chapter = 0;
    std::uint64_t topic = 0;
    std::uint64_t count = 0;
    if (!take_number(data, chapter) || !take_number(data, topic) || !take_number(data, count)
        || count > data.size())
        return false;
    record.chapter = static_cast<int>(chapter);
    record.topic = static_cast<int>(topic);
    record.first_word.resize(count);
    record.lines.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t first = 0;
        std::uint64_t length = 0;
        if (!take_number(data, first) || !take_number(data, length) || length > data.size())
            return false;
        record.first_word[i] = static_cast<std::uint32_t>(first);
        record.lines[i].assign(data.substr(0, length));
        data.remove_prefix(length);
    }
    return data.empty();
}

}
