// Clips opened from memory, and what a broken clip may make FFmpeg allocate.

#include "platform/media/clip_decoder.h"
#include "platform/media/ffmpeg_include.h"
#include "platform/media/frame_queue.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// 11 KB of AVI whose header claims a gigabyte: found by the clip fuzz target,
// where the demuxer allocated 1.3 GB before reading on.
TEST(ClipFromMemory, AHeaderClaimingAGigabyteIsNotAllocated)
{
    std::vector<std::uint8_t> const clip
        = read_bytes(std::string(VELMORA_SOURCE_DIR) + "/fuzz/corpus/clip/header_claims_a_gigabyte.avi");
    ASSERT_EQ(clip.size(), 10960u);
    EXPECT_EQ(platform::media::ClipDecoder::open_memory(clip), nullptr);
    // Once a clip has been opened, no block that large is handed out.
    void* block = av_malloc(300u * 1024 * 1024);
    EXPECT_EQ(block, nullptr);
    av_free(block);
}

TEST(ClipFromMemory, OpensAClipAndDecodesItsFirstPictures)
{
    std::vector<std::uint8_t> const clip
        = read_bytes(std::string(VELMORA_SOURCE_DIR) + "/fuzz/corpus/clip/mpeg4_sound_32x24.avi");
    auto decoder = platform::media::ClipDecoder::open_memory(clip);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->info().width, 32);
    EXPECT_EQ(decoder->info().height, 24);
    EXPECT_EQ(decoder->info().length, 6);
    platform::media::FrameQueue frames;
    EXPECT_EQ(decoder->decode_first_frames(frames, 4, 80, 60), 4);
}

}
