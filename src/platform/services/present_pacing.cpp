#include "platform/services/present_pacing.h"

namespace platform {

namespace {

constexpr int assumed_refresh_rate = 60;

}

void PresentPacing::set_refresh_rate(int hertz)
{
    m_interval_ms = 1000.0 / (hertz > 0 ? hertz : assumed_refresh_rate);
}

void PresentPacing::presented(double now_ms, double late_ms)
{
    double const due = due_ms();
    m_last_ms = now_ms - due < late_ms ? due : now_ms;
}

}
