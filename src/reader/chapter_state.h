#pragma once

// A chapter: its sub-topic list, the page file read and the page shown, and
// that page's links. Owned by the chapter reader (reader/); the scene switch
// prepares it, the keyword index and the layers ask for pages through the
// form's page-opening routine, and printing reads the page's lines.

#include "content/capacities.h"
#include "content/looks.h"
#include "reader/chapter_buttons.h"
#include "reader/hyper_link.h"

#include <array>
#include <optional>
#include <string>

struct ChapterState {
    // --- Sub-topics ------------------------------------------------------------
    int CurTopic { 0 };
    int TopicBase { 0 };
    int TopicCount { 0 };
    std::array<std::string, 26> TopicTitles;
    std::array<int, 26> TopicStates {}; // content::RowIdle .. content::RowSelected
    int TopicSlide { 0 };
    int TopicScroll { 0 };
    content::ButtonLooks<ChapterButton, ChapterButtonCount> ChapterButtonStates;
    // The button under the cursor or clicked in this frame.
    std::optional<ChapterButton> ChapterButtonHit;

    // --- The page file and the page shown ---------------------------------------
    std::array<std::string, content::MaxPageLines> PageLines;
    std::array<std::string, content::MaxPageLines> PrintLines;
    int LastLine { 0 };
    int CurPage { 0 };
    int LastPage { 0 };
    bool PageDirty { false };
    // The words marked on the page shown (a query, CP1251), while its page file stays.
    std::string PageMarks;

    // --- Links -----------------------------------------------------------------
    LinkKind LinkAction { LinkKind::None };
    std::string LinkTarget;
    int LinkLine { 0 };
    std::array<HyperLink, content::LinksPerPage> Links;
    int LinkBuildCount { 0 };
    int LinkCount { 0 };
};
