// The scene switch and the chapter catalogue: every change of scene passes
// through AnClick, which prepares the state for the scene requested.

#include "app/form1.h"
#include "navigation/status_line.h"

#include "content/chapter_catalogue.h"
#include "navigation/chapter_catalogue.h"
#include "navigation/scene_ids.h"
#include "platform/encoding/cp1251.h"
#include "platform/services/pointer.h"

#include <array>
#include <string_view>

namespace {

using content::Catalogue;

using ConvertedCatalogue = std::array<ChapterEntry, content::ChapterCount + 1>;

const ConvertedCatalogue& converted_catalogue()
{
    static const ConvertedCatalogue chapters = [] {
        ConvertedCatalogue out;
        for (std::size_t i = 0; i < Catalogue.size(); ++i) {
            out[i].status_title = platform::utf8_to_cp1251(Catalogue[i].title);
            out[i].topic_count = Catalogue[i].topic_count;
            for (std::string_view caption : Catalogue[i].captions)
                out[i].captions.push_back(platform::utf8_to_cp1251(caption));
        }
        return out;
    }();
    return chapters;
}

}

const ChapterEntry& chapter_entry(int chapter)
{
    return converted_catalogue().at(static_cast<std::size_t>(chapter));
}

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
        MenuStates = {};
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
        AtlasBackState = 0;
        MarqueeOn = false;
    } else if (NextScene == SceneExit) {
        YesState = 0;
        NoState = 0;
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
    Find.open = false;
}
