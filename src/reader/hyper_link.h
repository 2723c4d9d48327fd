#pragma once

// The links of a page: what a link opens and where it lies on the page surface.

#include <string>

// What a link opens: a page of the text folder, a picture of the graph folder,
// a clip of the video folder. Also the pending link action (None: nothing waits).
enum class LinkKind {
    None = 0,
    Page = 1,
    Picture = 2,
    Video = 3,
};

// One link of the shown page.
struct HyperLink {
    LinkKind Kind { LinkKind::None };
    std::string Target;
    std::string Caption;
    int Left { 0 };
    int Top { 0 };
    int Right { 0 };
    int Bottom { 0 };
};
