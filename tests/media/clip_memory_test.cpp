// Clips opened from memory, and what a broken clip may make FFmpeg allocate.

#include "media/clip_writer.h"
#include "platform/media/clip_decoder.h"
#include "platform/media/ffmpeg_include.h"
#include "platform/media/frame_queue.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>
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

// ---- What one clip may make the player hold ----

struct PictureSize {
    const char* name;
    int width;
    int height;
    bool opens;
};

void PrintTo(const PictureSize& row, std::ostream* out)
{
    *out << row.name;
}

const PictureSize picture_sizes[] = {
    { "FullHd", 1920, 1080, true },
    { "TheLargestThatOpens", 1920, 1088, true },
    { "TwoRowsMore", 1920, 1090, false },
    { "SquareOf4096", 4096, 4096, false },
};

class PictureSizes : public ::testing::TestWithParam<PictureSize> { };

// Pictures far larger than the program ever shows would only make the
// decoder hold more and larger pictures: such clips cannot be opened.
TEST_P(PictureSizes, ClipsWithPicturesLargerThanFullHdCannotBeOpened)
{
    const PictureSize& row = GetParam();
    std::filesystem::path const path = std::filesystem::temp_directory_path()
        / ("velmora_clip_size_" + std::to_string(getpid()) + "_" + row.name + ".avi");
    ASSERT_TRUE(
        media_test::write_clip(path, { media_test::VideoCodec::Mpeg4, false, 1, 25, row.width, row.height }));
    auto decoder = platform::media::ClipDecoder::open(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(decoder != nullptr, row.opens);
    if (decoder && row.opens) {
        EXPECT_EQ(decoder->info().width, row.width);
        platform::media::FrameQueue frames;
        EXPECT_EQ(decoder->decode_first_frames(frames, 1, 32, 24), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ClipFromMemory, PictureSizes, ::testing::ValuesIn(picture_sizes),
    [](const ::testing::TestParamInfo<PictureSize>& info) { return std::string(info.param.name); });

// The program shows a clip at its own size until it sets the panel's: the
// queue's pictures of the larger size are not kept once they are smaller.
TEST(ClipFromMemory, TheQueueGivesBackTheMemoryOfLargerPictures)
{
    std::vector<std::uint8_t> const clip
        = read_bytes(std::string(VELMORA_SOURCE_DIR) + "/fuzz/corpus/clip/mpeg4_sound_32x24.avi");
    auto decoder = platform::media::ClipDecoder::open_memory(clip);
    ASSERT_NE(decoder, nullptr);
    platform::media::FrameQueue frames;
    ASSERT_EQ(decoder->decode_first_frames(frames, 3, 800, 600), 3);
    auto again = platform::media::ClipDecoder::open_memory(clip);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->decode_first_frames(frames, 3, 40, 30), 3);
    // Every slot has been filled once at each size.
    for (std::size_t slot = 0; slot < platform::media::FrameQueue::capacity; ++slot) {
        SCOPED_TRACE(slot);
        platform::media::VideoFrame* writable = frames.peek_writable();
        ASSERT_NE(writable, nullptr);
        EXPECT_EQ(writable->width, 40);
        EXPECT_LT(writable->pixels.capacity(), 2u * 40 * 30);
        ASSERT_TRUE(frames.push());
        frames.next();
    }
}

}
