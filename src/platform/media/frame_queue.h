#pragma once

#include "platform/gfx/color.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::media {

// One converted picture, ready to be copied to the screen.
struct VideoFrame {
    std::vector<Pixel> pixels; // width × height, pitch equal to the width
    int width { 0 };
    int height { 0 };
    int index { 0 }; // frame number in the clip
    double time { 0 }; // seconds from the clip's start
    int serial { 0 }; // the seek it belongs to
};

// A fixed ring of decoded pictures between the decode thread (producer) and
// the GUI thread (consumer). The slots are made once; their pixel buffers are
// made anew only when the picture size changes.
//
// The producer never blocks inside the queue: it asks for a free slot with
// peek_writable() and, when it can get on with nothing else, sleeps in
// wait_for_change(). Everything that may let it go on (a slot freed, a flush,
// an abort, wake()) counts as a change. A flush starts a new serial: queued
// pictures are dropped, and a picture of an older serial is refused by push().
class FrameQueue {
public:
    static constexpr std::size_t capacity = 3;

    // Ready for a new clip; clears the abort.
    void start(int serial);
    // Wakes the producer for good (teardown).
    void abort();
    bool is_aborted() const;

    // GUI thread: drops every queued picture; only `serial` is accepted from now on.
    void flush(int serial);

    // Producer: the slot to fill next, or null when the queue is full or aborted.
    VideoFrame* peek_writable();
    // Producer: publishes the slot from peek_writable(); false (and nothing
    // published) when its serial is no longer the queue's.
    bool push();

    // Consumer: the oldest picture (and the one after it), or null.
    const VideoFrame* peek() const;
    const VideoFrame* peek_next() const;
    // Consumer: done with the oldest picture; frees its slot.
    void next();
    std::size_t size() const;

    // Producer's sleep: the change count to pass to wait_for_change().
    std::uint64_t changes() const;
    void wait_for_change(std::uint64_t seen);
    // Anyone: wakes a sleeping producer.
    void wake();

private:
    void bump_locked();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<VideoFrame, capacity> m_slots;
    std::size_t m_read_index { 0 };
    std::size_t m_write_index { 0 };
    std::size_t m_size { 0 };
    int m_serial { 0 };
    std::uint64_t m_changes { 0 };
    bool m_aborted { false };
};

}
