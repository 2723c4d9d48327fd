#pragma once

// The chapters are scenes 1 to 15; held presses count as clicks in scenes 1 to 99.
constexpr bool is_chapter_scene(int scene)
{
    return scene >= 1 && scene <= 15;
}
constexpr bool is_chapter_frame_scene(int scene)
{
    return scene >= 1 && scene <= 99;
}
