#include "app/form_events.h"

#include "platform/services/media_player.h"

void FormEvents::media_poll()
{
    // The clip owns its panel on the screen only while the video view is shown.
    platform::Painting const painting
        = m_form.ViewMode == View::Video ? platform::Painting::Shown : platform::Painting::Hidden;
    m_media_player.poll(m_front, m_front_damage, painting);
}

void FormEvents::first_frame_shown()
{
    // The clip player's libraries load while the reader looks at the menu,
    // instead of holding up the first clip.
    m_media_player.prepare();
}
