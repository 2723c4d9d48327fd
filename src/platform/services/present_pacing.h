#pragma once

namespace platform {

// When the front surface may be shown next: at most once per refresh of the
// display the window is on. A present that comes a little after its due time
// (the loop woke late) keeps the display's cadence instead of starting a new
// one from its own time.
class PresentPacing {
public:
    // The refresh rate of the window's display, in Hz; 0 or less when the
    // display does not tell, and then 60 is taken. The next present falls due
    // by the new rate.
    void set_refresh_rate(int hertz);
    double interval_ms() const { return m_interval_ms; }

    double due_ms() const { return m_last_ms + m_interval_ms; }
    // A present at `now_ms`; up to `late_ms` after its due time (or a little
    // before it) it counts as on time.
    void presented(double now_ms, double late_ms);

private:
    double m_interval_ms { 1000.0 / 60 };
    double m_last_ms { -1e9 };
};

}
