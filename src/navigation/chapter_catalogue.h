#pragma once

#include <string>
#include <vector>

// One chapter of the reference work: its status title, the index of its last
// list row, and the captions of its sub-topics (CP1251).
struct ChapterEntry {
    std::string status_title;
    int topic_count { 0 };
    std::vector<std::string> captions;
};

// Chapters 1 to 15 (entry 0 is unused).
const ChapterEntry& chapter_entry(int chapter);
