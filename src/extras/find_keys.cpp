// The full-text search's entries in the form: where it may open, opening it,
// and going on from a page that shows found words to the next that holds them.

#include "app/form1.h"

#include "content/page_files.h"
#include "navigation/scene_ids.h"
#include "platform/encoding/text_file.h"
#include "reader/page_layout.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

bool TForm1::FindAvailable() const
{
    if (CurScene == SceneMainMenu)
        return true;
    return is_chapter_scene(CurScene) && ViewMode != View::Picture && ViewMode != View::Video;
}

void TForm1::FindOpen()
{
    if (!FindAvailable())
        return;
    IndexMode = false;
    if (!Find.is_open()) {
        Find.open(CurScene, { MouseX, MouseY });
        layer_opened();
    }
    NeedsRedraw = true;
}

// Whether lines [first, last] of `lines` hold a word of PageMarks.
bool TForm1::lines_hold_marks(std::span<const std::string> lines, int first, int last) const
{
    std::string shown;
    std::vector<platform::SnippetMark> marks;
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(lines.size()); ++i) {
        scan_page_line(lines[static_cast<std::size_t>(i)], nullptr, shown, [](const LinkMarkup&) {});
        m_services.text_search.mark(PageMarks, shown, marks);
        if (!marks.empty())
            return true;
    }
    return false;
}

// The first page of `lines` (going on), or the last (going back), that holds
// a word of PageMarks, starting at `page`; none if no page does.
std::optional<int> TForm1::marked_page(std::span<const std::string> lines, int page, FindDirection direction) const
{
    int const step = direction == FindDirection::Next ? 1 : -1;
    int const last_page = lines.empty() ? 0 : (static_cast<int>(lines.size()) - 1) / LinesPerPage;
    for (; page >= 0 && page <= last_page; page += step) {
        if (lines_hold_marks(lines, page * LinesPerPage, page * LinesPerPage + LinesPerPage - 1))
            return page;
    }
    return std::nullopt;
}

// F3 and Shift+F3: on through the rest of the page file shown, then to the
// next page file that holds the words, at its first page that does (its last, going back).
bool TForm1::find_next_page(FindDirection direction)
{
    std::span<const std::string> const shown_lines(PageLines.data(), static_cast<std::size_t>(std::max(LastLine + 1, 0)));
    int const step = direction == FindDirection::Next ? 1 : -1;
    if (std::optional<int> const page = marked_page(shown_lines, CurPage + step, direction)) {
        PageRequest request;
        request.chapter = CurScene;
        request.topic = CurTopic;
        request.line = *page * LinesPerPage;
        request.marks = PageMarks;
        request_page(std::move(request));
        return true;
    }
    auto request = next_marked_file(m_services.text_search, PageMarks, CurScene, CurTopic, direction);
    if (!request)
        return false;
    if (auto path = DataFile(TextDir, content::page_file_name(request->chapter, request->topic))) {
        if (auto lines = platform::TextFile::read_head(*path, PageLines.size(), MaxPageLineBytes)) {
            int const from = direction == FindDirection::Next ? 0 : static_cast<int>(lines->size()) / LinesPerPage;
            if (std::optional<int> const page = marked_page(*lines, from, direction))
                request->line = *page * LinesPerPage;
        }
    }
    request_page(std::move(*request));
    return true;
}
