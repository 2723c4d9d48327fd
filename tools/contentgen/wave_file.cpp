#include "wave_file.h"

#include <string_view>

namespace contentgen {

namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

void put_tag(std::vector<std::uint8_t>& out, std::string_view tag)
{
    for (char c : tag)
        out.push_back(static_cast<std::uint8_t>(c));
}

std::uint32_t get_u16(std::span<const std::uint8_t> data, std::size_t pos)
{
    return data[pos] | (static_cast<std::uint32_t>(data[pos + 1]) << 8);
}

std::uint32_t get_u32(std::span<const std::uint8_t> data, std::size_t pos)
{
    return get_u16(data, pos) | (get_u16(data, pos + 2) << 16);
}

bool tag_at(std::span<const std::uint8_t> data, std::size_t pos, std::string_view tag)
{
    if (pos + tag.size() > data.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (data[pos + i] != static_cast<std::uint8_t>(tag[i]))
            return false;
    }
    return true;
}

}

std::vector<std::uint8_t> encode_wav(const PcmSound& sound)
{
    auto const data_bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    auto const block_align = static_cast<std::uint32_t>(sound.channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, static_cast<std::uint32_t>(sound.channels));
    put_u32(out, static_cast<std::uint32_t>(sound.sample_rate));
    put_u32(out, static_cast<std::uint32_t>(sound.sample_rate) * block_align);
    put_u16(out, block_align);
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (std::int16_t sample : sound.samples)
        put_u16(out, static_cast<std::uint16_t>(sample));
    return out;
}

std::optional<PcmSound> decode_wav(std::span<const std::uint8_t> data)
{
    if (data.size() < 12 || !tag_at(data, 0, "RIFF") || !tag_at(data, 8, "WAVE"))
        return std::nullopt;
    PcmSound sound;
    bool have_format = false;
    std::size_t pos = 12;
    while (pos + 8 <= data.size()) {
        std::uint32_t const size = get_u32(data, pos + 4);
        std::size_t const body = pos + 8;
        if (tag_at(data, pos, "fmt ")) {
            if (size < 16 || body + 16 > data.size())
                return std::nullopt;
            if (get_u16(data, body) != 1 || get_u16(data, body + 14) != 16)
                return std::nullopt;
            sound.channels = static_cast<int>(get_u16(data, body + 2));
            sound.sample_rate = static_cast<int>(get_u32(data, body + 4));
            if (sound.channels < 1 || sound.sample_rate < 1)
                return std::nullopt;
            have_format = true;
        } else if (tag_at(data, pos, "data")) {
            if (!have_format)
                return std::nullopt;
            std::size_t const available = data.size() - body;
            std::size_t const bytes = std::min<std::size_t>(size, available) & ~static_cast<std::size_t>(1);
            sound.samples.resize(bytes / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<std::int16_t>(get_u16(data, body + 2 * i));
            return sound;
        }
        if (size > data.size() - body)
            break;
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

}
