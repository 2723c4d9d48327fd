#pragma once

#include <chrono>

namespace platform::media {

// Seconds on a steady clock; the time base of every Clock.
inline double seconds_now()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A presentation clock: the clip time `pts` read at the moment `now`, running
// on at real speed unless paused. The serial says which seek it belongs to.
// Not thread-safe by itself; its owner guards it.
class Clock {
public:
    void set(double pts, int serial, double now)
    {
        m_pts = pts;
        m_updated = now;
        m_serial = serial;
        m_valid = true;
    }

    double get(double now) const { return m_paused ? m_pts : m_pts + (now - m_updated); }

    void set_paused(bool paused, double now)
    {
        if (paused == m_paused)
            return;
        m_pts = get(now);
        m_updated = now;
        m_paused = paused;
    }

    void invalidate() { m_valid = false; }

    bool is_valid() const { return m_valid; }
    bool is_paused() const { return m_paused; }
    int serial() const { return m_serial; }
    // When the clock was last set.
    double updated() const { return m_updated; }

private:
    double m_pts { 0 };
    double m_updated { 0 };
    int m_serial { 0 };
    bool m_paused { false };
    bool m_valid { false };
};

}
