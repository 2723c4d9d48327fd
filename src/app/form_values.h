#pragma once

// The small value types of the form's state: what a frame's input is, what a
// chapter shows, what a scene tells the status line.

// The input a frame carries: none, a move of the mouse, a click (or a held press).
enum class FrameInput {
    Idle = 0,
    Move = 1,
    Click = 2,
};

// What a chapter shows in its page area: nothing laid out yet (before the
// first page), the page text, a picture, a clip.
enum class View {
    None = 0,
    Page = 1,
    Picture = 2,
    Video = 3,
};

// What a scene's input step names to the status line: nothing, a list item, a button.
enum class Hint {
    None = 0,
    ListItem = 1,
    Button = 2,
};
