#include "platform/gfx/bitmap_prefetch.h"

#include "platform/gfx/bmp.h"

#include <exception>

namespace platform {

BitmapPrefetch::BitmapPrefetch(std::vector<std::string> paths)
    : m_paths(std::move(paths))
    , m_bitmaps(m_paths.size())
    , m_thread([this] { decode_all(); })
{
}

BitmapPrefetch::~BitmapPrefetch()
{
    {
        std::lock_guard const lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
}

void BitmapPrefetch::decode_all()
{
    for (std::size_t index = 0; index < m_paths.size(); ++index) {
        std::optional<Bitmap> bitmap;
        if (!m_paths[index].empty()) {
            try {
                bitmap = load_bmp(m_paths[index]);
            } catch (const std::exception&) {
                // Left to the taker, who loads the file again and reports it.
            }
        }
        std::lock_guard const lock(m_mutex);
        m_bitmaps[index] = std::move(bitmap);
        m_done = index + 1;
        m_done_changed.notify_all();
        if (m_stop)
            return;
    }
}

std::optional<Bitmap> BitmapPrefetch::take(std::size_t index, const std::string& path)
{
    if (index >= m_paths.size() || m_paths[index] != path)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    m_done_changed.wait(lock, [&] { return m_done > index; });
    std::optional<Bitmap> bitmap = std::move(m_bitmaps[index]);
    m_bitmaps[index].reset();
    return bitmap;
}

}
