// The keyboard: Esc leaves views and scenes, the arrows and Page keys scroll
// the sub-topic list and turn pages, and the index overlay takes typed text.

#include "app/form1.h"

#include "navigation/scene_ids.h"
#include "reader/topic_list.h"

#include <algorithm>

namespace {

using platform::KeyCode;

constexpr int PageScrollStep = 120;

}

void TForm1::FormKeyDown(KeyCode Key, platform::KeyMods Shift)
{
    // An open layer takes every key; the additions' own keys come before the key table.
    if (Layer* layer = m_layers.open()) {
        LayerFrame frame = layer_frame(FrameInput::Idle);
        layer->key_down(Key, Shift, frame);
        layer_done(frame);
    } else if (!addition_key(Key, Shift)) {
        key_table(Key);
    }
    serve_page_request();
    NeedsRedraw = true;
    if (LoopActive)
        Timer1Timer();
}

void TForm1::key_table(KeyCode Key)
{
    switch (Key) {
    case KeyCode::Back:
        if (SearchText.size() <= 1) {
            SearchText.clear();
            IndexSel = 0;
        } else {
            SearchText.pop_back();
            SearchIndex();
        }
        break;
    case KeyCode::Return:
        if (IndexMode)
            OpenIndexEntry();
        break;
    case KeyCode::Escape:
        escape_pressed();
        break;
    case KeyCode::PageUp:
        if (!IndexMode && TopicCount >= 8)
            TopicScroll = std::max(TopicScroll - PageScrollStep, 0);
        break;
    case KeyCode::PageDown:
        if (!IndexMode && TopicCount >= 8)
            TopicScroll = std::min(TopicScroll + PageScrollStep, topic_scroll_limit(TopicCount));
        break;
    case KeyCode::Left:
        if (is_page_reading_scene(CurScene) && CurPage != 0) {
            CurPage -= 1;
            ResetPage();
        }
        break;
    case KeyCode::Right:
        if (is_page_reading_scene(CurScene) && CurPage < LastPage) {
            CurPage += 1;
            ResetPage();
        }
        break;
    case KeyCode::Up:
        if (IndexMode)
            IndexKeyUp();
        else if (TopicCount >= 8)
            TopicScroll = std::max(TopicScroll - TopicScrollStep, 0);
        break;
    case KeyCode::Down:
        if (IndexMode)
            IndexKeyDown();
        else if (TopicCount >= 8)
            TopicScroll = std::min(TopicScroll + TopicScrollStep, topic_scroll_limit(TopicCount));
        break;
    default:
        break;
    }
}

// Esc closes the index; else it leaves a picture or a clip for the page text,
// else the scene: a chapter for the main menu, the atlas and the exit screen
// for the scene they came from.
void TForm1::escape_pressed()
{
    if (IndexMode) {
        IndexMode = false;
        return;
    }
    if (ViewMode == View::Picture || ViewMode == View::Video) {
        LinkAction = LinkKind::Page;
        LinkTarget.clear();
        if (ViewMode == View::Video)
            StopVideo();
    } else {
        if (CurScene != SceneMainMenu)
            NextScene = SceneMainMenu;
        if (CurScene == SceneAtlas || CurScene == SceneExit)
            NextScene = ReturnScene;
        if (CurScene != SceneMainMenu)
            AnClick();
    }
    CursorLocked = false;
    CursorLockedPrev = false;
    LoopActive = true;
}

// The keys of the additions, which the program's own key table leaves without
// effect: F3 and Ctrl+F open the full-text search; on a page that shows found
// words F3 and Shift+F3 go on to the next and the previous page that holds them.
bool TForm1::addition_key(KeyCode Key, platform::KeyMods Shift)
{
    if (reading_key(Key, Shift))
        return true;
    if (Key == KeyCode::Find) {
        FindOpen();
        return true;
    }
    if (Key != KeyCode::F3)
        return false;
    bool const back = holds(Shift, platform::KeyMods::Shift);
    if (!PageMarks.empty() && is_chapter_scene(CurScene) && ViewMode == View::Page)
        find_next_page(back ? FindDirection::Previous : FindDirection::Next);
    else if (!back)
        FindOpen();
    return true;
}

void TForm1::FormKeyPress(std::uint8_t Key)
{
    if (Layer* layer = m_layers.open()) {
        LayerFrame frame = layer_frame(FrameInput::Idle);
        layer->key_press(Key, frame);
        layer_done(frame);
        NeedsRedraw = NeedsRedraw || frame.redraw;
        return;
    }
    if (!IndexMode || Key == platform::BackspaceCharacter)
        return;
    SearchText += static_cast<char>(Key);
    SearchIndex();
    // The search line, the caret and the selection have moved: the next frame
    // shows them. No other frame of a quiet chapter would.
    NeedsRedraw = true;
}
