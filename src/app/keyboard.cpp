// The keyboard: Esc leaves views and scenes, the arrows and Page keys scroll
// the sub-topic list and turn pages, and the index overlay takes typed text.

#include "app/form1.h"

#include "navigation/scene_ids.h"
#include "reader/topic_list.h"

#include <algorithm>

namespace {

constexpr int PageScrollStep = 120;

}

void TForm1::FormKeyDown(int Key)
{
    switch (Key) {
    case VK_BACK:
        if (SearchText.size() <= 1) {
            SearchText.clear();
            IndexSel = 0;
        } else {
            SearchText.pop_back();
            SearchIndex();
        }
        break;
    case VK_RETURN:
        if (IndexMode)
            OpenIndexEntry();
        break;
    case VK_ESCAPE:
        if (IndexMode) {
            IndexMode = false;
            break;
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
        break;
    case VK_PRIOR:
        if (!IndexMode && TopicCount >= 8)
            TopicScroll = std::max(TopicScroll - PageScrollStep, 0);
        break;
    case VK_NEXT:
        if (!IndexMode && TopicCount >= 8)
            TopicScroll = std::min(TopicScroll + PageScrollStep, topic_scroll_limit(TopicCount));
        break;
    case VK_LEFT:
        if (is_page_reading_scene(CurScene) && CurPage != 0) {
            CurPage -= 1;
            ResetPage();
        }
        break;
    case VK_RIGHT:
        if (is_page_reading_scene(CurScene) && CurPage < LastPage) {
            CurPage += 1;
            ResetPage();
        }
        break;
    case VK_UP:
        if (IndexMode)
            IndexKeyUp();
        else if (TopicCount >= 8)
            TopicScroll = std::max(TopicScroll - TopicScrollStep, 0);
        break;
    case VK_DOWN:
        if (IndexMode)
            IndexKeyDown();
        else if (TopicCount >= 8)
            TopicScroll = std::min(TopicScroll + TopicScrollStep, topic_scroll_limit(TopicCount));
        break;
    default:
        break;
    }
    NeedsRedraw = true;
    if (LoopActive)
        Timer1Timer();
}

void TForm1::FormKeyPress(std::uint8_t Key)
{
    if (!IndexMode || Key == VK_BACK)
        return;
    SearchText += static_cast<char>(Key);
    SearchIndex();
}
