#pragma once

// Scene ids, and the ranges of ids that the routines treat alike. Only the main
// menu, the fifteen chapters, the atlas and the exit screen are ever entered;
// the wider ranges are the bounds the routines have always tested, kept as they are.

#include "content/chapter_catalogue.h"

constexpr int SceneMainMenu = 0;
constexpr int SceneAtlas = 100;
constexpr int SceneExit = 101;

// The chapters of the catalogue, 1 to 15, each with its sub-topics and pages.
constexpr bool is_chapter_scene(int scene)
{
    return content::is_chapter(scene);
}

// Scenes whose status line gives the chapter buttons' hints: 1 to 19.
constexpr bool is_chapter_hint_scene(int scene)
{
    return scene >= 1 && scene < 20;
}

// Scenes the scene switch sets up as a chapter (status line place, buttons,
// sub-topic panel, page surface): 1 to 30.
constexpr bool is_chapter_setup_scene(int scene)
{
    return scene >= 1 && scene <= 30;
}

// Scenes that came back to the exit screen from a chapter, whose pressed exit
// button is therefore the chapter's: 1 to 89.
constexpr bool is_chapter_return_scene(int scene)
{
    return scene >= 1 && scene <= 89;
}

// Scenes read page by page: a held press repeats its click every frame and the
// arrow keys turn pages. 1 to 99.
constexpr bool is_page_reading_scene(int scene)
{
    return scene >= 1 && scene <= 99;
}
