#pragma once

#include "platform/gfx/bitmap.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Decodes a list of bitmap files on a thread of its own, in list order, so
// that a program can read its pictures while it waits for something else.
// Whoever takes a bitmap gets it once decoded; a file that could not be read
// or decoded yields nothing, and the caller loads it itself to learn why.
class BitmapPrefetch {
public:
    // Starts decoding at once; an empty path is passed over.
    explicit BitmapPrefetch(std::vector<std::string> paths);
    // Stops after the file being decoded, and waits for that.
    ~BitmapPrefetch();

    BitmapPrefetch(const BitmapPrefetch&) = delete;
    BitmapPrefetch& operator=(const BitmapPrefetch&) = delete;

    // The bitmap of paths[index] when it was decoded from `path`, waiting for
    // it if need be; each bitmap is handed out once.
    std::optional<Bitmap> take(std::size_t index, const std::string& path);

private:
    void decode_all();

    std::vector<std::string> const m_paths;
    std::vector<std::optional<Bitmap>> m_bitmaps;
    std::mutex m_mutex;
    std::condition_variable m_done_changed;
    std::size_t m_done { 0 }; // entries decoded (or passed over) so far
    bool m_stop { false };
    std::thread m_thread; // last: starts once the rest is ready
};

}
