#pragma once

#include "wave_file.h"

namespace contentgen {

inline constexpr int click_sample_rate = 22050;

// The soft click of a mouse press: 50 ms of a damped wooden "tock", mono,
// 22050 Hz, computed the same way every time.
PcmSound synthesize_click();

}
