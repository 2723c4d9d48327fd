// The status line: the scene's title or the hint of the control under the
// cursor runs from right to left near the bottom of the menu and chapters.

#include "navigation/status_texts.h"

#include "app/form1.h"

#include "platform/encoding/cp1251.h"
#include "platform/gfx/raster.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t GapBlanks = 13;
constexpr std::string_view Gap = "             ";
static_assert(Gap.size() == GapBlanks);

}

void TForm1::RecalcStatus(Hint type, int index)
{
    if (type == HintType && index == HintIndex)
        return;
    if (const std::string* text = status_hint_text(CurScene, type, index))
        StatusTitle = *text;
    if (is_chapter_hint_scene(CurScene) && type == Hint::Button)
        if (const std::string* text = chapter_button_hint(index))
            StatusTitle = *text;
    HintType = type;
    HintIndex = index;
}

void TForm1::MarqueeStep()
{
    if (!MarqueeOn || ViewMode == View::Picture || ViewMode == View::Video)
        return;
    MarqueeTick += 1;
    if (MarqueeTick % 4 != 0)
        return;
    MarqueeTick = 0;
    if (MarqueeText.size() < 10) {
        MarqueeText.assign(StatusTitle);
        MarqueeText.append(Gap);
        MarqueeText.append(StatusTitle);
    } else if ((CurScene != 0 && MarqueeText.size() < 40) || (CurScene == 0 && MarqueeText.size() < 35)) {
        MarqueeText.append(Gap);
        MarqueeText.append(StatusTitle);
    }
    if (!MarqueeText.empty())
        MarqueeText.erase(0, 1);
}

void TForm1::DrawStatusLine(int clip_width)
{
    CaptionBitmap.canvas().font = &m_services.system_font;
    if (MarqueeOn)
        Text3D2(
            Image1, TitleX - 2 * MarqueeTick, TitleY, MarqueeText, 0xFFFFFF, clip_width + 2 * MarqueeTick);
    CaptionBitmap.canvas().font = &m_services.caption_font;
}

void TForm1::RestoreStatusStrip(content::Slot slot, platform::Rect strip)
{
    Blit(slot, strip.left, strip.top, strip.right, strip.bottom, strip.left, strip.top, strip.right,
        strip.bottom);
}
