/*
 * A fixed-capacity ring of VideoFrame slots shared by one writer and one reader under a single
 * mutex. The writer takes a slot with peek_writable(), fills it and publishes it with push(); the
 * reader looks with peek() and peek_next() and releases with next(). A serial set by start() or
 * flush() decides which filled slots push() accepts, and a change counter with a condition
 * variable lets a thread sleep until the queue moves.
 */
#include "platform/media/frame_queue.h"

namespace platform::media {

void FrameQueue::start(int serial)
{
    std::scoped_lock lock(m_mutex);
    // Like flush(), but also clears an abort.
    m_read_index = m_write_index;
    m_size = 0;
    m_serial = serial;
    m_aborted = false;
    bump_locked();
}

void FrameQueue::abort()
{
    std::scoped_lock lock(m_mutex);
    m_aborted = true;
    bump_locked();
}

bool FrameQueue::is_aborted() const
{
    std::scoped_lock lock(m_mutex);
    return m_aborted;
}

void FrameQueue::flush(int serial)
{
    std::scoped_lock lock(m_mutex);
    // The slot at the write index may be being filled right now; it stays
    // unpublished, and push() refuses it for its old serial.
    m_read_index = m_write_index;
    m_size = 0;
    m_serial = serial;
    bump_locked();
}

VideoFrame* FrameQueue::peek_writable()
{
    std::scoped_lock lock(m_mutex);
    if (m_aborted || m_size == capacity)
        return nullptr;
    return &m_slots[m_write_index];
}

bool FrameQueue::push()
{
    std::scoped_lock lock(m_mutex);
    // A slot stamped with a serial from before the last flush is not published; the write index
    // stays, so that slot is filled again.
    if (m_aborted || m_size == capacity || m_slots[m_write_index].serial != m_serial)
        return false;
    m_write_index = (m_write_index + 1) % capacity;
    ++m_size;
    return true;
}

const VideoFrame* FrameQueue::peek() const
{
    std::scoped_lock lock(m_mutex);
    return m_size > 0 ? &m_slots[m_read_index] : nullptr;
}

const VideoFrame* FrameQueue::peek_next() const
{
    std::scoped_lock lock(m_mutex);
    return m_size > 1 ? &m_slots[(m_read_index + 1) % capacity] : nullptr;
}

void FrameQueue::next()
{
    std::scoped_lock lock(m_mutex);
    if (m_size == 0)
        return;
    m_read_index = (m_read_index + 1) % capacity;
    --m_size;
    bump_locked();
}

std::size_t FrameQueue::size() const
{
    std::scoped_lock lock(m_mutex);
    return m_size;
}

std::uint64_t FrameQueue::changes() const
{
    std::scoped_lock lock(m_mutex);
    return m_changes;
}

void FrameQueue::wait_for_change(std::uint64_t seen)
{
    std::unique_lock lock(m_mutex);
    // The predicate also catches a change made between reading changes() and waiting, and spurious
    // wakeups.
    m_changed.wait(lock, [&] { return m_aborted || m_changes != seen; });
}

void FrameQueue::wake()
{
    std::scoped_lock lock(m_mutex);
    bump_locked();
}

void FrameQueue::bump_locked()
{
    ++m_changes;
    m_changed.notify_all();
}

}
