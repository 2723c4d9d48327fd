// The scene switch: every change of scene passes through AnClick, which
// prepares the state for the scene requested; and the one routine that opens
// a page asked for by the index, a layer or the additions' keys.

#include "app/form1.h"

#include "content/page_files.h"
#include "navigation/chapter_catalogue.h"
#include "navigation/scene_ids.h"
#include "navigation/status_texts.h"
#include "platform/services/pointer.h"
#include "reader/page_layout.h"
#include "reader/topic_list.h"

#include <algorithm>

void TForm1::AnClick()
{
    SceneTicks = 0;
    MarqueeText.clear();
    TopicScroll = 0;
    TopicStates = {};
    m_services.pointer.hide();
    NeedsRedraw = true;

    if (NextScene == SceneMainMenu) {
        TitleX = 100;
        TitleY = 555;
        StatusTitle = main_menu_title();
        MarqueeTick = 0;
        MarqueeOn = true;
        MenuItemStates = {};
        MenuButtonStates = {};
        LastLine = 0;
        for (std::string& line : PageLines)
            line.clear();
        HintType = Hint::None;
    } else if (is_chapter_scene(NextScene)) {
        const ChapterEntry& chapter = chapter_entry(NextScene);
        StatusTitle = chapter.status_title;
        TopicCount = chapter.topic_count;
        for (std::size_t i = 0; i < chapter.captions.size(); ++i)
            TopicTitles[i] = chapter.captions[i];
    } else if (NextScene == SceneAtlas) {
        AtlasBackState = content::Look::Idle;
        MarqueeOn = false;
    } else if (NextScene == SceneExit) {
        YesState = content::Look::Idle;
        NoState = content::Look::Idle;
        MarqueeOn = false;
    }

    if (is_chapter_setup_scene(NextScene)) {
        TitleX = 245;
        TitleY = 570;
        MarqueeTick = 0;
        MarqueeOn = true;
        ChapterButtonStates = {};
        TopicSlide = LinkAction == LinkKind::None ? 188 : -5;
        TopicBase = 0;
        ResetPage();
        HintType = Hint::None;
    }
    IndexMode = false;
    m_layers.close_all();
    // Found words are marked on the page they were found for, not on the next scene's.
    PageMarks.clear();
}

void TForm1::request_page(PageRequest request)
{
    m_page_request = std::move(request);
    m_history_target.reset();
}

// The one way a page is opened from the index, a layer or the additions'
// keys, run between frames: the chapter is entered through the scene switch
// and its page shown at the line; a page of the page file already shown is
// only turned to.
void TForm1::serve_page_request()
{
    if (!m_page_request)
        return;
    PageRequest request = std::move(*m_page_request);
    m_page_request.reset();
    m_layers.close_all();
    // A place kept from before is looked for in its page file as it is now.
    if (!request.known_text.empty() && !find_known_place(request))
        return;
    std::string file = request.file.empty() ? content::page_file_name(request.chapter, request.topic) : request.file;
    bool const same_file = CurScene == request.chapter && NextScene == request.chapter && CurTopic == request.topic
        && ViewMode == View::Page && request.file.empty();
    if (same_file) {
        CurPage = std::clamp(request.line / LinesPerPage, 0, std::max(LastPage, 0));
        PageMarks = std::move(request.marks);
        if (request.list == PageRequest::List::Exact)
            TopicScroll = std::clamp(request.scroll, 0, std::max(topic_scroll_limit(TopicCount), 0));
        ResetPage();
        NeedsRedraw = true;
        note_jump({});
        return;
    }
    LinkAction = LinkKind::Page;
    LinkTarget = std::move(file);
    LinkLine = request.line;
    NextScene = request.chapter;
    CurTopic = request.topic;
    m_pending_marks = std::move(request.marks);
    AnClick();
    if (request.list == PageRequest::List::Exact)
        TopicScroll = std::clamp(request.scroll, 0, std::max(topic_scroll_limit(TopicCount), 0));
    if (request.list == PageRequest::List::ShowTopic)
        TopicScroll = std::clamp(topic_scroll_showing(request.topic), 0, std::max(topic_scroll_limit(TopicCount), 0));
}
